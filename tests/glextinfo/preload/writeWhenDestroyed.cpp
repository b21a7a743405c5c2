// LD_PRELOAD library: a driver that writes to descriptor 1 while it destroys a
// context or ends a display (eglDestroyContext, eglTerminate, glXDestroyContext), as a
// driver's clean-up messages may, long after the context was made.
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace {

void say(const char* call)
{
    char line[128] = "preload: ";
    std::strcat(line, call);
    std::strcat(line, " wrote to descriptor 1\n");
    // Straight to the descriptor, as a driver's own write would go; a failed write is
    // what a driver meets too.
    if (write(1, line, std::strlen(line)) < 0)
        return;
}

template <typename function> function next(const char* name)
{
    return reinterpret_cast<function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

EGLBoolean eglDestroyContext(EGLDisplay display, EGLContext context)
{
    say("eglDestroyContext");
    return next<EGLBoolean (*)(EGLDisplay, EGLContext)>("eglDestroyContext")(display, context);
}

EGLBoolean eglTerminate(EGLDisplay display)
{
    say("eglTerminate");
    return next<EGLBoolean (*)(EGLDisplay)>("eglTerminate")(display);
}

void glXDestroyContext(Display* display, GLXContext context)
{
    say("glXDestroyContext");
    next<void (*)(Display*, GLXContext)>("glXDestroyContext")(display, context);
}
}
