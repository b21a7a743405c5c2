// The registry over a fake binding: how names are split, sorted and queried, and
// which entry points are looked up and stored.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakeBinding.h"

namespace {

using names = std::vector<std::string>;
using access = glExtensionTestAccess;

// The name a gathering looks up first, once the GL string turns out not to be null; lookupsOf()
// therefore puts it at the head of each expected sequence.
const char* const getterName = "wglGetExtensionsStringARB";

// The p pointers are globals that outlive any one registry, so they are reset on both sides of a
// test. expectOnlyRowsLoaded() depends on it: a pointer left from an earlier test would fail its
// null check for an unlisted row.
class registryTest : public ::testing::Test {
protected:
    void SetUp() override { resetEntryPoints(); }
    void TearDown() override { resetEntryPoints(); }
};

// Every pointer of the listed rows holds the fake's address for its name, every
// other pointer is null (a name that rows share has one pointer).
void expectOnlyRowsLoaded(const fakeBinding& fake, const std::set<std::string>& rows)
{
    // The check goes by entry-point name, not by row: an entry of an unlisted row is still
    // expected to be set when a listed row has the same name.
    const std::set<std::string> loaded = loadedNames(rows);
    for (const tableEntry& entry : tableEntries()) {
        if (loaded.count(entry.name))
            EXPECT_EQ(entry.pointer(), fake.addressFor(entry.name)) << entry.name;
        else
            EXPECT_EQ(entry.pointer(), nullptr) << entry.name;
    }
}

// Builds the exact sequence of lookups a construction should make: the getter, then the whole row
// of each extension in the order given. An extension passed twice contributes its row twice, which
// the duplicate test uses.
names lookupsOf(const std::vector<std::string>& extensions)
{
    names expected = {getterName};
    for (const std::string& extension : extensions) {
        const names row = rowNames(extension);
        expected.insert(expected.end(), row.begin(), row.end());
    }
    return expected;
}

// Puts a space between parts only. A leading space would be gathered as an empty name and upset
// the lists the callers expect.
std::string join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : " ") + part;
    return joined;
}

// --- Gathering ------------------------------------------------------------------

struct gatherCase {
    const char* label;
    // nullopt makes the fake return a null string, which differs from "": a null GL string ends
    // the gathering, an empty one lets it go on to the binding string. So no row of gatherCases
    // has nullopt here.
    std::optional<std::string> glNames;
    std::optional<std::string> bindingNames;
    names expected;
};

// A space ends a name rather than separating two. "GL_a  " is GL_a ended by the first space, an
// empty name ended by the second, and nothing after it, hence {"", "GL_a"}; one trailing space
// adds no name. The end of the GL string also ends a name, so "GL_x" and "GL_y" don't run
// together. Sorting compares unsigned bytes, which puts \x80 after '~' (0x7E).
const gatherCase gatherCases[] = {
    {"null binding string", "GL_b GL_a", std::nullopt, {"GL_a", "GL_b"}},
    {"trailing space", "GL_b GL_a ", std::nullopt, {"GL_a", "GL_b"}},
    {"two spaces make an empty name", "GL_b  GL_a", std::nullopt, {"", "GL_a", "GL_b"}},
    {"leading space", " GL_a", std::nullopt, {"", "GL_a"}},
    {"two trailing spaces", "GL_a  ", std::nullopt, {"", "GL_a"}},
    {"a lone space", " ", std::nullopt, {""}},
    {"empty GL string, binding names sorted", "", "GLX_b GLX_a", {"GLX_a", "GLX_b"}},
    {"both strings empty", "", "", {}},
    {"binding names sorted in", "GL_c GL_a", "EGL_b GL_b ", {"EGL_b", "GL_a", "GL_b", "GL_c"}},
    {"binding string starts a new name", "GL_x", "GL_y", {"GL_x", "GL_y"}},
    {"binding string with leading space", "GL_x", " GL_y", {"", "GL_x", "GL_y"}},
    {"sorted runs interleave", "a c e", "b d f", {"a", "b", "c", "d", "e", "f"}},
    {"unsorted runs", "f d b", "e c a", {"a", "b", "c", "d", "e", "f"}},
    {"byte-wise order",
     "ab a B b ~ \x80x \xFF Z",
     std::nullopt,
     {"B", "Z", "a", "ab", "b", "~", "\x80x", "\xFF"}},
    {"duplicates kept", "GL_a GL_b GL_a", "GL_b", {"GL_a", "GL_a", "GL_b", "GL_b"}},
};

