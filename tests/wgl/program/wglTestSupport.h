// What the WGL test programs share: a hidden window with a legacy WGL context
// made current (by tools/glcontext's maker), a raw lookup that bypasses the
// registry, the table's pointers as they stand, what the driver says of the current
// context, and check helpers.
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

#include <glExtension.h>

#include "glContextWGL.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace wglTest {

// A hidden window with a legacy context current, from the context maker that
// glextinfo uses too. (A class, not an alias: parameters named context may hide a
// class name, not an alias, under -Wshadow.)
struct context : wglWindowContext {};

inline bool createContext(context& made)
{
    contextError error;
    if (makeLegacyWGLContext(made, error))
        return true;
    std::printf("no context: %s\n", error.reason.c_str());
    return false;
}

// A second window of the same class with the pixel format of made's, whose device
// context can take made's GL context; false, with a message, where it cannot.
inline bool createWindowLike(const context& made, context& window)
{
    char className[256];
    if (!GetClassNameA(made.window, className, sizeof className)) {
        std::printf("GetClassName failed: %lu\n", GetLastError());
        return false;
    }
    window.window = CreateWindowA(className, "glExtension test", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window.window) {
        std::printf("CreateWindow failed: %lu\n", GetLastError());
        return false;
    }
    window.deviceContext = GetDC(window.window);
    const int format = GetPixelFormat(made.deviceContext);
    PIXELFORMATDESCRIPTOR described{};
    if (!DescribePixelFormat(made.deviceContext, format, sizeof described, &described) ||
        !SetPixelFormat(window.deviceContext, format, &described)) {
        std::printf("pixel format %d not set on a second window: %lu\n", format, GetLastError());
        return false;
    }
    return true;
}

// Whatever is current goes first, as the tests move contexts between windows.
inline void destroyContext(context& made)
{
    wglMakeCurrent(nullptr, nullptr);
    destroyWGLWindowContext(made);
}

using procAddress = void (*)();
using lookupFunction = PROC(WINAPI*)(LPCSTR);

// opengl32's own wglGetProcAddress, fetched from the loaded DLL so that it is the
// real one whatever the program links against.
inline lookupFunction realWglGetProcAddress()
{
    const HMODULE opengl = GetModuleHandleA("opengl32.dll");
    const auto found =
        opengl ? reinterpret_cast<procAddress>(GetProcAddress(opengl, "wglGetProcAddress")) : nullptr;
    return reinterpret_cast<lookupFunction>(found);
}

// The driver's answer with the "not found" values some drivers give (1, 2, 3, -1)
// read as null, written apart from the binding under test.
inline procAddress driverLookup(const char* name)
{
    const PROC found = realWglGetProcAddress()(name);
    const auto value = reinterpret_cast<INT_PTR>(found);
    if (value == -1 || (value >= 0 && value <= 3))
        return nullptr;
    return reinterpret_cast<procAddress>(found);
}

// A core profile context of at least major.minor, made with wglCreateContextAttribsARB
// on deviceContext and not made current; null when the driver has no such entry point
// or refuses the version.
inline HGLRC createCoreContext(HDC deviceContext, int major, int minor)
{
    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                              major,
                              WGL_CONTEXT_MINOR_VERSION_ARB,
                              minor,
                              WGL_CONTEXT_PROFILE_MASK_ARB,
                              WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                              0};
    const auto createContextAttribs =
        reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(driverLookup("wglCreateContextAttribsARB"));
    return createContextAttribs ? createContextAttribs(deviceContext, nullptr, attributes) : nullptr;
}

// Splits a space-separated extension string: every space ends a name, even an
// empty one; a non-empty rest after the last space is a name too.
inline std::vector<std::string> splitNames(const char* text)
{
    std::vector<std::string> names;
    std::string current;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ') {
            names.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    if (!current.empty())
        names.push_back(current);
    return names;
}

// One entry of the registry's table with the pointer it holds, listed by
// {GLEXTENSION_TABLE(LOADED_ENTRY_POINT)} where glExtension.h is included.
struct loadedEntryPoint {
    const char* extension;
    const char* name;
    procAddress pointer;
    const char* apis;
};

