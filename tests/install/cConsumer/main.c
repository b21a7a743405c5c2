/* A C99 program over the registry's C interface, on a surfaceless EGL context (no
   X server). Exit status 0 when every check holds. */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glExtensionC.h>

#include <stdio.h>
#include <string.h>

/* Shared by check(), which raises it, and main(), which reads it before calling through the
   pointers and again for the exit status. */
static int failures = 0;

/* A failed check prints its line and returns, so one run reports several failures. Any nonzero
   holds passes. */
static void check(int holds, const char* what)
{
    if (!holds) {
        printf("c consumer: FAILED: %s\n", what);
        ++failures;
    }
}

/* Returns 1 with the context current on this thread, or 0 after printing why not. Display and
   context are left open until the process ends. */
static int makeSurfacelessContext(void)
{
    /* EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT when left out, so pbuffer is asked for by name. */
    static const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                              EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = NULL;
    EGLint configs = 0;
    EGLContext context;
    const EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    /* The order matters: the display must be initialized before configs are chosen, and eglBindAPI
       must precede eglCreateContext, which otherwise makes an OpenGL ES context. eglChooseConfig
       can succeed with no match, hence the test of configs. */
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL) || !eglBindAPI(EGL_OPENGL_API) ||
        !eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
        printf("no surfaceless EGL display with a desktop GL config\n");
        return 0;
    }
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, NULL);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        printf("no current context\n");
        return 0;
    }
    return 1;
}

/* Whether the driver's own extension string lists name as a whole word. */
static int driverLists(const char* name)
{
    /* Null without a current context or in a core profile; the loop is then skipped and the answer
       is 0. */
    const char* all = (const char*)glGetString(GL_EXTENSIONS);
    const size_t length = strlen(name);
    const char* at = all;
    while (at && (at = strstr(at, name)) != NULL) {
        /* For GL_EXT_texture in "GL_EXT_texture3D GL_EXT_texture", the hit at 0 is followed by '3'
           and rejected; the one at 17 has a space before it and the end after it. at[-1] is read
           only past the start. */
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return 1;
        /* Needs a non-empty name, since a length of 0 would not advance. */
        at += length;
    }
    return 0;
}

int main(void)
{
    size_t count, i;
    /* Flags gather the loop's results, giving one line per broken rule instead of one per name. */
    int named = 1, sorted = 1, answered = 1, vboNamed = 0;
    GLuint buffer = 0;
    GLint size = 0;
    const float data[4] = {1, 2, 3, 4};

    if (!makeSurfacelessContext())
        return 1;
    check(GLEXTENSION_VERSION_MAJOR == 1, "GLEXTENSION_VERSION_MAJOR is 1");

    count = glExtensionCount();
    check(count > 0, "glExtensionCount() gives the gathered names");
    for (i = 0; i < count; ++i) {
        const char* name = glExtensionName(i);
        if (!name) {
            named = 0;
            break;
        }
        /* Equal neighbours pass; only a descending pair fails. */
        if (i > 0 && strcmp(glExtensionName(i - 1), name) > 0)
            sorted = 0;
        if (*name && !glExtensionIsSupported(name))
            answered = 0;
        if (strcmp(name, "GL_ARB_vertex_buffer_object") == 0)
            vboNamed = 1;
    }
    check(named, "glExtensionName(i) names every index below the count");
    check(sorted, "the names come sorted byte-wise");
    check(answered, "every name glExtensionName gives is supported");
    check(vboNamed == driverLists("GL_ARB_vertex_buffer_object"), "the names are the driver's");
    check(glExtensionName(count) == NULL, "glExtensionName(count) is NULL");
    /* The largest index would slip past a bound test that adds 1 to it, as the sum wraps to 0. */
    check(glExtensionName((size_t)-1) == NULL, "glExtensionName(SIZE_MAX) is NULL");

    check(glExtensionIsSupported("GL_ARB_vertex_buffer_object") == 1,
          "GL_ARB_vertex_buffer_object is supported");
    check(glExtensionIsSupported("gl_ARB_VERTEX_buffer_OBJECT") == 1, "any letter case is supported");
    check(glExtensionIsSupported("GL_ARB_vertex_buffer_objec") == 0, "a part of a name is not supported");
    check(glExtensionIsSupported("") == 0, "the empty name is not supported");
    check(glExtensionIsSupported(NULL) == 0, "a null name is not supported");

    /* The null test comes first, so two null pointers can't pass as equal. */
    check(pglGenBuffers &&
              (__eglMustCastToProperFunctionPointerType)pglGenBuffers == eglGetProcAddress("glGenBuffers"),
          "pglGenBuffers is eglGetProcAddress's");
    check(pglBufferData &&
              (__eglMustCastToProperFunctionPointerType)pglBufferData == eglGetProcAddress("glBufferData"),
          "pglBufferData is eglGetProcAddress's");
    /* Stops here because calling a null pointer would crash. */
    if (failures)
        return 1;

    pglGenBuffers(1, &buffer);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    pglDeleteBuffers(1, &buffer);
    /* size should be 16, four floats of 4 bytes. Deleting leaves the variable buffer unchanged, so
       it still shows the generated name. */
    check(buffer != 0 && size == (GLint)sizeof data, "a buffer through the pointers has its name and size");
    check(glGetError() == GL_NO_ERROR, "no GL error");

    if (failures == 0)
        printf("c consumer: registry %d.%d.%d, %lu extension names: all checks passed\n",
               GLEXTENSION_VERSION_MAJOR, GLEXTENSION_VERSION_MINOR, GLEXTENSION_VERSION_PATCH,
               (unsigned long)count);
    return failures == 0 ? 0 : 1;
}
