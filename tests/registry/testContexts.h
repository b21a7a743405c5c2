// The real contexts that the tests of several contexts use, made by the context
// makers (tools/glcontext) and kept alive side by side: each can be made current
// again, released, and asked what its driver lists by itself. Include it first: the
// X headers' macros (None, Status, Bool) clash with gtest's.
#pragma once

// Before the X headers.
#include "driverNames.h"

#include <EGL/egl.h>
#include <GL/glx.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding.h"
#include "glContext.h"
#include "xvfb.h"

inline contextBinding::procAddress eglLookup(const char* name)
{
    return eglGetProcAddress(name);
}

inline contextBinding::procAddress glxLookup(const char* name)
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

// Leaves this thread with no EGL context current.
inline void releaseEgl()
{
    const EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// One context from the makers, current on the calling thread once made. What it was
// made current with is noted then, so that it can be made current again.
class testContext {
public:
    explicit testContext(const contextRequest& request)
    {
        if (request.binding == bindingChoice::glx) {
            server = std::make_unique<xvfbServer>(320, 240);
            contextRequest onServer = request;
            onServer.display = server->display();
            made = make(onServer);
            glxDisplay = glXGetCurrentDisplay();
            glxDraw = glXGetCurrentDrawable();
            glxRead = glXGetCurrentReadDrawable();
            glxHandle = glXGetCurrentContext();
        } else {
            made = make(request);
            eglDisplay = eglGetCurrentDisplay();
            eglHandle = eglGetCurrentContext();
        }
    }
    testContext(const testContext&) = delete;
    testContext& operator=(const testContext&) = delete;

    void makeCurrent() const
    {
        const bool current =
            glxHandle ? glXMakeContextCurrent(glxDisplay, glxDraw, glxRead, glxHandle) != False
                      : eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglHandle) != EGL_FALSE;
        if (!current)
            throw std::runtime_error("the context cannot be made current again");
    }
    void release() const
    {
        if (glxHandle)
            glXMakeContextCurrent(glxDisplay, None, None, nullptr);
        else
            eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }

    // The binding's handle of the context, as the registry keys it.
    const void* handle() const { return glxHandle ? static_cast<const void*>(glxHandle) : eglHandle; }

    contextBinding::procAddress lookup(const char* name) const
    {
        return glxHandle ? glxLookup(name) : eglLookup(name);
    }

private:
    static std::unique_ptr<madeContext> make(const contextRequest& request)
    {
        contextError error;
        std::unique_ptr<madeContext> context = makeContext(request, error);
        if (!context)
            throw std::runtime_error("no context: " + error.reason);
        return context;
    }

    // Declared first, so that it stops after the context and its connection go.
    std::unique_ptr<xvfbServer> server;
    std::unique_ptr<madeContext> made;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglHandle = EGL_NO_CONTEXT;
    Display* glxDisplay = nullptr;
    GLXDrawable glxDraw = 0;
    GLXDrawable glxRead = 0;
    GLXContext glxHandle = nullptr;
};

// Makes context current and answers its handle.
inline const void* currentHandle(const testContext& context)
{
    context.makeCurrent();
    return context.handle();
}

// The driver's names and its window system's on the context current on this thread,
// GLX's or EGL's.
inline std::vector<std::string> currentDriverNames()
{
    const bool glx = glXGetCurrentContext() != nullptr;
    const char* windowSystemNames =
        glx ? glXQueryExtensionsString(glXGetCurrentDisplay(), DefaultScreen(glXGetCurrentDisplay()))
            : eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS);
    const auto getStringi =
        reinterpret_cast<PFNGLGETSTRINGIPROC>((glx ? glxLookup : eglLookup)("glGetStringi"));
    return driverNames(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), getStringi,
                       windowSystemNames);
}

// The kinds the tests use; Mesa gives its highest ES for ES 2 (3.2 here) and 4.5 for core.
inline const contextRequest eglCompatibility = compatibilityRequest(bindingChoice::egl);
inline const contextRequest eglCore = coreRequest(bindingChoice::egl);
inline const contextRequest eglEs1 = esRequest(bindingChoice::egl, 1);
inline const contextRequest eglEs2 = esRequest(bindingChoice::egl, 2);
inline const contextRequest glxCompatibility = compatibilityRequest(bindingChoice::glx);