#define LOADED_ENTRY_POINT(extension, name, type, apis)                                                      \
    {#extension, #name, reinterpret_cast<wglTest::procAddress>(p##name), #apis},

// The same entries with the pointers of one registry's entryPoints(), read at each
// member's offset (a reader function per entry would take the compiler long).
inline std::vector<loadedEntryPoint> entryPointsOf(const glExtension& registry)
{
    struct member {
        const char* row;
        const char* name;
        const char* apis;
        std::size_t offset;
    };
#define WGLTEST_ENTRY_POINT_MEMBER(row, name, type, apis)                                                    \
    {#row, #name, #apis, offsetof(glExtensionEntryPoints, name)},
    static const member members[] = {GLEXTENSION_TABLE(WGLTEST_ENTRY_POINT_MEMBER)};
#undef WGLTEST_ENTRY_POINT_MEMBER
    const auto* from = reinterpret_cast<const char*>(&registry.entryPoints());
    std::vector<loadedEntryPoint> entries;
    for (const member& entry : members) {
        procAddress pointer;
        std::memcpy(&pointer, from + entry.offset, sizeof pointer);
        entries.push_back({entry.row, entry.name, pointer, entry.apis});
    }
    return entries;
}

inline bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The current context as the driver describes it, read apart from the registry.
struct contextDescription {
    int major = 0;
    int minor = 0;
    bool es = false;
    bool core = false;              // core profile bit, or the forward-compatible flag
    std::vector<std::string> names; // the GL names and WGL's, sorted
};

inline contextDescription describeCurrentContext()
{
    contextDescription described;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version)
        return described;
    described.es = std::strncmp(version, "OpenGL ES", 9) == 0;
    std::sscanf(version + std::strcspn(version, "0123456789"), "%d.%d", &described.major, &described.minor);
    if (!described.es && described.major >= 3) {
        GLint flags = 0, profile = 0;
        glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
        if (described.major > 3 || described.minor >= 2)
            glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        described.core =
            (profile & GL_CONTEXT_CORE_PROFILE_BIT) || (flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT);
    }
    // A core context's names by index: Wine's opengl32 answers its GL string too,
    // with a compatibility context's names. Any other context's GL string, or its
    // names by index where it has none.
    const auto* glNames =
        described.core ? nullptr : reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (glNames) {
        described.names = splitNames(glNames);
    } else if (const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(driverLookup("glGetStringi"))) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i)
            if (const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
                described.names.emplace_back(reinterpret_cast<const char*>(name));
    }
    const auto getExtensionsString =
        reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(driverLookup("wglGetExtensionsStringARB"));
    if (const char* wglNames = getExtensionsString ? getExtensionsString(wglGetCurrentDC()) : nullptr)
        for (const std::string& name : splitNames(wglNames))
            described.names.push_back(name);
    std::sort(described.names.begin(), described.names.end());
    return described;
}

// Whether a table entry is to be loaded on the described context: its row is a
// version the context reaches (GL_VERSION_x_y on desktop GL, GL_ES_VERSION_x_y on
// ES) or a listed name, and its apis token takes the context's API.
inline bool loadsEntry(const loadedEntryPoint& entry, const contextDescription& context)
{
    const std::string apis = entry.apis;
    const bool apiTaken = apis == "any" || (apis == "gl" && !context.es) ||
                          (apis == "compatibility" && !context.es && !context.core) ||
                          (apis == "gles1" && context.es && context.major < 2) ||
                          (apis == "gles2" && context.es && context.major >= 2);
    if (!apiTaken)
        return false;
    int major = 0, minor = 0;
    char end = 0;
    if (std::sscanf(entry.extension, "GL_VERSION_%d_%d%c", &major, &minor, &end) == 2 && !context.es)
        return context.major > major || (context.major == major && context.minor >= minor);
    if (std::sscanf(entry.extension, "GL_ES_VERSION_%d_%d%c", &major, &minor, &end) == 2 && context.es)
        return context.major > major || (context.major == major && context.minor >= minor);
    if (std::strncmp(entry.extension, "GL_VERSION_", 11) == 0 ||
        std::strncmp(entry.extension, "GL_ES_VERSION_", 14) == 0)
        return false;
    return contains(context.names, entry.extension);
}

