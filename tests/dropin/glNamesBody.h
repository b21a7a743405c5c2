/* A program on <glExtension/gl.h> alone: the standard names on an EGL surfaceless
   context of the kind its argument names (compatibility, core or es3), drawing into
   a framebuffer object and reading the pixels back. C99 and C++ (glNames.c,
   glNames.cpp); it prints what it found and exits 0 when every check held. */
#define EGL_NO_X11
#include <glExtension/gl.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <stdio.h>
#include <string.h>

/* The count feeds run's exit status once, at its end. A check made after run has returned, as in
   glNames.cpp, must be tested beside that status. */
static int failures = 0;

/* A failed check is printed and counted but does not stop the program, so one run can report
   several failures. */
static void check(int holds, const char* what)
{
    printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    if (!holds)
        ++failures;
}

/* The values index vertexShaders and fragmentShaders (0, 1, 2), so a new kind or another order
   must be matched in both arrays. */
enum kind { compatibility, core, es3 };

/* Answers 1 with the new context current, or 0 as soon as one EGL step fails. No surface is
   attached, so there is no default framebuffer to draw into and draw has to make its own. */
static int makeContext(enum kind kind)
{
    /* The surface type is spelled out because EGL otherwise looks for configs that can draw to
       windows, which a surfaceless display need not have. */
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       kind == es3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    /* The minor version is left to its default of 0, so this asks for ES 3.0. */
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    EGLConfig config;
    EGLint count = 0;
    EGLContext context;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL))
        return 0;
    /* eglCreateContext makes a context of the API bound at that moment, so this has to come before
       it; the profile mask in coreAttributes also has meaning for desktop GL only. */
    if (!eglBindAPI(kind == es3 ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return 0;
    /* The call can succeed and still match nothing, leaving config unset, hence the test of count
       as well. */
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return 0;
    /* NULL asks for EGL's default version, 1.0 on desktop GL, which a driver may answer with a
       later compatible one. run checks afterwards that it reached 3.3. */
    context = eglCreateContext(display, config, EGL_NO_CONTEXT,
                               kind == core  ? coreAttributes
                               : kind == es3 ? esAttributes
                                             : NULL);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

/* Whether the standard name's pointer is the driver's own entry point. */
#define SAME_AS_DRIVER(name) ((__eglMustCastToProperFunctionPointerType)name == eglGetProcAddress(#name))

/* Indexed by enum kind. No shader fixes a location for position, so draw binds it to 0 for all
   three. */
static const char* const vertexShaders[] = {
    "#version 110\nattribute vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n",
    "#version 330 core\nin vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n",
    "#version 300 es\nin vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n"};
/* Indexed by enum kind, with the uniform called colour in each because draw looks it up by that
   name. The ES source sets a default float precision, since ES fragment shaders have none. */
static const char* const fragmentShaders[] = {
    "#version 110\nuniform vec4 colour;\nvoid main() { gl_FragColor = colour; }\n",
    "#version 330 core\nuniform vec4 colour;\nout vec4 result;\nvoid main() { result = colour; }\n",
    ("#version 300 es\nprecision mediump float;\nuniform vec4 colour;\nout vec4 result;\n"
     "void main() { result = colour; }\n")};

/* Returns the shader's name even when compiling failed; the failure is counted here, and draw's
   link check then fails too. */
static GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    GLint compiled = 0;
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    check(compiled == GL_TRUE, "a shader compiles through the standard names");
    return shader;
}

/* Draws a red square over the middle of a blue 64x64 framebuffer object and reads
   the middle and a corner back. */
static void draw(enum kind kind)
{
    /* Corners in strip order: bottom left, bottom right, top left, top right. On a 64 pixel
       viewport -0.5 falls at (-0.5 + 1) / 2 * 64 = 16 and 0.5 at 48, so the square covers pixels
       16 to 47 each way. */
    static const GLfloat square[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    GLuint framebuffer, renderbuffer, vertexArray, buffer, program;
    GLint linked = 0;
    GLubyte middle[4], corner[4];
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 64);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    check(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE, "the framebuffer is complete");
    /* Without a surface there is no window size for the viewport to start from, so it is set to
       the renderbuffer's size. */
    glViewport(0, 0, 64, 64);

    program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexShaders[kind]));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentShaders[kind]));
    /* A bound location takes effect at the next link, so this must stay before glLinkProgram. */
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    check(linked == GL_TRUE, "the program links");
    glUseProgram(program);
    /* glUniform4f writes to the program in use, so it has to follow glUseProgram. */
    glUniform4f(glGetUniformLocation(program, "colour"), 1.0f, 0.0f, 0.0f, 1.0f);

    /* A core context has no default vertex array object, and the attribute calls below would fail
       without one bound. */
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof square, square, GL_STATIC_DRAW);
    /* With a buffer bound, NULL is offset 0 into it, and stride 0 means the pairs are tightly
       packed. */
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, NULL);
    glEnableVertexAttribArray(0);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    /* Pixel (32, 32) lies inside the 16 to 47 range of the square and (2, 2) outside it, so one
       read sees the draw and the other the clear. */
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    printf("middle %u %u %u %u, corner %u %u %u %u\n", middle[0], middle[1], middle[2], middle[3], corner[0],
           corner[1], corner[2], corner[3]);
    check(middle[0] == 255 && middle[1] == 0 && middle[2] == 0, "the square is drawn red");
    check(corner[0] == 0 && corner[1] == 0 && corner[2] == 255, "the rest is cleared blue");
    /* GL keeps an error until it is asked for, so this one call covers everything above it. */
    check(glGetError() == GL_NO_ERROR, "no GL error");

    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    glDeleteRenderbuffers(1, &renderbuffer);
    glDeleteFramebuffers(1, &framebuffer);
}

