// The registry over a fake binding, fed arbitrary extension strings and queries, and
// checked against a small model written straight from the rules: how names split,
// how they sort, what a query answers (names in any letter case, version names,
// through either overload), which entry points get looked up for the context's
// version and API, and what a rebuild leaves.
//
// An input is read as:
//   byte 0    flags (below)
//   byte 1    which entry points the fake lacks: none when 0, else entry k (table
//             order) is missing when (k + 1) * byte % 7 == 0; and the context's
//             version, the entry byte / 7 of contextVersions (0, the first seven
//             values, is the one the flags imply)
//   the rest  NUL-separated fields: GL string, binding string, the names glGetStringi
//             gives (split at each 0x01 byte; a piece of one 0x02 byte is a null
//             name), a GL string offered once the registry is built (not gathered
//             until the rebuild at the end), then any number of queries
// Strings are C strings, so a NUL can only end one; a missing field is empty.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "binding.h"
#include "fakeBinding.h"
#include "glExtension.h"

namespace {

enum : std::uint8_t {
    glNull = 1 << 0,         // the GL string is null
    bindingNull = 1 << 1,    // the binding string is null
    needsGetter = 1 << 2,    // the binding answers only through a found getter, as WGL does
    noGetter = 1 << 3,       // the lookup does not know wglGetExtensionsStringARB
    noContextFirst = 1 << 4, // first asked with no context current, then with one; and
                             // rebuilt with none before the last rebuild
    indexed = 1 << 5,        // the context gives its names by index (core profile)
    withoutGetter = 1 << 6,  // a binding that never looks the getter up, as GLX and EGL
    noGetStringi = 1 << 7,   // the lookup does not know glGetStringi
};

using procAddress = contextBinding::procAddress;
using names = std::vector<std::string>;

const char* const getterName = "wglGetExtensionsStringARB";

// A context's GL_VERSION, profile bit and forward-compatible flag, and the version
// the registry must read from them.
struct contextVersion {
    std::optional<std::string> text;
    bool coreProfileBit;
    bool forwardCompatibleFlag;
    glExtensionVersion expected;
};

// Chosen by byte 1 / 7: 1 to 15 (and again from 16 on); 0 is one of the first two,
// as the GL string is there or not.
const contextVersion contextVersions[] = {
    {"2.1 Fake", false, false, {2, 1, false, false}},
    {"3.2 (Core Profile) Fuzz", true, false, {3, 2, false, true}},
    {"1.1 Fuzz", false, false, {1, 1, false, false}},
    {"3.0 Fuzz", false, true, {3, 0, false, true}},
    {"3.0 Fuzz", false, false, {3, 0, false, false}},
    {"3.1 Fuzz", true, false, {3, 1, false, false}},
    {"3.3 (Compatibility Profile) Fuzz", false, false, {3, 3, false, false}},
    {"4.5 (Core Profile) Fuzz", true, false, {4, 5, false, true}},
    {"4.6 (Compatibility Profile) Fuzz", false, false, {4, 6, false, false}},
    {"OpenGL ES-CM 1.1 Fuzz", false, false, {1, 1, true, false}},
    {"OpenGL ES 2.0 Fuzz", false, false, {2, 0, true, false}},
    {"OpenGL ES 3.0 Fuzz", false, false, {3, 0, true, false}},
    {"OpenGL ES 3.2 Fuzz", true, true, {3, 2, true, false}},
    {std::nullopt, false, false, {0, 0, false, false}},
    {"12.1 Fuzz", false, false, {12, 1, false, false}},
    {"2.1 Fuzz", true, true, {2, 1, false, false}},
    {"OpenGL ES", false, false, {0, 0, true, false}},
};
constexpr std::size_t chosenVersions = std::size(contextVersions) - 2;

const contextVersion& chooseVersion(std::uint8_t byte, bool glStringNull)
{
    const std::size_t choice = byte / 7u;
    if (choice == 0)
        return contextVersions[glStringNull ? 1 : 0];
    return contextVersions[2 + (choice - 1) % chosenVersions];
}

[[noreturn]] void fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "registry differs from the model: %s %s\n", what, detail.c_str());
    std::abort();
}