TEST_F(registryTest, gathersSplitsAndSortsNames)
{
    for (const gatherCase& c : gatherCases) {
        SCOPED_TRACE(c.label);
        // SetUp() runs once for the whole test, while each case builds its own registry, so the
        // pointers are reset here as well.
        resetEntryPoints();
        const fakeBinding fake = fakeBinding::withAllEntryPoints(c.glNames, c.bindingNames);
        // The registry goes on asking the fake after construction, as the tests that change its
        // strings later show, so the fake is declared first and outlives it.
        const auto registry = access::make(fake);
        EXPECT_EQ(access::names(*registry), c.expected);
        EXPECT_EQ(fake.glStringCalls, 1);
        EXPECT_EQ(fake.bindingStringCalls, 1);
    }
}

TEST_F(registryTest, nullGlStringGathersNothingAndAsksNothingElse)
{
    // Both binding names have rows in the table, so a gathering that went on past the null GL
    // string would show up in the names, the lookups and the pointers alike.
    const fakeBinding fake =
        fakeBinding::withAllEntryPoints(std::nullopt, "WGL_ARB_create_context GL_ARB_multitexture");
    const auto registry = access::make(fake);

    EXPECT_TRUE(access::names(*registry).empty());
    EXPECT_EQ(fake.glStringCalls, 1);
    EXPECT_EQ(fake.bindingStringCalls, 0);
    EXPECT_TRUE(fake.lookups.empty());
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    expectOnlyRowsLoaded(fake, {});
    for (const char* query : {"", "WGL_ARB_create_context", "GL_ARB_multitexture", "gl_arb_multitexture"})
        EXPECT_FALSE(registry->isSupported(query)) << '"' << query << '"';
}

TEST_F(registryTest, getterIsLookedUpFirstAndHandedToTheBinding)
{
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_multitexture", "GL_b");
    const auto registry = access::make(fake);

    ASSERT_FALSE(fake.lookups.empty());
    EXPECT_EQ(fake.lookups.front(), getterName);
    EXPECT_EQ(std::count(fake.lookups.begin(), fake.lookups.end(), getterName), 1);
    const auto expected = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(fake.addressFor(getterName));
    // Without this, a fake with no address for the getter would let the two comparisons below pass
    // as null against null.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(pwglGetExtensionsStringARB, expected);
    EXPECT_EQ(fake.receivedGetter, expected);
}

TEST_F(registryTest, missingGetterIsStoredAsNull)
{
    poisonEntryPoints();
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_a", "GL_b");
    fake.entryPoints.erase(getterName);
    const auto registry = access::make(fake);

    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    // A null getter doesn't stop the gathering: the binding is still asked, is handed the null,
    // and its names are listed.
    EXPECT_EQ(fake.bindingStringCalls, 1);
    EXPECT_EQ(fake.receivedGetter, nullptr);
    EXPECT_EQ(access::names(*registry), (names{"GL_a", "GL_b"}));
}

// --- Queries --------------------------------------------------------------------

