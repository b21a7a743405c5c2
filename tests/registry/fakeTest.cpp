// The registry over a fake binding: how names are split, sorted and queried, and
// which entry points are looked up and stored.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "fakeBinding.h"
#include "letterCase.h"
#include "startLine.h"
#include "versionFacts.h"

namespace {

using names = std::vector<std::string>;
using access = glExtensionTestAccess;
using procAddress = contextBinding::procAddress;

const char* const getterName = "wglGetExtensionsStringARB";

class registryTest : public ::testing::Test {
protected:
    void SetUp() override { resetEntryPoints(); }
    void TearDown() override { resetEntryPoints(); }
};

// Every pointer of the rows that load holds the fake's address for its name: the
// listed rows' and the version rows' the fake's version reaches, their entries of
// its API; every other pointer is null (a name that rows share has one pointer).
void expectOnlyRowsLoaded(const fakeBinding& fake, const std::set<std::string>& rows)
{
    const std::set<std::string> loaded = loadedNames(rows, fake.context());
    for (const tableEntry& entry : knownEntryPoints) {
        if (loaded.count(entry.name))
            EXPECT_EQ(entry.pointer(), resolvedAddress(fake, entry.name)) << entry.name;
        else
            EXPECT_EQ(entry.pointer(), nullptr) << entry.name;
    }
}

// Every p pointer null, as no context leaves them.
void expectEveryPointerNull()
{
    for (const tableEntry& entry : knownEntryPoints)
        EXPECT_EQ(entry.pointer(), nullptr) << entry.name;
}

// What gathering the names looked up, the getter, then what loading looks up for
// these listed names on the fake's context (never a name gathering asked already).
names lookupsOf(const fakeBinding& fake, const std::vector<std::string>& extensions,
                const names& gathering = {})
{
    names expected = gathering;
    expected.push_back(getterName);
    const names loading = loadLookups(
        extensions, fake.context(),
        [&fake](const std::string& name) { return fake.addressFor(name) != nullptr; }, gathering);
    expected.insert(expected.end(), loading.begin(), loading.end());
    return expected;
}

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
    std::optional<std::string> glNames;
    std::optional<std::string> bindingNames;
    names expected;
};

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
        resetEntryPoints();
        const fakeBinding fake = fakeBinding::withAllEntryPoints(c.glNames, c.bindingNames);
        const auto registry = access::make(fake);
        EXPECT_EQ(access::names(registry), c.expected);
        EXPECT_EQ(fake.glStringCalls, 1);
        EXPECT_EQ(fake.bindingStringCalls, 1);
    }
}

TEST_F(registryTest, nullGlStringWithNoIndexedNamesGathersNothingAndAsksNothingElse)
{
    // An older context (no indexed names), one that counts no names, and one that
    // counts names but has no glGetStringi.
    struct noNamesCase {
        const char* label;
        fakeBinding fake;
        int countCalls; // GL_NUM_EXTENSIONS is asked of GL 3.0 and later only
        names lookups;
    };
    noNamesCase cases[] = {
        {"older context",
         fakeBinding::withAllEntryPoints(std::nullopt, "WGL_ARB_create_context GL_ARB_multitexture"),
         0,
         {}},
        {"no names counted",
         fakeBinding::withIndexedNames({}, "WGL_ARB_create_context GL_ARB_multitexture"),
         1,
         {}},
        {"no glGetStringi",
         fakeBinding::withIndexedNames({"GL_ARB_multitexture"}, "WGL_ARB_create_context"),
         1,
         {"glGetStringi"}},
    };
    cases[2].fake.entryPoints.erase("glGetStringi");
    for (const noNamesCase& c : cases) {
        SCOPED_TRACE(c.label);
        resetEntryPoints();
        const auto registry = access::make(c.fake);

        EXPECT_TRUE(access::names(registry).empty());
        EXPECT_EQ(c.fake.glStringCalls, 1);
        EXPECT_EQ(c.fake.countCalls, c.countCalls);
        EXPECT_EQ(c.fake.bindingStringCalls, 0);
        // The version rows load all the same: the version is known without names.
        names lookups = c.lookups;
        const names versionLookups = loadLookups(
            {}, c.fake.context(),
            [&c](const std::string& name) { return c.fake.addressFor(name) != nullptr; }, c.lookups);
        lookups.insert(lookups.end(), versionLookups.begin(), versionLookups.end());
        EXPECT_EQ(c.fake.lookups, lookups);
        EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
        expectOnlyRowsLoaded(c.fake, {});
        for (const char* query : {"", "WGL_ARB_create_context", "GL_ARB_multitexture", "gl_arb_multitexture"})
            EXPECT_FALSE(registry->isSupported(query)) << '"' << query << '"';
    }
}

// --- Gathering by index (core and forward-compatible contexts) ----------------------

struct indexedCase {
    const char* label;
    std::vector<std::optional<std::string>> glNames;
    std::optional<std::string> bindingNames;
    names expected;
};

const indexedCase indexedCases[] = {
    {"sorted with the binding's names", {"GL_c", "GL_a"}, "WGL_b GL_b", {"GL_a", "GL_b", "GL_c", "WGL_b"}},
    {"null names skipped", {std::nullopt, "GL_b", std::nullopt, "GL_a"}, std::nullopt, {"GL_a", "GL_b"}},
    {"only null names, binding names still gathered", {std::nullopt}, "GLX_a", {"GLX_a"}},
    {"duplicates kept", {"GL_a", "GL_a"}, "GL_a", {"GL_a", "GL_a", "GL_a"}},
    {"an empty name is kept", {"", "GL_a"}, std::nullopt, {"", "GL_a"}},
};

TEST_F(registryTest, nullGlStringGathersByIndex)
{
    for (const indexedCase& c : indexedCases) {
        SCOPED_TRACE(c.label);
        resetEntryPoints();
        const fakeBinding fake = fakeBinding::withIndexedNames(c.glNames, c.bindingNames);
        const auto registry = access::make(fake);
        EXPECT_EQ(access::names(registry), c.expected);
        EXPECT_EQ(fake.glStringCalls, 0);
        EXPECT_EQ(fake.countCalls, 1);
        std::vector<GLuint> everyIndex(c.glNames.size());
        for (std::size_t i = 0; i < everyIndex.size(); ++i)
            everyIndex[i] = static_cast<GLuint>(i);
        EXPECT_EQ(fake.getStringiCalls, everyIndex);
        EXPECT_EQ(fake.bindingStringCalls, 1);
        EXPECT_EQ(fake.lookups, lookupsOf(fake, {}, {"glGetStringi"}));
    }
}

