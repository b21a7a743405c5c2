// WGL: lookups through wglGetProcAddress, and the extension names that
// wglGetExtensionsStringARB gives for the current device context.
#include "windowSystem.h"

#include <windows.h>

#include <cstdint>

namespace {

class wglBinding final : public windowSystem {
public:
    procAddress getProcAddress(const char* name) const override
    {
        PROC found = wglGetProcAddress(name);
        // Some drivers answer 1, 2, 3 or -1 instead of null for a name they lack.
        switch (reinterpret_cast<std::intptr_t>(found)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case -1:
            return nullptr;
        default:
            return reinterpret_cast<procAddress>(found);
        }
    }

    procAddress extensionStringGetter() const override { return getProcAddress("wglGetExtensionsStringARB"); }

    const char* extensionString(PFNWGLGETEXTENSIONSSTRINGARBPROC getExtensionsStringARB) const override
    {
        HDC deviceContext = wglGetCurrentDC();
        return deviceContext && getExtensionsStringARB ? getExtensionsStringARB(deviceContext) : nullptr;
    }
};

} // namespace

const windowSystem* currentWGLBinding()
{
    static const wglBinding binding;
    return wglGetCurrentContext() ? &binding : nullptr;
}
