// Whole-process figures of windowed programs on the current X server: time from
// spawn to the window's first map and to its first drawn frame, CPU used while it
// runs untouched, and peak resident memory.
//
// processBench RUNS IDLE_SECONDS PROGRAM...
#include "processTiming.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using steadyClock = std::chrono::steady_clock;

double millisecondsSince(steadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(steadyClock::now() - start).count();
}

struct runFigures {
    double mapMs = 0;
    double frameMs = 0;
    double idleCpuPercent = 0;
    double peakRssMiB = 0;
};

// utime + stime of the whole process (all its threads), in seconds.
double processCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it start past the last ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            utime = std::stoull(field);
        if (index == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double peakRssMiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The first top-level window mapped after start, or None when none comes in time.
Window waitForMap(Display* display, steadyClock::time_point start)
{
    const Window root = DefaultRootWindow(display);
    while (millisecondsSince(start) < 10000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root)
                return event.xmap.window;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    return None;
}

// Polls the pixel at the window's centre until it is not black.
bool waitForDrawnCentre(Display* display, Window window, steadyClock::time_point start)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    while (millisecondsSince(start) < 10000) {
        if (XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1,
                                      AllPlanes, ZPixmap)) {
            const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
            XDestroyImage(image);
            if (pixel != 0)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

std::optional<runFigures> measure(Display* display, const std::string& program, double idleSeconds)
{
    // Leftover events of an earlier run must not count as this one's map.
    XSync(display, True);
    runFigures figures;
    const steadyClock::time_point start = steadyClock::now();
    const pid_t pid = spawnQuiet({program});
    const Window window = waitForMap(display, start);
    bool drawn = false;
    if (window != None) {
        figures.mapMs = millisecondsSince(start);
        drawn = waitForDrawnCentre(display, window, start);
        figures.frameMs = millisecondsSince(start);
    }
    if (drawn) {
        std::this_thread::sleep_for(std::chrono::seconds(1)); // let start-up settle
        const double cpuBefore = processCpuSeconds(pid);
        const steadyClock::time_point idleStart = steadyClock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        const double cpu = processCpuSeconds(pid) - cpuBefore;
        figures.idleCpuPercent = 100.0 * cpu / (millisecondsSince(idleStart) / 1000.0);
        figures.peakRssMiB = peakRssMiB(pid);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!drawn) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(),
                     window == None ? "no window was mapped" : "the window's centre stayed black");
        return std::nullopt;
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS IDLE_SECONDS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const double idleSeconds = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    // A black root, so that only the program's own drawing makes the centre non-black.
    const Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
    XClearWindow(display, root);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    std::printf("%-36s %12s %14s %11s %11s   (median of %d runs, idle over %.1f s)\n", "program", "map (ms)",
                "frame (ms)", "idle CPU %", "VmHWM MiB", runs, idleSeconds);
    int failures = 0;
    for (int arg = 3; arg < argc; ++arg) {
        std::vector<double> map, frame, cpu, rss;
        for (int run = 0; run < runs; ++run) {
            const auto figures = measure(display, argv[arg], idleSeconds);
            if (!figures) {
                ++failures;
                continue;
            }
            map.push_back(figures->mapMs);
            frame.push_back(figures->frameMs);
            cpu.push_back(figures->idleCpuPercent);
            rss.push_back(figures->peakRssMiB);
        }
        if (map.empty())
            continue;
        std::printf("%-36s %12.1f %14.1f %11.2f %11.1f\n", argv[arg], median(map), median(frame), median(cpu),
                    median(rss));
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return failures ? 1 : 0;
}