TEST_F(registryTest, aCoreContextIsAskedByIndexBeforeItsGLString)
{
    // Wine's opengl32 answers every context's GL string with the names of a
    // compatibility context, core ones too; a forward-compatible 3.0 context has
    // dropped the string as a core one has. Only a core context that gives no names
    // by index is read through its string.
    fakeBinding core = fakeBinding::withIndexedNames({"GL_ARB_sync"}, "WGL_ARB_create_context");
    core.glNames = "GL_ARB_compatibility GL_ARB_multitexture";
    fakeBinding forwardCompatible = core;
    forwardCompatible.glVersion = "3.0 Fake";
    forwardCompatible.coreProfile = false;
    forwardCompatible.contextFlags = GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT;
    fakeBinding noneByIndex = fakeBinding::withAllEntryPoints("GL_ARB_sync", "WGL_ARB_create_context");
    noneByIndex.glVersion = core.glVersion;
    noneByIndex.coreProfile = true;
    const struct {
        const char* label;
        const fakeBinding& fake;
        int glStringCalls;
    } cases[] = {{"core 4.5", core, 0},
                 {"forward-compatible 3.0", forwardCompatible, 0},
                 {"core 4.5 with no names by index", noneByIndex, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        resetEntryPoints();
        const auto registry = access::make(c.fake);
        EXPECT_EQ(access::names(registry), (names{"GL_ARB_sync", "WGL_ARB_create_context"}));
        EXPECT_EQ(c.fake.glStringCalls, c.glStringCalls);
        EXPECT_EQ(c.fake.countCalls, 1);
        EXPECT_FALSE(registry->isSupported("GL_ARB_compatibility"));
        expectOnlyRowsLoaded(c.fake, {"GL_ARB_sync", "WGL_ARB_create_context"});
    }
}

TEST_F(registryTest, indexedNamesLoadTheirRowsAndAnswerQueries)
{
    const fakeBinding fake = fakeBinding::withIndexedNames(
        {"GL_ARB_vertex_buffer_object", "GL_other", "GL_ARB_sync"}, "WGL_EXT_swap_control");
    const auto registry = access::make(fake);

    EXPECT_EQ(fake.lookups,
              lookupsOf(fake, {"GL_ARB_sync", "GL_ARB_vertex_buffer_object", "WGL_EXT_swap_control"},
                        {"glGetStringi"}));
    expectOnlyRowsLoaded(fake, {"GL_ARB_sync", "GL_ARB_vertex_buffer_object", "WGL_EXT_swap_control"});
    EXPECT_TRUE(registry->isSupported("gl_arb_vertex_buffer_object"));
    EXPECT_TRUE(registry->isSupported("WGL_EXT_SWAP_CONTROL"));
    EXPECT_FALSE(registry->isSupported("GL_ARB_syn"));
}

TEST_F(registryTest, getterIsLookedUpFirstAndHandedToTheBinding)
{
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_multitexture", "GL_b");
    const auto registry = access::make(fake);

    ASSERT_FALSE(fake.lookups.empty());
    EXPECT_EQ(fake.lookups.front(), getterName);
    EXPECT_EQ(std::count(fake.lookups.begin(), fake.lookups.end(), getterName), 1);
    const auto expected = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(fake.addressFor(getterName));
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(pwglGetExtensionsStringARB, expected);
    EXPECT_EQ(fake.receivedGetter, expected);
}

TEST_F(registryTest, bindingWithoutGetterNeverLooksItUp)
{
    // GLX and EGL: their names come without wglGetExtensionsStringARB, which stays null.
    poisonEntryPoints();
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_multitexture", "GLX_b");
    fake.looksUpGetter = false;
    const auto registry = access::make(fake);

    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    EXPECT_EQ(fake.receivedGetter, nullptr);
    EXPECT_EQ(fake.lookups, loadLookups({"GL_ARB_multitexture"}, fake.context()));
    EXPECT_EQ(access::names(registry), (names{"GLX_b", "GL_ARB_multitexture"}));
}

TEST_F(registryTest, missingGetterIsStoredAsNull)
{
    poisonEntryPoints();
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_a", "GL_b");
    fake.entryPoints.erase(getterName);
    const auto registry = access::make(fake);

    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    EXPECT_EQ(fake.bindingStringCalls, 1);
    EXPECT_EQ(fake.receivedGetter, nullptr);
    EXPECT_EQ(access::names(registry), (names{"GL_a", "GL_b"}));
}

// --- Queries --------------------------------------------------------------------

TEST_F(registryTest, queriesIgnoreAsciiCaseOnly)
{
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
        {"GL_ARB_vertex\x7F"
         "buffer_object",
         false},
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

TEST_F(registryTest, namesOfEverySizeMatchOnlyByteForByte)
{
    // Names are read a word at a time, the last word overlapping the one before. Of
    // letters between symbols that the hash takes for each other ('_' and DEL, '['
    // and '{', '@' and '`'): a name of each size up to three words is found in either
    // letter case, and its twin with one symbol swapped, anywhere, is a miss.
    const std::string symbols = "_[]^@\\";
    const auto twin = [](char c) { return static_cast<char>(c ^ 0x20); };
    std::string pattern;
    for (std::size_t i = 0; pattern.size() < 24; ++i)
        pattern += std::string{static_cast<char>('a' + i), symbols[i % symbols.size()]};
    std::string glNames;
    for (std::size_t size = 1; size <= pattern.size(); ++size)
        glNames += (size > 1 ? " " : "") + pattern.substr(0, size);
    const fakeBinding fake = fakeBinding::withAllEntryPoints(glNames);
    const auto registry = access::make(fake);

    for (std::size_t size = 1; size <= pattern.size(); ++size) {
        const std::string name = pattern.substr(0, size);
        SCOPED_TRACE(name);
        std::string upper = name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = twin(c);
        EXPECT_TRUE(registry->isSupported(name));
        EXPECT_TRUE(registry->isSupported(upper));
        for (std::size_t at = 1; at < size; at += 2) {
            std::string swapped = upper;
            swapped[at] = twin(swapped[at]);
            EXPECT_FALSE(registry->isSupported(swapped)) << "byte " << at;
        }
    }
}

TEST_F(registryTest, everyNameIsFoundAndMissesEndWhateverTheIndexSize)
{
    // Around the sizes where the index doubles, in its fullest state: every name is
    // found in another letter case, and a query of a missing name ends, false.
    for (const std::size_t count :
         std::vector<std::size_t>{0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 100, 255, 256, 257}) {
        SCOPED_TRACE(count);
        std::string glNames;
        for (std::size_t i = 0; i < count; ++i)
            glNames += (i ? " GL_name_" : "GL_name_") + std::to_string(i);
        const fakeBinding fake = fakeBinding::withAllEntryPoints(glNames);
        const auto registry = access::make(fake);
        ASSERT_EQ(registry->getExtensions().size(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(registry->isSupported("gl_NAME_" + std::to_string(i))) << i;
        for (std::size_t i = count; i < count + 40; ++i)
            EXPECT_FALSE(registry->isSupported("GL_name_" + std::to_string(i))) << i;
        EXPECT_FALSE(registry->isSupported("GL_name_"));
    }
}

// Driver strings made to hurt a hash index: the list stays as gathered (empty names
// and repeats included), every listed name is found in any letter case, names that
// differ in any byte but the case of A-Z are told apart, and each listed row loads
// once. What they cost beside ordinary strings is the benchmarks' to show.
struct hostileString {
    const char* label;
    std::string glNames;
    std::vector<std::string> listed; // names the string lists, to be found
    std::vector<std::string> absent; // names it does not list
    std::size_t count;               // names in the list, empty ones and repeats included
    std::vector<std::string> rows;   // rows that load, each once
};

// "GL_" and 16 bytes, each '_' or DEL by a bit of n.
std::string underscoreOrDel(std::uint32_t n)
{
    std::string name = "GL_";
    for (int bit = 0; bit < 16; ++bit)
        name += (n >> bit & 1) ? '\x7f' : '_';
    return name;
}

std::vector<hostileString> hostileStrings()
{
    std::vector<hostileString> cases;
    cases.push_back({"65536 spaces", std::string(65536, ' '), {}, {"GL_ARB_sync", " "}, 65536, {}});
    cases.push_back({"spaces around a name",
                     std::string(30000, ' ') + "GL_ARB_sync" + std::string(30000, ' '),
                     {"GL_ARB_sync", "gl_arb_SYNC"},
                     {"GL_ARB_syn", "GL_ARB_sync "},
                     60000,
                     {"GL_ARB_sync"}});
    {
        // Every other one of the 65536: the rest must stay unsupported.
        std::vector<std::string> made;
        for (std::uint32_t n = 0; n < 65536; n += 2)
            made.push_back(underscoreOrDel(n));
        cases.push_back({"names differing only in '_' against DEL",
                         join(made) + " GL_ARB_sync",
                         {underscoreOrDel(0), underscoreOrDel(2), underscoreOrDel(65534), "GL_ARB_SYNC"},
                         {underscoreOrDel(1), underscoreOrDel(3), underscoreOrDel(65535),
                          "GL_" + std::string(16, '\x5f' ^ 0x20)},
                         made.size() + 1,
                         {"GL_ARB_sync"}});
    }
    cases.push_back({"one name 20000 times",
                     join(std::vector<std::string>(20000, "GL_ARB_direct_state_access")),
                     {"GL_ARB_direct_state_access", "gl_arb_direct_state_access"},
                     {"GL_ARB_direct_state_acces", "GL_ARB_direct_state_accesss"},
                     20000,
                     {"GL_ARB_direct_state_access"}});
    {
        // 4096 spellings of one row's name, the exact one among the last: one slot in
        // the index, and the row loads once.
        std::vector<std::string> made;
        const std::string row = "GL_ARB_vertex_buffer_object";
        for (std::uint32_t n = 4095; n != ~0u; --n) {
            std::string name = row;
            std::size_t letter = 0;
            for (char& c : name)
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                    if (letter++ < 12 && (n >> (letter - 1) & 1))
                        c = static_cast<char>(c ^ 0x20);
            made.push_back(name);
        }
        cases.push_back({"one name in 4096 letter cases",
                         join(made),
                         {row, "gl_arb_vertex_buffer_object"},
                         {"GL_ARB_vertex_buffer_objec\x7f", "GL_ARB_vertex_buffer_objects"},
                         4096,
                         {row}});
    }
    {
        // Pairs of 16-byte names whose words differ only in their top bits: a hash
        // that multiplies (hash ^ word) word by word gives both one value.
        std::vector<std::string> made;
        for (std::uint32_t n = 0; n < 4096; ++n) {
            std::string name = "GL_" + std::to_string(100000 + n / 2).substr(1) + "a_pairs_";
            if (n & 1) {
                name[7] = static_cast<char>(name[7] ^ '\x80');
                name[15] = static_cast<char>(name[15] ^ '\x80');
            }
            made.push_back(name);
        }
        std::string unlisted = made[10];
        unlisted[7] = static_cast<char>(unlisted[7] ^ '\x80');
        std::string other = made[11];
        other[15] = static_cast<char>(other[15] ^ '\x80');
        cases.push_back({"words differing in their top bits",
                         join(made),
                         {made[10], made[11], made[4095]},
                         {unlisted, other},
                         4096,
                         {}});
    }
    return cases;
}

TEST_F(registryTest, hostileStringsListAsGatheredFindEveryNameAndLoadEachRowOnce)
{
    for (const hostileString& c : hostileStrings()) {
        SCOPED_TRACE(c.label);
        resetEntryPoints();
        const fakeBinding fake = fakeBinding::withAllEntryPoints(c.glNames);
        const auto registry = access::make(fake);
        EXPECT_EQ(registry.inside().count(), c.count);
        const names& list = registry->getExtensions();
        EXPECT_EQ(list.size(), c.count);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        for (const std::string& name : c.listed)
            EXPECT_TRUE(registry->isSupported(name)) << name;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(registry->isSupported(name)) << name;
        EXPECT_FALSE(registry->isSupported(""));
        EXPECT_EQ(fake.lookups, lookupsOf(fake, c.rows));
        expectOnlyRowsLoaded(fake, {c.rows.begin(), c.rows.end()});
    }
}

TEST_F(registryTest, emptyNameIsNeverSupported)
{
    // Doubled, leading and lone spaces list an empty name; it names no extension.
    for (const char* glNames : {"GL_a  GL_b", " GL_a", " ", "GL_a GL_b "}) {
        SCOPED_TRACE(glNames);
        const fakeBinding fake = fakeBinding::withAllEntryPoints(glNames, "GL_c ");
        const auto registry = access::make(fake);
        EXPECT_FALSE(registry->isSupported(""));
        EXPECT_TRUE(registry->isSupported("GL_c"));
    }
}

// --- Versions -------------------------------------------------------------------

struct versionCase {
    const char* label;
    std::optional<std::string> glVersion;
    bool coreProfileBit;
    bool forwardCompatibleFlag;
    glExtensionVersion expected;
    // What the profile needs asked: the profile mask from 3.2, the flags from 3.0,
    // desktop GL only; an older driver would raise GL_INVALID_ENUM.
    std::vector<unsigned int> integersAsked;
    // The profile mask as given, where neither bit is set.
    std::optional<int> profileMask = std::nullopt;
};

const std::vector<unsigned int> maskAndFlags = {GL_CONTEXT_PROFILE_MASK, GL_CONTEXT_FLAGS};
const std::vector<unsigned int> flagsOnly = {GL_CONTEXT_FLAGS};

const versionCase versionCases[] = {
    {"ES 1 (common profile)", "OpenGL ES-CM 1.1 Mesa 22.3.6", false, false, {1, 1, true, false}, {}},
    {"ES 1 (common-lite profile)", "OpenGL ES-CL 1.0", false, false, {1, 0, true, false}, {}},
    {"ES 2", "OpenGL ES 2.0 Mesa 22.3.6", false, false, {2, 0, true, false}, {}},
    {"ES 3.2, never core whatever the bits say",
     "OpenGL ES 3.2 Mesa 22.3.6",
     true,
     true,
     {3, 2, true, false},
     {}},
    {"ES with a vendor suffix", "OpenGL ES 3.0 V@415.0 (GIT@2f9a0b3)", false, false, {3, 0, true, false}, {}},
    {"core profile", "4.5 (Core Profile) Mesa 22.3.6", true, false, {4, 5, false, true}, maskAndFlags},
    {"compatibility profile",
     "4.5 (Compatibility Profile) Mesa 22.3.6",
     false,
     false,
     {4, 5, false, false},
     maskAndFlags},
    {"a three-part version", "4.6.0 NVIDIA 535.104.05", false, false, {4, 6, false, false}, maskAndFlags},
    {"4.1 core: the mask from 3.2 on, 4.0 and 4.1 included",
     "4.1 (Core Profile) Fake",
     true,
     false,
     {4, 1, false, true},
     maskAndFlags},
    {"3.2 core", "3.2 Fake", true, false, {3, 2, false, true}, maskAndFlags},
    {"forward-compatible with a compatibility mask",
     "3.3 Fake",
     false,
     true,
     {3, 3, false, true},
     maskAndFlags},
    {"a mask with neither bit, as some drivers give a legacy context",
     "4.6 Fake",
     false,
     false,
     {4, 6, false, false},
     maskAndFlags,
     0},
    {"3.1 has no profile mask to ask", "3.1 Fake", true, false, {3, 1, false, false}, flagsOnly},
    {"3.1 forward-compatible", "3.1 Fake", false, true, {3, 1, false, true}, flagsOnly},
    {"3.0 forward-compatible", "3.0 Fake", false, true, {3, 0, false, true}, flagsOnly},
    {"2.1 has neither mask nor flags", "2.1 Fake", true, true, {2, 1, false, false}, {}},
    {"an old driver's double version", "1.4 (2.1 Mesa 7.0.4)", false, false, {1, 4, false, false}, {}},
    {"numbers of two digits", "12.34 Fake", false, false, {12, 34, false, false}, maskAndFlags},
    {"no numbers", "OpenGL ES", false, false, {0, 0, true, false}, {}},
    {"empty", "", false, false, {0, 0, false, false}, {}},
    {"null", std::nullopt, true, true, {0, 0, false, false}, {}},
};

TEST_F(registryTest, versionIsReadFromTheVersionStringAndTheProfile)
{
    for (const versionCase& c : versionCases) {
        SCOPED_TRACE(c.label);
        fakeBinding fake = fakeBinding::withAllEntryPoints("GL_a");
        fake.glVersion = c.glVersion;
        fake.coreProfile = c.coreProfileBit;
        fake.forwardCompatible = c.forwardCompatibleFlag;
        fake.profileMask = c.profileMask;
        const auto registry = access::make(fake);
        EXPECT_EQ(registry->version(), c.expected);
        // A core context is then asked for its names by index first.
        std::vector<unsigned int> asked = c.integersAsked;
        if (c.expected.core)
            asked.push_back(GL_NUM_EXTENSIONS);
        EXPECT_EQ(fake.integersAsked, asked);
    }
    const auto unbuilt = access::unbuilt([]() -> const contextBinding* { return nullptr; });
    EXPECT_EQ(unbuilt->version(), (glExtensionVersion{0, 0, false, false}));
}

struct versionQueryCase {
    const char* glVersion;
    bool forwardCompatible;
    std::vector<const char*> supported;
    std::vector<const char*> unsupported;
};

// Near misses of a version name are ordinary names, which the fake does not list.
const std::vector<const char*> notVersionNames = {"GL_VERSION_4_5_0", "GL_VERSION_45",     "GL_VERSION_4_",
                                                  "GL_VERSION_",      "GL_VERSION_a_b",    "GL_VERSION_4_5 ",
                                                  " GL_VERSION_4_5",  "XGL_VERSION_1_0",   "GL_VERSION_4.5",
                                                  "GL_ES_VERSION_3",  "GL_VERSION_1_3_00", "GL_ES_VERSION_"};

const versionQueryCase versionQueryCases[] = {
    {"4.5 (Compatibility Profile) Fake",
     false,
     {"GL_VERSION_1_0", "GL_VERSION_2_1", "GL_VERSION_3_9", "GL_VERSION_4_0", "GL_VERSION_4_5",
      "gl_version_4_5", "Gl_VeRsIoN_3_3"},
     {"GL_VERSION_4_6", "GL_VERSION_5_0", "GL_VERSION_9_9", "GL_ES_VERSION_2_0", "gl_es_version_1_0",
      "GL_VERSION_0_0", "GL_VERSION_0_9"}},
    {"3.2 Fake",
     true,
     {"GL_VERSION_3_2", "GL_VERSION_3_0", "GL_VERSION_2_9", "GL_VERSION_1_0"},
     {"GL_VERSION_3_3", "GL_VERSION_4_0", "GL_ES_VERSION_3_2", "GL_VERSION_0_0"}},
    // ES 2 and later have none of ES 1's fixed-function API.
    {"OpenGL ES 3.2 Mesa",
     false,
     {"GL_ES_VERSION_3_2", "GL_ES_VERSION_3_0", "gl_es_version_2_0"},
     {"GL_ES_VERSION_3_3", "GL_ES_VERSION_4_0", "GL_VERSION_2_0", "GL_VERSION_1_0", "GL_ES_VERSION_1_0",
      "GL_ES_VERSION_1_1", "GL_ES_VERSION_0_0"}},
    {"OpenGL ES 2.0 Mesa",
     false,
     {"GL_ES_VERSION_2_0"},
     {"GL_ES_VERSION_1_0", "GL_ES_VERSION_1_1", "GL_ES_VERSION_2_1", "GL_ES_VERSION_0_0"}},
    {"OpenGL ES-CM 1.1 Mesa",
     false,
     {"GL_ES_VERSION_1_1", "GL_ES_VERSION_1_0"},
     {"GL_ES_VERSION_2_0", "GL_VERSION_1_1", "GL_ES_VERSION_1_2", "GL_ES_VERSION_0_0", "GL_ES_VERSION_0_9"}},
    {"OpenGL ES-CL 1.0",
     false,
     {"GL_ES_VERSION_1_0"},
     {"GL_ES_VERSION_1_1", "GL_ES_VERSION_2_0", "GL_ES_VERSION_0_0"}},
    // A driver's "0.9" reaches no version: none is below 1.0.
    {"0.9 Fake", false, {}, {"GL_VERSION_0_0", "GL_VERSION_0_9", "GL_VERSION_1_0"}},
    {"no version here",
     false,
     {},
     {"GL_VERSION_1_0", "GL_ES_VERSION_1_0", "GL_VERSION_0_0", "GL_ES_VERSION_0_0"}},
};

TEST_F(registryTest, versionNamesAnswerFromTheVersionInAnyCaseAndAreNeverListed)
{
    for (const versionQueryCase& c : versionQueryCases) {
        SCOPED_TRACE(c.glVersion);
        fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_sync GL_b", "GL_c");
        fake.glVersion = c.glVersion;
        fake.forwardCompatible = c.forwardCompatible;
        const auto registry = access::make(fake);
        // Both overloads, as a program passes a literal or a string.
        for (const char* query : c.supported) {
            EXPECT_TRUE(registry->isSupported(query)) << query;
            EXPECT_TRUE(registry->isSupported(std::string(query))) << query;
        }
        std::vector<const char*> unsupported = c.unsupported;
        unsupported.insert(unsupported.end(), notVersionNames.begin(), notVersionNames.end());
        for (const char* query : unsupported) {
            EXPECT_FALSE(registry->isSupported(query)) << query;
            EXPECT_FALSE(registry->isSupported(std::string(query))) << query;
        }
        EXPECT_EQ(registry->getExtensions(), (names{"GL_ARB_sync", "GL_b", "GL_c"}));
    }
    // Unbuilt, it reaches no version.
    const auto unbuilt = access::unbuilt([]() -> const contextBinding* { return nullptr; });
    EXPECT_FALSE(unbuilt->isSupported("GL_VERSION_1_0"));
    EXPECT_FALSE(unbuilt->isSupported("GL_ES_VERSION_2_0"));
}

// Names of a version name's size (14 and 17 bytes) that are not version names, some
// alike in all but one byte: the ones listed are found in any letter case, the rest
// not, on desktop and ES contexts alike, while the version names still answer from
// the version.
TEST_F(registryTest, namesOfAVersionNamesSizeAreNamesUnlessTheyAreVersionNames)
{
    const std::vector<std::string> listed = {"GL_ARB_robustness", "GL_KHR_robustness", "GL_ARB_copy_image",
                                             "GL_EXT_texture",    "GL_VERSION_3_x",    "GL_VERSIOM_3_0",
                                             "GL_VERSIONX3_0",    "GL_VERSION_3X0",    "GL_ES_VEXSION_3_0",
                                             "GL_ES_VERSION_3-0", "GL_EX_VERSION_3_0", "GL_ES_VERSION_A_0",
                                             "GL_ES_VERSIQN_3_0"};
    const std::vector<std::string> unlisted = {"GL_ARB_robustnesz", "GL_VERSION_3_y",    "GL_VERSIOM_3_1",
                                               "GL_ES_VEXSION_3_1", "GL_ES_VERSION_3-1", "GL_VERSION_3.0",
                                               "GL_ES_VERSION_3.0", "GL_ES_VERSION_B_0", "GL_XX_VERSION_3_0",
                                               "GL_VERSION_/_0",    "GL_VERSION_:_0",    "GL_VERSION_3_:"};
    struct context {
        const char* glVersion;
        std::vector<std::string> versions;
    };
    for (const context& c : {context{"4.5 Fake", {"GL_VERSION_3_0", "GL_VERSION_4_5"}},
                             context{"OpenGL ES 3.2 Fake", {"GL_ES_VERSION_3_0", "GL_ES_VERSION_3_2"}}}) {
        SCOPED_TRACE(c.glVersion);
        std::string glNames;
        for (const std::string& name : listed)
            glNames += name + ' ';
        fakeBinding fake = fakeBinding::withAllEntryPoints(glNames);
        fake.glVersion = c.glVersion;
        const auto registry = access::make(fake);
        const auto inEveryCase = [](const std::string& name) {
            return std::vector<std::string>{name, glExtension::toLower(name), caseSwapped(name)};
        };
        for (const std::string& name : listed)
            for (const std::string& query : inEveryCase(name)) {
                EXPECT_TRUE(registry->isSupported(query)) << query;
                EXPECT_TRUE(registry->isSupported(query.c_str())) << query;
            }
        for (const std::string& name : unlisted)
            for (const std::string& query : inEveryCase(name))
                EXPECT_FALSE(registry->isSupported(query)) << query;
        for (const std::string& name : c.versions)
            for (const std::string& query : inEveryCase(name))
                EXPECT_TRUE(registry->isSupported(query)) << query;
    }
}

// A query of a version name's size and first word that is no version name is
// answered without the names unless the context lists a name of that shape: then,
// from whichever source it came (the GL string, the binding's string, the names by
// index), that name, and only it, is found in any case, and the version names
// still answer from the version.
TEST_F(registryTest, versionShapedNamesAreFoundOnlyWhereListed)
{
    const std::vector<std::string> shaped = {"GL_VERSION_4_q",    "gl_version_4_5x",   "GL_VERSION_X_Y",
                                             "GL_ES_VERSION_3_q", "GL_ES_VEXSION_3_0", "Gl_Es_VeRsIoN_a_b"};
    struct source {
        const char* what;
        std::string listed; // one name of the shape, or none
        int from;           // 0 the GL string, 1 the binding's string, 2 by index
    };
    const source sources[] = {{"none listed", "", 0},
                              {"14 bytes, GL string", "GL_VERSION_4_q", 0},
                              {"17 bytes, GL string", "gl_es_version_3_q", 0},
                              {"14 bytes, binding", "GL_VERSION_X_Y", 1},
                              {"17 bytes, by index", "GL_ES_VEXSION_3_0", 2}};
    for (const source& s : sources) {
        SCOPED_TRACE(s.what);
        const std::string others = "GL_ARB_sync GL_EXT_texture GL_ARB_robustness";
        const std::string withListed = s.listed.empty() ? others : others + " " + s.listed;
        fakeBinding fake = s.from == 2   ? fakeBinding::withIndexedNames({"GL_ARB_sync", s.listed})
                           : s.from == 1 ? fakeBinding::withAllEntryPoints(others, s.listed)
                                         : fakeBinding::withAllEntryPoints(withListed);
        if (s.from != 2)
            fake.glVersion = "4.5 Fake";
        const auto registry = access::make(fake);
        for (const std::string& query : shaped) {
            const bool expected =
                !s.listed.empty() && glExtension::toLower(query) == glExtension::toLower(s.listed);
            for (const std::string& asked : {query, caseSwapped(query)}) {
                EXPECT_EQ(registry->isSupported(asked), expected) << asked;
                EXPECT_EQ(registry->isSupported(asked.c_str()), expected) << asked;
            }
        }
        if (!s.listed.empty()) {
            EXPECT_TRUE(registry->isSupported(s.listed)) << s.listed;
        }
        EXPECT_TRUE(registry->isSupported("GL_VERSION_4_5"));
        EXPECT_TRUE(registry->isSupported("gl_version_3_3"));
        EXPECT_FALSE(registry->isSupported("GL_VERSION_4_6"));
        EXPECT_FALSE(registry->isSupported("GL_ES_VERSION_3_0"));
        EXPECT_TRUE(registry->isSupported("GL_ARB_sync"));
    }
}

TEST_F(registryTest, nullNameIsNotSupported)
{
    const char* const nullName = nullptr;
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_a GL_b");
    const auto built = access::make(fake);
    const auto unbuilt = access::unbuilt([]() -> const contextBinding* { return nullptr; });
    EXPECT_FALSE(built->isSupported(nullName));
    EXPECT_FALSE(unbuilt->isSupported(nullName));
    EXPECT_TRUE(built->isSupported("GL_a"));
}

// A C string's length is read in aligned blocks: names of every size, put at every
// byte of a block with their terminator the last byte before a page that cannot be
// read, answer as the same names given whole do (the even sizes are listed), and so
// do they cut one byte short.
#if defined(__unix__)
TEST_F(registryTest, cStringNamesAreReadUpToTheirTerminatorOnly)
{
    std::string pattern;
    for (std::size_t i = 0; pattern.size() < 40; ++i)
        pattern += static_cast<char>('a' + i % 26);
    std::string glNames;
    for (std::size_t size = 2; size <= pattern.size(); size += 2)
        glNames += pattern.substr(0, size) + " ";
    const fakeBinding fake = fakeBinding::withAllEntryPoints(glNames + "GL_VERSION_9_9");
    const auto registry = access::make(fake);

    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* const pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    char* const end = static_cast<char*>(pages) + page; // the unreadable page's first byte
    std::vector<std::string> queries;
    for (std::size_t size = 1; size <= pattern.size(); ++size)
        queries.push_back(pattern.substr(0, size));
    for (const char* version : {"GL_VERSION_4_5", "gl_version_4_6", "GL_ES_VERSION_2_0", "GL_VERSION_4_x"})
        queries.push_back(version);
    for (const std::string& query : queries) {
        // The real answer, of a name read whole from a string.
        const bool expected = registry->isSupported(query);
        if (query == pattern.substr(0, query.size())) {
            EXPECT_EQ(expected, query.size() % 2 == 0) << query;
        }
        // And on the heap, allocated to the name's size, where the bytes around it
        // belong to the allocator.
        const std::unique_ptr<char[]> heap(new char[query.size() + 1]);
        std::memcpy(heap.get(), query.c_str(), query.size() + 1);
        EXPECT_EQ(registry->isSupported(static_cast<const char*>(heap.get())), expected) << query;
        for (std::size_t shift = 0; shift < 16; ++shift) {
            char* const at = end - query.size() - 1 - shift;
            std::memset(end - 64, 'x', 64);
            std::memcpy(at, query.c_str(), query.size() + 1);
            EXPECT_EQ(registry->isSupported(static_cast<const char*>(at)), expected)
                << query << " +" << shift;
            if (query.size() > 1) {
                at[query.size() - 1] = '\0';
                EXPECT_EQ(registry->isSupported(static_cast<const char*>(at)),
                          registry->isSupported(query.substr(0, query.size() - 1)))
                    << query << " +" << shift;
            }
        }
    }
    munmap(pages, 2 * page);
}
#endif

// Names by index are asked of GL 3.0 and ES 3.0 and later only, whatever the profile.
struct indexedVersionCase {
    std::optional<std::string> glVersion;
    bool coreProfile;
    bool gathered;
};

const indexedVersionCase indexedVersionCases[] = {
    {"3.2 Fake", false, true},
    {"3.2 (Core Profile) Fake", true, true},
    {"3.0 Fake", false, true},
    {"4.6 Fake", false, true},
    {"OpenGL ES 3.0 Fake", false, true},
    {"2.1 Fake", false, false},
    {"OpenGL ES 2.0 Fake", false, false},
    {"OpenGL ES-CM 1.1 Fake", false, false},
    {std::nullopt, false, false},
};

TEST_F(registryTest, nullGlStringGathersByIndexFromVersionThreeOn)
{
    for (const indexedVersionCase& c : indexedVersionCases) {
        SCOPED_TRACE(c.glVersion ? *c.glVersion : "null version");
        resetEntryPoints();
        fakeBinding fake = fakeBinding::withIndexedNames({"GL_ARB_sync", "GL_b"}, "WGL_c");
        fake.glVersion = c.glVersion;
        fake.coreProfile = c.coreProfile;
        const auto registry = access::make(fake);
        EXPECT_EQ(access::names(registry), c.gathered ? (names{"GL_ARB_sync", "GL_b", "WGL_c"}) : names{});
        EXPECT_EQ(fake.countCalls, c.gathered ? 1 : 0);
        EXPECT_EQ(fake.getStringiCalls.size(), c.gathered ? 2u : 0u);
        EXPECT_EQ(pglFenceSync != nullptr, c.gathered);
    }
}

TEST(registryToLower, lowersAsciiLettersOnly)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const char expected = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : c;
        EXPECT_EQ(glExtension::toLower(std::string(1, c)), std::string(1, expected)) << "byte " << byte;
    }
    EXPECT_EQ(glExtension::toLower(""), "");
    EXPECT_EQ(glExtension::toLower("GL_ARB_Sync"), "gl_arb_sync");
    EXPECT_EQ(glExtension::toLower(std::string("A\0B", 3)), std::string("a\0b", 3));
    EXPECT_EQ(glExtension::toLower("\xC4\xDE\xFF@[`{"), "\xC4\xDE\xFF@[`{");
}

// --- Loading --------------------------------------------------------------------

TEST(registryTable, rowsAndTheirSizes)
{
    // Each built-in GL row: the core names written in the table, then the commands the
    // XML gives the extension itself (glGenBuffersARB).
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"GL_ARB_framebuffer_object", 20},  {"GL_ARB_multisample", 1},
        {"GL_ARB_multitexture", 1 + 34},    {"GL_ARB_vertex_buffer_object", 8 + 11},
        {"GL_ARB_shader_objects", 40 + 39}, {"GL_ARB_sync", 7},
        {"GL_ARB_vertex_array_object", 4},  {"GL_ARB_vertex_shader", 3 + 46},
        {"GL_ARB_vertex_program", 45 + 62}, {"GL_ARB_debug_output", 4 + 4},
        {"GL_ARB_direct_state_access", 97}, {"WGL_ARB_pixel_format", 3},
        {"WGL_ARB_create_context", 1},      {"WGL_EXT_swap_control", 2},
    };
    // The built-in rows come first; a build may add extra rows after them.
    std::vector<std::pair<std::string, std::size_t>> actual;
    for (const std::string& extension : tableExtensions())
        if (actual.size() < expected.size())
            actual.emplace_back(extension, rowNames(extension).size());
    EXPECT_EQ(actual, expected);
#define REGISTRY_TEST_COUNT(row, name, type, apis) +1
    EXPECT_EQ(0 GLEXTENSION_BUILTIN_ROWS(REGISTRY_TEST_COUNT, GLEXTENSION_WITHOUT_OWN), 236);
#undef REGISTRY_TEST_COUNT
    EXPECT_EQ(builtinEntryPoints.size(), 236u + 196u);
    EXPECT_EQ(rowNames("GL_ARB_vertex_buffer_object"),
              (names{"glGenBuffers", "glBindBuffer", "glBufferData", "glBufferSubData", "glDeleteBuffers",
                     "glGetBufferParameteriv", "glMapBuffer", "glUnmapBuffer", "glBindBufferARB",
                     "glDeleteBuffersARB", "glGenBuffersARB", "glIsBufferARB", "glBufferDataARB",
                     "glBufferSubDataARB", "glGetBufferSubDataARB", "glMapBufferARB", "glUnmapBufferARB",
                     "glGetBufferParameterivARB", "glGetBufferPointervARB"}));
}

