// Chooses the binding by the kind of context that is current, and the GL queries
// that every binding shares.
#include "windowSystem.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

const char* windowSystem::glString(unsigned int name) const
{
    return reinterpret_cast<const char*>(glGetString(name));
}

int windowSystem::glInteger(unsigned int name) const
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

const windowSystem* windowSystem::current()
{
#ifdef _WIN32
    const windowSystem* (*const candidates[])() = {currentWGLBinding};
#else
    const windowSystem* (*const candidates[])() = {currentGLXBinding, currentEGLBinding};
#endif
    for (auto candidate : candidates)
        if (const windowSystem* binding = candidate())
            return binding;
    return nullptr;
}
