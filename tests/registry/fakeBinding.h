// Test support for the registry: a binding whose strings and entry points the test
// chooses and which records what it was asked, registries built over any binding,
// and a walk over the table of known entry points.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "binding.h"
#include "contextRegistry.h"
#include "glExtension.h"

// Registries built over a binding of the test's own, as the one registry is built:
// its loading sets the p pointers.
struct glExtensionTestAccess {
    // Owns a registry's inside and answers through its public face.
    class registry {
    public:
        registry() = default;
        explicit registry(std::unique_ptr<contextRegistry> made) : owned(std::move(made)) {}
        void reset() { owned.reset(); }
        glExtension* operator->() const { return &owned->registry(); }
        glExtension& operator*() const { return owned->registry(); }
        contextRegistry& inside() const { return *owned; }

    private:
        std::unique_ptr<contextRegistry> owned;
    };

    // Built at once over binding, as getInstance() builds with its context current;
    // without publishPointers, as a registry of forCurrentContext() is, leaving the p
    // pointers alone.
    static registry make(const contextBinding& binding, bool publishPointers = true)
    {
        registry built(std::make_unique<contextRegistry>([&binding] { return &binding; }, publishPointers));
        built.inside().build();
        return built;
    }
    // Not built yet: its first query builds it once chooseBinding answers a binding.
    static registry unbuilt(contextRegistry::bindingChooser chooseBinding)
    {
        return registry(std::make_unique<contextRegistry>(std::move(chooseBinding), true));
    }
    // The list as it stands, without building.
    static std::vector<std::string> names(const contextRegistry& inside)
    {
        const std::vector<std::string_view> views = inside.sortedNames();
        return {views.begin(), views.end()};
    }
    static std::vector<std::string> names(const registry& built) { return names(built.inside()); }
};

// Versions compared and shown in test output.
inline bool operator==(const glExtensionVersion& a, const glExtensionVersion& b)
{
    return a.major == b.major && a.minor == b.minor && a.es == b.es && a.core == b.core;
}

inline std::ostream& operator<<(std::ostream& out, const glExtensionVersion& version)
{
    return out << version.major << '.' << version.minor << (version.es ? " ES" : "")
               << (version.core ? " core" : "");
}

// One entry point of the table: its row (an extension or a version), its name, the
// contexts it is looked up on (the table's apis token), where its p pointer lives and
// where its member is in a registry's entryPoints(). Addresses and offsets, not a
// reader function each: thousands of those would take the compiler most of a minute
// in every file that includes this.
struct tableEntry {
    std::string extension;
    std::string name;
    std::string apis;
    void* home;
    std::size_t offset;

    contextBinding::procAddress pointer() const
    {
        contextBinding::procAddress address;
        std::memcpy(&address, home, sizeof address);
        return address;
    }
    contextBinding::procAddress member(const glExtensionEntryPoints& from) const
    {
        contextBinding::procAddress address;
        std::memcpy(&address, reinterpret_cast<const char*>(&from) + offset, sizeof address);
        return address;
    }
    void store(contextBinding::procAddress address) const { std::memcpy(home, &address, sizeof address); }
};

// The table as constants, made strings before main: an initialiser of thousands of
// strings would take the compiler minutes, and as a function-local static it would
// give the function a large frame to set up on every call, which the fuzzer makes
// often.
struct tableConstant {
    const char* extension;
    const char* name;
    const char* apis;
    void* home;
    std::size_t offset;
    operator tableEntry() const { return {extension, name, apis, home, offset}; }
};