// A context for one row to be listed on: the channel its name comes through and the
// version (and so the API) of the context.
struct rowContext {
    const char* label;
    bool viaBinding;
    const char* glVersion;
    bool coreProfile;
};

const rowContext rowContexts[] = {
    {"viaGl", false, "2.1 Fake", false},
    {"viaBinding", true, "2.1 Fake", false},
    {"onCore", false, "4.5 (Core Profile) Fake", true},
    {"onEs3", false, "OpenGL ES 3.2 Fake", false},
    {"onEs1", false, "OpenGL ES-CM 1.1 Fake", false},
};

class registryRowTest : public ::testing::TestWithParam<std::tuple<std::string, std::size_t>> {
protected:
    void SetUp() override { resetEntryPoints(); }
    void TearDown() override { resetEntryPoints(); }
};

// Its entries of the context's API, and only those, are looked up and stored.
TEST_P(registryRowTest, listedRowLoadsUnderItsOwnNamesInTableOrder)
{
    const auto& [extension, contextIndex] = GetParam();
    const rowContext& context = rowContexts[contextIndex];
    fakeBinding fake = context.viaBinding ? fakeBinding::withAllEntryPoints("", extension)
                                          : fakeBinding::withAllEntryPoints(extension);
    fake.glVersion = context.glVersion;
    fake.coreProfile = context.coreProfile;
    const auto registry = access::make(fake);

    EXPECT_EQ(access::names(registry), names{extension});
    EXPECT_EQ(fake.lookups, lookupsOf(fake, {extension}));
    expectOnlyRowsLoaded(fake, {extension});
}

