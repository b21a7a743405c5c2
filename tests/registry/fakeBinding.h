// Test support for the registry: a binding whose strings and entry points the test
// chooses and which records what it was asked, and registries built over any
// binding; the table itself as the tests read it is tableOracle.h.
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
#include "tableOracle.h"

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

// What a loaded pointer of this name holds over the fake.
inline contextBinding::procAddress resolvedAddress(const fakeBinding& fake, const std::string& name)
{
    return answerWithAlias(name, [&fake](const std::string& asked) { return fake.addressFor(asked); });
}