TEST_F(registryTest, queriesIgnoreAsciiCaseOnly)
{
    // The odd names probe the edges of case folding. \xC4 and \xE4, '[' and '{', '@' and '`' each
    // differ by 0x20, just as 'A' and 'a' do, so folding by that bit alone would wrongly match
    // them.
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object \xC4_ext GL_[x @a");
    const auto registry = access::make(fake);

    const struct {
        const char* query;
        bool expected;
    } cases[] = {
        {"GL_ARB_vertex_buffer_object", true},
        {"gl_arb_vertex_buffer_object", true},
        {"GL_ARB_VERTEX_BUFFER_OBJECT", true},
        {"gL_aRb_VeRtEx_BuFfEr_ObJeCt", true},
        {"GL_ARB_vertex_buffer_objec", false},
        {"GL_ARB_vertex_buffer_objectx", false},
        {"GL_ARB_vertex_buffer_object ", false},
        {"\xC4_ext", true},
        {"\xC4_EXT", true},
        {"\xE4_ext", false},
        {"GL_[X", true},
        {"GL_{x", false},
        {"@A", true},
        {"`a", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry->isSupported(c.query), c.expected) << '"' << c.query << '"';
}

TEST_F(registryTest, emptyQueryFindsAnEmptyName)
{
    // The double space leaves an empty name in the list, and the empty query matches it like any
    // other name. In the second fake each string ends in a single space, which leaves none.
    const fakeBinding withEmpty = fakeBinding::withAllEntryPoints("GL_a  GL_b");
    EXPECT_TRUE(access::make(withEmpty)->isSupported(""));
    const fakeBinding withoutEmpty = fakeBinding::withAllEntryPoints("GL_a GL_b ", "GL_c ");
    EXPECT_FALSE(access::make(withoutEmpty)->isSupported(""));
}

TEST(registryToLower, lowersAsciiLettersOnly)
{
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const char expected = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : c;
        EXPECT_EQ(glExtension::toLower(std::string(1, c)), std::string(1, expected)) << "byte " << byte;
    }
    EXPECT_EQ(glExtension::toLower(""), "");
    EXPECT_EQ(glExtension::toLower("GL_ARB_Sync"), "gl_arb_sync");
    // The explicit length keeps the embedded zero byte; built from the bare literal, the string
    // would stop after 'A' and the bytes behind the zero would go untested.
    EXPECT_EQ(glExtension::toLower(std::string("A\0B", 3)), std::string("a\0b", 3));
    EXPECT_EQ(glExtension::toLower("\xC4\xDE\xFF@[`{"), "\xC4\xDE\xFF@[`{");
}

// --- Loading --------------------------------------------------------------------

TEST(registryTable, rowsAndTheirSizes)
{
    // Table order, with the number of entry points in each row. The sizes add up to the 236
    // checked below, so a change to a built-in row has to be made in both places.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"GL_ARB_framebuffer_object", 20},  {"GL_ARB_multisample", 1},          {"GL_ARB_multitexture", 1},
        {"GL_ARB_vertex_buffer_object", 8}, {"GL_ARB_shader_objects", 40},      {"GL_ARB_sync", 7},
        {"GL_ARB_vertex_array_object", 4},  {"GL_ARB_vertex_shader", 3},        {"GL_ARB_vertex_program", 45},
        {"GL_ARB_debug_output", 4},         {"GL_ARB_direct_state_access", 97}, {"WGL_ARB_pixel_format", 3},
        {"WGL_ARB_create_context", 1},      {"WGL_EXT_swap_control", 2},
    };
    // The built-in rows come first; a build may add extra rows after them.
    std::vector<std::pair<std::string, std::size_t>> actual;
    // Stops collecting at the expected count, so extra rows at the end are not compared. A missing
    // built-in row still fails, since a later row moves up or the list comes out shorter.
    for (const std::string& extension : tableExtensions())
        if (actual.size() < expected.size())
            actual.emplace_back(extension, rowNames(extension).size());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(builtinEntryPoints.size(), 236u);
    EXPECT_EQ(rowNames("GL_ARB_vertex_buffer_object"),
              (names{"glGenBuffers", "glBindBuffer", "glBufferData", "glBufferSubData", "glDeleteBuffers",
                     "glGetBufferParameteriv", "glMapBuffer", "glUnmapBuffer"}));
}