INSTANTIATE_TEST_SUITE_P(everyRow, registryRowTest,
                         ::testing::Combine(::testing::ValuesIn(tableExtensions()),
                                            ::testing::Range<std::size_t>(0, std::size(rowContexts))),
                         [](const auto& paramInfo) {
                             return std::get<0>(paramInfo.param) + "_" +
                                    rowContexts[std::get<1>(paramInfo.param)].label;
                         });

TEST_F(registryTest, everyRowListedAtOnceLoadsInListOrder)
{
    std::vector<std::string> glRows, wglRows;
    for (const std::string& extension : tableExtensions())
        (extension.rfind("WGL_", 0) == 0 ? wglRows : glRows).push_back(extension);
    std::reverse(glRows.begin(), glRows.end());
    const fakeBinding fake = fakeBinding::withAllEntryPoints(join(glRows) + " GL_other", join(wglRows));
    const auto registry = access::make(fake);

    std::vector<std::string> sorted = tableExtensions();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(fake.lookups, lookupsOf(fake, sorted));
    const std::vector<std::string> all = tableExtensions();
    expectOnlyRowsLoaded(fake, {all.begin(), all.end()});
}

TEST_F(registryTest, rowsLoadInListOrderNotTableOrder)
{
    // The buffer-object row comes before the sync row in the table, after it in the list.
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_ARB_sync");
    const auto registry = access::make(fake);
    EXPECT_EQ(fake.lookups, lookupsOf(fake, {"GL_ARB_sync", "GL_ARB_vertex_buffer_object"}));
}

