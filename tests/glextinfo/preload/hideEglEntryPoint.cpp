// LD_PRELOAD library: an EGL driver that lacks some entry points. eglGetProcAddress
// answers null for each name in the comma-separated HIDE_EGL_ENTRY_POINTS and passes
// every other lookup on to the real one.
#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

bool isHidden(const char* name)
{
    const char* hidden = std::getenv("HIDE_EGL_ENTRY_POINTS");
    if (!name || !hidden)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = hidden; *at;) {
        const char* comma = std::strchr(at, ',');
        const std::size_t size = comma ? static_cast<std::size_t>(comma - at) : std::strlen(at);
        if (size == length && std::strncmp(at, name, length) == 0)
            return true;
        at += size + (comma ? 1 : 0);
    }
    return false;
}

using lookupProc = __eglMustCastToProperFunctionPointerType (*)(const char*);

} // namespace

extern "C" __attribute__((visibility("default"))) __eglMustCastToProperFunctionPointerType
eglGetProcAddress(const char* name)
{
    if (isHidden(name))
        return nullptr;
    static const auto next = reinterpret_cast<lookupProc>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    return next ? next(name) : nullptr;
}
