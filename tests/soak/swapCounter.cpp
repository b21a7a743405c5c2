// LD_PRELOAD library for the soak run: counts the viewer's glXSwapBuffers calls, one
// per frame drawn, and keeps the running count in the file named by SOAK_SWAP_FILE.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using swapProc = void (*)(Display*, GLXDrawable);

unsigned long swaps = 0;

int countFile()
{
    static const int fd = [] {
        const char* path = std::getenv("SOAK_SWAP_FILE");
        return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }();
    return fd;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static const auto next = reinterpret_cast<swapProc>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (next)
        next(display, drawable);
    ++swaps;
    // Fixed width and written in place, so that a reader never sees a shorter count.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%20lu\n", swaps);
    if (countFile() >= 0 && pwrite(countFile(), text, static_cast<std::size_t>(length), 0) < 0)
        return; // nothing to do about it: the soak then sees no frames and says so
}
