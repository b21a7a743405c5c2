// What the WGL test programs share: a hidden window with a legacy WGL context
// made current (by tools/glcontext's maker), a raw lookup that bypasses the
// registry, the table's pointers as they stand, what the driver says of the current
// context, and check helpers; the table itself as the tests read it is
// tests/support/tableOracle/tableOracle.h.
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

#include <glExtension.h>

#include "glContextWGL.h"
#include "tableOracle.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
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

// The table's pointers as they stand, one for each entry of knownEntryPoints: the
// p pointers, or one registry's entryPoints().
using tablePointers = std::vector<procAddress>;

inline tablePointers pointersNow()
{
    tablePointers pointers;
    for (const tableEntry& entry : knownEntryPoints)
        pointers.push_back(entry.pointer());
    return pointers;
}

inline tablePointers entryPointsOf(const glExtension& registry)
{
    tablePointers pointers;
    for (const tableEntry& entry : knownEntryPoints)
        pointers.push_back(entry.member(registry.entryPoints()));
    return pointers;
}

// The pointer of the first entry of that name; null when the table has none.
inline procAddress pointerNamed(const tablePointers& pointers, const std::string& name)
{
    const auto first = firstEntryOf.find(name);
    return first == firstEntryOf.end() ? nullptr : pointers[first->second];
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

// Every one of pointers is what a build on the current context, described by
// context, sets it to: the driver's answer for its name (or its alias's) where some
// row that holds the name loads there, and null otherwise (one pointer per
// command, whichever rows carry it). Returns how many are loaded; missing gets the
// entries to be loaded that the driver has no answer for.
inline int checkEntryPoints(checker& check, const std::string& what, const tablePointers& pointers,
                            const contextDescription& context,
                            std::vector<const tableEntry*>* missing = nullptr)
{
    const glExtensionVersion version{context.major, context.minor, context.es, context.core};
    const modelBuild build =
        modelLoad(context.names, version, [](const std::string& name) { return driverLookup(name.c_str()); });
    int loaded = 0;
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i) {
        if (pointerIndices[i] != i)
            continue;
        const tableEntry& entry = knownEntryPoints[i];
        const bool loads = build.pointers[i].has_value();
        const procAddress expected = build.pointerOf(i);
        check(pointers[i] == expected, what + ": " + entry.name + (loads ? " is the driver's" : " is null"));
        if (missing && loads && !expected)
            missing->push_back(&entry);
        loaded += pointers[i] != nullptr;
    }
    return loaded;
}

// What checkListedPointers saw beside its checks.
struct listedPointers {
    int rows = 0;                           // extension rows of the table that are listed
    int loaded = 0;                         // pointers that are not null
    std::vector<const tableEntry*> missing; // to be loaded, but the driver has no such name
};

// The p pointers against the driver on the current context, whose registry lists
// listed: those of the rows that load (the listed extension rows, the versions the
// context reaches) are the driver's answers, the rest null.
inline listedPointers checkListedPointers(checker& check, const std::vector<std::string>& listed)
{
    contextDescription context = describeCurrentContext();
    context.names = listed;
    listedPointers seen;
    for (const std::string& row : tableExtensions())
        seen.rows += contains(listed, row);
    seen.loaded = checkEntryPoints(check, "p pointer", pointersNow(), context, &seen.missing);
    return seen;
}

} // namespace wglTest
