// LD_PRELOAD library: an EGL driver that lacks some entry points. eglGetProcAddress
// answers null for each name in the comma-separated HIDE_EGL_ENTRY_POINTS and passes
// every other lookup on to the real one.
#include <EGL/egl.h>
#include <dlfcn.h>

#include "hiddenNames.h"

namespace {

using lookupProc = __eglMustCastToProperFunctionPointerType (*)(const char*);

} // namespace

extern "C" __attribute__((visibility("default"))) __eglMustCastToProperFunctionPointerType
eglGetProcAddress(const char* name)
{
    if (isHiddenName(name, "HIDE_EGL_ENTRY_POINTS"))
        return nullptr;
    static const auto next = reinterpret_cast<lookupProc>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    return next ? next(name) : nullptr;
}
