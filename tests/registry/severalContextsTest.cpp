// Registries per context on real drivers: contexts of different kinds alive at once,
// a context forgotten and its handle taken by another kind, GLX and EGL in one
// process, and sequences of switches between them on one thread and on two. Nothing
// here builds the one registry before it checks it untouched.
#include "testContexts.h"

#include <cstring>
#include <map>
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

// Three contexts, two of EGL (ES and compatibility) and one of GLX, each listing
// names of its own, and what the sequences below expect of their registries.
class switchingContexts {
public:
    switchingContexts()
    {
        for (const auto& [step, kind] :
             {std::pair{'E', &eglEs2}, {'C', &eglCompatibility}, {'G', &glxCompatibility}}) {
            auto context = std::make_unique<testContext>(*kind);
            names[step] = currentDriverNames();
            context->release();
            contexts[step] = std::move(context);
        }
    }
    ~switchingContexts()
    {
        for (auto& [step, context] : contexts) {
            context->makeCurrent();
            glExtension::forgetCurrentContext();
            context->release();
        }
    }

    // Makes the context of step current on the calling thread ('-': none), from
    // whatever it had (held: the step current on it before). An EGL context takes
    // over from another EGL one at once; across window systems the one current is
    // released first, as libglvnd wants.
    void makeCurrent(char step, char& held) const
    {
        const bool glx = step == 'G', heldGlx = held == 'G';
        if (held != '-' && (step == '-' || glx != heldGlx))
            contexts.at(held)->release();
        if (step != '-')
            contexts.at(step)->makeCurrent();
        held = step;
    }

    // Asks twice, right after the switch and again, and checks the answer against the
    // context's registry as first asked (or asked again after forget). Its first answer
    // lists the context's own names; no other context's registry is it.
    void expectItsRegistry(char step)
    {
        const glExtension& first = glExtension::forCurrentContext();
        const glExtension& again = glExtension::forCurrentContext();
        EXPECT_EQ(&again, &first);
        if (step == '-') {
            EXPECT_TRUE(first.getExtensions().empty());
            EXPECT_EQ(first.version().major, 0);
            for (const auto& [other, registry] : registries)
                EXPECT_NE(&first, registry) << "the registry of " << other;
            return;
        }
        const auto known = registries.find(step);
        if (known == registries.end()) {
            EXPECT_EQ(first.getExtensions(), names.at(step));
            registries[step] = &first;
        } else {
            EXPECT_EQ(&first, known->second);
        }
        EXPECT_FALSE(first.getExtensions().empty());
        EXPECT_EQ(first.version().es, step == 'E');
    }

    // Drops the registry of the context current ('-': nothing to drop).
    void forget(char held)
    {
        glExtension::forgetCurrentContext();
        registries.erase(held);
    }

private:
    std::map<char, std::unique_ptr<testContext>> contexts;
    std::map<char, std::vector<std::string>> names;
    std::map<char, const glExtension*> registries;
};

// Each letter makes a context current and asks (E ES and C compatibility on EGL,
// G compatibility on GLX, - none); f forgets the current context's registry.
const char* const switchSequences[] = {
    "ECECEC",      // EGL to EGL and back, the first answer after each switch
    "EGEGCGCE",    // across the window systems, each way
    "E-E-G-G-C",   // none between
    "--GG--EECC",  // none first, and each asked twice in a row
    "GCEGCEEGG-",  // round the three
    "EfEGfGCEGfC", // forgotten, the next answer built afresh, later ones that same one
    "Ef-EGf-GE",   // forgotten, then none, then the context again
};

TEST(severalContexts, eachAnswerAfterASwitchIsTheRegistryOfTheContextCurrent)
{
    switchingContexts contexts;
    char held = '-';
    for (const char* sequence : switchSequences) {
        SCOPED_TRACE(sequence);
        for (std::size_t i = 0; i < std::strlen(sequence); ++i) {
            const char step = sequence[i];
            SCOPED_TRACE("step " + std::to_string(i) + ": " + step);
            if (step == 'f') {
                contexts.forget(held);
                continue;
            }
            contexts.makeCurrent(step, held);
            contexts.expectItsRegistry(step);
        }
    }
    char none = '-';
    contexts.makeCurrent(none, held);
}

TEST(severalContexts, twoThreadsSwitchingEachGetTheRegistryOfTheirOwnContext)
{
    // Each thread asks for the context it has, then the two trade contexts, with no
    // context current between on one thread while the other takes it. A thread's
    // last answer is another thread's context after the trade.
    switchingContexts contexts;
    stepThread other;
    char heldHere = '-', heldThere = '-';
    const char* const rounds[][2] = {{"E", "C"}, {"C", "E"}, {"G", "E"}, {"E", "G"}, {"-", "C"},
                                     {"C", "-"}, {"G", "C"}, {"C", "G"}, {"E", "C"}};
    for (const auto& round : rounds) {
        const char here = round[0][0], there = round[1][0];
        SCOPED_TRACE(std::string("here ") + here + ", there " + there);
        // Both let go first, so that a context goes from one thread to the other.
        char none = '-';
        contexts.makeCurrent(none, heldHere);
        other.run([&] { contexts.makeCurrent(none, heldThere); });
        contexts.makeCurrent(here, heldHere);
        other.run([&] {
            contexts.makeCurrent(there, heldThere);
            contexts.expectItsRegistry(there);
        });
        contexts.expectItsRegistry(here);
    }
    char none = '-';
    contexts.makeCurrent(none, heldHere);
    other.run([&] { contexts.makeCurrent(none, heldThere); });
}

} // namespace
