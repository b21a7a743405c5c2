// What a build asks its binding: every name once, whichever rows hold it, and a
// command's alias of the XML only where its own name finds nothing; over the
// recording fake binding.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakeBinding.h"

namespace {

using access = glExtensionTestAccess;
using names = std::vector<std::string>;

// The binding's own getter, which a WGL-like fake looks up beside the rows.
const std::string getterName = "wglGetExtensionsStringARB";

std::map<std::string, int> countOf(const names& lookups)
{
    std::map<std::string, int> counts;
    for (const std::string& name : lookups)
        ++counts[name];
    return counts;
}

std::string joined(const names& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

class lookupTest : public ::testing::Test {
protected:
    void SetUp() override { resetEntryPoints(); }
    void TearDown() override { resetEntryPoints(); }
};

struct contextCase {
    const char* label;
    const char* glVersion;
    bool core;
    std::size_t sharedAtLeast; // names that two loaded rows hold
    bool byIndex = false;      // the names given one by one: glGetStringi is asked to gather them
};

// Every extension row of the table listed (one of them twice), on contexts that
// reach every version of their API: the rows share hundreds of names (a version and
// the extensions it took in), and each is asked for once: glGetStringi too, which
// gathering the names by index asks before the rows load.
TEST_F(lookupTest, everyNameIsLookedUpOnceWhicheverRowsHoldIt)
{
    // ES 1 has no version rows: its functions are the library's own exports.
    const contextCase cases[] = {{"compatibility 4.6", "4.6 Fake", false, 100},
                                 {"core 4.6", "4.6 (Core Profile) Fake", true, 100},
                                 {"core 4.6, names by index", "4.6 (Core Profile) Fake", true, 100, true},
                                 {"ES 3.2", "OpenGL ES 3.2 Fake", false, 100},
                                 {"ES 1.1", "OpenGL ES-CM 1.1 Fake", false, 0}};
    const names rows = tableExtensions();
    names listedNames = rows;
    listedNames.push_back("GL_ARB_multitexture");
    for (const contextCase& c : cases) {
        SCOPED_TRACE(c.label);
        resetEntryPoints();
        fakeBinding fake = c.byIndex ? fakeBinding::withIndexedNames({listedNames.begin(), listedNames.end()})
                                     : fakeBinding::withAllEntryPoints(joined(listedNames));
        fake.glVersion = c.glVersion;
        fake.coreProfile = c.core;
        const auto registry = access::make(fake);

        for (const auto& [name, count] : countOf(fake.lookups))
            EXPECT_EQ(count, 1) << name;
        // What was asked is what the loaded rows hold (and the binding's getter).
        const std::set<std::string> loaded = loadedNames(rows, fake.context());
        std::set<std::string> expected(loaded.begin(), loaded.end());
        expected.insert(getterName);
        EXPECT_EQ(std::set<std::string>(fake.lookups.begin(), fake.lookups.end()), expected);
        // The rows do share names: without the one lookup each, these would repeat.
        std::map<std::string, int> holders;
        for (const tableEntry& entry : knownEntryPoints)
            if (loadsOn(entry.apis, fake.context()) && rowLoads(entry.extension, rows, fake.context()))
                ++holders[entry.name];
        std::size_t shared = 0;
        for (const auto& held : holders)
            shared += held.second > 1;
        EXPECT_GE(shared, c.sharedAtLeast);
        // And every row's pointers are what the binding answers for their names.
        for (const tableEntry& entry : knownEntryPoints)
            EXPECT_EQ(entry.pointer(), loaded.count(entry.name) ? fake.addressFor(entry.name) : nullptr)
                << entry.name;
    }
}

// A process's first build decodes each name just before its lookup; later builds
// read the names decoded once for the process. Both ask for the same names in the
// same order, so they load the same rows (every one listed here). Each
// test runs in a process of its own, so the first build here is the process's.
TEST_F(lookupTest, laterBuildsAskWhatTheFirstBuildAskedInTheSameOrder)
{
    const names rows = tableExtensions();
    const std::string listed = joined(rows);
    fakeBinding fake = fakeBinding::withAllEntryPoints(listed);
    fake.glVersion = "4.6 Fake";
    const auto registry = access::make(fake);
    const names first = fake.lookups;
    ASSERT_GT(first.size(), 2000u);
    for (const char* label : {"the rebuild that decodes every name", "a rebuild reading them"}) {
        SCOPED_TRACE(label);
        fake.lookups.clear();
        registry->rebuild();
        EXPECT_EQ(fake.lookups, first);
    }
    fake.lookups.clear();
    const auto another = access::make(fake, false);
    EXPECT_EQ(fake.lookups, first) << "another registry's first build";
}

// A name that finds nothing is followed by its alias, and that lookup is the
// alias's one lookup too: glGenBuffersARB is asked for once, as the fallback of
// glGenBuffers (GL 1.5 and the buffer-object row) and as the row's own entry.
TEST_F(lookupTest, anAliasLookedUpAsAFallbackIsNotAskedForAgain)
{
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object");
    const names coreNames = {"glGenBuffers",    "glBindBuffer",           "glBufferData", "glBufferSubData",
                             "glDeleteBuffers", "glGetBufferParameteriv", "glMapBuffer",  "glUnmapBuffer"};
    for (const std::string& name : coreNames)
        fake.entryPoints.erase(name);
    const auto registry = access::make(fake);

    const std::map<std::string, int> counts = countOf(fake.lookups);
    for (const auto& [name, count] : counts)
        EXPECT_EQ(count, 1) << name;
    for (const std::string& name : coreNames) {
        ASSERT_TRUE(tableAliases.count(name)) << name;
        const std::string alias = tableAliases.at(name);
        EXPECT_EQ(counts.count(alias), 1u) << alias;
        const contextBinding::procAddress arb = fake.addressFor(alias);
        ASSERT_NE(arb, nullptr) << alias;
        EXPECT_EQ(pointerOf(name)(), arb) << name << " holds its alias " << alias;
        EXPECT_EQ(pointerOf(alias)(), arb) << alias;
    }
    names expected = {getterName};
    const names loading =
        loadLookups({"GL_ARB_vertex_buffer_object"}, fake.context(),
                    [&fake](const std::string& name) { return fake.addressFor(name) != nullptr; });
    expected.insert(expected.end(), loading.begin(), loading.end());
    EXPECT_EQ(fake.lookups, expected);
}

struct aliasCase {
    const char* label;
    names missing;       // names the binding does not answer
    const char* command; // the pointer looked at
    const char* holds;   // the name whose address it holds, or null
};

// Which address a pointer holds when the binding lacks its name, its alias, both or
// neither; and a command with no alias in the XML (glIsProgramARB asks about
// assembly programs, so it is no alias of glIsProgram) stays null.
TEST_F(lookupTest, aPointerFallsBackToItsAliasOnlyWhereItsOwnNameFindsNothing)
{
    ASSERT_EQ(tableAliases.count("glIsProgram"), 0u);
    const aliasCase cases[] = {
        {"own name", {}, "glGenBuffers", "glGenBuffers"},
        {"own name of the ARB command", {}, "glGenBuffersARB", "glGenBuffersARB"},
        {"core name missing", {"glGenBuffers"}, "glGenBuffers", "glGenBuffersARB"},
        {"ARB name missing", {"glGenBuffersARB"}, "glGenBuffersARB", "glGenBuffers"},
        {"both missing", {"glGenBuffers", "glGenBuffersARB"}, "glGenBuffers", nullptr},
        {"debug output", {"glDebugMessageCallback"}, "glDebugMessageCallback", "glDebugMessageCallbackARB"},
        {"no alias", {"glIsProgram"}, "glIsProgram", nullptr},
    };
    for (const aliasCase& c : cases) {
        SCOPED_TRACE(c.label);
        resetEntryPoints();
        fakeBinding fake = fakeBinding::withAllEntryPoints(
            "GL_ARB_debug_output GL_ARB_vertex_buffer_object GL_ARB_vertex_program");
        for (const std::string& name : c.missing)
            fake.entryPoints.erase(name);
        const auto registry = access::make(fake);
        EXPECT_EQ(pointerOf(c.command)(), c.holds ? fake.addressFor(c.holds) : nullptr);
        for (const auto& [name, count] : countOf(fake.lookups))
            EXPECT_EQ(count, 1) << name;
    }
}

// A fallback fills only the pointer whose row loads: on a 2.1 context that lists no
// extension, GL 1.5's glGenBuffers takes glGenBuffersARB's address, but the pointer
// glGenBuffersARB, whose row is not listed, stays null.
TEST_F(lookupTest, aFallbackLeavesThePointersOfRowsNotLoadedAlone)
{
    fakeBinding fake = fakeBinding::withAllEntryPoints("");
    fake.entryPoints.erase("glGenBuffers");
    const auto registry = access::make(fake);
    EXPECT_EQ(reinterpret_cast<contextBinding::procAddress>(pglGenBuffers),
              fake.addressFor("glGenBuffersARB"));
    EXPECT_EQ(pglGenBuffersARB, nullptr);
    EXPECT_EQ(registry->entryPoints().glGenBuffersARB, nullptr);
    EXPECT_EQ(countOf(fake.lookups)["glGenBuffersARB"], 1);
}

} // namespace
