// LD_PRELOAD library: a driver that lacks an entry point. glXGetProcAddressARB
// and glXGetProcAddress answer null for each name in HIDE_GL_ENTRY_POINT (a
// comma-separated list: a command and its aliases, which the registry would take
// in its place) and pass
// every other lookup on to the next library in line (the driver, or a tracer
// preloaded after this one).
#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

using procAddress = void (*)();
using getProcAddressProc = procAddress (*)(const GLubyte*);

bool isHidden(const GLubyte* asked)
{
    const char* hidden = std::getenv("HIDE_GL_ENTRY_POINT");
    if (!asked || !hidden)
        return false;
    const char* name = reinterpret_cast<const char*>(asked);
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

procAddress lookUp(const char* symbol, const GLubyte* name)
{
    if (isHidden(name))
        return nullptr;
    const auto next = reinterpret_cast<getProcAddressProc>(dlsym(RTLD_NEXT, symbol));
    return next ? next(name) : nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) procAddress glXGetProcAddressARB(const GLubyte* name)
{
    return lookUp("glXGetProcAddressARB", name);
}

extern "C" __attribute__((visibility("default"))) procAddress glXGetProcAddress(const GLubyte* name)
{
    return lookUp("glXGetProcAddress", name);
}
