// Preloaded into the viewer: appends the monotonic time of each glXSwapBuffers
// call, in nanoseconds, one a line, to the file SWAP_RECORD names, then swaps.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using swapFunction = void (*)(Display*, GLXDrawable);
    static const auto next = reinterpret_cast<swapFunction>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const int record = [] {
        const char* path = std::getenv("SWAP_RECORD");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }();
    if (record >= 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n",
                                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        // One write a swap, so the record is whole even if the viewer is killed.
        const ssize_t written = write(record, line, static_cast<std::size_t>(length));
        (void)written;
    }
    next(display, drawable);
}
