// What the WGL test programs share: a hidden window with a legacy WGL context
// made current, a raw lookup that bypasses the registry, the table's pointers as
// they stand, and check helpers.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace wglTest {

struct context {
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
};

// Plain Win32 and WGL 1.0 calls only: the pixel format is chosen the old way, so
// nothing here depends on the extensions under test.
inline bool createContext(context& made)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "glExtensionTest";
    if (!RegisterClassA(&windowClass)) {
        std::printf("RegisterClass failed: %lu\n", GetLastError());
        return false;
    }
    made.window = CreateWindowA("glExtensionTest", "glExtension test", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                                nullptr, nullptr, instance, nullptr);
    if (!made.window) {
        std::printf("CreateWindow failed: %lu\n", GetLastError());
        return false;
    }
    made.deviceContext = GetDC(made.window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(made.deviceContext, &format);
    if (!chosen || !SetPixelFormat(made.deviceContext, chosen, &format)) {
        std::printf("no pixel format (ChoosePixelFormat gave %d): %lu\n", chosen, GetLastError());
        return false;
    }
    made.glContext = wglCreateContext(made.deviceContext);
    if (!made.glContext || !wglMakeCurrent(made.deviceContext, made.glContext)) {
        std::printf("wglCreateContext/wglMakeCurrent failed: %lu\n", GetLastError());
        return false;
    }
    return true;
}

inline void destroyContext(context& made)
{
    wglMakeCurrent(nullptr, nullptr);
    if (made.glContext)
        wglDeleteContext(made.glContext);
    if (made.deviceContext)
        ReleaseDC(made.window, made.deviceContext);
    if (made.window)
        DestroyWindow(made.window);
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
};

#define LOADED_ENTRY_POINT(extension, name, type, apis)                                                            \
    {#extension, #name, reinterpret_cast<wglTest::procAddress>(p##name)},

inline bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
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

// What checkListedPointers saw beside its checks.
struct listedPointers {
    int rows = 0;                                 // runs of the table whose row is listed
    int loaded = 0;                               // pointers that are not null
    std::vector<const loadedEntryPoint*> missing; // listed, but the driver has no such name
};

// Every pointer of a listed row is the driver's answer for its name; every pointer
// of an unlisted row stays null. loaded is {GLEXTENSION_TABLE(LOADED_ENTRY_POINT)}.
template <std::size_t size>
listedPointers checkListedPointers(checker& check, const loadedEntryPoint (&loaded)[size],
                                   const std::vector<std::string>& listed)
{
    listedPointers seen;
    std::string previous;
    for (const loadedEntryPoint& entry : loaded) {
        const bool listedRow = contains(listed, entry.extension);
        if (listedRow && entry.extension != previous)
            ++seen.rows;
        previous = entry.extension;
        const procAddress driver = listedRow ? driverLookup(entry.name) : nullptr;
        check(entry.pointer == driver,
              std::string("p") + entry.name + (listedRow ? " is the driver's" : " is null"));
        if (listedRow && !driver)
            seen.missing.push_back(&entry);
        seen.loaded += entry.pointer != nullptr;
    }
    return seen;
}

} // namespace wglTest