// A repeated name is one name for loading: its row loads once per build, also where
// a spelling in another letter case came first, and both stay listed.
TEST_F(registryTest, duplicatedNameLoadsItsRowOnce)
{
    for (const char* glNames :
         {"GL_ARB_multitexture GL_ARB_multitexture", "gl_arb_multitexture GL_ARB_multitexture",
          "GL_ARB_multitexture GL_ARB_MULTITEXTURE GL_ARB_multitexture"}) {
        SCOPED_TRACE(glNames);
        const fakeBinding fake = fakeBinding::withAllEntryPoints(glNames);
        const auto registry = access::make(fake);
        EXPECT_EQ(fake.lookups, lookupsOf(fake, {"GL_ARB_multitexture"}));
        expectOnlyRowsLoaded(fake, {"GL_ARB_multitexture"});
        EXPECT_EQ(registry->getExtensions().size(),
                  static_cast<std::size_t>(std::count(glNames, glNames + std::strlen(glNames), ' ')) + 1);
    }
}

TEST_F(registryTest, nameDifferingInCaseIsFoundButLoadsNothing)
{
    const fakeBinding fake =
        fakeBinding::withAllEntryPoints("gl_arb_vertex_buffer_object", "GL_ARB_MULTITEXTURE");
    const auto registry = access::make(fake);

    EXPECT_TRUE(registry->isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(registry->isSupported("GL_ARB_multitexture"));
    EXPECT_EQ(fake.lookups, lookupsOf(fake, {}));
    expectOnlyRowsLoaded(fake, {});
}

TEST_F(registryTest, missingEntryPointIsStoredAsNullAndTheRestOfItsRowLoads)
{
    poisonEntryPoints();
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object");
    // Under either of its names: the other is its alias.
    fake.entryPoints.erase("glMapBuffer");
    fake.entryPoints.erase("glMapBufferARB");
    const auto registry = access::make(fake);

    EXPECT_EQ(fake.lookups, lookupsOf(fake, {"GL_ARB_vertex_buffer_object"}));
    EXPECT_EQ(pglMapBuffer, nullptr);
    const std::set<std::string> loaded =
        loadedNames(std::set<std::string>{"GL_ARB_vertex_buffer_object"}, fake.context());
    for (const tableEntry& entry : knownEntryPoints) {
        if (loaded.count(entry.name)) // glMapBuffer and glMapBufferARB null
            EXPECT_EQ(entry.pointer(), resolvedAddress(fake, entry.name)) << entry.name;
        else // rows that do not load are left as they were
            EXPECT_EQ(entry.pointer(), poisonAddress) << entry.name;
    }
}

// --- Version rows -----------------------------------------------------------------

TEST_F(registryTest, versionNamesNearMissesAreNamesLikeAnyOther)
{
    for (const versionCase& c : versionCases) {
        SCOPED_TRACE(c.label);
        resetEntryPoints();
        fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_sync GL_VERSION_1_0_x");
        fake.glVersion = c.glVersion;
        fake.coreProfile = c.coreProfileBit;
        fake.forwardCompatible = c.forwardCompatibleFlag;
        fake.profileMask = c.profileMask;
        const auto registry = access::make(fake);
        for (const auto& [name, version] : versionNames()) {
            const bool expected = reaches(c.expected, version);
            EXPECT_EQ(registry->isSupported(name), expected) << name;
            EXPECT_EQ(registry->isSupported(glExtension::toLower(name)), expected) << name;
        }
        // A context with no version string gives nothing: the registry keeps no build.
        const bool built = c.glVersion.has_value();
        EXPECT_EQ(access::names(registry), built ? (names{"GL_ARB_sync", "GL_VERSION_1_0_x"}) : names{});
        // Near misses are names like any other: this one is listed, the others are not.
        EXPECT_EQ(registry->isSupported("GL_VERSION_1_0_x"), built);
        for (const char* nearMiss :
             {"GL_VERSION_2", "GL_VERSION_2_", "GL_VERSION_21", "GL_VERSION_2_1_", "GL_VERSION_a_1",
              "GL_ES_VERSION_2", "GLES_VERSION_2_0", "GL_VERSION_ES_CM_1_0", "GL_VERSION_"})
            EXPECT_FALSE(registry->isSupported(nearMiss)) << nearMiss;
    }
}

// The version rows of the fake's API that its version reaches load, oldest first and
// before the listed rows, their entries of its profile only; every other row stays null.
// Contexts by their version string, profile bit and flags, for the version rows.
struct rowsContext {
    const char* glVersion;
    bool coreProfile;
    int contextFlags;
    glExtensionVersion expected;
};

const rowsContext rowsContexts[] = {
    {"2.1 Mesa 22.3.6", false, 0, {2, 1, false, false}},
    {"3.0 Mesa 22.3.6", false, GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, {3, 0, false, true}},
    {"3.1 Mesa 22.3.6", true, 0, {3, 1, false, false}},
    {"3.3 (Core Profile) Mesa 22.3.6", true, 0, {3, 3, false, true}},
    {"4.5 (Compatibility Profile) Mesa 22.3.6", false, 0, {4, 5, false, false}},
    {"4.6.0 NVIDIA 535.54.03", false, 0, {4, 6, false, false}},
    {"OpenGL ES 2.0 Mesa 22.3.6", false, 0, {2, 0, true, false}},
    {"OpenGL ES 3.1 Mesa 22.3.6", true, GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, {3, 1, true, false}},
    {"OpenGL ES 3.2 Mesa 22.3.6", false, 0, {3, 2, true, false}},
    {"OpenGL ES-CM 1.1 Mesa 22.3.6", false, 0, {1, 1, true, false}},
};

TEST_F(registryTest, versionRowsLoadUpToTheContextsVersionOnItsApi)
{
    for (const rowsContext& c : rowsContexts) {
        SCOPED_TRACE(std::string(c.glVersion) + (c.contextFlags ? ", forward-compatible" : ""));
        resetEntryPoints();
        fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_sync");
        fake.glVersion = c.glVersion;
        fake.coreProfile = c.coreProfile;
        fake.contextFlags = c.contextFlags;
        const auto registry = access::make(fake);

        names expected = {getterName};
        const names loading = loadLookups({"GL_ARB_sync"}, c.expected);
        expected.insert(expected.end(), loading.begin(), loading.end());
        EXPECT_EQ(fake.lookups, expected);
        expectOnlyRowsLoaded(fake, {"GL_ARB_sync"});

        // The XML's facts, where this build has the rows that carry them.
        for (const versionFact& fact : versionFactTable) {
            if (!tableHasRows(fact.rows))
                continue;
            const auto pointer = pointerOf(fact.command)();
            EXPECT_EQ(pointer, fact.loads(c.expected) ? fake.addressFor(fact.command) : nullptr)
                << fact.command;
        }
    }
}

// Each fact's rows are exactly the version rows of the table that carry its command,
// where the table has them.
TEST(registryTable, versionRowsCarryTheXmlsCommands)
{
    int held = 0;
    for (const versionFact& fact : versionFactTable) {
        if (!tableHasRows(fact.rows))
            continue;
        ++held;
        std::vector<std::string> carriers;
        for (const tableEntry& entry : knownEntryPoints)
            if (entry.name == fact.command && versionOfRow(entry.extension) &&
                std::find(carriers.begin(), carriers.end(), entry.extension) == carriers.end())
                carriers.push_back(entry.extension);
        EXPECT_EQ(carriers, fact.rows) << fact.command;
    }
    std::printf("%d of %zu facts held (the rest need version rows this build lacks)\n", held,
                versionFactTable.size());
}

// --- Building: the first query made with a context current ----------------------

// A binding chooser over one fake that answers it only once the test says a context
// is current, counting how often it is asked.
struct contextSwitch {
    const fakeBinding* fake;
    bool current = false;
    int choices = 0;
    const contextBinding* operator()()
    {
        ++choices;
        return current ? fake : nullptr;
    }
};

TEST_F(registryTest, askedWithNoContextItBindsToNothingThenBuildsOnTheFirstCallWithOne)
{
    // getExtensions() and isSupported() on the old reference, and getInstance() (as
    // a new reference made by the same first-query rule) each build it.
    enum class firstCall { getExtensions, isSupported };
    for (const firstCall first : {firstCall::getExtensions, firstCall::isSupported}) {
        SCOPED_TRACE(first == firstCall::getExtensions ? "getExtensions" : "isSupported");
        resetEntryPoints();
        fakeBinding fake =
            fakeBinding::withAllEntryPoints("GL_b GL_ARB_vertex_buffer_object", "WGL_EXT_swap_control");
        contextSwitch context{&fake};
        const auto registry = access::unbuilt(std::ref(context));

        EXPECT_TRUE(registry->getExtensions().empty());
        EXPECT_FALSE(registry->isSupported("GL_b"));
        EXPECT_EQ(context.choices, 2);
        EXPECT_EQ(fake.glStringCalls, 0);
        for (const tableEntry& entry : knownEntryPoints)
            EXPECT_EQ(entry.pointer(), nullptr) << entry.name << " is loaded before any build";

        context.current = true;
        if (first == firstCall::getExtensions)
            EXPECT_EQ(registry->getExtensions(),
                      (names{"GL_ARB_vertex_buffer_object", "GL_b", "WGL_EXT_swap_control"}));
        else
            EXPECT_TRUE(registry->isSupported("gl_arb_vertex_buffer_object"));
        EXPECT_EQ(fake.lookups, lookupsOf(fake, {"GL_ARB_vertex_buffer_object", "WGL_EXT_swap_control"}));
        expectOnlyRowsLoaded(fake, {"GL_ARB_vertex_buffer_object", "WGL_EXT_swap_control"});

        // Built: it keeps what it has, whatever is current now, and asks nothing again.
        fake.glNames = "GL_c";
        context.current = false;
        EXPECT_EQ(registry->getExtensions(),
                  (names{"GL_ARB_vertex_buffer_object", "GL_b", "WGL_EXT_swap_control"}));
        EXPECT_TRUE(registry->isSupported("GL_b"));
        EXPECT_EQ(context.choices, 3);
        EXPECT_EQ(fake.glStringCalls, 1);
        EXPECT_EQ(fake.bindingStringCalls, 1);
    }
}

TEST_F(registryTest, builtWithAContextAnEmptyListIsKept)
{
    // Gathered with a context current: empty is the answer, not a reason to ask again.
    for (const std::optional<std::string>& glNames :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        SCOPED_TRACE(glNames ? "empty GL string" : "null GL string");
        resetEntryPoints();
        fakeBinding fake = fakeBinding::withAllEntryPoints(glNames);
        const auto registry = access::make(fake);
        ASSERT_TRUE(access::names(registry).empty());
        fake.glNames = "GL_ARB_multitexture";
        EXPECT_TRUE(registry->getExtensions().empty());
        EXPECT_FALSE(registry->isSupported("GL_ARB_multitexture"));
        EXPECT_EQ(fake.glStringCalls, 1);
        expectOnlyRowsLoaded(fake, {});
    }
}

TEST_F(registryTest, aBuildThatThrowsKeepsNothingAndTheNextCallBuildsAgain)
{
    fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_a");
    fake.failLookupAt = 4; // the getter, then in the middle of loading
    const auto registry = access::unbuilt([&]() -> const contextBinding* { return &fake; });

    EXPECT_THROW(registry->getExtensions(), std::bad_alloc);
    EXPECT_TRUE(access::names(registry).empty());
    EXPECT_EQ(registry->getExtensions(), (names{"GL_ARB_vertex_buffer_object", "GL_a"}));
    expectOnlyRowsLoaded(fake, {"GL_ARB_vertex_buffer_object"});
    EXPECT_EQ(fake.glStringCalls, 2);
}

// --- Rebuilding -------------------------------------------------------------------

// Every entry point in entryPoints() equals its p pointer.
void expectEntryPointsArePointers(const glExtension& registry)
{
    for (const tableEntry& entry : knownEntryPoints)
        EXPECT_EQ(entry.member(registry.entryPoints()), entry.pointer()) << entry.name;
}

// A chooser whose binding the test switches, null for no context.
struct switchableContext {
    const contextBinding* binding = nullptr;
    int choices = 0;
    const contextBinding* operator()()
    {
        ++choices;
        return binding;
    }
};

TEST_F(registryTest, rebuildGathersAgainAndReloadsEveryPointer)
{
    fakeBinding first = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_ARB_sync", "WGL_b");
    fakeBinding second = fakeBinding::withAllEntryPoints("GL_ARB_multitexture GL_x", "WGL_EXT_swap_control");
    // Another driver's addresses, and no getter.
    for (auto& [name, address] : second.entryPoints)
        address = reinterpret_cast<procAddress>(reinterpret_cast<std::uintptr_t>(address) + 8);
    second.entryPoints.erase(getterName);
    switchableContext context{&first};
    const auto registry = access::unbuilt(std::ref(context));
    ASSERT_TRUE(registry->isSupported("GL_ARB_sync"));
    expectOnlyRowsLoaded(first, {"GL_ARB_vertex_buffer_object", "GL_ARB_sync"});

    // Whatever the pointers hold, a rebuild sets every one: those of rows it does not
    // load go back to null.
    poisonEntryPoints();
    context.binding = &second;
    registry->rebuild();
    EXPECT_EQ(registry->getExtensions(), (names{"GL_ARB_multitexture", "GL_x", "WGL_EXT_swap_control"}));
    EXPECT_FALSE(registry->isSupported("GL_ARB_sync"));
    EXPECT_TRUE(registry->isSupported("gl_x"));
    EXPECT_EQ(second.lookups, lookupsOf(second, {"GL_ARB_multitexture", "WGL_EXT_swap_control"}));
    expectOnlyRowsLoaded(second, {"GL_ARB_multitexture", "WGL_EXT_swap_control"});
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    expectEntryPointsArePointers(*registry);

    // And back: the getter is stored again.
    context.binding = &first;
    registry->rebuild();
    expectOnlyRowsLoaded(first, {"GL_ARB_vertex_buffer_object", "GL_ARB_sync"});
    EXPECT_EQ(pwglGetExtensionsStringARB,
              reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(first.addressFor(getterName)));
    EXPECT_EQ(first.glStringCalls, 2);
    EXPECT_EQ(second.glStringCalls, 1);

    // A context that gives no names at all: the getter goes null with the rest.
    fakeBinding older = fakeBinding::withAllEntryPoints(std::nullopt, "WGL_EXT_swap_control");
    context.binding = &older;
    registry->rebuild();
    EXPECT_TRUE(registry->getExtensions().empty());
    EXPECT_TRUE(registry->isSupported("GL_VERSION_2_1"));
    expectOnlyRowsLoaded(older, {});
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
}

TEST_F(registryTest, rebuildsWithTheSameAnswersShareOneBuild)
{
    // Kept builds serve again when a rebuild gives the same answers, so that memory
    // grows with the contexts seen: the list is the very same one. Contexts that give
    // no names at all are compared too, and told apart by their versions.
    fakeBinding first = fakeBinding::withAllEntryPoints("GL_ARB_sync GL_a", "WGL_b");
    fakeBinding second = fakeBinding::withAllEntryPoints("GL_ARB_multitexture", "WGL_b");
    fakeBinding noNames = fakeBinding::withAllEntryPoints(std::nullopt, "WGL_b");
    fakeBinding noNamesEs = fakeBinding::withAllEntryPoints(std::nullopt, "WGL_b");
    noNamesEs.glVersion = "OpenGL ES 2.0 Fake";
    switchableContext context{&first};
    const auto registry = access::unbuilt(std::ref(context));
    const std::vector<std::string>* const firstList = &registry->getExtensions();
    context.binding = &second;
    registry->rebuild();
    const std::vector<std::string>* const secondList = &registry->getExtensions();
    EXPECT_NE(secondList, firstList);
    context.binding = &first;
    registry->rebuild();
    EXPECT_EQ(&registry->getExtensions(), firstList);
    EXPECT_EQ(*firstList, (names{"GL_ARB_sync", "GL_a", "WGL_b"}));
    expectOnlyRowsLoaded(first, {"GL_ARB_sync"});

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        context.binding = &noNames;
        registry->rebuild();
        EXPECT_TRUE(registry->getExtensions().empty());
        EXPECT_TRUE(registry->isSupported("GL_VERSION_2_1"));
        EXPECT_FALSE(registry->isSupported("GL_ES_VERSION_2_0"));
        context.binding = &noNamesEs;
        registry->rebuild();
        EXPECT_TRUE(registry->getExtensions().empty());
        EXPECT_TRUE(registry->isSupported("GL_ES_VERSION_2_0"));
        EXPECT_FALSE(registry->isSupported("GL_VERSION_2_1"));
        expectOnlyRowsLoaded(noNamesEs, {});
    }
    context.binding = &second;
    registry->rebuild();
    EXPECT_EQ(&registry->getExtensions(), secondList);
    expectOnlyRowsLoaded(second, {"GL_ARB_multitexture"});

    // The same names from another driver (its own addresses, the same getter), or
    // without the getter, are other answers; so are the same bytes split otherwise.
    fakeBinding otherAddresses = first;
    for (auto& [name, address] : otherAddresses.entryPoints)
        if (name != getterName)
            address = reinterpret_cast<procAddress>(reinterpret_cast<std::uintptr_t>(address) + 8);
    fakeBinding noGetter = first;
    noGetter.entryPoints.erase(getterName);
    for (fakeBinding* other : {&otherAddresses, &noGetter}) {
        context.binding = other;
        registry->rebuild();
        EXPECT_EQ(*firstList, registry->getExtensions());
        expectOnlyRowsLoaded(*other, {"GL_ARB_sync"});
        EXPECT_EQ(reinterpret_cast<procAddress>(pwglGetExtensionsStringARB), other->addressFor(getterName));
    }
    fakeBinding trailingSpace = fakeBinding::withAllEntryPoints("GL_a ", "GL_b");
    fakeBinding leadingSpace = fakeBinding::withAllEntryPoints("GL_a", " GL_b");
    context.binding = &trailingSpace;
    registry->rebuild();
    EXPECT_EQ(registry->getExtensions(), (names{"GL_a", "GL_b"}));
    context.binding = &leadingSpace;
    registry->rebuild();
    EXPECT_EQ(registry->getExtensions(), (names{"", "GL_a", "GL_b"}));
}

