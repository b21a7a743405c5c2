// A test's own connection to an X server: finds the viewer's window, reads its
// pixels back and sends it real input through XTest.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct rgb {
    int r = 0, g = 0, b = 0;
};

// A window's pixels, top row first, as 8-bit channels.
class xImage {
public:
    xImage() = default;
    xImage(int imageWidth, int imageHeight, std::vector<rgb> imagePixels)
        : width(imageWidth), height(imageHeight), pixels(std::move(imagePixels))
    {
    }
    rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const xImage& other) const;

    int width = 0, height = 0;
    std::vector<rgb> pixels;
};

// Position of the drawing area's top-left corner on the root window, and its size.
struct windowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class xClient {
public:
    explicit xClient(const std::string& displayName);
    ~xClient();
    xClient(const xClient&) = delete;
    xClient& operator=(const xClient&) = delete;

    Display* display() const { return dpy; }

    // The first mapped top-level window titled title, or 0 after the timeout.
    Window waitForWindow(const std::string& title,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::string title(Window window);
    windowGeometry geometry(Window window);
    xImage capture(Window window);

    // Input through XTest, positions relative to the window's drawing area.
    void movePointer(Window window, int x, int y);
    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    // Presses at (x0, y0), moves in steps to (x1, y1) and releases there.
    void drag(Window window, unsigned button, int x0, int y0, int x1, int y1, int steps = 10);
    // Presses and releases the key of the keysym, with Shift held for one that
    // needs it ("D" is Shift and d).
    void tapKey(const char* keysymName);

    // What a window manager sends when the user closes the window.
    void sendDeleteWindow(Window window);
    void resize(Window window, int width, int height);

    void sync();

private:
    // Throws when the window is gone, as the attributes are then undefined.
    XWindowAttributes attributesOf(Window window);

    Display* dpy = nullptr;
};
