/* A desktop GL context on Mesa's surfaceless EGL platform, made current and never
   destroyed, so that it is still current while the process exits. C99 and C++. */
#ifndef SURFACELESS_CONTEXT_H
#define SURFACELESS_CONTEXT_H

#include <EGL/egl.h>
#include <EGL/eglext.h>

/* 1 when a context is current, else 0. */
static inline int makeSurfacelessContext(void)
{
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    EGLConfig config = NULL;
    EGLint count = 0;
    EGLContext context;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL) || !eglBindAPI(EGL_OPENGL_API) ||
        !eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return 0;
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, NULL);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

#endif