TEST_F(registryTest, rebuildWithNoContextEmptiesUntilACallWithOneBuildsAgain)
{
    fakeBinding fake =
        fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_b", "WGL_EXT_swap_control");
    fake.glVersion = "4.5 (Compatibility Profile) Fake";
    switchableContext context{&fake};
    const auto registry = access::unbuilt(std::ref(context));
    ASSERT_TRUE(registry->isSupported("GL_b"));
    ASSERT_NE(pglGenBuffers, nullptr);

    poisonEntryPoints();
    context.binding = nullptr;
    registry->rebuild();
    EXPECT_TRUE(access::names(registry).empty());
    EXPECT_TRUE(registry->getExtensions().empty());
    EXPECT_FALSE(registry->isSupported("GL_b"));
    EXPECT_FALSE(registry->isSupported("GL_VERSION_1_0"));
    EXPECT_EQ(registry->version(), (glExtensionVersion{0, 0, false, false}));
    EXPECT_EQ(registry.inside().count(), 0u);
    EXPECT_EQ(registry.inside().name(0), nullptr);
    expectEveryPointerNull();
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    expectEntryPointsArePointers(*registry);
    EXPECT_EQ(fake.glStringCalls, 1);

    // The next query with a context current builds again, and sets every pointer.
    poisonEntryPoints();
    fake.glNames = "GL_ARB_sync";
    context.binding = &fake;
    EXPECT_TRUE(registry->isSupported("GL_ARB_SYNC"));
    EXPECT_EQ(registry->getExtensions(), (names{"GL_ARB_sync", "WGL_EXT_swap_control"}));
    EXPECT_TRUE(registry->isSupported("GL_VERSION_4_5"));
    EXPECT_EQ(fake.glStringCalls, 2);
    expectOnlyRowsLoaded(fake, {"GL_ARB_sync", "WGL_EXT_swap_control"});
    EXPECT_EQ(pwglGetExtensionsStringARB,
              reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(fake.addressFor(getterName)));
}

