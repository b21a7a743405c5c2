/*
 * Drives and observes another program's window over one X connection, opened by the constructor
 * and closed by the destructor. A window is found by its title; its position and pixels are then
 * read by way of attributesOf, so a window that has gone surfaces as an exception. Input is faked
 * through XTest, whose pointer positions are on the root window, so movePointer first asks where
 * the window is. Input, close and resize requests end in sync: the server has then processed them,
 * though the viewer may not yet have handled the resulting events.
 */
#include "xclient.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// An X error about a window that went away (the viewer ended) is reported here
// instead of ending the process, as Xlib's default handler does, which would leave
// the test's Xvfb behind. The requests whose answer the test uses (the window's
// attributes and position, its image) then fail the test by throwing.
int reportXError(Display*, XErrorEvent* error)
{
    std::fprintf(stderr, "X error %d (request %d)\n", error->error_code, error->request_code);
    return 0;
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Channels of a pixel, for any 24-bit TrueColor layout.
int channel(unsigned long pixel, unsigned long mask)
{
    // With no bit set, the loop below would have nothing to stop at and max would be a zero
    // divisor.
    if (!mask)
        return 0;
    // Scales the field to 0..255 whatever its width: mask 0xf800 gives shift 11 and max 31, so a
    // field of 31 becomes 31 * 255 / 31 = 255.
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

bool xImage::operator==(const xImage& other) const
{
    if (width != other.width || height != other.height)
        return false;
    // One index serves both vectors because equal dimensions mean equal lengths, as capture
    // ensures by storing width * height pixels.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i].r != other.pixels[i].r || pixels[i].g != other.pixels[i].g ||
            pixels[i].b != other.pixels[i].b)
            return false;
    return true;
}

xClient::xClient(const std::string& displayName) : dpy(XOpenDisplay(displayName.c_str()))
{
    if (!dpy)
        throw std::runtime_error("cannot open display " + displayName);
    // Xlib keeps one error handler for the whole process, so this also covers other connections
    // and stays in force after this client is destroyed.
    XSetErrorHandler(reportXError);
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest");
}

xClient::~xClient()
{
    XCloseDisplay(dpy);
}

std::string xClient::title(Window window)
{
    char* name = nullptr;
    std::string result;
    // A window without a name leaves the pointer null and gets an empty title.
    if (XFetchName(dpy, window, &name) && name)
        result = name;
    XFree(name);
    return result;
}

Window xClient::waitForWindow(const std::string& wanted, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The loop tests the deadline last, so even a zero timeout looks once.
    do {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
            // Only direct children of the root are searched. One that disappears after the query
            // fails XGetWindowAttributes and is skipped.
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(dpy, children[i], &attributes) &&
                    attributes.map_state == IsViewable && title(children[i]) == wanted)
                    found = children[i];
            }
            XFree(children);
        }
        if (found)
            return found;
        pause(20);
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

XWindowAttributes xClient::attributesOf(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, window, &attributes))
        throw std::runtime_error("XGetWindowAttributes failed: window " + std::to_string(window) +
                                 " is gone");
    return attributes;
}

windowGeometry xClient::geometry(Window window)
{
    const XWindowAttributes attributes = attributesOf(window);
    int x = 0, y = 0;
    Window child;
    // The x and y in the attributes are relative to the parent window, so the origin is translated
    // to the root instead.
    if (!XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
        throw std::runtime_error("XTranslateCoordinates failed: window " + std::to_string(window) +
                                 " is gone");
    return {x, y, attributes.width, attributes.height};
}

xImage xClient::capture(Window window)
{
    const XWindowAttributes attributes = attributesOf(window);
    // The server refuses this for a window that is unmapped or reaches past the screen's edge; the
    // error goes to reportXError and the null image throws below.
    XImage* image = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("XGetImage failed");
    std::vector<rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(attributes.width * attributes.height));
    // Row by row, to match xImage::at: in an image 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back({channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                              channel(pixel, image->blue_mask)});
        }
    XDestroyImage(image);
    return {attributes.width, attributes.height, std::move(pixels)};
}

void xClient::movePointer(Window window, int x, int y)
{
    // Asked again on each move, so a window that has moved is still hit: with its corner at (100,
    // 50), (10, 20) becomes (110, 70).
    const windowGeometry at = geometry(window);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), at.x + x, at.y + y, CurrentTime);
    sync();
}

void xClient::pressButton(unsigned button)
{
    // The press carries no position and lands wherever the pointer is, so move it first.
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    sync();
}

void xClient::releaseButton(unsigned button)
{
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    sync();
}

void xClient::drag(Window window, unsigned button, int x0, int y0, int x1, int y1, int steps)
{
    movePointer(window, x0, y0);
    pause(30);
    pressButton(button);
    pause(30);
    // Each point is computed from the start, multiplying before dividing, so rounding does not add
    // up and the last step is exactly (x1, y1): 400 to 430 in 10 steps goes 403, 406, up to 430.
    for (int i = 1; i <= steps; ++i) {
        movePointer(window, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        pause(10);
    }
    pause(30);
    releaseButton(button);
    pause(30);
}

void xClient::tapKey(const char* keysymName)
{
    const KeySym keysym = XStringToKeysym(keysymName);
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    if (!code)
        throw std::runtime_error(std::string("no key for ") + keysymName);
    // A keysym on the key's second level (an upper-case letter) is typed as a user
    // types it, with Shift held; the key alone would give the first level's.
    const bool shifted = XkbKeycodeToKeysym(dpy, code, 0, 0) != keysym;
    if (shifted && XkbKeycodeToKeysym(dpy, code, 0, 1) != keysym)
        throw std::runtime_error(std::string("no level of its key gives ") + keysymName);
    // Looked up before the first event is sent, so that a throw leaves no key held down.
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    if (shifted && !shift)
        throw std::runtime_error("no Shift key");
    if (shifted)
        XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    sync();
    // The key goes up before Shift, so both its press and its release happen with Shift held.
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
    sync();
}

void xClient::sendDeleteWindow(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events that client selected.
    XSendEvent(dpy, window, False, NoEventMask, &event);
    sync();
}

void xClient::resize(Window window, int width, int height)
{
    XResizeWindow(dpy, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync();
}

void xClient::sync()
{
    // Waits until the server has processed what was sent, so errors from those requests have
    // reached reportXError by then. False keeps queued events instead of discarding them.
    XSync(dpy, False);
}