// --- The fake binding ------------------------------------------------------------

// The registry tests' fake, which also lacks entry points by a seed and can answer
// the binding string only through a found getter.
class fuzzBinding : public fakeBinding {
public:
    // What the fake answers for the table entry at index, missing ones null.
    procAddress entryAddress(std::size_t index) const
    {
        const bool missing = missingSeed != 0 && (index + 1) * missingSeed % 7 == 0;
        return missing ? nullptr : addressOf(index + 1);
    }

    procAddress getterAddress() const { return knowsGetter ? addressOf(0) : nullptr; }

    // What the fake answers for a name, without recording it.
    procAddress answerFor(const std::string& name) const
    {
        if (name == "glGetStringi")
            return knowsGetStringi ? reinterpret_cast<procAddress>(&getStringi) : nullptr;
        if (name == getterName)
            return getterAddress();
        const auto found = firstEntryOf.find(name);
        return found == firstEntryOf.end() ? nullptr : entryAddress(found->second);
    }

    procAddress getProcAddress(const char* name) const override
    {
        fakeBinding::getProcAddress(name); // records the lookup; glGetStringi answers from this fake
        return answerFor(name);
    }

    // A WGL-like binding gives no names without the getter it looked up.
    const char* extensionString() const override
    {
        const char* const listed = fakeBinding::extensionString();
        return getterRequired && !receivedGetter ? nullptr : listed;
    }

    // The version the fake's GL_VERSION and profile must read as.
    glExtensionVersion version{};
    bool getterRequired = false;
    bool knowsGetter = true;
    bool knowsGetStringi = true;
    unsigned missingSeed = 0;
};

// --- The model -------------------------------------------------------------------

