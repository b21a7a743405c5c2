// The registry over a fake binding, fed arbitrary extension strings and queries, and
// checked against a small model written straight from the rules: how names split,
// how they sort, what a query answers, and which entry points get looked up.
//
// An input is read as:
//   byte 0    flags (below)
//   byte 1    which entry points the fake lacks: none when 0, else entry k (table
//             order) is missing when (k + 1) * byte % 7 == 0
//   the rest  NUL-separated fields: GL string, binding string, the names glGetStringi
//             gives (split at each 0x01 byte; a piece of one 0x02 byte is a null
//             name), a GL string offered once the registry is built (never
//             gathered), then any number of queries
// Strings are C strings, so a NUL can only end one; a missing field is empty.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakeBinding.h"
#include "glExtension.h"
#include "windowSystem.h"

namespace {

enum : std::uint8_t {
    glNull = 1 << 0,         // the GL string is null
    bindingNull = 1 << 1,    // the binding string is null
    needsGetter = 1 << 2,    // the binding answers only through a found getter, as WGL does
    noGetter = 1 << 3,       // the lookup does not know wglGetExtensionsStringARB
    noContextFirst = 1 << 4, // first asked with no context current, then with one
    indexed = 1 << 5,        // a core profile, which gives its names by index
    withoutGetter = 1 << 6,  // a binding that never looks the getter up, as GLX and EGL
    noGetStringi = 1 << 7,   // the lookup does not know glGetStringi
};

using procAddress = windowSystem::procAddress;
using names = std::vector<std::string>;

const char* const getterName = "wglGetExtensionsStringARB";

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

    // What a lookup of the table entry at index answers: glGetStringi (a GL 3.0
    // command) is the fake's own.
    procAddress lookupAddress(std::size_t index) const
    {
        if (knownEntryPoints[index].name == "glGetStringi")
            return knowsGetStringi ? reinterpret_cast<procAddress>(&getStringi) : nullptr;
        return entryAddress(index);
    }

    procAddress getProcAddress(const char* name) const override
    {
        fakeBinding::getProcAddress(name); // records the lookup; glGetStringi answers from this fake
        if (name == std::string("glGetStringi"))
            return knowsGetStringi ? reinterpret_cast<procAddress>(&getStringi) : nullptr;
        if (name == std::string(getterName))
            return getterAddress();
        static const std::map<std::string, std::size_t> indexOf = [] {
            std::map<std::string, std::size_t> map;
            for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
                map.emplace(knownEntryPoints[i].name, i);
            return map;
        }();
        const auto found = indexOf.find(name);
        return found == indexOf.end() ? nullptr : entryAddress(found->second);
    }