// What one sorted list has that the other lacks, duplicates counted.
inline std::string difference(const std::vector<std::string>& got, const std::vector<std::string>& expected)
{
    if (!std::is_sorted(got.begin(), got.end()))
        return "the names are not sorted";
    std::vector<std::string> extra, missing;
    std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                        std::back_inserter(missing));
    std::string text =
        std::to_string(got.size()) + " names, " + std::to_string(expected.size()) + " expected;";
    for (const std::string& name : extra)
        text += " +'" + name + "'";
    for (const std::string& name : missing)
        text += " -'" + name + "'";
    return text;
}

class checker {
public:
    void operator()(bool ok, const std::string& what)
    {
        ++count;
        if (!ok) {
            ++failed;
            std::printf("FAIL: %s\n", what.c_str());
        }
    }

    // The exit status: 0 when every check held.
    int finish(const char* program) const
    {
        std::printf("%s: %d passed, %d failed\n", program, count - failed, failed);
        return failed == 0 ? 0 : 1;
    }

private:
    int count = 0;
    int failed = 0;
};

// The driver's answer for a command as the registry stores it: its own name's, or
// where that is null, its alias's of the table.
inline procAddress driverAnswer(const std::string& name)
{
    static const std::map<std::string, std::string> aliases = [] {
        std::map<std::string, std::string> pairs;
#define WGLTEST_ALIAS(command, alias) pairs.emplace(#command, #alias);
        GLEXTENSION_ALIASES(WGLTEST_ALIAS)
#undef WGLTEST_ALIAS
        return pairs;
    }();
    if (const procAddress own = driverLookup(name.c_str()))
        return own;
    const auto alias = aliases.find(name);
    return alias == aliases.end() ? nullptr : driverLookup(alias->second.c_str());
}

// Every pointer of entries is the driver's answer for its name on the current
// context, described by context, when some entry of that name is to be loaded
// there, and null otherwise (one pointer per command, whichever rows carry it).
// Returns how many are loaded; missing gets the entries to be loaded that the
// driver has no answer for.
inline int checkEntryPoints(checker& check, const std::string& what,
                            const std::vector<loadedEntryPoint>& entries, const contextDescription& context,
                            std::vector<const loadedEntryPoint*>* missing = nullptr)
{
    std::map<std::string, bool> loads;
    for (const loadedEntryPoint& entry : entries)
        loads[entry.name] = loads[entry.name] || loadsEntry(entry, context);
    int loaded = 0;
    std::map<std::string, bool> checked;
    for (const loadedEntryPoint& entry : entries) {
        if (checked[entry.name])
            continue;
        checked[entry.name] = true;
        const procAddress expected = loads[entry.name] ? driverAnswer(entry.name) : nullptr;
        check(entry.pointer == expected,
              what + ": " + entry.name + (loads[entry.name] ? " is the driver's" : " is null"));
        if (missing && loads[entry.name] && !expected)
            missing->push_back(&entry);
        loaded += entry.pointer != nullptr;
    }
    return loaded;
}

// What checkListedPointers saw beside its checks.
struct listedPointers {
    int rows = 0;                                 // extension rows of the table that are listed
    int loaded = 0;                               // pointers that are not null
    std::vector<const loadedEntryPoint*> missing; // to be loaded, but the driver has no such name
};

// The p pointers against the driver on the current context, whose registry lists
// listed: those of the rows that load (the listed extension rows, the versions the
// context reaches) are the driver's answers, the rest null. loaded is
// {GLEXTENSION_TABLE(LOADED_ENTRY_POINT)}.
template <std::size_t size>
listedPointers checkListedPointers(checker& check, const loadedEntryPoint (&loaded)[size],
                                   const std::vector<std::string>& listed)
{
    contextDescription context = describeCurrentContext();
    context.names = listed;
    listedPointers seen;
    std::string previous;
    for (const loadedEntryPoint& entry : loaded) {
        if (contains(listed, entry.extension) && entry.extension != previous)
            ++seen.rows;
        previous = entry.extension;
    }
    seen.loaded = checkEntryPoints(check, "p pointer",
                                   std::vector<loadedEntryPoint>(std::begin(loaded), std::end(loaded)),
                                   context, &seen.missing);
    return seen;
}

} // namespace wglTest
