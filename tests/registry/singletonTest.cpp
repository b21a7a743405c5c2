// The process-wide registry asked first with no context current, then from several
// threads at once, each with an EGL context of its own current: it binds to nothing
// at first, and the first call with a context builds it, once, while the others
// wait. Every choice of binding asks eglGetCurrentContext once where no context or
// an EGL one is current, so the test wraps it at link time (-Wl,--wrap) to count
// choices and to hold them long enough for the other threads to arrive.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include "glExtension.h"
#include "startLine.h"
#include "testContexts.h"

namespace {
std::atomic<int> choices{0};
} // namespace

extern "C" EGLContext __real_eglGetCurrentContext();
extern "C" EGLContext __wrap_eglGetCurrentContext()
{
    ++choices;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return __real_eglGetCurrentContext();
}

namespace {

TEST(registrySingleton, noContextFirstThenConcurrentFirstCallsWithContextsBuildOnce)
{
    // No context: nothing is bound, and every call asks again.
    glExtension& early = glExtension::getInstance();
    EXPECT_TRUE(early.getExtensions().empty());
    EXPECT_FALSE(early.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_EQ(choices, 3);
    EXPECT_EQ(pglGenBuffers, nullptr);

    constexpr std::size_t threadCount = 8;
    // Made here, each current on its own thread later.
    std::vector<std::unique_ptr<testContext>> contexts;
    for (std::size_t i = 0; i < threadCount; ++i) {
        contexts.push_back(std::make_unique<testContext>(eglCompatibility));
        contexts.back()->release();
    }
    startLine start(threadCount);
    std::vector<const glExtension*> instances(threadCount, nullptr);
    std::vector<std::vector<std::string>> lists(threadCount);
    std::vector<char> loaded(threadCount, 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back([&, i] {
            contexts[i]->makeCurrent();
            start.wait();
            glExtension& registry = glExtension::getInstance();
            instances[i] = &registry;
            loaded[i] = registry.isSupported("GL_ARB_vertex_buffer_object") && pglGenBuffers != nullptr;
            lists[i] = registry.getExtensions();
            contexts[i]->release();
        });
    start.awaitAll();
    const int choicesBefore = choices;
    start.open();
    for (std::thread& thread : threads)
        thread.join();

    // One choice found the EGL context and built; the threads that came meanwhile
    // waited for it instead of choosing again.
    EXPECT_EQ(choices - choicesBefore, 1);
    ASSERT_FALSE(lists[0].empty());
    for (std::size_t i = 0; i < threadCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(instances[i], &early);
        EXPECT_TRUE(loaded[i]);
        EXPECT_EQ(lists[i], lists[0]);
    }
    // Built: no context is current now, and nothing is asked again.
    EXPECT_EQ(early.getExtensions(), lists[0]);
    EXPECT_EQ(&glExtension::getInstance(), &early);
    EXPECT_EQ(choices - choicesBefore, 1);
}

} // namespace
