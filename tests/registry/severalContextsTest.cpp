// Registries per context on real drivers: contexts of different kinds alive at once,
// a context forgotten and its handle taken by another kind, GLX and EGL in one
// process. Nothing here builds the one registry before it checks it untouched.
#include "testContexts.h"

#include <memory>
#include <string>
#include <vector>

#include "contextChecks.h"
#include "glExtension.h"

namespace {

using names = std::vector<std::string>;

bool lists(const names& listed, const char* prefix)
{
    for (const std::string& name : listed)
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST(severalContexts, esAndCompatibilityAliveTogetherHaveARegistryEach)
{
    const testContext es(eglEs2);
    const testContext compatibility(eglCompatibility);

    es.makeCurrent();
    const names esNames = currentDriverNames();
    const glExtension& esRegistry = glExtension::forCurrentContext();
    compatibility.makeCurrent();
    const names compatibilityNames = currentDriverNames();
    const glExtension& compatibilityRegistry = glExtension::forCurrentContext();
    ASSERT_NE(esNames, compatibilityNames);

    EXPECT_NE(&esRegistry, &compatibilityRegistry);
    // Each answers for its own context, whichever is current.
    for (const testContext* current : {&es, &compatibility}) {
        current->makeCurrent();
        EXPECT_EQ(esRegistry.getExtensions(), esNames);
        EXPECT_EQ(compatibilityRegistry.getExtensions(), compatibilityNames);
        EXPECT_FALSE(esRegistry.isSupported("GL_ARB_vertex_buffer_object"));
        EXPECT_TRUE(compatibilityRegistry.isSupported("gl_arb_vertex_buffer_object"));
        EXPECT_TRUE(esRegistry.version().es);
        EXPECT_FALSE(compatibilityRegistry.version().es);
        EXPECT_TRUE(esRegistry.isSupported("GL_ES_VERSION_2_0"));
        EXPECT_FALSE(compatibilityRegistry.isSupported("GL_ES_VERSION_2_0"));
        EXPECT_TRUE(compatibilityRegistry.isSupported("GL_VERSION_2_1"));
    }
    // The same context, the same registry; back and forth, as a program switches.
    for (int round = 0; round < 3; ++round) {
        es.makeCurrent();
        EXPECT_EQ(&glExtension::forCurrentContext(), &esRegistry);
        compatibility.makeCurrent();
        EXPECT_EQ(&glExtension::forCurrentContext(), &compatibilityRegistry);
    }

    // Their entry points are the driver's lookups for their own rows.
    es.makeCurrent();
    expectEntryPointsFor(esRegistry, eglLookup);
    compatibility.makeCurrent();
    expectEntryPointsFor(compatibilityRegistry, eglLookup);
    // glMapBuffer is desktop GL's alone.
    EXPECT_NE(compatibilityRegistry.entryPoints().glMapBuffer, nullptr);
    EXPECT_EQ(esRegistry.entryPoints().glMapBuffer, nullptr);

    // Neither built the one registry nor set a p pointer.
    expectEveryPointerNull();
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);

    // The one registry, built on the compatibility context, is not theirs and stays
    // as built when the ES context is current and asked for.
    const glExtension& one = glExtension::getInstance();
    EXPECT_NE(&one, &compatibilityRegistry);
    EXPECT_EQ(one.getExtensions(), compatibilityNames);
    es.makeCurrent();
    EXPECT_EQ(&glExtension::forCurrentContext(), &esRegistry);
    EXPECT_EQ(glExtension::getInstance().getExtensions(), compatibilityNames);
    expectPointersFor(compatibilityNames, eglLookup);
    glExtension::forgetCurrentContext();
    compatibility.makeCurrent();
    glExtension::forgetCurrentContext();
    releaseEgl();
}

// Makes contexts of kind until one takes handle, null if none of a few hundred did;
// each one that did not is kept until then, so that the next takes the next free
// block. Whether one does is the allocator's choice: the test's environment turns
// off glibc's thread cache, so that one of the first few does (an allocator with a
// quarantine, as AddressSanitizer's, never does).
std::unique_ptr<testContext> contextReusing(const void* handle, const contextRequest& kind)
{
    std::vector<std::unique_ptr<testContext>> others;
    for (int attempt = 0; attempt < 300; ++attempt) {
        auto context = std::make_unique<testContext>(kind);
        if (currentHandle(*context) == handle)
            return context;
        others.push_back(std::move(context));
    }
    return nullptr;
}

TEST(severalContexts, forgottenContextsHandleTakenByAnotherKindGetsItsOwnNames)
{
    // The makers end the display with its last context, and whatever was on it; one
    // kept throughout keeps the display, so that the freed block can come back.
    const testContext keeper(eglCompatibility);
    auto es = std::make_unique<testContext>(eglEs2);
    const void* const handle = currentHandle(*es);
    const names esNames = currentDriverNames();
    EXPECT_EQ(glExtension::forCurrentContext().getExtensions(), esNames);
    glExtension::forgetCurrentContext();
    releaseEgl();
    es.reset();

    const auto compatibility = contextReusing(handle, eglCompatibility);
    if (!compatibility)
        GTEST_SKIP() << "the driver gave no new context the forgotten one's handle";
    const names compatibilityNames = currentDriverNames();
    ASSERT_NE(compatibilityNames, esNames);
    const glExtension& registry = glExtension::forCurrentContext();
    EXPECT_EQ(registry.getExtensions(), compatibilityNames);
    EXPECT_TRUE(registry.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_FALSE(registry.version().es);
    expectEntryPointsFor(registry, eglLookup);
    releaseEgl();
}

TEST(severalContexts, neverForgottenRegistryAnswersForTheContextThatTakesItsHandle)
{
    // What the header warns of: without forgetCurrentContext() the old registry stays.
    // The makers end the display with its last context, and whatever was on it; one
    // kept throughout keeps the display, so that the freed block can come back.
    const testContext keeper(eglCompatibility);
    auto es = std::make_unique<testContext>(eglEs2);
    const void* const handle = currentHandle(*es);
    const glExtension& esRegistry = glExtension::forCurrentContext();
    const names esNames = esRegistry.getExtensions();
    releaseEgl();
    es.reset();

    const auto compatibility = contextReusing(handle, eglCompatibility);
    if (!compatibility)
        GTEST_SKIP() << "the driver gave no new context the old one's handle";
    EXPECT_EQ(&glExtension::forCurrentContext(), &esRegistry);
    EXPECT_EQ(esRegistry.getExtensions(), esNames);
    glExtension::forgetCurrentContext();
    EXPECT_EQ(glExtension::forCurrentContext().getExtensions(), currentDriverNames());
    glExtension::forgetCurrentContext();
    releaseEgl();
}

TEST(severalContexts, forgettingReachesTheRegistryAnotherThreadAskedForLast)
{
    // Another thread's last answer was the forgotten context's registry; when the
    // handle comes back as another context, that thread asks afresh. That thread
    // makes and destroys the contexts too: a context made here and used there never
    // had its handle taken again in a few hundred tries. This one only forgets.
    stepThread other;
    std::unique_ptr<testContext> keeper;
    std::unique_ptr<testContext> es;
    const void* handle = nullptr;
    other.run([&] {
        keeper = std::make_unique<testContext>(eglCompatibility); // keeps the display, as above
        es = std::make_unique<testContext>(eglEs2);
        handle = es->handle();
        EXPECT_EQ(glExtension::forCurrentContext().getExtensions(), currentDriverNames());
        releaseEgl();
    });

    es->makeCurrent();
    glExtension::forgetCurrentContext();
    releaseEgl();
    std::unique_ptr<testContext> compatibility;
    names compatibilityNames;
    other.run([&] {
        es.reset();
        compatibility = contextReusing(handle, eglCompatibility);
        if (compatibility) {
            compatibilityNames = currentDriverNames();
            EXPECT_EQ(glExtension::forCurrentContext().getExtensions(), compatibilityNames);
            EXPECT_TRUE(glExtension::forCurrentContext().isSupported("GL_ARB_vertex_buffer_object"));
            glExtension::forgetCurrentContext();
        }
        releaseEgl();
    });
    const bool reused = compatibility != nullptr;
    other.run([&] {
        compatibility.reset();
        keeper.reset();
    });
    if (!reused)
        GTEST_SKIP() << "the driver gave no new context the forgotten one's handle";
}

TEST(severalContexts, noContextGivesAnEmptyRegistryThatBindsNothing)
{
    releaseEgl();
    const glExtension& none = glExtension::forCurrentContext();
    EXPECT_TRUE(none.getExtensions().empty());
    EXPECT_FALSE(none.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_FALSE(none.isSupported("GL_VERSION_1_0"));
    EXPECT_EQ(none.entryPoints().glGenBuffers, nullptr);
    EXPECT_EQ(none.version().major, 0);
    glExtension::forgetCurrentContext(); // nothing to forget

    // A context made current afterwards is not answered by it.
    const testContext compatibility(eglCompatibility);
    compatibility.makeCurrent();
    const glExtension& registry = glExtension::forCurrentContext();
    EXPECT_NE(&registry, &none);
    EXPECT_EQ(registry.getExtensions(), currentDriverNames());
    releaseEgl();
    EXPECT_EQ(&glExtension::forCurrentContext(), &none);
    EXPECT_TRUE(none.getExtensions().empty());
    compatibility.makeCurrent();
    EXPECT_EQ(&glExtension::forCurrentContext(), &registry);

    // Nor is it the one registry, built or not.
    glExtension::getInstance().rebuild();
    releaseEgl();
    EXPECT_NE(&glExtension::forCurrentContext(), &glExtension::getInstance());
    EXPECT_TRUE(glExtension::forCurrentContext().getExtensions().empty());
    EXPECT_FALSE(glExtension::getInstance().getExtensions().empty());
    compatibility.makeCurrent();
    glExtension::forgetCurrentContext();
    releaseEgl();
}

TEST(severalContexts, glxAndEglInOneProcessEachListTheirOwnBindingsNames)
{
    // One API's context current at a time on a thread: libglvnd refuses the other's.
    const testContext glx(glxCompatibility);
    glx.release();
    const testContext egl(eglCompatibility);
    egl.release();

    glx.makeCurrent();
    const names glxNames = currentDriverNames();
    const glExtension& glxRegistry = glExtension::forCurrentContext();
    EXPECT_EQ(glxRegistry.getExtensions(), glxNames);
    EXPECT_TRUE(lists(glxNames, "GLX_"));
    EXPECT_FALSE(lists(glxNames, "EGL_"));
    expectEntryPointsFor(glxRegistry, glxLookup);
    glx.release();

    egl.makeCurrent();
    const names eglNames = currentDriverNames();
    const glExtension& eglRegistry = glExtension::forCurrentContext();
    EXPECT_NE(&eglRegistry, &glxRegistry);
    EXPECT_EQ(eglRegistry.getExtensions(), eglNames);
    EXPECT_TRUE(lists(eglNames, "EGL_"));
    EXPECT_FALSE(lists(eglNames, "GLX_"));
    expectEntryPointsFor(eglRegistry, eglLookup);
    releaseEgl();

    // Both current at once, each on a thread of its own.
    stepThread glxThread;
    glxThread.run([&] { glx.makeCurrent(); });
    egl.makeCurrent();
    glxThread.run([&] { EXPECT_EQ(&glExtension::forCurrentContext(), &glxRegistry); });
    EXPECT_EQ(&glExtension::forCurrentContext(), &eglRegistry);
    EXPECT_EQ(glxRegistry.getExtensions(), glxNames);
    glxThread.run([&] {
        glExtension::forgetCurrentContext();
        glx.release();
    });
    glExtension::forgetCurrentContext();
    releaseEgl();
}

} // namespace
