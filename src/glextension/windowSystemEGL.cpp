// EGL: lookups through eglGetProcAddress, and the current display's extension names.
#include "windowSystem.h"

#include <EGL/egl.h>

namespace {

// A single stateless object serves every EGL context, since its methods ask EGL afresh about the
// calling thread's current one.
class eglBinding final : public windowSystem {
public:
    procAddress getProcAddress(const char* name) const override { return eglGetProcAddress(name); }

    const char* extensionString(PFNWGLGETEXTENSIONSSTRINGARBPROC) const override
    {
        EGLDisplay display = eglGetCurrentDisplay();
        // Without a display, eglQueryString would fail or name the client extensions instead.
        return display == EGL_NO_DISPLAY ? nullptr : eglQueryString(display, EGL_EXTENSIONS);
    }
};

} // namespace

const windowSystem* currentEGLBinding()
{
    static const eglBinding binding;
    // Null sends windowSystem::current() on to its next candidate.
    return eglGetCurrentContext() != EGL_NO_CONTEXT ? &binding : nullptr;
}
