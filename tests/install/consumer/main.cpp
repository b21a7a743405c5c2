// A program outside the tree that uses the installed registry: it makes a
// surfaceless EGL context (no X server), asks the registry about buffer objects
// and makes one through the loaded pointers. Exit status 0 when all of it works.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glExtension.h>

#include <cstdio>

namespace {

int fail(const char* what)
{
    std::printf("consumer: %s\n", what);
    return 1;
}

} // namespace

int main()
{
    const EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return fail("no surfaceless EGL display");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(display, configAttributes, &config, 1, &configs) ||
        configs < 1)
        return fail("no desktop GL config");
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail("no current context");

    glExtension& registry = glExtension::getInstance();
    if (registry.getExtensions().empty())
        return fail("the registry gathered no names");
    // The display's own names join the GL driver's.
    if (!registry.isSupported("egl_mesa_platform_surfaceless") &&
        !registry.isSupported("EGL_KHR_surfaceless_context"))
        return fail("the registry has none of the EGL display's names");
    if (!registry.isSupported("gl_arb_vertex_buffer_object"))
        return fail("GL_ARB_vertex_buffer_object is not supported");
    if (!pglGenBuffers || !pglBindBuffer || !pglBufferData || !pglGetBufferParameteriv || !pglDeleteBuffers)
        return fail("buffer-object entry points are not loaded");

    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float data[6] = {0, 1, 2, 3, 4, 5};
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLint size = 0;
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    pglDeleteBuffers(1, &buffer);
    if (buffer == 0 || size != static_cast<GLint>(sizeof data))
        return fail("the buffer object did not take its data");

    std::printf("consumer: %zu extension names, buffer %u of %d bytes\n", registry.getExtensions().size(),
                buffer, size);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    // The display stays initialised: terminating it unloads Mesa's driver, whose
    // own leftovers a leak checker would then blame on an unknown module.
    return 0;
}