/* An enum that the system's desktop headers lack, from the generated part. */
enum { externalTexture = GL_TEXTURE_EXTERNAL_OES };

/* Answers 2 for a wrong argument count, 1 for no context or a failed check, and 0 otherwise. The
   checks before makeContext depend on no context being current yet. */
static int run(int argc, char** argv)
{
    enum kind kind;
    if (argc != 2)
        return 2;
    /* Any word other than core or es3 selects compatibility. */
    kind = strcmp(argv[1], "core") == 0 ? core : strcmp(argv[1], "es3") == 0 ? es3 : compatibility;

    check(glExtensionInit() == 0, "glExtensionInit answers 0 with no context current");
    check(glGenBuffers == NULL, "a standard name is null before the registry is built");
    if (!makeContext(kind)) {
        printf("FAILED: no %s context\n", argv[1]);
        return 1;
    }
    /* The earlier call answered 0, so this also shows that a failed glExtensionInit can be
       repeated once a context is current. */
    check(glExtensionInit() == 1, "glExtensionInit answers 1 on a context");
    check(SAME_AS_DRIVER(glGenBuffers) && SAME_AS_DRIVER(glBindVertexArray) && SAME_AS_DRIVER(glUniform4f),
          "the standard names are the driver's entry points");
    check(externalTexture == 0x8D65, "GL_TEXTURE_EXTERNAL_OES is defined with its value");
    if (kind == compatibility)
        check(glLoadTransposeMatrixf != NULL, "a compatibility command is loaded on a compatibility context");
    if (kind == core)
        check(glLoadTransposeMatrixf == NULL, "a command the core profile removes is null");
    if (kind == es3) {
        check(glClampColor == NULL, "a desktop-only command is null on ES");
        check(glExtensionIsSupported("GL_ES_VERSION_3_0") == 1, "the context is ES 3");
    } else {
        check(glExtensionIsSupported("GL_VERSION_3_3") == 1, "the context is GL 3.3 or later");
    }
    draw(kind);
    return failures == 0 ? 0 : 1;
}