#define REGISTRY_TEST_ENTRY(extension, name, type, apis)                                                     \
    {#extension, #name, #apis, &p##name, offsetof(glExtensionEntryPoints, name)},
inline constexpr tableConstant tableConstants[] = {GLEXTENSION_TABLE(REGISTRY_TEST_ENTRY)};
inline constexpr tableConstant builtinConstants[] = {GLEXTENSION_BUILTIN_TABLE(REGISTRY_TEST_ENTRY)};
#undef REGISTRY_TEST_ENTRY
inline const std::vector<tableEntry> knownEntryPoints(std::begin(tableConstants), std::end(tableConstants));
// The built-in rows alone, without the extra rows a build may add after them.
inline const std::vector<tableEntry> builtinEntryPoints(std::begin(builtinConstants),
                                                        std::end(builtinConstants));

// For each entry, the index of the first entry with its name: rows that share a
// name share its one pointer.
inline const std::vector<std::size_t> pointerIndices = [] {
    std::map<std::string, std::size_t> first;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
        indices.push_back(first.emplace(knownEntryPoints[i].name, i).first->second);
    return indices;
}();

// The version a version row's name stands for (GL_VERSION_3_0, GL_ES_VERSION_3_0);
// nothing for an extension row.
inline std::optional<glExtensionVersion> versionOfRow(const std::string& row)
{
    int major = 0, minor = 0;
    char rest = 0;
    for (const bool es : {false, true}) {
        const char* const format = es ? "GL_ES_VERSION_%1d_%1d%c" : "GL_VERSION_%1d_%1d%c";
        if (std::sscanf(row.c_str(), format, &major, &minor, &rest) == 2)
            return glExtensionVersion{major, minor, es, false};
    }
    return std::nullopt;
}

// Whether a context of this version is of the version row's API and reaches it: no
// version is below 1.0, and ES 1's versions are reached by ES 1 contexts alone.
inline bool reaches(const glExtensionVersion& context, const glExtensionVersion& row)
{
    if (row.es && row.major == 1 && context.major != 1)
        return false;
    return context.major > 0 && row.major > 0 && context.es == row.es &&
           (context.major > row.major || (context.major == row.major && context.minor >= row.minor));
}

// Whether an entry of this apis token is looked up on a context of this version.
inline bool loadsOn(const std::string& apis, const glExtensionVersion& context)
{
    if (apis == "any")
        return true;
    if (context.es)
        return apis == (context.major >= 2 ? "gles2" : "gles1");
    return apis == "gl" || (apis == "compatibility" && !context.core);
}

// Whether a row loads on a context of this version that lists these names: a
// version row when the context reaches it, an extension row when it is listed.
template <typename extensionSet>
bool rowLoads(const std::string& row, const extensionSet& listed, const glExtensionVersion& context)
{
    if (const auto version = versionOfRow(row))
        return reaches(context, *version);
    return std::find(listed.begin(), listed.end(), row) != listed.end();
}

// The entry-point names whose pointers loading sets on a context of this version
// that lists these names.
template <typename extensionSet>
std::set<std::string> loadedNames(const extensionSet& listed, const glExtensionVersion& context)
{
    std::set<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (loadsOn(entry.apis, context) && rowLoads(entry.extension, listed, context))
            names.insert(entry.name);
    return names;
}

// The table's row names in table order, versions and extensions.
inline std::vector<std::string> tableRows()
{
    std::vector<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (names.empty() || names.back() != entry.extension)
            names.push_back(entry.extension);
    return names;
}

// The table's extension rows in table order: every row but the version rows.
inline std::vector<std::string> tableExtensions()
{
    std::vector<std::string> names;
    for (const std::string& row : tableRows())
        if (!versionOfRow(row))
            names.push_back(row);
    return names;
}

// The entry-point names of one row, in table order.
inline std::vector<std::string> rowNames(const std::string& extension)
{
    std::vector<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension == extension)
            names.push_back(entry.name);
    return names;
}

// The entry-point names of one row that a context of this version looks up, in table order.
inline std::vector<std::string> rowNames(const std::string& extension, const glExtensionVersion& context)
{
    std::vector<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension == extension && loadsOn(entry.apis, context))
            names.push_back(entry.name);
    return names;
}

// The table's aliases: a command and the one looked up where its own name finds
// nothing.
struct aliasConstant {
    const char* name;
    const char* alias;
};
#define REGISTRY_TEST_ALIAS(name, alias) {#name, #alias},
inline constexpr aliasConstant aliasConstants[] = {
    GLEXTENSION_ALIASES(REGISTRY_TEST_ALIAS){nullptr, nullptr}};
#undef REGISTRY_TEST_ALIAS
inline const std::map<std::string, std::string> tableAliases = [] {
    std::map<std::string, std::string> aliases;
    for (const aliasConstant& pair : aliasConstants)
        if (pair.name)
            aliases.emplace(pair.name, pair.alias);
    return aliases;
}();

// Whether a binding answers a name.
using knowsName = std::function<bool(const std::string&)>;

// What loading looks up on a context of this version that lists these names, from a
// binding that answers the names knows says: the version rows it reaches in table
// order, then the listed extension rows in list order, each row's entries of the
// context's API; every name once however many rows hold it or however often it is
// listed, and a name's alias after it where the binding does not answer it.
inline std::vector<std::string> loadLookups(
    const std::vector<std::string>& listed, const glExtensionVersion& context,
    const knowsName& knows = [](const std::string&) { return true; })
{
    std::set<std::string> asked;
    std::set<std::string> stored;
    std::vector<std::string> lookups;
    const auto ask = [&](const std::string& name) {
        if (asked.insert(name).second)
            lookups.push_back(name);
    };
    const auto load = [&](const std::string& row) {
        for (const std::string& name : rowNames(row, context)) {
            if (!stored.insert(name).second)
                continue;
            ask(name);
            const auto alias = tableAliases.find(name);
            if (!knows(name) && alias != tableAliases.end())
                ask(alias->second);
        }
    };
    for (const std::string& row : tableRows())
        if (const auto version = versionOfRow(row); version && reaches(context, *version))
            load(row);
    const std::vector<std::string> extensions = tableExtensions();
    std::set<std::string> loadedRows;
    for (const std::string& name : listed)
        if (std::find(extensions.begin(), extensions.end(), name) != extensions.end() &&
            loadedRows.insert(name).second)
            load(name);
    return lookups;
}