enum class channel { glString, bindingString };

// Lets GoogleTest print the parameter in words when a case fails.
std::ostream& operator<<(std::ostream& out, channel via)
{
    return out << (via == channel::glString ? "GL string" : "binding string");
}

class registryRowTest : public ::testing::TestWithParam<std::tuple<std::string, channel>> {
protected:
    void SetUp() override { resetEntryPoints(); }
    void TearDown() override { resetEntryPoints(); }
};

TEST_P(registryRowTest, listedRowLoadsUnderItsOwnNamesInTableOrder)
{
    const auto& [extension, via] = GetParam();
    // For the binding channel the GL string is empty, not null: after a null one the binding
    // string would not be asked for and the row would never be listed.
    const fakeBinding fake = via == channel::glString ? fakeBinding::withAllEntryPoints(extension)
                                                      : fakeBinding::withAllEntryPoints("", extension);
    const auto registry = access::make(fake);

    EXPECT_EQ(access::names(*registry), names{extension});
    EXPECT_EQ(fake.lookups, lookupsOf({extension}));
    expectOnlyRowsLoaded(fake, {extension});
}

INSTANTIATE_TEST_SUITE_P(everyRow, registryRowTest,
                         ::testing::Combine(::testing::ValuesIn(tableExtensions()),
                                            ::testing::Values(channel::glString, channel::bindingString)),
                         [](const auto& info) {
                             // GoogleTest needs a distinct name for each instance, and every
                             // extension occurs once per channel; the suffix tells them apart, as
                             // in GL_ARB_sync_viaGl and GL_ARB_sync_viaBinding.
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) == channel::glString ? "_viaGl" : "_viaBinding");
                         });

TEST_F(registryTest, everyRowListedAtOnceLoadsInListOrder)
{
    std::vector<std::string> glRows, wglRows;
    for (const std::string& extension : tableExtensions())
        (extension.rfind("WGL_", 0) == 0 ? wglRows : glRows).push_back(extension);
    // Reversed so that the input order cannot pass for the sorted order expected below. GL_other
    // has no row and must add no lookup.
    std::reverse(glRows.begin(), glRows.end());
    const fakeBinding fake = fakeBinding::withAllEntryPoints(join(glRows) + " GL_other", join(wglRows));
    const auto registry = access::make(fake);

    std::vector<std::string> sorted = tableExtensions();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(fake.lookups, lookupsOf(sorted));
    const std::vector<std::string> all = tableExtensions();
    expectOnlyRowsLoaded(fake, {all.begin(), all.end()});
}

TEST_F(registryTest, rowsLoadInListOrderNotTableOrder)
{
    // The buffer-object row comes before the sync row in the table, after it in the list.
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_ARB_sync");
    const auto registry = access::make(fake);
    EXPECT_EQ(fake.lookups, lookupsOf({"GL_ARB_sync", "GL_ARB_vertex_buffer_object"}));
}

TEST_F(registryTest, duplicatedNameLoadsItsRowTwice)
{
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_multitexture GL_ARB_multitexture");
    const auto registry = access::make(fake);
    // Loading walks the list entry by entry without dropping repeats: the getter, then the
    // one-name row twice, makes three lookups. The second pass stores the same address again.
    EXPECT_EQ(fake.lookups, lookupsOf({"GL_ARB_multitexture", "GL_ARB_multitexture"}));
    expectOnlyRowsLoaded(fake, {"GL_ARB_multitexture"});
}