    // A WGL-like binding gives no names without the getter it looked up.
    const char* extensionString() const override
    {
        const char* const listed = fakeBinding::extensionString();
        return getterRequired && !receivedGetter ? nullptr : listed;
    }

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

// The version a query names, in any letter case: "gl_version_" or "gl_es_version_",
// then exactly a digit, '_' and a digit.
std::optional<glExtensionVersion> queriedVersion(const std::string& lowered)
{
    for (const bool es : {false, true}) {
        const std::string prefix = es ? "gl_es_version_" : "gl_version_";
        if (lowered.size() != prefix.size() + 3 || lowered.compare(0, prefix.size(), prefix) != 0)
            continue;
        const char* rest = lowered.c_str() + prefix.size();
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (digit(rest[0]) && rest[1] == '_' && digit(rest[2]))
            return glExtensionVersion{rest[0] - '0', rest[2] - '0', es, false};
    }
    return std::nullopt;
}

// loweredList: the list's names through lowerAscii. A version's name answers from
// the context's version, listed or not.
bool modelSupports(const names& loweredList, const glExtensionVersion& context, const std::string& query)
{
    if (query.empty())
        return false; // an empty name is no extension
    const std::string lowered = lowerAscii(query);
    if (const auto version = queriedVersion(lowered))
        return reaches(context, *version);
    return std::find(loweredList.begin(), loweredList.end(), lowered) != loweredList.end();
}

// What gathering lists; the fake's counters and lookups are checked against the
// same steps. False when it stops before the binding's names.
bool modelGather(names& list, const fuzzBinding& fake, names& lookups, int& bindingCalls)
{
    // A core context by index, when it counts any names and has glGetStringi; its GL
    // string only where that gives none. Any other context its GL string.
    bool byIndex = false;
    if (fake.coreProfile && !fake.indexedNames.empty()) {
        lookups.push_back("glGetStringi");
        byIndex = fake.knowsGetStringi;
        if (byIndex)
            for (const std::optional<std::string>& name : fake.indexedNames)
                if (name)
                    list.push_back(*name);
    }
    if (!byIndex) {
        if (!fake.glNames)
            return false;
        const names gl = split(*fake.glNames);
        list.insert(list.end(), gl.begin(), gl.end());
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

// The lookups that loading makes for list, and the pointers it leaves behind: the
// version rows the fake's version reaches, in table order, then the rows of the
// listed names (a version's name lists no row), each row's entries of its API.
void modelLoad(const names& list, const fuzzBinding& fake, names& lookups, std::vector<procAddress>& pointers)
{
    const glExtensionVersion context = fake.context();
    // A built-in row looks up every entry each time it loads; a version or extra row
    // only the commands not looked up yet in this build.
    std::vector<bool> lookedUp(knownEntryPoints.size(), false);
    const auto load = [&](std::size_t i) {
        if (!loadsOn(knownEntryPoints[i].apis, context))
            return;
        const bool builtin = i < builtinEntryPoints.size();
        if (builtin || !lookedUp[pointerIndices[i]])
            lookups.push_back(knownEntryPoints[i].name);
        lookedUp[pointerIndices[i]] = true;
        pointers[pointerIndices[i]] = fake.lookupAddress(pointerIndices[i]);
    };
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
        if (const auto version = versionOfRow(knownEntryPoints[i].extension); version && reaches(context, *version))
            load(i);
    for (const std::string& name : list)
        for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
            if (knownEntryPoints[i].extension == name && !versionOfRow(name))
                load(i);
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

// The fuzzed queries, and every listed name with its ASCII letters' case turned over.
void checkQueries(const glExtension& registry, const fuzzBinding& fake, const names& model, const names& queries)
{
    names all = queries;
    for (const std::string& name : model) {
        std::string swapped = name;
        for (char& c : swapped)
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                c = static_cast<char>(c ^ 0x20);
        all.push_back(swapped);
    }
    names lowered;
    for (const std::string& name : model)
        lowered.push_back(lowerAscii(name));
    for (const std::string& query : all) {
        if (registry.isSupported(query) != modelSupports(lowered, fake.context(), query))
            fail("isSupported", "\"" + query + "\" over " + show(model));
        if (glExtension::toLower(query) != lowerAscii(query))
            fail("toLower", query);
    }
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
    // A 3.2 core context, the first version that lists its names by index only, when
    // asked or when there is no GL string.
    if (!fake.glNames || (flags & indexed)) {
        fake.glVersion = "3.2 (Core Profile) Fuzz";
        fake.coreProfile = true;
    }
    if (flags & indexed)
        for (const std::string& piece : pieces)
            fake.indexedNames.push_back(piece == "\x02" ? std::nullopt : std::optional<std::string>(piece));

    names model;
    names lookups;
    int bindingCalls = 0;
    std::vector<procAddress> pointers(knownEntryPoints.size(), poisonAddress);
    const bool reachedBinding = modelGather(model, fake, lookups, bindingCalls);
    modelLoad(model, fake, lookups, pointers);
    const procAddress getter =
        reachedBinding ? (fake.looksUpGetter ? fake.getterAddress() : nullptr) : poisonAddress;
    // Only a core context is asked by index, and then for the GL string only when
    // that gives nothing.
    const bool byIndex = fake.coreProfile && !fake.indexedNames.empty() && fake.knowsGetStringi;
    const int glStringCalls = byIndex ? 0 : 1;
    const int countCalls = fake.coreProfile ? 1 : 0;
    const int getStringiCalls = byIndex ? static_cast<int>(fake.indexedNames.size()) : 0;

    // First asked with no context current: nothing is asked of any binding, nothing
    // listed or loaded, until a query comes with a context current.
    bool contextCurrent = !(flags & noContextFirst);
    const auto registry =
        access::unbuilt([&]() -> const windowSystem* { return contextCurrent ? &fake : nullptr; });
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
    checkQueries(*registry, fake, model, queries);

    // Built: it keeps what it has, empty or not, and asks nothing again.
    contextCurrent = false;
    fake.glNames = fields[3];
    if (registry->getExtensions() != model)
        fail("getExtensions", show(registry->getExtensions()) + " want " + show(model));
    checkLookups(fake, lookups);
    if (fake.glStringCalls != glStringCalls || fake.bindingStringCalls != bindingCalls)
        fail("strings asked again after building");
    return 0;
}
