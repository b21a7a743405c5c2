// Real EGL contexts on Mesa's surfaceless platform: desktop GL of any profile and
// OpenGL ES, current with no surface and no X server at all.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

// What to ask eglCreateContext for.
struct eglContextKind {
    EGLenum api = EGL_OPENGL_API;       // or EGL_OPENGL_ES_API
    EGLint renderable = EGL_OPENGL_BIT; // the config's EGL_RENDERABLE_TYPE
    std::vector<EGLint> attributes;     // for eglCreateContext, without EGL_NONE
};

inline const eglContextKind eglCompatibility{};

// The process's surfaceless display, initialised once.
inline EGLDisplay surfacelessDisplay()
{
    static const EGLDisplay display = [] {
        EGLDisplay found = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (found == EGL_NO_DISPLAY || !eglInitialize(found, nullptr, nullptr))
            throw std::runtime_error("no surfaceless EGL display");
        return found;
    }();
    return display;
}

// One context, made current on the calling thread by makeCurrent(); released and
// destroyed with the object.
class eglContext {
public:
    explicit eglContext(const eglContextKind& kind = eglCompatibility) : display(surfacelessDisplay())
    {
        if (!eglBindAPI(kind.api))
            fail("eglBindAPI");
        // The default surface type asks for windows, which this platform has none of.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                           kind.renderable, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
            fail("eglChooseConfig");
        std::vector<EGLint> attributes = kind.attributes;
        attributes.push_back(EGL_NONE);
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes.data());
        if (context == EGL_NO_CONTEXT)
            fail("eglCreateContext");
    }
    ~eglContext()
    {
        if (eglGetCurrentContext() == context)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    eglContext(const eglContext&) = delete;
    eglContext& operator=(const eglContext&) = delete;

    void makeCurrent() const
    {
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
            fail("eglMakeCurrent without a surface");
    }

    const EGLDisplay display;

private:
    [[noreturn]] static void fail(const char* what)
    {
        char code[16];
        std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(eglGetError()));
        throw std::runtime_error(std::string(what) + " failed (EGL error " + code + ")");
    }

    EGLContext context = EGL_NO_CONTEXT;
};
