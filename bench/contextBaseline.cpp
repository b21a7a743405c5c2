// The simplest program that makes the contexts glextinfo makes, current, and exits:
// what glextinfo's whole run is held against.
//   contextBaseline egl|glx compat|core|gles2
#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glx.h>
#include <GL/glxext.h>

// glextinfo's own list of the core versions to ask for.
#include "glContext.h"

namespace {

// Returns the process's exit status, 0 once the context is current and 1 at the first step that
// fails. Nothing is destroyed on either path, so the end of the process does the cleaning up.
int eglContext(const char* kind)
{
    const bool es = std::strcmp(kind, "gles2") == 0;
    // The surfaceless platform needs no window system, so this path runs without an X server.
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // eglCreateContext makes a context for whichever API is bound on the thread, so the bind has
    // to come before it and agree with the renderable bit asked for below.
    if (!eglInitialize(display, nullptr, nullptr) || !eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return 1;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the test of count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return 1;
    EGLContext context = EGL_NO_CONTEXT;
    if (std::strcmp(kind, "core") == 0) {
        // The first version accepted ends the loop, so the order of coreVersions decides which one
        // is made. If all are refused, context stays EGL_NO_CONTEXT and the return below gives 1.
        for (const auto& version : coreVersions) {
            const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         version.major,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         version.minor,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
            if ((context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes)) != EGL_NO_CONTEXT)
                break;
        }
    } else {
        const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : nullptr);
    }
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) ? 0
                                                                                                         : 1;
}

// A version the server refuses comes back as an X error, which would end the process.
int ignoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores this value; returning at all is what keeps the process alive.
    return 0;
}

int glxContext(const char* kind)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    if (!configs || count < 1)
        return 1;
    GLXContext context = nullptr;
    if (std::strcmp(kind, "core") == 0) {
        const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
        // The handler is process-wide and stays in place, so it also covers the pbuffer request
        // further down.
        XSetErrorHandler(ignoreXError);
        for (const auto& version : coreVersions) {
            const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                      version.major,
                                      GLX_CONTEXT_MINOR_VERSION_ARB,
                                      version.minor,
                                      GLX_CONTEXT_PROFILE_MASK_ARB,
                                      GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                                      None};
            context = create(display, configs[0], nullptr, True, attributes);
            // X errors arrive asynchronously. The round trip brings in any error from this attempt
            // before the next version is tried.
            XSync(display, False);
            if (context)
                break;
        }
    } else {
        context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    }
    // A 1x1 pbuffer gives the context something to be current on without opening a window. It uses
    // the context's own config, so the two are compatible.
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    const GLXPbuffer pbuffer = glXCreatePbuffer(display, configs[0], pbufferAttributes);
    return context && glXMakeContextCurrent(display, pbuffer, pbuffer, context) ? 0 : 1;
}

} // namespace

// Exits with 2 on a wrong argument count, otherwise with the maker's 0 or 1. Any binding other
// than "glx" takes the EGL path.
int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    return std::strcmp(argv[1], "glx") == 0 ? glxContext(argv[2]) : eglContext(argv[2]);
}
