// GLX: lookups through glXGetProcAddressARB, and the display's and screen's
// extension names of the current context.
#include "binding.h"

#include <GL/glx.h>

namespace {

class glxBinding final : public contextBinding {
public:
    const void* currentContext() const override { return glXGetCurrentContext(); }

    procAddress getProcAddress(const char* name) const override
    {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    }

    const char* extensionString() const override
    {
        Display* display = glXGetCurrentDisplay();
        GLXContext context = glXGetCurrentContext();
        if (!display || !context)
            return nullptr;
        int screen = 0;
        if (glXQueryContext(display, context, GLX_SCREEN, &screen) != Success)
            screen = DefaultScreen(display);
        return glXQueryExtensionsString(display, screen);
    }
};

// Initialised before the program runs (its constructor is trivial), so that asking
// for it costs no guard.
const glxBinding binding;

} // namespace

const contextBinding* currentGLXBinding()
{
    return glXGetCurrentContext() ? &binding : nullptr;
}

const contextBinding& theGLXBinding()
{
    return binding;
}