TEST_F(registryTest, nameDifferingInCaseIsFoundButLoadsNothing)
{
    // Queries fold case, but a row is matched by its exact spelling. Both names are therefore
    // found below while the getter remains the only lookup.
    const fakeBinding fake =
        fakeBinding::withAllEntryPoints("gl_arb_vertex_buffer_object", "GL_ARB_MULTITEXTURE");
    const auto registry = access::make(fake);

    EXPECT_TRUE(registry->isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(registry->isSupported("GL_ARB_multitexture"));
    EXPECT_EQ(fake.lookups, names{getterName});
    expectOnlyRowsLoaded(fake, {});
}

TEST_F(registryTest, missingEntryPointIsStoredAsNullAndTheRestOfItsRowLoads)
{
    // The pointers start out non-null, so a null afterwards proves that the failed lookup was
    // stored, and a poison value still in place proves that an unlisted row was not touched.
    poisonEntryPoints();
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object");
    fake.entryPoints.erase("glMapBuffer");
    const auto registry = access::make(fake);

    EXPECT_EQ(fake.lookups, lookupsOf({"GL_ARB_vertex_buffer_object"}));
    EXPECT_EQ(pglMapBuffer, nullptr);
    for (const tableEntry& entry : tableEntries()) {
        if (entry.name == "glMapBuffer")
            continue;
        if (entry.extension == "GL_ARB_vertex_buffer_object")
            EXPECT_EQ(entry.pointer(), fake.addressFor(entry.name)) << entry.name;
        else // unlisted rows are left as they were
            EXPECT_EQ(entry.pointer(), poisonAddress) << entry.name;
    }
}

// --- Gathering again --------------------------------------------------------------

TEST_F(registryTest, getExtensionsGathersAgainWhenEmptyWithoutLoading)
{
    // The null GL string leaves the list empty at construction, before the getter is looked up or
    // the binding asked; that is why the counts below are two GL calls but only one binding call.
    fakeBinding fake = fakeBinding::withAllEntryPoints(std::nullopt, "WGL_EXT_swap_control");
    const auto registry = access::make(fake);
    ASSERT_TRUE(access::names(*registry).empty());

    fake.glNames = "GL_b GL_ARB_multitexture";
    EXPECT_EQ(registry->getExtensions(), (names{"GL_ARB_multitexture", "GL_b", "WGL_EXT_swap_control"}));
    EXPECT_EQ(fake.glStringCalls, 2);
    EXPECT_EQ(fake.bindingStringCalls, 1);
    EXPECT_EQ(fake.lookups, names{getterName});
    EXPECT_EQ(reinterpret_cast<windowSystem::procAddress>(pwglGetExtensionsStringARB),
              fake.addressFor(getterName));
    // Two of the names now listed have rows, yet their pointers stay null: gathering through
    // getExtensions() stores the getter and loads no row.
    expectOnlyRowsLoaded(fake, {});
    EXPECT_TRUE(registry->isSupported("gl_arb_multitexture"));
}

TEST_F(registryTest, getExtensionsKeepsANonEmptyList)
{
    // A list holding only an empty name is not empty.
    for (const std::string glNames : {"GL_b GL_a", " "}) {
        SCOPED_TRACE(glNames);
        fakeBinding fake = fakeBinding::withAllEntryPoints(glNames);
        const auto registry = access::make(fake);
        // A copy, so that the comparison after getExtensions() is with the old contents and not
        // with the list itself.
        const names before = access::names(*registry);
        fake.glNames = "GL_c";
        EXPECT_EQ(registry->getExtensions(), before);
        EXPECT_EQ(fake.glStringCalls, 1);
    }
}

TEST_F(registryTest, gatheringAppendsAndSortsTheWholeList)
{
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_d GL_b", "GL_f");
    const auto registry = access::make(fake);
    fake.glNames = "GL_c GL_a";
    fake.bindingNames = "GL_e GL_b";
    // Gathers directly, without the check for an empty list that getExtensions() makes. The
    // earlier names stay, and the sort covers old and new together: GL_a from the second round
    // comes ahead of GL_b from the first, and GL_b, listed in both rounds, appears twice.
    access::getExtensionStrings(*registry);
    EXPECT_EQ(access::names(*registry), (names{"GL_a", "GL_b", "GL_b", "GL_c", "GL_d", "GL_e", "GL_f"}));
}

} // namespace