// Reads a command's p pointer when called; null when no row of the table holds it.
struct pointerReader {
    const tableEntry* entry;
    contextBinding::procAddress operator()() const { return entry ? entry->pointer() : nullptr; }
};

inline pointerReader pointerOf(const std::string& command)
{
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.name == command)
            return {&entry};
    return {nullptr};
}

// Whether every one of these rows is a row of the table.
inline bool tableHasRows(const std::vector<std::string>& rows)
{
    const std::vector<std::string> all = tableRows();
    return std::all_of(rows.begin(), rows.end(), [&](const std::string& row) {
        return std::find(all.begin(), all.end(), row) != all.end();
    });
}

// The registry never resets its program-wide pointers; tests do, between cases.
inline void resetEntryPoints()
{
    for (const tableEntry& entry : knownEntryPoints)
        entry.store(nullptr);
    pwglGetExtensionsStringARB = nullptr;
}

// A non-null value that no lookup answers: a pointer still holding it was never stored.
inline const auto poisonAddress = reinterpret_cast<contextBinding::procAddress>(std::uintptr_t{0xdead0});

// Sets every pointer to poisonAddress, so that a test can tell "stored null" from
// "left alone".
inline void poisonEntryPoints()
{
    for (const tableEntry& entry : knownEntryPoints)
        entry.store(poisonAddress);
    pwglGetExtensionsStringARB = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(poisonAddress);
}

// A binding whose strings, names by index and entry points the test chooses, and
// which records what it is asked. The registry asks its binding only under its lock,
// so the counters need none of their own.
class fakeBinding : public contextBinding {
public:
    // Tests keep fakes, and fakes of their own kinds, in containers.
    virtual ~fakeBinding() = default;
    fakeBinding() = default;
    fakeBinding(const fakeBinding&) = default;
    fakeBinding(fakeBinding&&) = default;
    fakeBinding& operator=(const fakeBinding&) = default;
    fakeBinding& operator=(fakeBinding&&) = default;

    // A distinct, never-called address for each name the fake knows.
    static procAddress addressOf(std::size_t index)
    {
        return reinterpret_cast<procAddress>(std::uintptr_t{0x10000} + 16 * index);
    }

    // A WGL-like fake that knows wglGetExtensionsStringARB, glGetStringi and every
    // entry point of the table.
    static fakeBinding withAllEntryPoints(std::optional<std::string> glNames,
                                          std::optional<std::string> bindingNames = std::nullopt)
    {
        fakeBinding fake;
        fake.glNames = std::move(glNames);
        fake.bindingNames = std::move(bindingNames);
        std::size_t index = 0;
        fake.entryPoints["wglGetExtensionsStringARB"] = addressOf(index++);
        for (const tableEntry& entry : knownEntryPoints)
            fake.entryPoints[entry.name] = addressOf(index++);
        fake.entryPoints["glGetStringi"] = reinterpret_cast<procAddress>(&getStringi);
        return fake;
    }

    // A core-profile context: no GL string, the GL names one by one (a null optional
    // is a null name).
    static fakeBinding withIndexedNames(std::vector<std::optional<std::string>> names,
                                        std::optional<std::string> bindingNames = std::nullopt)
    {
        fakeBinding fake = withAllEntryPoints(std::nullopt, std::move(bindingNames));
        fake.indexedNames = std::move(names);
        fake.glVersion = "4.5 (Core Profile) Fake";
        fake.coreProfile = true;
        return fake;
    }

    // The version the fake's GL_VERSION, profile mask and flags make its context:
    // "OpenGL ES" first for ES, then major.minor; the profile from 3.2 on, the
    // forward-compatible flag from 3.0 on.
    glExtensionVersion context() const
    {
        glExtensionVersion version{0, 0, false, false};
        if (!glVersion)
            return version;
        version.es = glVersion->rfind("OpenGL ES", 0) == 0;
        const std::size_t digit = glVersion->find_first_of("0123456789");
        if (digit == std::string::npos ||
            std::sscanf(glVersion->c_str() + digit, "%d.%d", &version.major, &version.minor) != 2)
            return glExtensionVersion{0, 0, false, false};
        const bool flagged = ((contextFlags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) || forwardCompatible) &&
                             version.major >= 3;
        const bool profiles = version.major > 3 || (version.major == 3 && version.minor >= 2);
        const bool coreBit = profileMask ? (*profileMask & GL_CONTEXT_CORE_PROFILE_BIT) != 0 : coreProfile;
        version.core = !version.es && ((coreBit && profiles) || flagged);
        return version;
    }

