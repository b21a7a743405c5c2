// The window-system binding behind the current GL context, as the registry sees it:
// an entry-point lookup by name and the binding's own extension names.
#pragma once

#include "glExtensionWGL.h"

class windowSystem {
public:
    using procAddress = void (*)();

    virtual ~windowSystem() = default;

    // The GL driver's space-separated extension names, or null.
    virtual const char* glExtensionString() const;

    // The entry point of this name for the current context, or null.
    virtual procAddress getProcAddress(const char* name) const = 0;

    // The binding's own space-separated extension names, or null when it has none.
    // getExtensionsStringARB is whatever the lookup of "wglGetExtensionsStringARB"
    // answered; only the WGL binding needs it.
    virtual const char* extensionString(PFNWGLGETEXTENSIONSSTRINGARBPROC getExtensionsStringARB) const = 0;

    // The binding of the context current on this thread; one that finds nothing
    // when no context is current.
    static const windowSystem& current();
};

// Each binding answers itself when a context of its kind is current, else null.
const windowSystem* currentGLXBinding();
const windowSystem* currentEGLBinding();
const windowSystem* currentWGLBinding();
