// LD_PRELOAD library: a driver that lacks an entry point. glXGetProcAddressARB
// and glXGetProcAddress answer null for each name in HIDE_GL_ENTRY_POINT (a
// comma-separated list: a command and its aliases, which the registry would take
// in its place) and pass
// every other lookup on to the next library in line (the driver, or a tracer
// preloaded after this one).
#include <GL/glx.h>
#include <dlfcn.h>

#include "hiddenNames.h"

namespace {

using procAddress = void (*)();
using getProcAddressProc = procAddress (*)(const GLubyte*);

procAddress lookUp(const char* symbol, const GLubyte* name)
{
    if (isHiddenName(reinterpret_cast<const char*>(name), "HIDE_GL_ENTRY_POINT"))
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