    procAddress addressFor(const std::string& name) const
    {
        const auto found = entryPoints.find(name);
        return found == entryPoints.end() ? nullptr : found->second;
    }

    const void* currentContext() const override { return this; }

    const char* glString(unsigned int name) const override
    {
        if (name == GL_VERSION)
            return glVersion ? glVersion->c_str() : nullptr;
        ++glStringCalls;
        return name == GL_EXTENSIONS && glNames ? glNames->c_str() : nullptr;
    }

    int glInteger(unsigned int name) const override
    {
        integersAsked.push_back(name);
        switch (name) {
        case GL_NUM_EXTENSIONS:
            ++countCalls;
            return static_cast<int>(indexedNames.size());
        case GL_CONTEXT_PROFILE_MASK:
            if (profileMask)
                return *profileMask;
            return coreProfile ? GL_CONTEXT_CORE_PROFILE_BIT : GL_CONTEXT_COMPATIBILITY_PROFILE_BIT;
        case GL_CONTEXT_FLAGS:
            return contextFlags | (forwardCompatible ? GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT : 0);
        default:
            return 0;
        }
    }

    procAddress getProcAddress(const char* name) const override
    {
        lookups.emplace_back(name);
        if (lookups.size() == failLookupAt)
            throw std::bad_alloc();
        if (name == std::string("glGetStringi"))
            answering = this;
        return addressFor(name);
    }

    // As WGL's binding does: the getter its names came through, looked up once.
    procAddress extensionStringGetter() const override
    {
        if (!gotBindingNames && looksUpGetter)
            return getProcAddress("wglGetExtensionsStringARB");
        return reinterpret_cast<procAddress>(receivedGetter);
    }

    // As WGL's binding does: its names come through the getter it looks up itself.
    const char* extensionString() const override
    {
        ++bindingStringCalls;
        gotBindingNames = true;
        receivedGetter = looksUpGetter ? reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
                                             getProcAddress("wglGetExtensionsStringARB"))
                                       : nullptr;
        return bindingNames ? bindingNames->c_str() : nullptr;
    }

    // The glGetStringi the fake hands out, answering from the fake that last handed it.
    static const GLubyte* APIENTRY getStringi(GLenum name, GLuint index)
    {
        const fakeBinding& fake = *answering;
        fake.getStringiCalls.push_back(index);
        if (name != GL_EXTENSIONS || index >= fake.indexedNames.size() || !fake.indexedNames[index])
            return nullptr;
        return reinterpret_cast<const GLubyte*>(fake.indexedNames[index]->c_str());
    }

    std::optional<std::string> glNames;
    // GL_VERSION: a compatibility context unless a test says otherwise.
    std::optional<std::string> glVersion = "2.1 Fake";
    bool coreProfile = false;
    int contextFlags = 0;
    // GL_CONTEXT_PROFILE_MASK as given, where a test wants neither bit set.
    std::optional<int> profileMask;
    bool forwardCompatible = false;
    std::vector<std::optional<std::string>> indexedNames;
    std::optional<std::string> bindingNames;
    std::map<std::string, procAddress> entryPoints;
    // WGL needs wglGetExtensionsStringARB for its names; GLX and EGL never look it up.
    bool looksUpGetter = true;
    // When not 0, the lookup of this number (counting from 1, the getter's too) throws
    // std::bad_alloc, as a binding may when it runs out of memory.
    std::size_t failLookupAt = 0;

    // glGetString calls other than GL_VERSION's.
    mutable int glStringCalls = 0;
    mutable int countCalls = 0;
    // Every glGetIntegerv name asked, in order.
    mutable std::vector<unsigned int> integersAsked;
    mutable std::vector<GLuint> getStringiCalls;
    mutable int bindingStringCalls = 0;
    mutable std::vector<std::string> lookups;
    mutable PFNWGLGETEXTENSIONSSTRINGARBPROC receivedGetter = nullptr;
    mutable bool gotBindingNames = false;

private:
    inline static const fakeBinding* answering = nullptr;
};

// What a loaded pointer of this name holds over the fake: the fake's answer for the
// name, or for its alias where it has none.
inline contextBinding::procAddress resolvedAddress(const fakeBinding& fake, const std::string& name)
{
    if (const contextBinding::procAddress own = fake.addressFor(name))
        return own;
    const auto alias = tableAliases.find(name);
    return alias == tableAliases.end() ? nullptr : fake.addressFor(alias->second);
}
