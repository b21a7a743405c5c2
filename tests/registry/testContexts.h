// The real contexts that the tests of several contexts make, kept in this one small
// header so that a shared context maker can take its place: EGL surfaceless ones of
// each kind (eglContext.h), a GLX one on a private Xvfb, and what the driver lists on
// the current context by itself. Include it first: the X headers' macros (None,
// Status, Bool) clash with gtest's.
#pragma once

// Before the X headers.
#include "driverNames.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "eglContext.h"
#include "windowSystem.h"
#include "xvfb.h"

inline const eglContextKind eglEs2{EGL_OPENGL_ES_API, EGL_OPENGL_ES2_BIT, {EGL_CONTEXT_MAJOR_VERSION, 2}};
inline const eglContextKind eglCore{EGL_OPENGL_API,
                                    EGL_OPENGL_BIT,
                                    {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT}};

// Leaves this thread with no EGL context current.
inline void releaseEgl()
{
    eglMakeCurrent(surfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The handle of context, which this makes current.
inline const void* currentHandle(const eglContext& context)
{
    context.makeCurrent();
    return eglGetCurrentContext();
}

// The GL names of the current context and the window system's, as driverNames()
// gives them.
inline std::vector<std::string> currentDriverNames(const char* windowSystemNames,
                                                   windowSystem::procAddress (*lookup)(const char*))
{
    const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(lookup("glGetStringi"));
    return driverNames(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), getStringi, windowSystemNames);
}

inline windowSystem::procAddress eglLookup(const char* name)
{
    return eglGetProcAddress(name);
}

inline windowSystem::procAddress glxLookup(const char* name)
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

inline std::vector<std::string> currentEglNames()
{
    return currentDriverNames(eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS), eglLookup);
}

// A compatibility context made by glXCreateNewContext on a window of a private Xvfb;
// current on the calling thread by makeCurrent().
class glxContext {
public:
    glxContext() : server(320, 240), display(XOpenDisplay(server.display().c_str()))
    {
        if (!display)
            throw std::runtime_error("cannot open display " + server.display());
        screen = DefaultScreen(display);
        const int configAttributes[] = {GLX_X_RENDERABLE, True,         GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                                        GLX_RENDER_TYPE,  GLX_RGBA_BIT, None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display, screen, configAttributes, &count);
        if (!configs || count < 1)
            throw std::runtime_error("glXChooseFBConfig found no config");
        const GLXFBConfig config = configs[0];
        XFree(configs);
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
        if (!visual)
            throw std::runtime_error("no visual for the config");
        const Window root = RootWindow(display, screen);
        XSetWindowAttributes windowAttributes{};
        windowAttributes.colormap = colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        window = XCreateWindow(display, root, 0, 0, 64, 64, 0, visual->depth, InputOutput, visual->visual,
                               CWColormap, &windowAttributes);
        XFree(visual);
        context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
        if (!context)
            throw std::runtime_error("the GLX context was not made");
    }
    ~glxContext()
    {
        if (glXGetCurrentContext() == context)
            release();
        glXDestroyContext(display, context);
        XDestroyWindow(display, window);
        XFreeColormap(display, colormap);
        XCloseDisplay(display);
    }
    glxContext(const glxContext&) = delete;
    glxContext& operator=(const glxContext&) = delete;

    void makeCurrent() const
    {
        if (!glXMakeCurrent(display, window, context))
            throw std::runtime_error("glXMakeCurrent failed");
    }
    void release() const { glXMakeCurrent(display, None, nullptr); }

    // With this context current: the driver's names and GLX's.
    std::vector<std::string> driverNames() const
    {
        return currentDriverNames(glXQueryExtensionsString(display, screen), glxLookup);
    }

private:
    xvfbServer server;
    Display* display;
    int screen = 0;
    Colormap colormap = 0;
    Window window = 0;
    GLXContext context = nullptr;
};
