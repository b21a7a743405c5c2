// Chooses the binding by the kind of context that is current, and the GL queries
// that every binding shares.
#include "windowSystem.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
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

#ifndef _WIN32
namespace {

// libglvnd, behind libGLX and libEGL on most Linux systems, drops the calling
// thread's current context, whichever API made it, at the first call into either
// library in a child process after a fork, when that library was used before the
// fork. A child that made an EGL context would lose it to a first call of
// glXGetCurrentContext, and one on GLX to eglGetCurrentContext. libglvnd's dispatch
// library says which API's context is current without that check, so that API is
// asked first and the other only when it has none.
enum class dispatchApi { glx, egl, none, unknown };

dispatchApi currentDispatchApi()
{
    // From libglvnd's GLdispatch.h, ABI version 1: the thread state begins with the
    // API's tag, 0 for GLX and 1 for EGL; null when no context is current.
    struct threadState {
        int tag;
    };
    using stateGetter = threadState* (*)();
    static const stateGetter getState = []() -> stateGetter {
        // Only where libglvnd is loaded already (libGLX and libEGL bring it): found
        // among the process's global symbols, which costs far less than opening it.
        const auto abiVersion = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "__glDispatchGetABIVersion"));
        const auto getter = reinterpret_cast<stateGetter>(dlsym(RTLD_DEFAULT, "__glDispatchGetCurrentThreadState"));
        return abiVersion && getter && abiVersion() == 1 ? getter : nullptr;
    }();
    if (!getState)
        return dispatchApi::unknown;
    const threadState* state = getState();
    if (!state)
        return dispatchApi::none;
    return state->tag == 1 ? dispatchApi::egl : dispatchApi::glx;
}

} // namespace
#endif

const windowSystem* windowSystem::current()
{
#ifdef _WIN32
    const windowSystem* (*const candidates[])() = {currentWGLBinding};
#else
    using chooser = const windowSystem* (*)();
    const chooser glxFirst[] = {currentGLXBinding, currentEGLBinding};
    const chooser eglFirst[] = {currentEGLBinding, currentGLXBinding};
    const auto& candidates = currentDispatchApi() == dispatchApi::egl ? eglFirst : glxFirst;
#endif
    for (auto candidate : candidates)
        if (const windowSystem* binding = candidate())
            return binding;
    return nullptr;
}
