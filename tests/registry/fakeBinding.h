// Test support for the registry: a binding whose strings and entry points the test
// chooses and which records what it was asked, registries built over any binding,
// and a walk over the table of known entry points.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "glExtension.h"
#include "glExtensionCore.h"
#include "windowSystem.h"

// Registries built over a binding of the test's own, as the one registry is built:
// its loading sets the p pointers.
struct glExtensionTestAccess {
    // Owns a registry's inside and answers through its public face.
    class registry {
    public:
        registry() = default;
        explicit registry(std::unique_ptr<glExtensionCore> owned) : core(std::move(owned)) {}
        void reset() { core.reset(); }
        glExtension* operator->() const { return &core->registry(); }
        glExtension& operator*() const { return core->registry(); }
        glExtensionCore& inside() const { return *core; }

    private:
        std::unique_ptr<glExtensionCore> core;
    };

    // Built at once over binding, as getInstance() builds with its context current.
    static registry make(const windowSystem& binding)
    {
        registry built(std::make_unique<glExtensionCore>([&binding] { return &binding; }, true));
        built.inside().build();
        return built;
    }
    // Not built yet: its first query builds it once chooseBinding answers a binding.
    static registry unbuilt(glExtensionCore::bindingChooser chooseBinding)
    {
        return registry(std::make_unique<glExtensionCore>(std::move(chooseBinding), true));
    }
    // The list as it stands, without building.
    static std::vector<std::string> names(const glExtensionCore& core)
    {
        const std::vector<std::string_view> views = core.namesAsBuilt();
        return {views.begin(), views.end()};
    }
    static std::vector<std::string> names(const registry& built) { return names(built.inside()); }
};

// One entry point of the table: its extension, its name and a reader of its pointer.
struct tableEntry {
    std::string extension;
    std::string name;
    windowSystem::procAddress (*pointer)();
};

// Built before main: as a function-local static, its 236-entry initialiser would give
// the function a large frame to set up on every call, which the fuzzer makes often.
#define REGISTRY_TEST_ENTRY(extension, name, type, apis)                                                           \
    {#extension, #name, [] { return reinterpret_cast<windowSystem::procAddress>(p##name); }},
inline const std::vector<tableEntry> knownEntryPoints = {GLEXTENSION_TABLE(REGISTRY_TEST_ENTRY)};
// The built-in rows alone, without the extra rows a build may add after them.
inline const std::vector<tableEntry> builtinEntryPoints = {GLEXTENSION_BUILTIN_TABLE(REGISTRY_TEST_ENTRY)};
#undef REGISTRY_TEST_ENTRY

// For each entry, the index of the first entry with its name: rows that share a
// name share its one pointer.
inline const std::vector<std::size_t> pointerIndices = [] {
    std::map<std::string, std::size_t> first;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
        indices.push_back(first.emplace(knownEntryPoints[i].name, i).first->second);
    return indices;
}();

// The entry-point names whose pointers loading the rows of extensions sets.
template <typename extensionSet> std::set<std::string> loadedNames(const extensionSet& extensions)
{
    std::set<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (std::find(extensions.begin(), extensions.end(), entry.extension) != extensions.end())
            names.insert(entry.name);
    return names;
}

// The table's extension names in table order.
inline std::vector<std::string> tableExtensions()
{
    std::vector<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (names.empty() || names.back() != entry.extension)
            names.push_back(entry.extension);
    return names;
}

// The entry-point names of one extension's row, in table order.
inline std::vector<std::string> rowNames(const std::string& extension)
{
    std::vector<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension == extension)
            names.push_back(entry.name);
    return names;
}

// The registry never resets its program-wide pointers; tests do, between cases.
inline void resetEntryPoints()
{
#define REGISTRY_TEST_RESET(extension, name, type, apis) p##name = nullptr;
    GLEXTENSION_TABLE(REGISTRY_TEST_RESET)
#undef REGISTRY_TEST_RESET
    pwglGetExtensionsStringARB = nullptr;
}

// A non-null value that no lookup answers: a pointer still holding it was never stored.
inline const auto poisonAddress = reinterpret_cast<windowSystem::procAddress>(std::uintptr_t{0xdead0});

// Sets every pointer to poisonAddress, so that a test can tell "stored null" from
// "left alone".
inline void poisonEntryPoints()
{
#define REGISTRY_TEST_POISON(extension, name, type, apis) p##name = reinterpret_cast<type>(poisonAddress);
    GLEXTENSION_TABLE(REGISTRY_TEST_POISON)
#undef REGISTRY_TEST_POISON
    pwglGetExtensionsStringARB = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(poisonAddress);
}

// A binding whose strings, names by index and entry points the test chooses, and
// which records what it is asked. The registry asks its binding only under its lock,
// so the counters need none of their own.
class fakeBinding : public windowSystem {
public:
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

    procAddress addressFor(const std::string& name) const
    {
        const auto found = entryPoints.find(name);
        return found == entryPoints.end() ? nullptr : found->second;
    }

    const void* currentContext() const override { return this; }
    const void* currentDisplay() const override { return nullptr; }

    const char* glString(unsigned int name) const override
    {
        if (name == GL_VERSION)
            return glVersion ? glVersion->c_str() : nullptr;
        ++glStringCalls;
        return name == GL_EXTENSIONS && glNames ? glNames->c_str() : nullptr;
    }

    int glInteger(unsigned int name) const override
    {
        switch (name) {
        case GL_NUM_EXTENSIONS:
            ++countCalls;
            return static_cast<int>(indexedNames.size());
        case GL_CONTEXT_PROFILE_MASK:
            return coreProfile ? GL_CONTEXT_CORE_PROFILE_BIT : GL_CONTEXT_COMPATIBILITY_PROFILE_BIT;
        case GL_CONTEXT_FLAGS:
            return forwardCompatible ? GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT : 0;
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
        receivedGetter = looksUpGetter
                             ? reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(getProcAddress("wglGetExtensionsStringARB"))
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
    mutable std::vector<GLuint> getStringiCalls;
    mutable int bindingStringCalls = 0;
    mutable std::vector<std::string> lookups;
    mutable PFNWGLGETEXTENSIONSSTRINGARBPROC receivedGetter = nullptr;
    mutable bool gotBindingNames = false;

private:
    inline static const fakeBinding* answering = nullptr;
};
