// The registry on a real WGL context: the names it gathers from the GL driver and
// from wglGetExtensionsStringARB, and the entry points it loads for them, compared
// with what the driver answers when asked directly.
#include <GL/gl.h>
#include <GL/glext.h>
// The registry's WGL pointer types must agree with those of the usual header.
#include <GL/wglext.h>

#include <glExtension.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "wglTestSupport.h"

using wglTest::contains;
using wglTest::procAddress;

// Reads the GL and WGL extension strings straight from the driver, merges them into the expected
// list, and only then builds the registry and compares its names and pointers with that list. The
// last part calls some of the loaded pointers to show that they work. The context made at the
// start must stay current until the end, since the lookups and GL calls depend on it. The exit
// status is 2 when the context or a string is not to be had, otherwise 0 or 1 from the checker.
int main()
{
    // A failed check is counted and printed but does not stop the run, so later checks still
    // report.
    wglTest::checker check;
    wglTest::context context;
    if (!wglTest::createContext(context))
        return 2;

    const auto* glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const auto getExtensionsString = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        wglTest::driverLookup("wglGetExtensionsStringARB"));
    if (!glNames || !getExtensionsString) {
        std::printf("the driver has no GL extension string or no wglGetExtensionsStringARB\n");
        return 2;
    }
    const char* wglNames = getExtensionsString(context.deviceContext);
    if (!wglNames) {
        std::printf("wglGetExtensionsStringARB gave null\n");
        return 2;
    }
    std::printf("GL_RENDERER: %s\nGL_VERSION: %s\nWGL extensions: %s\n", glGetString(GL_RENDERER),
                glGetString(GL_VERSION), wglNames);

    const std::vector<std::string> fromGL = wglTest::splitNames(glNames);
    const std::vector<std::string> fromWGL = wglTest::splitNames(wglNames);
    // Duplicates stay: a name that both strings carry is expected twice. With "A B " from GL and
    // "B C" from WGL the sorted list is A, B, B, C.
    std::vector<std::string> expected = fromGL;
    expected.insert(expected.end(), fromWGL.begin(), fromWGL.end());
    std::sort(expected.begin(), expected.end());

    glExtension& registry = glExtension::getInstance();

    check(&registry == &glExtension::getInstance(), "getInstance gives one registry");
    // Vector equality compares order and repeats too; difference() only words the message.
    check(registry.getExtensions() == expected, "gathered names are the GL and WGL names, sorted: " +
                                                    wglTest::difference(registry.getExtensions(), expected));
    check(reinterpret_cast<procAddress>(pwglGetExtensionsStringARB) ==
              reinterpret_cast<procAddress>(getExtensionsString),
          "pwglGetExtensionsStringARB is wglGetProcAddress(\"wglGetExtensionsStringARB\")");

    // These come from the binding's own string, which GL's string does not carry.
    for (const char* name : {"WGL_ARB_pixel_format", "WGL_ARB_create_context", "WGL_EXT_swap_control"}) {
        // Checked apart from isSupported, so that a driver without the name can be told from a
        // registry that missed it.
        check(contains(fromWGL, name), std::string(name) + " is in wglGetExtensionsStringARB's string");
        if (contains(fromGL, name))
            std::printf("note: the GL string lists %s as well\n", name);
        check(registry.isSupported(name), std::string("isSupported(") + name + ")");
    }

    // The names come from expected, while the version that decides the version rows is read from
    // the current context.
    const wglTest::listedPointers seen = wglTest::checkListedPointers(check, expected);
    // Only notes: where the driver has no answer, the expected pointer is null, and a null pointer
    // passes.
    for (const tableEntry* entry : seen.missing)
        std::printf("note: %s is listed but the driver has no %s\n", entry->extension.c_str(),
                    entry->name.c_str());
    std::printf("entry points listed but missing in the driver: %zu\n", seen.missing.size());
    // The binding's own entry points are loaded whenever their rows are listed.
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension.rfind("WGL_", 0) == 0)
            check(!contains(expected, entry.extension) || entry.pointer(), "p" + entry.name + " is loaded");

    // The loaded pointers are callable WGL and GL functions.
    if (pwglSwapIntervalEXT && pwglGetSwapIntervalEXT) {
        // The interval is set first, so that the 0 read back next has a known source.
        check(pwglSwapIntervalEXT(0) == TRUE, "wglSwapIntervalEXT(0) through the pointer");
        check(pwglGetSwapIntervalEXT() == 0, "wglGetSwapIntervalEXT() through the pointer gives 0");
    }
    if (pwglChoosePixelFormatARB) {
        const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                                  GL_TRUE,
                                  WGL_SUPPORT_OPENGL_ARB,
                                  GL_TRUE,
                                  WGL_DOUBLE_BUFFER_ARB,
                                  GL_TRUE,
                                  0};
        int format = 0;
        UINT count = 0;
        // The call can succeed with no match, hence the tests of count and format; room for one
        // format is enough.
        check(pwglChoosePixelFormatARB(context.deviceContext, attributes, nullptr, 1, &format, &count) &&
                  count > 0 && format > 0,
              "wglChoosePixelFormatARB through the pointer finds a format");
    }
    if (pwglCreateContextAttribsARB) {
        const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 2, 0};
        // The new context is not made current, so the buffer calls below still run on the first
        // one.
        const HGLRC made = pwglCreateContextAttribsARB(context.deviceContext, nullptr, attributes);
        check(made != nullptr, "wglCreateContextAttribsARB through the pointer makes a 3.2 context");
        if (made)
            wglDeleteContext(made);
    }
    if (registry.isSupported("GL_ARB_vertex_buffer_object")) {
        GLuint buffer = 0;
        pglGenBuffers(1, &buffer);
        pglBindBuffer(GL_ARRAY_BUFFER, buffer);
        const float data[4] = {1, 2, 3, 4};
        pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
        GLint size = 0;
        pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        // Both variables start at 0, so calls that did nothing would fail here; four floats give a
        // size of 16.
        check(buffer != 0 && size == static_cast<GLint>(sizeof data),
              "a buffer object made through the pointers");
        pglDeleteBuffers(1, &buffer);
    } else {
        // Unlike the WGL blocks above, which are skipped when their pointer is null, a missing
        // extension counts as a failure here.
        check(false, "the driver lists GL_ARB_vertex_buffer_object");
    }

    wglTest::destroyContext(context);
    return check.finish("wglRegistryTest");
}
