// LD_PRELOAD library: a driver that lacks one entry point. glXGetProcAddressARB
// and glXGetProcAddress answer null for the name in HIDE_GL_ENTRY_POINT and pass
// every other lookup on to the next library in line (the driver, or a tracer
// preloaded after this one).
#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

using procAddress = void (*)();
using getProcAddressProc = procAddress (*)(const GLubyte*);

bool isHidden(const GLubyte* name)
{
    const char* hidden = std::getenv("HIDE_GL_ENTRY_POINT");
    return name && hidden && std::strcmp(reinterpret_cast<const char*>(name), hidden) == 0;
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
