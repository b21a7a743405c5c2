// A desktop GL context on Mesa's surfaceless EGL platform: no X server, no window.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

// Makes the context current on this thread; false, with a line saying why, when
// the driver cannot. contextAttributes (EGL_NONE-terminated) choose a version or
// profile; without them the driver's default (compatibility) context is made.
inline bool makeSurfacelessContext(const EGLint* contextAttributes = nullptr)
{
    const EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        std::printf("no surfaceless EGL display\n");
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(display, configAttributes, &config, 1, &configs) ||
        configs < 1) {
        std::printf("no desktop GL config\n");
        return false;
    }
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        std::printf("no current context\n");
        return false;
    }
    // The context and the display stay to the end of the process: terminating the
    // display unloads Mesa's driver, whose own leftovers a leak checker would then
    // blame on an unknown module.
    return true;
}
