// Two WGL contexts in one program: a compatibility one and a core one made through
// wglCreateContextAttribsARB. Each gets a registry of its own from
// forCurrentContext(), with its own names, version and entry points, while the one
// registry and the p pointers stay the first context's until rebuild(); a context
// forgotten and deleted is followed by a new one with a registry of its own.
// Every answer is checked against the driver's, asked with that context current.
#include <glExtension.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "wglTestSupport.h"

using wglTest::contextDescription;
using wglTest::pointersNow;
using wglTest::tablePointers;

namespace {

bool sameVersion(const glExtensionVersion& version, const contextDescription& context)
{
    return version.major == context.major && version.minor == context.minor && version.es == context.es &&
           version.core == context.core;
}

std::string describe(const glExtensionVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + (version.es ? " ES" : "") +
           (version.core ? " core" : " compatibility");
}

// The registry's names, version and entry points are the driver's for the context
// described, which is current.
int checkAnswers(wglTest::checker& check, const std::string& what, const glExtension& registry,
                 const contextDescription& context)
{
    check(registry.getExtensions() == context.names,
          what + ": the names are the context's: " +
              wglTest::difference(registry.getExtensions(), context.names));
    check(sameVersion(registry.version(), context),
          what + ": the version is the context's, not " + describe(registry.version()));
    return wglTest::checkEntryPoints(check, what + " entryPoints()", wglTest::entryPointsOf(registry),
                                     context);
}

// The p pointers and pwglGetExtensionsStringARB are the driver's for the context
// described, which is current, and equal the one registry's entryPoints().
void checkPointers(wglTest::checker& check, const std::string& what, const contextDescription& context)
{
    wglTest::checkEntryPoints(check, what + " p pointer", pointersNow(), context);
    check(pointersNow() == wglTest::entryPointsOf(glExtension::getInstance()),
          what + ": the p pointers equal getInstance().entryPoints()");
    check(reinterpret_cast<wglTest::procAddress>(pwglGetExtensionsStringARB) ==
              wglTest::driverLookup("wglGetExtensionsStringARB"),
          what + ": pwglGetExtensionsStringARB is the driver's");
}

bool makeCurrent(HDC deviceContext, HGLRC context)
{
    if (wglMakeCurrent(deviceContext, context))
        return true;
    std::printf("wglMakeCurrent failed: %lu\n", GetLastError());
    return false;
}

} // namespace

