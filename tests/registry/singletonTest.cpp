// getInstance() called from several threads at once builds one registry, once, and
// every caller gets it only when it is built. With no context current the build
// chooses the no-context binding; that choice asks glXGetCurrentContext exactly
// once per build, so the test wraps it at link time (-Wl,--wrap) to count builds
// and to hold the first one long enough for the other threads to arrive.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <GL/glx.h>

#include "glExtension.h"

namespace {
std::atomic<int> builds{0};
std::atomic<bool> bindingChosen{false};
} // namespace

extern "C" GLXContext __real_glXGetCurrentContext();
extern "C" GLXContext __wrap_glXGetCurrentContext()
{
    ++builds;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    GLXContext context = __real_glXGetCurrentContext();
    bindingChosen = true;
    return context;
}

namespace {

TEST(registrySingleton, concurrentFirstCallsBuildOnce)
{
    constexpr int threadCount = 8;
    std::atomic<bool> go{false};
    std::atomic<int> ready{0};
    std::vector<const glExtension*> instances(threadCount, nullptr);
    std::vector<char> sawBuilt(threadCount, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (!go)
                std::this_thread::yield();
            instances[i] = &glExtension::getInstance();
            sawBuilt[i] = bindingChosen;
        });
    while (ready < threadCount)
        std::this_thread::yield();
    go = true;
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(builds, 1);
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(instances[i], instances[0]) << "thread " << i;
        EXPECT_TRUE(sawBuilt[i]) << "thread " << i << " got the registry before it was built";
    }
    EXPECT_EQ(&glExtension::getInstance(), instances[0]);
    EXPECT_EQ(builds, 1);
    // No context is current: the no-context binding gathers nothing.
    EXPECT_TRUE(glExtension::getInstance().getExtensions().empty());
}

} // namespace