// Every space ends a name, an empty one too; a non-empty rest after the last space
// is a name; an empty string has none.
names split(const std::string& text)
{
    names result;
    std::string current;
    for (char c : text) {
        if (c == ' ') {
            result.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!text.empty() && text.back() != ' ')
        result.push_back(current);
    return result;
}

bool byteLess(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

std::string lowerAscii(const std::string& text)
{
    std::string lowered = text;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return lowered;
}

// loweredList: the list's names through lowerAscii.
bool modelSupports(const names& loweredList, const glExtensionVersion& version, const std::string& query)
{
    if (query.empty())
        return false; // an empty name is no extension
    if (const auto wanted = versionOfRow(query))
        return reaches(version, *wanted);
    const std::string lowered = lowerAscii(query);
    return std::find(loweredList.begin(), loweredList.end(), lowered) != loweredList.end();
}

// What gathering lists; the fake's counters and lookups are checked against the
// same steps. False when it stops before the binding's names.
bool modelGather(names& list, const fuzzBinding& fake, names& lookups, int& bindingCalls)
{
    // A context with no version string is no context: nothing is gathered or kept.
    if (!fake.glVersion)
        return false;
    // By index, when the context is GL 3.0 or ES 3.0 or later, counts any names and
    // has glGetStringi: first of all on a core context, whose GL string is read only
    // where that gives nothing; on any other context only where its GL string is null.
    const auto byIndex = [&] {
        if (fake.version.major < 3 || fake.indexedNames.empty())
            return false;
        lookups.push_back("glGetStringi");
        if (!fake.knowsGetStringi)
            return false;
        for (const std::optional<std::string>& name : fake.indexedNames)
            if (name)
                list.push_back(*name);
        return true;
    };
    const bool gotByIndex = fake.version.core && byIndex();
    if (!gotByIndex) {
        if (fake.glNames) {
            const names gl = split(*fake.glNames);
            list.insert(list.end(), gl.begin(), gl.end());
        } else if (fake.version.core || !byIndex()) {
            return false;
        }
    }
    if (fake.looksUpGetter)
        lookups.push_back(getterName);
    ++bindingCalls;
    const bool answers = !(fake.getterRequired && !(fake.knowsGetter && fake.looksUpGetter));
    if (fake.bindingNames && answers) {
        const names binding = split(*fake.bindingNames);
        list.insert(list.end(), binding.begin(), binding.end());
    }
    std::sort(list.begin(), list.end(), byteLess);
    return true;
}

// The lookups that loading makes for list, appended to lookups, and the pointers
// it sets, by the tests' reading of the table (tableOracle.h).
void modelLoad(const names& list, const fuzzBinding& fake, names& lookups, std::vector<procAddress>& pointers)
{
    if (!fake.glVersion)
        return;
    // Loading takes the answer of the gathering's glGetStringi lookup, asking it no
    // more; the getter is the binding's own lookup.
    names askedBefore;
    if (std::find(lookups.begin(), lookups.end(), "glGetStringi") != lookups.end())
        askedBefore.push_back("glGetStringi");
    const modelBuild build = ::modelLoad(
        list, fake.version, [&fake](const std::string& name) { return fake.answerFor(name); }, askedBefore);
    lookups.insert(lookups.end(), build.lookups.begin(), build.lookups.end());
    for (std::size_t i = 0; i < pointers.size(); ++i)
        if (build.pointers[i])
            pointers[i] = *build.pointers[i];
}

// --- Checks ----------------------------------------------------------------------

using access = glExtensionTestAccess;

std::string show(const names& list)
{
    std::string text = "[";
    for (const std::string& name : list)
        text += "\"" + name + "\" ";
    return text + "]";
}

void checkList(const access::registry& registry, const names& model, const char* when)
{
    if (access::names(registry) != model)
        fail(when, "got " + show(access::names(registry)) + " want " + show(model));
}

void checkLookups(const fuzzBinding& fake, const names& model)
{
    if (fake.lookups != model)
        fail("lookups", "got " + show(fake.lookups) + " want " + show(model));
}

void checkPointers(const std::vector<procAddress>& model)
{
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
        if (knownEntryPoints[i].pointer() != model[pointerIndices[i]])
            fail("pointer", knownEntryPoints[i].name);
}

// entryPoints() against the model of loading: what it loaded, null elsewhere.
void checkEntryPoints(const glExtension& registry, const std::vector<procAddress>& model)
{
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
        if (knownEntryPoints[i].member(registry.entryPoints()) != model[pointerIndices[i]])
            fail("entry point", knownEntryPoints[i].name);
}

void checkVersion(const glExtension& registry, const glExtensionVersion& model)
{
    const glExtensionVersion version = registry.version();
    if (!(version == model))
        fail("version", std::to_string(version.major) + "." + std::to_string(version.minor));
}

// The letters of name with their case turned over where pattern's bit (cycling) is set.
std::string caseTurned(const std::string& name, std::uint32_t pattern)
{
    std::string turned = name;
    for (std::size_t i = 0; i < turned.size(); ++i) {
        char& c = turned[i];
        if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && (pattern >> (i % 32)) & 1)
            c = static_cast<char>(c ^ 0x20);
    }
    return turned;
}

// The fuzzed queries; every listed name in other letter cases, each of them through
// the hash index; the version names about the context's version; each through both
// overloads, and a null name.
void checkQueries(const glExtension& registry, const names& model, const glExtensionVersion& version,
                  const names& queries, std::uint32_t casePattern)
{
    names all = queries;
    for (const std::string& name : model) {
        all.push_back(caseTurned(name, 0xffffffffu));
        all.push_back(caseTurned(name, casePattern));
    }
    for (int major = version.major - 1; major <= version.major + 1; ++major)
        for (int minor : {0, version.minor, version.minor + 1, 9})
            if (major >= 0 && major <= 9 && minor <= 9)
                for (const char* prefix : {"GL_VERSION_", "gl_es_version_"})
                    all.push_back(caseTurned(prefix + std::to_string(major) + "_" + std::to_string(minor),
                                             casePattern));
    names lowered;
    for (const std::string& name : model)
        lowered.push_back(lowerAscii(name));
    for (const std::string& query : all) {
        const bool expected = modelSupports(lowered, version, query);
        if (registry.isSupported(query) != expected)
            fail("isSupported", "\"" + query + "\" over " + show(model));
        // A C string ends at the first NUL, which no query holds.
        if (registry.isSupported(query.c_str()) != expected)
            fail("isSupported(const char*)", "\"" + query + "\" over " + show(model));
        if (glExtension::toLower(query) != lowerAscii(query))
            fail("toLower", query);
    }
    if (registry.isSupported(static_cast<const char*>(nullptr)))
        fail("isSupported(nullptr)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    const std::uint8_t missingSeed = size > 1 ? data[1] : 0;
    names fields;
    if (size > 2) {
        fields.emplace_back();
        for (std::size_t i = 2; i < size; ++i) {
            if (data[i] == 0)
                fields.emplace_back();
            else
                fields.back() += static_cast<char>(data[i]);
        }
    }
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    const names queries(fields.begin() + 4, fields.end());

    // Pieces of the indexed field: at every 0x01; an empty field has none.
    std::vector<std::string> pieces;
    if (!fields[2].empty()) {
        pieces.emplace_back();
        for (char c : fields[2]) {
            if (c == '\x01')
                pieces.emplace_back();
            else
                pieces.back() += c;
        }
    }

    poisonEntryPoints();
    fuzzBinding fake;
    if (!(flags & glNull))
        fake.glNames = fields[0];
    if (!(flags & bindingNull))
        fake.bindingNames = fields[1];
    fake.getterRequired = flags & needsGetter;
    fake.knowsGetter = !(flags & noGetter);
    fake.looksUpGetter = !(flags & withoutGetter);
    fake.knowsGetStringi = !(flags & noGetStringi);
    fake.missingSeed = missingSeed;
    const contextVersion& version = chooseVersion(missingSeed, !fake.glNames);
    fake.glVersion = version.text;
    fake.coreProfile = version.coreProfileBit;
    fake.forwardCompatible = version.forwardCompatibleFlag;
    fake.version = version.expected;
    if (flags & indexed)
        for (const std::string& piece : pieces)
            fake.indexedNames.push_back(piece == "\x02" ? std::nullopt : std::optional<std::string>(piece));

    names model;
    names lookups;
    int bindingCalls = 0;
    std::vector<procAddress> pointers(knownEntryPoints.size(), poisonAddress);
    const bool reachedBinding = modelGather(model, fake, lookups, bindingCalls);
    modelLoad(model, fake, lookups, pointers);
    // entryPoints() starts null where the p pointers hold what they held.
    std::vector<procAddress> members = pointers;
    std::replace(members.begin(), members.end(), poisonAddress, procAddress{nullptr});
    const procAddress getter =
        reachedBinding ? (fake.looksUpGetter ? fake.getterAddress() : nullptr) : poisonAddress;
    // A core context by index first, its GL string only where that gives nothing; any
    // other context its GL string, by index where that is null.
    const bool indexable = fake.version.major >= 3 && !fake.indexedNames.empty();
    const bool byIndex = indexable && fake.knowsGetStringi && (fake.version.core || !fake.glNames);
    const bool askedByIndex =
        fake.version.core ? fake.version.major >= 3 : !fake.glNames && fake.version.major >= 3;
    const int glStringCalls = (fake.version.core && byIndex) || !fake.glVersion ? 0 : 1;
    const int countCalls = askedByIndex ? 1 : 0;
    const int getStringiCalls = byIndex ? static_cast<int>(fake.indexedNames.size()) : 0;
    const std::uint32_t casePattern = 0x9e3779b9u * static_cast<std::uint32_t>(size + 1) ^ missingSeed;

    // First asked with no context current: nothing is asked of any binding, nothing
    // listed or loaded, until a query comes with a context current.
    bool contextCurrent = !(flags & noContextFirst);
    const auto registry =
        access::unbuilt([&]() -> const contextBinding* { return contextCurrent ? &fake : nullptr; });
    if (!contextCurrent) {
        if (!registry->getExtensions().empty() || registry->isSupported(queries.empty() ? "x" : queries[0]))
            fail("names listed with no context");
        if (fake.glStringCalls != 0 || !fake.lookups.empty())
            fail("a binding asked with no context");
        checkPointers(std::vector<procAddress>(knownEntryPoints.size(), poisonAddress));
        contextCurrent = true;
    }
    // The first query with a context current builds: getExtensions() or isSupported().
    if (queries.size() % 2)
        registry->isSupported(queries[0]);
    else
        registry->getExtensions();
    checkList(registry, model, "list after building");
    checkLookups(fake, lookups);
    checkPointers(pointers);
    if (reinterpret_cast<procAddress>(pwglGetExtensionsStringARB) != getter)
        fail("pwglGetExtensionsStringARB");
    if (fake.glStringCalls != glStringCalls || fake.countCalls != countCalls ||
        fake.getStringiCalls.size() != static_cast<std::size_t>(getStringiCalls) ||
        fake.bindingStringCalls != bindingCalls)
        fail("strings asked",
             std::to_string(fake.glStringCalls) + " " + std::to_string(fake.bindingStringCalls));
    checkEntryPoints(*registry, members);
    checkVersion(*registry, fake.version);
    checkQueries(*registry, model, fake.version, queries, casePattern);

    // Built: it keeps what it has, empty or not, and asks nothing again.
    contextCurrent = false;
    fake.glNames = fields[3];
    if (registry->getExtensions() != model)
        fail("getExtensions", show(registry->getExtensions()) + " want " + show(model));
    checkLookups(fake, lookups);
    if (fake.glStringCalls != glStringCalls || fake.bindingStringCalls != bindingCalls)
        fail("strings asked again after building");

    // Rebuilt with no context: empty, every pointer null, until a context is current.
    const std::vector<procAddress> nulls(knownEntryPoints.size(), nullptr);
    if (flags & noContextFirst) {
        registry->rebuild();
        if (!registry->getExtensions().empty() || registry.inside().count() != 0)
            fail("names after a rebuild with no context");
        checkPointers(nulls);
        checkEntryPoints(*registry, nulls);
        if (pwglGetExtensionsStringARB)
            fail("pwglGetExtensionsStringARB after a rebuild with no context");
        checkVersion(*registry, glExtensionVersion{0, 0, false, false});
        checkQueries(*registry, {}, glExtensionVersion{0, 0, false, false}, queries, casePattern);
    }

    // Rebuilt on the context, now with the later GL string: gathered and loaded as a
    // first build is, and every pointer set, those of rows not loaded to null.
    contextCurrent = true;
    fake.lookups.clear();
    fake.getStringiCalls.clear();
    fake.glStringCalls = fake.countCalls = fake.bindingStringCalls = 0;
    names rebuiltModel;
    names rebuiltLookups;
    int rebuiltBindingCalls = 0;
    std::vector<procAddress> rebuiltPointers = nulls;
    modelGather(rebuiltModel, fake, rebuiltLookups, rebuiltBindingCalls);
    modelLoad(rebuiltModel, fake, rebuiltLookups, rebuiltPointers);
    registry->rebuild();
    checkList(registry, rebuiltModel, "list after rebuilding");
    checkLookups(fake, rebuiltLookups);
    checkPointers(rebuiltPointers);
    checkEntryPoints(*registry, rebuiltPointers);
    if (reinterpret_cast<procAddress>(pwglGetExtensionsStringARB) !=
        (fake.looksUpGetter && fake.glVersion ? fake.getterAddress() : nullptr))
        fail("pwglGetExtensionsStringARB after rebuilding");
    // The later GL string is there: only a core context asks by index, first.
    const bool rebuiltAsksByIndex = fake.version.core && fake.version.major >= 3;
    const bool rebuiltByIndex = rebuiltAsksByIndex && !fake.indexedNames.empty() && fake.knowsGetStringi;
    if (fake.glStringCalls != (rebuiltByIndex || !fake.glVersion ? 0 : 1) ||
        fake.countCalls != (rebuiltAsksByIndex ? 1 : 0) || fake.bindingStringCalls != rebuiltBindingCalls)
        fail("strings asked by the rebuild");
    checkVersion(*registry, fake.version);
    checkQueries(*registry, rebuiltModel, fake.version, queries, casePattern);
    return 0;
}
