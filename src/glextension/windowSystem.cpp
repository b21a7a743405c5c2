// Chooses the binding by the kind of context that is current.
#include "windowSystem.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

const char* windowSystem::glExtensionString() const
{
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

namespace {

// No context is current: nothing can be looked up or gathered.
class noBinding final : public windowSystem {
public:
    const char* glExtensionString() const override { return nullptr; }
    procAddress getProcAddress(const char*) const override { return nullptr; }
    const char* extensionString(PFNWGLGETEXTENSIONSSTRINGARBPROC) const override { return nullptr; }
};

} // namespace

const windowSystem& windowSystem::current()
{
#ifdef _WIN32
    const windowSystem* (*const candidates[])() = {currentWGLBinding};
#else
    const windowSystem* (*const candidates[])() = {currentGLXBinding, currentEGLBinding};
#endif
    for (auto candidate : candidates)
        if (const windowSystem* binding = candidate())
            return *binding;
    static const noBinding none;
    return none;
}
