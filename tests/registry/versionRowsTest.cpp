// Version rows and entries that differ by API, over the registry built with the
// hand-written rows of versionRows/: which rows a context's version reaches, and
// which of their entries its API takes, on a fake binding for every kind of version
// string, and on every kind of real context Mesa gives here.
#include "testContexts.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fakeBinding.h"
#include "glExtension.h"

namespace {

using names = std::vector<std::string>;
using access = glExtensionTestAccess;
using procAddress = contextBinding::procAddress;

// The entry points a build must store, and no other: each holds its lookup, and
// entryPoints() equals the p pointers.
void expectLoaded(const glExtension& registry, const std::set<std::string>& loaded,
                  const std::function<procAddress(const char*)>& lookup)
{
    // Goes over the whole table rather than over loaded, so a pointer filled without being
    // expected fails as surely as one left null. A name in loaded that no row carries is not
    // noticed here.
    for (const tableEntry& entry : knownEntryPoints) {
        // Decided by command name, not by row: glCompressedTexImage2D stands in three extra rows
        // that share one pointer, so all three expect its address as soon as one of them loads.
        const procAddress expected = loaded.count(entry.name) ? lookup(entry.name.c_str()) : nullptr;
        EXPECT_EQ(entry.pointer(), expected) << entry.name;
        EXPECT_EQ(entry.member(registry.entryPoints()), expected) << entry.name;
    }
}

// The pgl pointers are globals that outlive any one registry, so they are reset on both sides of
// each test to keep one test's loads out of the next.
class versionRowsTest : public ::testing::Test {
protected:
    void SetUp() override { resetEntryPoints(); }
    void TearDown() override { resetEntryPoints(); }
};

// The 14 counts the lines of GLEXTENSION_EXTRA_ROWS, repeated commands included, not the shorter
// GLEXTENSION_EXTRA_POINTERS. A row added there needs this number raised, and the expected lookups
// below extended where the row loads.
TEST_F(versionRowsTest, tableHoldsTheHandWrittenRows)
{
    // Else every test here would pass over the built-in rows alone.
    EXPECT_EQ(knownEntryPoints.size(), builtinEntryPoints.size() + 14);
    EXPECT_EQ(rowNames("GL_KHR_debug"),
              (names{"glDebugMessageControl", "glDebugMessageControlKHR", "glWindowPos2i"}));
}

struct fakeCase {
    const char* glVersion;
    // Either this bit or the flag below takes the compatibility entries away: the 3.2 core case
    // and the 3.1 forward-compatible one both lack glLoadTransposeMatrixf and glWindowPos2i. The
    // ES 3.2 case sets both, and its entries load all the same.
    bool coreProfileBit;
    bool forwardCompatibleFlag;
    // Names separated by spaces, as glGetString gives them. GL_b leads to no lookup, so the cases
    // that use it show version rows alone.
    std::string glNames;
    // Every lookup but the getter's, in order: version rows in table order, then the
    // listed rows in list order.
    names lookups;
};

const fakeCase fakeCases[] = {
    {"1.2 Fake", false, false, "GL_b", {}},
    {"1.3 Fake", false, false, "GL_b", {"glLoadTransposeMatrixf", "glCompressedTexImage2D"}},
    {"2.1 Fake",
     false,
     false,
     "GL_KHR_debug",
     {"glLoadTransposeMatrixf", "glCompressedTexImage2D", "glDebugMessageControl", "glWindowPos2i"}},
    // A command that a built-in row looked up already is not looked up again.
    {"2.1 Fake",
     false,
     false,
     "GL_KHR_debug GL_ARB_debug_output",
     {"glLoadTransposeMatrixf", "glCompressedTexImage2D", "glDebugMessageControl", "glDebugMessageInsert",
      "glDebugMessageCallback", "glGetDebugMessageLog", "glWindowPos2i"}},
    {"3.1 Fake", false, true, "GL_KHR_debug", {"glCompressedTexImage2D", "glDebugMessageControl"}},
    {"3.2 (Core Profile) Fake",
     true,
     false,
     "GL_KHR_debug",
     {"glCompressedTexImage2D", "glDrawElementsBaseVertex", "glDebugMessageControl"}},
    {"4.4 (Compatibility Profile) Fake",
     false,
     false,
     "",
     {"glLoadTransposeMatrixf", "glCompressedTexImage2D", "glDrawElementsBaseVertex"}},
    {"4.5 (Compatibility Profile) Fake",
     false,
     false,
     "",
     {"glLoadTransposeMatrixf", "glCompressedTexImage2D", "glClipControl", "glDrawElementsBaseVertex"}},
    {"4.6 (Core Profile) Fake",
     true,
     false,
     "",
     {"glCompressedTexImage2D", "glClipControl", "glDrawElementsBaseVertex", "glPolygonOffsetClamp"}},
    {"10.0 Fake",
     false,
     false,
     "",
     {"glLoadTransposeMatrixf", "glCompressedTexImage2D", "glClipControl", "glDrawElementsBaseVertex",
      "glPolygonOffsetClamp"}},
    {"OpenGL ES-CM 1.1 Fake",
     false,
     false,
     "GL_KHR_debug",
     {"glClientActiveTexture", "glCompressedTexImage2D"}},
    {"OpenGL ES 2.0 Fake",
     false,
     false,
     "GL_KHR_debug",
     {"glCompressedTexImage2D", "glDebugMessageControlKHR"}},
    {"OpenGL ES 3.1 Fake", false, false, "", {"glCompressedTexImage2D", "glDrawBuffers", "glTexStorage2D"}},
    {"OpenGL ES 3.2 Fake",
     true,
     true,
     "",
     {"glCompressedTexImage2D", "glBlendBarrier", "glDrawBuffers", "glTexStorage2D"}},
    // No version read: no version row, and the entries of desktop compatibility.
    {"Fake", false, false, "GL_KHR_debug", {"glDebugMessageControl", "glWindowPos2i"}},
};

TEST_F(versionRowsTest, versionRowsLoadByVersionAndEntriesByApi)
{
    for (const fakeCase& c : fakeCases) {
        SCOPED_TRACE(c.glVersion);
        // SetUp runs once for the whole loop, so each case needs its own reset.
        resetEntryPoints();
        fakeBinding fake = fakeBinding::withAllEntryPoints(c.glNames);
        fake.looksUpGetter = false;
        fake.glVersion = c.glVersion;
        fake.coreProfile = c.coreProfileBit;
        fake.forwardCompatible = c.forwardCompatibleFlag;
        const auto registry = access::make(fake);
        // Compares order and number too, so a command looked up twice fails here, which the set
        // passed below could not show.
        EXPECT_EQ(fake.lookups, c.lookups);
        expectLoaded(*registry, {c.lookups.begin(), c.lookups.end()},
                     [&](const char* name) { return fake.addressFor(name); });
        // The list is the names given, sorted: no version row joins it.
        names listed;
        std::istringstream split(c.glNames);
        for (std::string name; split >> name;)
            listed.push_back(name);
        // With "GL_KHR_debug GL_ARB_debug_output" sorting puts the ARB name first. That is also
        // the order of that case's lookups: the four ARB commands, then glWindowPos2i as all that
        // GL_KHR_debug still adds.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(registry->getExtensions(), listed);
    }
}

TEST_F(versionRowsTest, rebuildOnAnotherApiLoadsItsEntriesAndNullsTheOthers)
{
    fakeBinding desktop = fakeBinding::withAllEntryPoints("GL_KHR_debug");
    desktop.glVersion = "4.5 (Compatibility Profile) Fake";
    fakeBinding es = fakeBinding::withAllEntryPoints("GL_KHR_debug");
    es.glVersion = "OpenGL ES 3.2 Fake";
    // The lambda captures this variable by reference, so assigning it later changes which binding
    // the registry finds the next time it asks.
    const contextBinding* current = &desktop;
    const auto registry = access::unbuilt([&] { return current; });
    // The first call on the unbuilt registry, which builds it on the desktop binding. Without that
    // build the null checks below would prove nothing.
    ASSERT_TRUE(registry->isSupported("GL_VERSION_4_5"));
    current = &es;
    registry->rebuild();
    EXPECT_TRUE(registry->isSupported("GL_ES_VERSION_3_2"));
    // These three were loaded by the desktop build: one by a version row, two by entries of
    // GL_KHR_debug. ES lists that extension too, but takes only its gles2 entry.
    EXPECT_EQ(pglLoadTransposeMatrixf, nullptr);
    EXPECT_EQ(pglDebugMessageControl, nullptr);
    EXPECT_EQ(pglWindowPos2i, nullptr);
    // glCompressedTexImage2D is loaded on both APIs, by different rows, and must now hold what the
    // ES binding answers.
    expectLoaded(*registry,
                 {"glCompressedTexImage2D", "glBlendBarrier", "glDrawBuffers", "glTexStorage2D",
                  "glDebugMessageControlKHR"},
                 [&](const char* name) { return es.addressFor(name); });
}

// --- Real contexts -----------------------------------------------------------------

const std::set<std::string> compatibilityByVersion = {"glLoadTransposeMatrixf", "glCompressedTexImage2D",
                                                      "glClipControl", "glDrawElementsBaseVertex"};

TEST_F(versionRowsTest, everyKindOfRealContextLoadsItsVersionsAndApi)
{
    struct kind {
        const char* name;
        contextRequest request;
        // Only the start of the driver's version string; what follows it is free to vary.
        const char* version;
        // glPolygonOffsetClamp is in none of these sets: its row needs 4.6, so it must stay null
        // on a 4.5 context even if the driver has an address for it.
        std::set<std::string> byVersion;
        // Expected only where the driver lists GL_KHR_debug. It is empty for ES 1, which has no
        // entry in that row.
        std::set<std::string> ofKhrDebug;
    };
    const kind kinds[] = {
        {"EGL compatibility",
         eglCompatibility,
         "4.5 (Compatibility Profile)",
         compatibilityByVersion,
         {"glDebugMessageControl", "glWindowPos2i"}},
        {"EGL core",
         eglCore,
         "4.5 (Core Profile)",
         {"glCompressedTexImage2D", "glClipControl", "glDrawElementsBaseVertex"},
         {"glDebugMessageControl"}},
        {"EGL ES 1", eglEs1, "OpenGL ES-CM 1.1", {"glClientActiveTexture", "glCompressedTexImage2D"}, {}},
        {"EGL ES 2 (3.2 here)",
         eglEs2,
         "OpenGL ES 3.2",
         {"glCompressedTexImage2D", "glBlendBarrier", "glDrawBuffers", "glTexStorage2D"},
         {"glDebugMessageControlKHR"}},
        {"GLX compatibility",
         glxCompatibility,
         "4.5 (Compatibility Profile)",
         compatibilityByVersion,
         {"glDebugMessageControl", "glWindowPos2i"}},
    };
    for (const kind& k : kinds) {
        SCOPED_TRACE(k.name);
        resetEntryPoints();
        // Made anew in each turn and left current by its constructor, which glGetString and
        // contextBinding::current() below depend on. It lives until the turn ends, so the lookups
        // at the end still run on it.
        const testContext context(k.request);
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // rfind from position 0 can match only at the start, so this asks whether version begins
        // with k.version. A mismatch ends the whole test, later kinds included.
        ASSERT_EQ(version.rfind(k.version, 0), 0u)
            << "this driver's " << version << " is not what the expectations are for";
        const contextBinding* binding = contextBinding::current();
        ASSERT_NE(binding, nullptr);
        const auto registry = access::make(*binding);
        std::set<std::string> loaded = k.byVersion;
        if (registry->isSupported("GL_KHR_debug"))
            loaded.insert(k.ofKhrDebug.begin(), k.ofKhrDebug.end());
        // The built-in rows load by their names as ever.
        const names listed = registry->getExtensions();
        // Only built-in rows are matched by extension name alone. The extra GL_KHR_debug row would
        // add entries of the wrong API this way, hence ofKhrDebug.
        for (const tableEntry& entry : builtinEntryPoints)
            if (std::count(listed.begin(), listed.end(), entry.extension))
                loaded.insert(entry.name);
        expectLoaded(*registry, loaded, [&](const char* name) { return binding->getProcAddress(name); });
    }
}

} // namespace
