// EGL: lookups through eglGetProcAddress, and the current display's extension names.
#include "binding.h"

#include <EGL/egl.h>

namespace {

class eglBinding final : public contextBinding {
public:
    const void* currentContext() const override
    {
        EGLContext context = eglGetCurrentContext();
        return context == EGL_NO_CONTEXT ? nullptr : context;
    }

    procAddress getProcAddress(const char* name) const override { return eglGetProcAddress(name); }

    const char* extensionString() const override
    {
        EGLDisplay display = eglGetCurrentDisplay();
        return display == EGL_NO_DISPLAY ? nullptr : eglQueryString(display, EGL_EXTENSIONS);
    }
};

// Initialised before the program runs (its constructor is trivial), so that asking
// for it costs no guard.
const eglBinding binding;

} // namespace

const contextBinding* currentEGLBinding()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT ? &binding : nullptr;
}

const contextBinding& theEGLBinding()
{
    return binding;
}
