// Chooses the binding by the kind of context that is current, and the GL queries
// that every binding shares.
#include "binding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <GL/gl.h>

const char* contextBinding::glString(unsigned int name) const
{
    return reinterpret_cast<const char*>(glGetString(name));
}

int contextBinding::glInteger(unsigned int name) const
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

// From libglvnd's GLdispatch.h, ABI version 1: the thread state begins with the API's
// tag, 0 for GLX and 1 for EGL; null when no context is current.
struct dispatchThreadState {
    int tag;
};
using dispatchStateGetter = dispatchThreadState* (*)();
using dispatchAbiVersion = int (*)();

} // namespace

// Referenced weakly (a GCC and Clang attribute), so that the dynamic loader resolves
// them with the program's other symbols as it loads, where libglvnd is loaded
// (libGLX and libEGL bring it), instead of a dlsym over every loaded library on the
// first ask (docs/benchmarks.md has both costs). Null without libglvnd.
extern "C" __attribute__((weak)) void* __glDispatchGetCurrentThreadState();
extern "C" __attribute__((weak)) int __glDispatchGetABIVersion();

namespace {

dispatchStateGetter findDispatchStateGetter()
{
    dispatchAbiVersion abiVersion = &__glDispatchGetABIVersion;
    auto getter = reinterpret_cast<dispatchStateGetter>(&__glDispatchGetCurrentThreadState);
    if (!abiVersion || !getter) {
        // A linker that left the weak references unresolved (libglvnd only reached
        // through libGLX's and libEGL's own dependencies): found among the process's
        // global symbols, which costs far less than opening the library.
        abiVersion = reinterpret_cast<dispatchAbiVersion>(dlsym(RTLD_DEFAULT, "__glDispatchGetABIVersion"));
        getter =
            reinterpret_cast<dispatchStateGetter>(dlsym(RTLD_DEFAULT, "__glDispatchGetCurrentThreadState"));
    }
    return abiVersion && getter && abiVersion() == 1 ? getter : nullptr;
}

dispatchStateGetter dispatchGetter()
{
    static const dispatchStateGetter getState = findDispatchStateGetter();
    return getState;
}

// Found as the library loads, so that no thread is midway through finding it when
// another forks (a child would wait for it for good). Asks only libglvnd's dispatch
// library, which drops no context in a child.
const dispatchStateGetter dispatchGetterAtLoad = dispatchGetter();

dispatchApi currentDispatchApi()
{
    const dispatchStateGetter getState = dispatchGetter();
    if (!getState)
        return dispatchApi::unknown;
    const dispatchThreadState* state = getState();
    if (!state)
        return dispatchApi::none;
    return state->tag == 1 ? dispatchApi::egl : dispatchApi::glx;
}

} // namespace
#endif

const contextBinding* contextBinding::current()
{
#ifdef _WIN32
    const contextBinding* (*const candidates[])() = {currentWGLBinding};
#else
    using chooser = const contextBinding* (*)();
    const chooser glxFirst[] = {currentGLXBinding, currentEGLBinding};
    const chooser eglFirst[] = {currentEGLBinding, currentGLXBinding};
    const auto& candidates = currentDispatchApi() == dispatchApi::egl ? eglFirst : glxFirst;
#endif
    for (auto candidate : candidates)
        if (const contextBinding* binding = candidate())
            return binding;
    return nullptr;
}

const contextBinding* contextBinding::currentWithoutAsking(bool& known)
{
#ifdef _WIN32
    known = false;
    return nullptr;
#else
    // The getter as found when the library loaded, without the guard of a first call;
    // asked earlier than that, it cannot say.
    known = dispatchGetterAtLoad != nullptr;
    if (!known)
        return nullptr;
    const dispatchThreadState* state = dispatchGetterAtLoad();
    if (!state)
        return nullptr;
    return state->tag == 1 ? &theEGLBinding() : &theGLXBinding();
#endif
}