// A context that gives no GL version (a driver between glBegin and glEnd answers
// glGetString with null) counts as no context: the build is not kept, nothing else
// is asked and no pointer is set, and the next call with a working context builds;
// a rebuild on it empties the registry as a rebuild with no context does.
TEST_F(registryTest, aBuildThatFindsNoVersionIsNotKeptAndTheNextCallBuilds)
{
    fakeBinding fake =
        fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_b", "WGL_EXT_swap_control");
    fake.glVersion = std::nullopt;
    const auto registry = access::unbuilt([&fake]() -> const contextBinding* { return &fake; });
    poisonEntryPoints();
    EXPECT_FALSE(registry->isSupported("GL_b"));
    EXPECT_TRUE(registry->getExtensions().empty());
    EXPECT_EQ(registry.inside().count(), 0u);
    EXPECT_EQ(registry->entryPoints().glGenBuffers, nullptr);
    EXPECT_EQ(registry->version(), (glExtensionVersion{0, 0, false, false}));
    EXPECT_EQ(fake.glStringCalls, 0);
    EXPECT_EQ(fake.bindingStringCalls, 0);
    EXPECT_TRUE(fake.lookups.empty());
    EXPECT_TRUE(fake.integersAsked.empty());
    EXPECT_EQ(pglGenBuffers, reinterpret_cast<PFNGLGENBUFFERSPROC>(poisonAddress));

    fake.glVersion = "2.1 Fake";
    EXPECT_TRUE(registry->isSupported("GL_b"));
    EXPECT_EQ(registry->getExtensions(),
              (names{"GL_ARB_vertex_buffer_object", "GL_b", "WGL_EXT_swap_control"}));
    EXPECT_NE(registry->entryPoints().glGenBuffers, nullptr);
    EXPECT_EQ(reinterpret_cast<contextBinding::procAddress>(pglGenBuffers), fake.addressFor("glGenBuffers"));

    // Rebuilt while it gives no version: empty and every pointer null, as with no
    // context, until a call finds the version again.
    fake.glVersion = std::nullopt;
    registry->rebuild();
    EXPECT_TRUE(registry->getExtensions().empty());
    expectEveryPointerNull();
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    fake.glVersion = "2.1 Fake";
    EXPECT_TRUE(registry->isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_EQ(reinterpret_cast<contextBinding::procAddress>(pglGenBuffers), fake.addressFor("glGenBuffers"));
}

TEST_F(registryTest, rebuildFirstOfAllBuildsAndSetsEveryPointer)
{
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_sync");
    switchableContext context{nullptr};
    const auto registry = access::unbuilt(std::ref(context));
    poisonEntryPoints();
    registry->rebuild(); // no context: every pointer null, nothing built
    expectEveryPointerNull();
    EXPECT_TRUE(registry->getExtensions().empty());

    poisonEntryPoints();
    context.binding = &fake;
    registry->rebuild();
    EXPECT_EQ(access::names(registry), names{"GL_ARB_sync"});
    expectOnlyRowsLoaded(fake, {"GL_ARB_sync"});
}

TEST_F(registryTest, rebuildThatThrowsKeepsTheAnswersAndPointersItHad)
{
    fakeBinding first = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_a");
    fakeBinding second = fakeBinding::withAllEntryPoints("GL_ARB_sync GL_ARB_multitexture");
    second.failLookupAt = 3; // the getter, a row, then in the middle of the next
    switchableContext context{&first};
    const auto registry = access::unbuilt(std::ref(context));
    ASSERT_EQ(registry->getExtensions(), (names{"GL_ARB_vertex_buffer_object", "GL_a"}));

    context.binding = &second;
    EXPECT_THROW(registry->rebuild(), std::bad_alloc);
    EXPECT_EQ(registry->getExtensions(), (names{"GL_ARB_vertex_buffer_object", "GL_a"}));
    EXPECT_TRUE(registry->isSupported("GL_a"));
    expectOnlyRowsLoaded(first, {"GL_ARB_vertex_buffer_object"});
    expectEntryPointsArePointers(*registry);
}

TEST_F(registryTest, listReferencesStayValidAcrossRebuilds)
{
    fakeBinding first = fakeBinding::withAllEntryPoints("GL_a GL_b");
    fakeBinding second = fakeBinding::withAllEntryPoints("GL_c");
    switchableContext context{&first};
    const auto registry = access::unbuilt(std::ref(context));

    // Made once, on the first ask.
    const std::vector<std::string>& before = registry->getExtensions();
    EXPECT_EQ(&registry->getExtensions(), &before);

    // A rebuild answers with a list of its own; the old one lives on, unchanged.
    context.binding = &second;
    registry->rebuild();
    const std::vector<std::string>& after = registry->getExtensions();
    EXPECT_EQ(after, names{"GL_c"});
    EXPECT_EQ(before, (names{"GL_a", "GL_b"}));
    EXPECT_EQ(&registry->getExtensions(), &after);
    const char* const firstName = registry.inside().name(0);
    context.binding = nullptr;
    registry->rebuild();
    EXPECT_EQ(before, (names{"GL_a", "GL_b"}));
    EXPECT_EQ(after, names{"GL_c"});
    EXPECT_STREQ(firstName, "GL_c");
}

TEST_F(registryTest, namesByIndexAreTheListAsCStrings)
{
    // As glExtensionName gives them: NUL-terminated, empty names and all, gathered
    // from the one string or name by name (a missing NUL shows for sure under
    // AddressSanitizer, which fills new blocks with garbage).
    const fakeBinding fromString = fakeBinding::withAllEntryPoints("GL_b  GL_a", "WGL_x GL_b");
    const fakeBinding byIndex = fakeBinding::withIndexedNames({"GL_b", "", "GL_a"}, "WGL_x GL_b");
    for (const fakeBinding* fake : {&fromString, &byIndex}) {
        SCOPED_TRACE(fake == &fromString ? "from the string" : "by index");
        const auto registry = access::make(*fake);
        const names listed = registry->getExtensions();
        ASSERT_EQ(listed, (names{"", "GL_a", "GL_b", "GL_b", "WGL_x"}));
        ASSERT_EQ(registry.inside().count(), listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i)
            EXPECT_EQ(std::string(registry.inside().name(i)), listed[i]) << i;
        EXPECT_EQ(registry.inside().name(listed.size()), nullptr);
        EXPECT_EQ(registry.inside().name(static_cast<std::size_t>(-1)), nullptr);
    }
}

TEST_F(registryTest, aRegistryThatDoesNotPublishLeavesThePointersAlone)
{
    // As every registry of forCurrentContext(): its entry points are its own.
    poisonEntryPoints();
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object", "WGL_b");
    const auto registry = access::make(fake, false);
    ASSERT_TRUE(registry->isSupported("GL_ARB_vertex_buffer_object"));
    const std::set<std::string> loaded =
        loadedNames(std::vector<std::string>{"GL_ARB_vertex_buffer_object"}, fake.context());
    for (const tableEntry& entry : knownEntryPoints) {
        EXPECT_EQ(entry.pointer(), poisonAddress) << entry.name;
        EXPECT_EQ(entry.member(registry->entryPoints()),
                  loaded.count(entry.name) ? fake.addressFor(entry.name) : nullptr)
            << entry.name;
    }
    EXPECT_EQ(reinterpret_cast<procAddress>(pwglGetExtensionsStringARB), poisonAddress);
}

// --- Concurrent callers ---------------------------------------------------------

TEST_F(registryTest, concurrentFirstCallsBuildOnceAndEveryCallerSeesItWhole)
{
    // The context appears while the threads are already asking: whoever sees a name
    // must see its row loaded, and every list seen is empty or whole.
    constexpr std::size_t threadCount = 8;
    fakeBinding fake = fakeBinding::withAllEntryPoints(
        "GL_ARB_vertex_buffer_object GL_ARB_direct_state_access GL_a GL_b GL_c", "WGL_ARB_pixel_format");
    const names whole = {"GL_ARB_direct_state_access", "GL_ARB_vertex_buffer_object", "GL_a", "GL_b", "GL_c",
                         "WGL_ARB_pixel_format"};
    std::atomic<std::size_t> choices{0};
    const auto registry = access::unbuilt([&]() -> const contextBinding* {
        // No context for the first few choices, then the fake's.
        return ++choices > threadCount ? &fake : nullptr;
    });

    startLine start(threadCount);
    std::vector<std::thread> threads;
    std::vector<int> faults(threadCount, 0);
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            start.wait();
            for (;;) {
                const bool supported = registry->isSupported("GL_ARB_vertex_buffer_object");
                const names seen = registry->getExtensions();
                if (supported &&
                    pglGenBuffers != reinterpret_cast<PFNGLGENBUFFERSPROC>(fake.addressFor("glGenBuffers")))
                    ++faults[t];
                if (!seen.empty() && seen != whole)
                    ++faults[t];
                if (supported)
                    break;
            }
        });
    start.openWhenAllWait();
    for (std::thread& thread : threads)
        thread.join();

    for (std::size_t t = 0; t < threadCount; ++t)
        EXPECT_EQ(faults[t], 0) << "thread " << t;
    EXPECT_EQ(fake.glStringCalls, 1);
    EXPECT_EQ(fake.bindingStringCalls, 1);
    EXPECT_EQ(fake.lookups, lookupsOf(fake, {"GL_ARB_direct_state_access", "GL_ARB_vertex_buffer_object",
                                             "WGL_ARB_pixel_format"}));
    expectOnlyRowsLoaded(
        fake, {"GL_ARB_direct_state_access", "GL_ARB_vertex_buffer_object", "WGL_ARB_pixel_format"});
}

