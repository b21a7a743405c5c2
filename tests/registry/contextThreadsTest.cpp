// Registries per context from many threads at once, each thread on EGL contexts of
// its own, and the one registry rebuilt while other threads query it; run under
// ThreadSanitizer by scripts/test.
#include "testContexts.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "contextChecks.h"
#include "glExtension.h"
#include "letterCase.h"
#include "startLine.h"

namespace {

using names = std::vector<std::string>;

constexpr std::size_t threadCount = 8;

// What a thread expects of the registry of the context current on it.
struct expectedAnswers {
    names listed;
    bool es;
    contextBinding::procAddress mapBuffer; // desktop GL's alone, ES has none

    static expectedAnswers ofCurrent(bool es)
    {
        const names listed = currentDriverNames();
        return {listed, es, es ? nullptr : eglGetProcAddress("glMapBuffer")};
    }

    // Whether registry answers as expected; call i checks the i-th name, and every
    // hundredth call the whole list.
    bool match(const glExtension& registry, std::size_t i) const
    {
        const std::string& name = listed[i % listed.size()];
        if (!name.empty() && !registry.isSupported(caseSwapped(name)))
            return false;
        if (registry.version().es != es || registry.isSupported("GL_ES_VERSION_2_0") != es)
            return false;
        if (reinterpret_cast<contextBinding::procAddress>(registry.entryPoints().glMapBuffer) != mapBuffer)
            return false;
        return i % 100 != 0 || registry.getExtensions() == listed;
    }
};

TEST(contextThreads, eightThreadsEachOnItsOwnContextGetTheirOwnAnswers)
{
    std::vector<std::unique_ptr<testContext>> contexts;
    for (std::size_t t = 0; t < threadCount; ++t)
        contexts.push_back(std::make_unique<testContext>(t % 2 ? eglCore : eglEs2));
    releaseEgl(); // each thread makes its own current
    startLine start(threadCount);
    std::vector<int> wrong(threadCount, 0);
    std::vector<int> otherRegistry(threadCount, 0);
    std::vector<names> seen(threadCount);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            contexts[t]->makeCurrent();
            const expectedAnswers expected = expectedAnswers::ofCurrent(t % 2 == 0);
            start.wait();
            const glExtension* first = nullptr;
            for (std::size_t i = 0; i < 2000; ++i) {
                const glExtension& registry = glExtension::forCurrentContext();
                if (!first)
                    first = &registry;
                otherRegistry[t] += &registry != first;
                wrong[t] += !expected.match(registry, i);
            }
            seen[t] = first->getExtensions();
            glExtension::forgetCurrentContext();
            releaseEgl();
        });
    start.openWhenAllWait();
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < threadCount; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(wrong[t], 0);
        EXPECT_EQ(otherRegistry[t], 0);
        EXPECT_EQ(seen[t], seen[t % 2]);
    }
    EXPECT_NE(seen[0], seen[1]);
}

TEST(contextThreads, threadsSwitchingAndForgettingTheirContextsGetTheirOwnAnswers)
{
    // Each thread switches between an ES and a core context of its own at every call,
    // so that every call finds its registry among all the others, and now and then
    // forgets one, which every thread's last answer must notice.
    constexpr std::size_t callCount = 400;
    std::vector<std::unique_ptr<testContext>> contexts;
    for (std::size_t i = 0; i < 2 * threadCount; ++i)
        contexts.push_back(std::make_unique<testContext>(i % 2 ? eglCore : eglEs2));
    releaseEgl(); // each thread makes its own current
    startLine start(threadCount);
    std::vector<int> wrong(threadCount, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            const testContext* const own[2] = {contexts[2 * t].get(), contexts[2 * t + 1].get()};
            std::vector<expectedAnswers> expected;
            for (std::size_t k = 0; k < 2; ++k) {
                own[k]->makeCurrent();
                expected.push_back(expectedAnswers::ofCurrent(k == 0));
            }
            start.wait();
            for (std::size_t i = 0; i < callCount; ++i) {
                const std::size_t k = i % 2;
                own[k]->makeCurrent();
                wrong[t] += !expected[k].match(glExtension::forCurrentContext(), i);
                if (i % 97 == t)
                    glExtension::forgetCurrentContext();
            }
            for (const testContext* context : own) {
                context->makeCurrent();
                glExtension::forgetCurrentContext();
            }
            releaseEgl();
        });
    start.openWhenAllWait();
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < threadCount; ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(contextThreads, rebuildWhileOtherThreadsQueryGivesWholeAnswers)
{
    // Not a supported use: the header asks callers not to query during rebuild().
    // The registry keeps every build alive, so a reader sees one build or the next,
    // never a torn one, and nothing crashes.
    const testContext es(eglEs2);
    const testContext compatibility(eglCompatibility);
    es.makeCurrent();
    const names esNames = currentDriverNames();
    compatibility.makeCurrent();
    const names compatibilityNames = currentDriverNames();
    glExtension& registry = glExtension::getInstance();
    registry.rebuild();
    ASSERT_EQ(registry.getExtensions(), compatibilityNames);
    // The display's names, which both contexts list.
    const auto shared = std::find_if(esNames.begin(), esNames.end(),
                                     [](const std::string& name) { return name.rfind("EGL_", 0) == 0; });
    ASSERT_NE(shared, esNames.end());
    const std::string sharedName = caseSwapped(*shared);

    constexpr std::size_t readerCount = 4;
    std::atomic<bool> done{false};
    std::atomic<std::size_t> started{0};
    std::atomic<int> seenEs{0};
    std::atomic<int> seenCompatibility{0};
    std::vector<int> wrong(readerCount, 0);
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < readerCount; ++t)
        readers.emplace_back([&, t] {
            // No context on this thread: the registry answers as last built.
            ++started;
            while (!done) {
                const glExtension& asked = glExtension::getInstance();
                const names& listed = asked.getExtensions();
                const bool isEs = listed == esNames;
                seenEs += isEs;
                seenCompatibility += !isEs;
                wrong[t] += !isEs && listed != compatibilityNames;
                // Each answer from one build: a name that both list.
                wrong[t] += !asked.isSupported(sharedName);
                const glExtensionVersion version = asked.version();
                wrong[t] += version.major == 0;
            }
        });
    while (started < readerCount)
        std::this_thread::yield();
    for (int i = 0; i < 40 || ((seenEs < 10 || seenCompatibility < 10) && i < 2000); ++i) {
        (i % 2 ? compatibility : es).makeCurrent();
        registry.rebuild();
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    for (std::size_t t = 0; t < readerCount; ++t)
        EXPECT_EQ(wrong[t], 0) << "reader " << t;
    EXPECT_GE(seenEs, 10);
    EXPECT_GE(seenCompatibility, 10);
    releaseEgl();
}

} // namespace
