// What a user of the registry relies on, checked on the current surfaceless EGL
// context: the answers about buffer objects in any letter case, the loaded pointers
// (the driver's own, as this program sees them) and a buffer that keeps its data.
#pragma once

#include <EGL/egl.h>
#include <glExtension.h>

#include <cstdio>
#include <cstring>
#include <string>

// 0 when every check holds; otherwise 1, with a line per failed check.
inline int checkRegistry(const char* who)
{
    int failures = 0;
    const auto check = [&](bool holds, const std::string& what) {
        if (!holds) {
            std::printf("%s: FAILED: %s\n", who, what.c_str());
            ++failures;
        }
    };

    glExtension& registry = glExtension::getInstance();
    check(&registry == &glExtension::getInstance(), "getInstance gives one registry");
    check(!registry.getExtensions().empty(), "the registry gathered names");
    // The display's own names join the GL driver's.
    check(registry.isSupported("egl_mesa_platform_surfaceless") ||
              registry.isSupported("EGL_KHR_surfaceless_context"),
          "the registry has the EGL display's names");
    for (const char* name : {"GL_ARB_vertex_buffer_object", "gl_arb_vertex_buffer_object",
                             "GL_ARB_VERTEX_BUFFER_OBJECT", "gL_aRb_VeRtEx_BuFfEr_ObJeCt"})
        check(registry.isSupported(name), std::string("isSupported(") + name + ")");
    for (const char* name :
         {"GL_ARB_vertex_buffer_objec", "GL_ARB_vertex_buffer_object ", "GL_XYZ_not_there", ""})
        check(!registry.isSupported(name), std::string("!isSupported(\"") + name + "\")");

    using procAddress = void (*)();
    const struct {
        const char* name;
        procAddress loaded;
    } bufferEntryPoints[] = {
        {"glGenBuffers", reinterpret_cast<procAddress>(pglGenBuffers)},
        {"glBindBuffer", reinterpret_cast<procAddress>(pglBindBuffer)},
        {"glBufferData", reinterpret_cast<procAddress>(pglBufferData)},
        {"glBufferSubData", reinterpret_cast<procAddress>(pglBufferSubData)},
        {"glDeleteBuffers", reinterpret_cast<procAddress>(pglDeleteBuffers)},
        {"glGetBufferParameteriv", reinterpret_cast<procAddress>(pglGetBufferParameteriv)},
        {"glMapBuffer", reinterpret_cast<procAddress>(pglMapBuffer)},
        {"glUnmapBuffer", reinterpret_cast<procAddress>(pglUnmapBuffer)},
    };
    bool loaded = true;
    for (const auto& entry : bufferEntryPoints) {
        const procAddress driver = eglGetProcAddress(entry.name);
        check(entry.loaded && entry.loaded == driver,
              std::string("p") + entry.name + " is eglGetProcAddress's");
        loaded = loaded && entry.loaded;
    }
    if (!loaded)
        return 1;

    // Through the pointers: data in, part of it replaced, all of it read back.
    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float data[6] = {0, 1, 2, 3, 4, 5};
    const float replaced[2] = {-1, -2};
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    pglBufferSubData(GL_ARRAY_BUFFER, 2 * sizeof(float), sizeof replaced, replaced);
    GLint size = 0;
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    const float expected[6] = {0, 1, -1, -2, 4, 5};
    const void* mapped = pglMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY);
    check(mapped && std::memcmp(mapped, expected, sizeof expected) == 0,
          "the buffer reads back what was put in");
    check(!mapped || pglUnmapBuffer(GL_ARRAY_BUFFER), "the buffer unmaps");
    pglDeleteBuffers(1, &buffer);
    check(buffer != 0 && size == static_cast<GLint>(sizeof data), "the buffer has its name and size");
    check(glGetError() == GL_NO_ERROR, "no GL error");

    if (failures == 0)
        std::printf("%s: %zu extension names, buffer %u of %d bytes: all checks passed\n", who,
                    registry.getExtensions().size(), buffer, size);
    return failures == 0 ? 0 : 1;
}
