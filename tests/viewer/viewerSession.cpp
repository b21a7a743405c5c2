/*
 * Runs a viewer on a private X server and judges its window by captured pixels. The constructor
 * launches the program with DISPLAY pointing at that server and looks for the window; waitFor()
 * then captures, asks a predicate and sleeps in a loop, while waitForCube() and waitForView() only
 * supply predicates. The overlay helpers work out which pixels the text may cover, so that
 * compareWithView() can leave them out. A swapRecord stands apart: its environment() has to be
 * handed to the session at construction, and times() rereads its file on every call.
 */
#include "viewerSession.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

// CUBEVIEW_UNDER_TEST points the tests at another build of the viewer.
std::string cubeviewPath()
{
    const char* other = std::getenv("CUBEVIEW_UNDER_TEST");
    // A variable that is set but empty counts as unset.
    return other && *other ? other : CUBEVIEW_PATH;
}

namespace {

std::vector<std::string> commandLine(const std::vector<std::string>& launcher, const std::string& argv0,
                                     const std::vector<std::string>& arguments)
{
    // Launcher {"a", "b"}, argv0 "v" and arguments {"c"} give a b v c; with no launcher the viewer
    // itself comes first.
    std::vector<std::string> argv = launcher;
    argv.push_back(argv0);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

std::map<std::string, std::string> withDisplay(std::map<std::string, std::string> environment,
                                               const std::string& display)
{
    // Replaces any DISPLAY the caller put in; the map is a copy, so the caller's own stays as it
    // was.
    environment["DISPLAY"] = display;
    return environment;
}

} // namespace

// Members are built in the order the class declares them, so server exists before x connects and
// the viewer starts, and they are destroyed in reverse, the viewer before its display. Reordering
// the fields would break this.
viewerSession::viewerSession(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment,
                             const std::string& program, const std::vector<std::string>& launcher)
    : argv0(program), x(server.display()),
      viewer(commandLine(launcher, argv0, arguments), withDisplay(environment, server.display()))
{
    window = x.waitForWindow(argv0, startTimeout);
}

xImage viewerSession::waitFor(const std::function<bool(const xImage&)>& accept,
                              std::chrono::milliseconds timeout)
{
    if (!window)
        throw std::runtime_error("no viewer window; stderr:\n" + viewer.standardError());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (!viewer.running())
            throw std::runtime_error("the viewer ended" +
                                     std::string(viewer.signalled() ? " by a signal" : "") + "; stderr:\n" +
                                     viewer.standardError());
        xImage image = x.capture(window);
        // The deadline is tested after a capture, so even a zero timeout yields one image. A
        // timeout is not an error here: callers must check the returned image themselves.
        if (accept(image) || std::chrono::steady_clock::now() >= deadline)
            return image;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void viewerSession::tapKey(const char* keysymName)
{
    // Read afresh for each key, so the centre is right after a resize too.
    const windowGeometry at = x.geometry(window);
    x.movePointer(window, at.width / 2, at.height / 2);
    x.tapKey(keysymName);
}

xImage viewerSession::waitForCube(int width, int height)
{
    return waitFor([=](const xImage& image) {
        // The size is compared first, so at() is not asked for a pixel outside a smaller frame.
        return image.width == width && image.height == height && !isBlack(image.at(width / 2, height / 2));
    });
}

xImage viewerSession::waitForView(const cubeView& view)
{
    return waitFor([&](const xImage& image) {
        return image.width == view.width && image.height == view.height &&
               compareWithView(image, view, 7).failed() == 0;
    });
}

probeLog compareWithView(const xImage& image, const cubeView& view, int step)
{
    return compareWithModel(
        image, cubeModel(view), modelTolerance, [&](int x, int y) { return inOverlay(x, y, view.height); },
        step);
}

const std::vector<std::string>& overlayLines()
{
    static const std::vector<std::string> lines{"VBO: on", "Vertex Count: 24", "Index Count: 36",
                                                "Press SPACE key to toggle VBO on/off."};
    return lines;
}

pixelBox overlayCells(int line, int height)
{
    // Baselines in GL rows, counted up from the bottom.
    const int baseline = line < 3 ? height - 13 * (line + 1) : 1;
    const int characters = static_cast<int>(overlayLines()[static_cast<std::size_t>(line)].size());
    // GL row r is image row height - 1 - r.
    return {1, height - 1 - (baseline + 10), 1 + 8 * characters, height - 1 - (baseline - 3) + 1};
}

bool inOverlay(int x, int y, int height)
{
    for (int line = 0; line < 4; ++line)
        if (overlayCells(line, height).contains(x, y))
            return true;
    return false;
}

bool isBlack(const rgb& p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

bool isWhite(const rgb& p)
{
    return p.r == 255 && p.g == 255 && p.b == 255;
}

swapRecord::swapRecord() : path(std::string(P_tmpdir) + "/cubeview-swaps-XXXXXX")
{
    // Writes the unique name over the X's in path, so path names the real file from here on.
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    // Only the name is needed; the empty file stays, and times() finds nothing in it until
    // something is written.
    close(fd);
}

swapRecord::~swapRecord()
{
    unlink(path.c_str());
}

std::map<std::string, std::string> swapRecord::environment() const
{
    return {{"LD_PRELOAD", SWAP_RECORDER_PATH}, {"SWAP_RECORD", path}};
}

std::vector<double> swapRecord::times() const
{
    std::ifstream in(path);
    std::vector<double> result;
    long long nanoseconds = 0;
    // Stops at the end or at the first text that is not a number; an unopened file gives an empty
    // list.
    while (in >> nanoseconds)
        result.push_back(static_cast<double>(nanoseconds) * 1e-9);
    return result;
}

bool swapRecord::waitForMoreThan(std::size_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (times().size() <= count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
