// LD_PRELOAD library: counts the entry points looked up through eglGetProcAddress
// and writes "lookups N" to standard error when the process ends.
#include <EGL/egl.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<long> lookups{0};

struct reportAtExit {
    ~reportAtExit() { std::fprintf(stderr, "lookups %ld\n", lookups.load()); }
} report;

using lookupProc = __eglMustCastToProperFunctionPointerType (*)(const char*);

} // namespace

extern "C" __eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name)
{
    static const lookupProc real = reinterpret_cast<lookupProc>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    lookups.fetch_add(1, std::memory_order_relaxed);
    return real ? real(name) : nullptr;
}