int main()
{
    wglTest::checker check;
    wglTest::context window;
    if (!wglTest::createContext(window))
        return 2;
    const HDC deviceContext = window.deviceContext;
    const HGLRC compatibility = window.glContext;
    HGLRC core = wglTest::createCoreContext(deviceContext, 3, 2);
    if (!core) {
        std::printf("no core 3.2 context: %lu\n", GetLastError());
        return 2;
    }
    const contextDescription compatibilityContext = wglTest::describeCurrentContext();
    if (!makeCurrent(deviceContext, core))
        return 2;
    const contextDescription coreContext = wglTest::describeCurrentContext();
    std::printf("GL_VERSION: %s\n", glGetString(GL_VERSION));
    if (compatibilityContext.core || !coreContext.core || coreContext.major * 10 + coreContext.minor < 32) {
        std::printf("the driver did not make a compatibility and a 3.2+ core context\n");
        return 2;
    }

    // The first context asked: the one registry and the p pointers are its.
    if (!makeCurrent(deviceContext, compatibility))
        return 2;
    glExtension& one = glExtension::getInstance();
    checkAnswers(check, "the one registry", one, compatibilityContext);
    checkPointers(check, "first build", compatibilityContext);
    const tablePointers firstPointers = pointersNow();
    const auto firstGetter = pwglGetExtensionsStringARB;

    const glExtension& compatibilityRegistry = glExtension::forCurrentContext();
    check(&compatibilityRegistry == &glExtension::forCurrentContext(),
          "the compatibility context gives back its registry");
    const int compatibilityLoaded =
        checkAnswers(check, "compatibility registry", compatibilityRegistry, compatibilityContext);

    // A context is named by its handle alone: current on another window, it is the same.
    wglTest::context otherWindow;
    const bool onOtherWindow = wglTest::createWindowLike(window, otherWindow) &&
                               makeCurrent(otherWindow.deviceContext, compatibility);
    check(onOtherWindow, "the compatibility context is current on a second window");
    if (onOtherWindow)
        check(&glExtension::forCurrentContext() == &compatibilityRegistry,
              "the compatibility context on a second window gives back its registry");

    if (!makeCurrent(deviceContext, core))
        return 2;
    const glExtension& coreRegistry = glExtension::forCurrentContext();
    check(&coreRegistry != &compatibilityRegistry, "the core context has a registry of its own");
    check(&coreRegistry == &glExtension::forCurrentContext(), "the core context gives back its registry");
    const int coreLoaded = checkAnswers(check, "core registry", coreRegistry, coreContext);
    int differing = 0;
    const tablePointers compatibilityEntries = wglTest::entryPointsOf(compatibilityRegistry);
    const tablePointers coreEntries = wglTest::entryPointsOf(coreRegistry);
    for (std::size_t i = 0; i < coreEntries.size(); ++i)
        differing += compatibilityEntries[i] != coreEntries[i];
    std::printf("entry points loaded: %d on the compatibility context, %d on the core one, %d table entries "
                "differ; names: %zu and %zu\n",
                compatibilityLoaded, coreLoaded, differing, compatibilityContext.names.size(),
                coreContext.names.size());

    // Nothing of the one registry followed the switch, nor did the other registry.
    check(&glExtension::getInstance() == &one, "getInstance gives one registry");
    check(one.getExtensions() == compatibilityContext.names,
          "the one registry keeps the first context's names");
    check(sameVersion(one.version(), compatibilityContext),
          "the one registry keeps the first context's version, not " + describe(one.version()));
    check(pointersNow() == firstPointers, "the p pointers stay the first context's");
    check(pwglGetExtensionsStringARB == firstGetter, "pwglGetExtensionsStringARB stays the first context's");
    check(compatibilityRegistry.getExtensions() == compatibilityContext.names &&
              sameVersion(compatibilityRegistry.version(), compatibilityContext) &&
              wglTest::entryPointsOf(compatibilityRegistry) == compatibilityEntries,
          "the compatibility registry answers as before while the core context is current");

    // Back and forth: the per-thread cache and the map agree.
    for (int round = 0; round < 2; ++round) {
        if (!makeCurrent(deviceContext, compatibility))
            return 2;
        check(&glExtension::forCurrentContext() == &compatibilityRegistry,
              "back on the compatibility context, its registry");
        check(&glExtension::forCurrentContext() == &compatibilityRegistry, "asked again, the same");
        if (!makeCurrent(deviceContext, core))
            return 2;
        check(&glExtension::forCurrentContext() == &coreRegistry, "back on the core context, its registry");
    }

    // Two threads at once, each with one of the contexts current (the core one on the
    // second window): every answer is the thread's own context's registry.
    if (onOtherWindow) {
        wglMakeCurrent(nullptr, nullptr);
        struct asker {
            HDC deviceContext;
            HGLRC context;
            const glExtension* expected;
            int wrong = 0;
        };
        asker askers[] = {{deviceContext, compatibility, &compatibilityRegistry},
                          {otherWindow.deviceContext, core, &coreRegistry}};
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (asker& a : askers)
            threads.emplace_back([&a, &ready] {
                if (!wglMakeCurrent(a.deviceContext, a.context)) {
                    a.wrong = -1;
                    ++ready;
                    return;
                }
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                for (int i = 0; i < 2000; ++i)
                    a.wrong += &glExtension::forCurrentContext() != a.expected;
                wglMakeCurrent(nullptr, nullptr);
            });
        for (std::thread& thread : threads)
            thread.join();
        check(askers[0].wrong == 0 && askers[1].wrong == 0,
              "two threads asking at once each get their own context's registry (wrong answers: " +
                  std::to_string(askers[0].wrong) + ", " + std::to_string(askers[1].wrong) + ")");
        if (!makeCurrent(deviceContext, core))
            return 2;
    }

    // rebuild() on the core context: the one registry and the p pointers are its now.
    one.rebuild();
    checkAnswers(check, "the one registry rebuilt on the core context", one, coreContext);
    checkPointers(check, "rebuilt on the core context", coreContext);
    check(glExtensionCount() == coreContext.names.size(), "glExtensionCount counts the core context's names");
    check(&glExtension::forCurrentContext() == &coreRegistry,
          "the core registry is kept through the rebuild");
    check(sameVersion(compatibilityRegistry.version(), compatibilityContext),
          "the compatibility registry is untouched by the rebuild");

    // The core context forgotten and deleted, then a compatibility one made: its own
    // registry, whether or not the driver hands out the old handle again.
    glExtension::forgetCurrentContext();
    if (!makeCurrent(deviceContext, compatibility))
        return 2;
    wglDeleteContext(core);
    const HGLRC deletedCore = core;
    core = nullptr;
    const HGLRC later = wglCreateContext(deviceContext);
    if (!later || !makeCurrent(deviceContext, later)) {
        std::printf("no second compatibility context: %lu\n", GetLastError());
        return 2;
    }
    std::printf("the new context's handle %s the deleted one's\n", later == deletedCore ? "is" : "is not");
    const contextDescription laterContext = wglTest::describeCurrentContext();
    const glExtension& laterRegistry = glExtension::forCurrentContext();
    check(&laterRegistry != &compatibilityRegistry, "a new context has a registry of its own");
    checkAnswers(check, "the new context's registry", laterRegistry, laterContext);
    if (!makeCurrent(deviceContext, compatibility))
        return 2;
    check(&glExtension::forCurrentContext() == &compatibilityRegistry,
          "the compatibility registry outlives the forgotten one");

    // With no context current, rebuild() empties the one registry; the next call
    // made with a context current builds it again.
    wglMakeCurrent(nullptr, nullptr);
    one.rebuild();
    check(one.getExtensions().empty() && glExtensionCount() == 0, "rebuilt with no context: no names");
    bool allNull = pwglGetExtensionsStringARB == nullptr;
    for (const wglTest::procAddress pointer : pointersNow())
        allNull = allNull && pointer == nullptr;
    check(allNull, "rebuilt with no context: every p pointer is null");
    const glExtension& noRegistry = glExtension::forCurrentContext();
    check(noRegistry.getExtensions().empty() && !noRegistry.isSupported("WGL_ARB_create_context") &&
              noRegistry.version().major == 0,
          "with no context current, forCurrentContext gives an empty registry");
    if (!makeCurrent(deviceContext, later))
        return 2;
    check(glExtensionIsSupported("WGL_ARB_create_context") == 1, "the next call with a context builds again");
    checkAnswers(check, "the one registry built again", one, laterContext);
    checkPointers(check, "built again", laterContext);

    glExtension::forgetCurrentContext();
    if (makeCurrent(deviceContext, compatibility))
        glExtension::forgetCurrentContext();
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(later);
    wglTest::destroyContext(otherWindow);
    wglTest::destroyContext(window);
    return check.finish("wglContextsTest");
}
