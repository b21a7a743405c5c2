// The window-system binding behind the current GL context, as the registry sees it:
// an entry-point lookup by name and the binding's own extension names.
#pragma once

#include "glExtensionWGL.h"

class windowSystem {
public:
    using procAddress = void (*)();

    virtual ~windowSystem() = default;

    // The GL driver's space-separated extension names, or null (as on core and
    // forward-compatible contexts).
    virtual const char* glExtensionString() const;

    // How many names glGetStringi(GL_EXTENSIONS, i) answers for: GL_NUM_EXTENSIONS on
    // GL 3.0 and ES 3.0 or later, 0 on older contexts, which lack both.
    virtual int glExtensionCount() const;

    // The entry point of this name for the current context, or null.
    virtual procAddress getProcAddress(const char* name) const = 0;

    // The lookup of wglGetExtensionsStringARB, found or not, on a binding that needs
    // it for its extension names (WGL); null on every other binding, which never
    // looks it up: GLX answers a callable-looking stub for any name.
    virtual procAddress extensionStringGetter() const { return nullptr; }

    // The binding's own space-separated extension names, or null when it has none.
    // getExtensionsStringARB is what extensionStringGetter() answered.
    virtual const char* extensionString(PFNWGLGETEXTENSIONSSTRINGARBPROC getExtensionsStringARB) const = 0;

    // The binding of the context current on this thread, or null when no context is.
    static const windowSystem* current();
};

// Each binding answers itself when a context of its kind is current, else null.
const windowSystem* currentGLXBinding();
const windowSystem* currentEGLBinding();
const windowSystem* currentWGLBinding();