TEST_F(registryTest, entryPointsAskedFirstFromSeveralThreadsAreOneWholeStruct)
{
    // A build keeps its answers compactly; the whole struct is made on the first ask,
    // which these threads make at once: each gets the same one, every answer in it.
    constexpr std::size_t threadCount = 8;
    const fakeBinding fake = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_KHR_debug");
    const auto registry = access::make(fake, false);
    const std::set<std::string> loaded =
        loadedNames(std::vector<std::string>{"GL_ARB_vertex_buffer_object", "GL_KHR_debug"}, fake.context());
    startLine start(threadCount);
    std::vector<const glExtensionEntryPoints*> seen(threadCount, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            start.wait();
            seen[t] = &registry->entryPoints();
        });
    start.openWhenAllWait();
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < threadCount; ++t)
        EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
    for (const tableEntry& entry : knownEntryPoints)
        EXPECT_EQ(entry.member(*seen[0]), loaded.count(entry.name) ? fake.addressFor(entry.name) : nullptr)
            << entry.name;
    EXPECT_FALSE(loaded.empty());
}

TEST_F(registryTest, rebuildsFromSeveralThreadsAtOnceLeaveOneWholeBuild)
{
    // Each thread's rebuild gathers from its own context (here: its own fake, whose
    // names change every time, so that every rebuild is a new build); they take
    // turns, so the registry ends as one of them built it, pointers and all.
    constexpr std::size_t threadCount = 4;
    std::vector<fakeBinding> fakes(threadCount, fakeBinding::withAllEntryPoints(std::nullopt));
    thread_local const contextBinding* threadBinding = nullptr;
    const auto registry = access::unbuilt([] { return threadBinding; });
    startLine start(threadCount);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            threadBinding = &fakes[t];
            start.wait();
            for (int i = 0; i < 50; ++i) {
                fakes[t].glNames = (t % 2 ? "GL_ARB_sync GL_" : "GL_ARB_multitexture GL_") +
                                   std::to_string(t) + "_" + std::to_string(i);
                registry->rebuild();
            }
        });
    start.openWhenAllWait();
    for (std::thread& thread : threads)
        thread.join();
    const names listed = registry->getExtensions();
    ASSERT_EQ(listed.size(), 2u);
    // "GL_<thread>_49" sorts before the row's name.
    const std::size_t last = static_cast<std::size_t>(listed[0][3] - '0');
    ASSERT_LT(last, threadCount);
    EXPECT_EQ(listed, (names{"GL_" + std::to_string(last) + "_49",
                             last % 2 ? "GL_ARB_sync" : "GL_ARB_multitexture"}));
    expectOnlyRowsLoaded(fakes[last], {last % 2 ? "GL_ARB_sync" : "GL_ARB_multitexture"});
    expectEntryPointsArePointers(*registry);
}

TEST_F(registryTest, queriesWhileRebuildingAnswerFromOneBuildOrTheOther)
{
    // Not a supported use (the header leaves it to the caller), but every answer a
    // reader sees must be whole, from one build or the other; two answers in a row
    // may come from different builds.
    fakeBinding first = fakeBinding::withAllEntryPoints("GL_ARB_vertex_buffer_object GL_a GL_b", "WGL_x");
    first.glVersion = "4.5 (Compatibility Profile) Fake";
    fakeBinding second = fakeBinding::withAllEntryPoints("GL_ARB_sync GL_c", "WGL_x");
    second.glVersion = "OpenGL ES 3.2 Fake";
    const names firstList = {"GL_ARB_vertex_buffer_object", "GL_a", "GL_b", "WGL_x"};
    const names secondList = {"GL_ARB_sync", "GL_c", "WGL_x"};
    std::atomic<const contextBinding*> binding{&first};
    const auto registry = access::unbuilt([&] { return binding.load(); });
    ASSERT_TRUE(registry->isSupported("GL_a"));

    constexpr std::size_t readerCount = 4;
    std::atomic<bool> done{false};
    std::atomic<std::size_t> started{0};
    // Lists seen of each build, by all readers together.
    std::atomic<int> seenFirst{0};
    std::atomic<int> seenSecond{0};
    std::vector<int> faults(readerCount, 0);
    std::vector<std::thread> readers;
    const procAddress genBuffers = first.addressFor("glGenBuffers");
    for (std::size_t t = 0; t < readerCount; ++t)
        readers.emplace_back([&, t] {
            ++started;
            while (!done) {
                const names& list = registry->getExtensions();
                if (list == firstList)
                    ++seenFirst;
                else if (list == secondList)
                    ++seenSecond;
                else
                    ++faults[t];
                // One query answers from one build: the name both list, and a near miss.
                if (!registry->isSupported("wgl_X") || registry->isSupported("WGL_"))
                    ++faults[t];
                const glExtensionVersion version = registry->version();
                if (!(version == glExtensionVersion{4, 5, false, false}) &&
                    !(version == glExtensionVersion{3, 2, true, false}))
                    ++faults[t];
                const auto loaded = reinterpret_cast<procAddress>(registry->entryPoints().glGenBuffers);
                if (loaded != genBuffers && loaded != nullptr)
                    ++faults[t];
            }
        });
    while (started < readerCount)
        std::this_thread::yield();
    // Until the readers have seen both builds a few times (a bound keeps a stuck
    // scheduler from hanging the test; the checks below then fail).
    for (int i = 0; i < 200 || ((seenFirst < 10 || seenSecond < 10) && i < 20000); ++i) {
        binding = i % 2 ? &first : &second;
        registry->rebuild();
    }
    binding = &first;
    registry->rebuild();
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    for (std::size_t t = 0; t < readerCount; ++t)
        EXPECT_EQ(faults[t], 0) << "reader " << t;
    EXPECT_GE(seenFirst, 10);
    EXPECT_GE(seenSecond, 10);
    EXPECT_EQ(registry->getExtensions(), firstList);
}

} // namespace
