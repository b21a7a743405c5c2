// Chooses the binding by the kind of context that is current, and the GL queries
// that every binding shares.
#include "windowSystem.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

const char* windowSystem::glExtensionString() const
{
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

int windowSystem::glExtensionCount() const
{
    // "4.5 (Core Profile) Mesa ...", "OpenGL ES 3.2 Mesa ...", "OpenGL ES-CM 1.1 ...":
    // the major version is the first number. Asking an older context for
    // GL_NUM_EXTENSIONS would only raise GL_INVALID_ENUM.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version)
        return 0;
    while (*version && (*version < '0' || *version > '9'))
        ++version;
    if (std::strtol(version, nullptr, 10) < 3)
        return 0;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    return count > 0 ? count : 0;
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
