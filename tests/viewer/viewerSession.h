// One viewer on its own private X server, and what the tests need to know about
// its window: where the overlay's four lines sit, and how to wait for frames.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cubeModel.h"
#include "pixelProbe.h"
#include "process.h"
#include "xclient.h"
#include "xvfb.h"

// Generous, because ctest runs many of these side by side on llvmpipe.
inline constexpr std::chrono::seconds startTimeout{30};
inline constexpr std::chrono::seconds frameTimeout{15};

std::string cubeviewPath();

class viewerSession {
public:
    // Starts program (the built binary by default) with arguments, behind a launcher
    // such as a tracer when one is given, and waits for a window of that title;
    // window stays 0 when none appeared.
    explicit viewerSession(const std::vector<std::string>& arguments = {},
                           const std::map<std::string, std::string>& environment = {},
                           const std::string& program = cubeviewPath(),
                           const std::vector<std::string>& launcher = {});

    // The next capture that accept() takes, or the last one after the timeout.
    // Throws at once when there is no window or the viewer has ended (crashed),
    // instead of reading a window that is gone.
    xImage waitFor(const std::function<bool(const xImage&)>& accept,
                   std::chrono::milliseconds timeout = frameTimeout);
    // A frame of the given size with the cube drawn at its centre.
    xImage waitForCube(int width = 800, int height = 600);
    // A frame that matches the model of the view at a sparse grid of probes.
    xImage waitForView(const cubeView& view);

    // Keys reach the window under the pointer (there is no window manager), so the
    // pointer goes to the window's centre first.
    void tapKey(const char* keysymName);

    std::string argv0;
    xvfbServer server;
    xClient x;
    childProcess viewer;
    Window window = 0;
};

// A box in image pixels, rows top first: x0 <= x < x1, y0 <= y < y1.
struct pixelBox {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The overlay's lines, top-left three first, as the viewer with buffer objects shows them.
const std::vector<std::string>& overlayLines();

// The cells of the overlay line's glyphs: 8 pixels per character from x = 1, and the
// 8x13 font's 14 rows around the line's baseline (3 below it, 10 above).
pixelBox overlayCells(int line, int height);
bool inOverlay(int x, int y, int height);

// A file that the preloaded swap recorder fills with the time of every swap.
class swapRecord {
public:
    swapRecord();
    ~swapRecord();
    swapRecord(const swapRecord&) = delete;
    swapRecord& operator=(const swapRecord&) = delete;

    // The environment that makes a viewer record its swaps here.
    std::map<std::string, std::string> environment() const;
    // Swap times so far, in seconds on the monotonic clock.
    std::vector<double> times() const;
    // Waits until more than count swaps are recorded; false at the timeout.
    bool waitForMoreThan(std::size_t count, std::chrono::milliseconds timeout = frameTimeout) const;

private:
    std::string path;
};

// Levels per channel allowed between llvmpipe's rounding and the model's.
inline constexpr int modelTolerance = 3;

// The frame against the model of the view, at every pixel off the triangle edges
// and the overlay's glyph cells (or at every step-th one).
probeLog compareWithView(const xImage& image, const cubeView& view, int step = 1);

bool isBlack(const rgb& p);
bool isWhite(const rgb& p);
