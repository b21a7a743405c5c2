// An EGL context on Mesa's surfaceless platform: no X server, no window, current
// with no surface at all.
#include <cstdio>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "glContext.h"

namespace {

// eglGetError gives the error of the thread's latest EGL call and resets it, so this has to run
// before any other EGL call. A call that succeeded without finding anything, such as
// eglChooseConfig with a count of 0, shows as 0x3000, EGL_SUCCESS.
std::string eglFailure(const std::string& what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return what + " (EGL error " + code + ")";
}

// makeEGLContext fills the fields as it goes, so the destructor also cleans up after a failure
// halfway: a field still at its initial value has nothing to release.
class eglContext final : public madeContext {
public:
    ~eglContext() override
    {
        if (display == EGL_NO_DISPLAY)
            return;
        // The context is released first, because EGL puts off destroying one that is still
        // current. The display goes last, as the calls before it need it.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
        eglTerminate(display);
    }

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

// The config has to name the API the context will be made for. Version 3 takes the default branch.
EGLint renderableBit(const contextRequest& request)
{
    if (request.kind != contextKind::es)
        return EGL_OPENGL_BIT;
    switch (request.esVersion) {
    case 1:
        return EGL_OPENGL_ES_BIT;
    case 2:
        return EGL_OPENGL_ES2_BIT;
    default:
        return EGL_OPENGL_ES3_BIT;
    }
}

} // namespace

std::unique_ptr<madeContext> makeEGLContext(const contextRequest& request, std::string& error)
{
    // Client extensions are asked of no display; the surfaceless platform is Mesa's.
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        error = "--egl: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    // From here on made owns what is opened, and each early return below cleans up through its
    // destructor.
    auto made = std::make_unique<eglContext>();
    made->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (made->display == EGL_NO_DISPLAY) {
        error = eglFailure("--egl: no surfaceless EGL display");
        return nullptr;
    }
    if (!eglInitialize(made->display, nullptr, nullptr)) {
        error = eglFailure("--egl: eglInitialize failed");
        made->display = EGL_NO_DISPLAY; // nothing to terminate
        return nullptr;
    }
    const bool es = request.kind == contextKind::es;
    const std::string what = es ? "--gles " + std::to_string(request.esVersion) : "--egl";
    // eglCreateContext makes a context for the API bound on this thread, which is OpenGL ES until
    // told otherwise, so this has to come before the contexts below.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = eglFailure(what + ": eglBindAPI failed");
        return nullptr;
    }
    // This platform has no windows, so the config must allow pbuffers rather than
    // the default window surfaces; the context is made current with none.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       renderableBit(request), EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call succeeds even when no config matches, hence the test of count as well. Room for one
    // config is enough: the first in EGL's own order is used.
    if (!eglChooseConfig(made->display, configAttributes, &config, 1, &count) || count < 1) {
        error = es ? eglFailure(what + ": the driver offers no OpenGL ES " + std::to_string(request.esVersion) +
                                " context (no config)")
                   : eglFailure(what + ": no config for desktop OpenGL");
        return nullptr;
    }

    switch (request.kind) {
    case contextKind::compatibility:
        // With no attributes no version is asked for, and the driver picks which one to give.
        made->context = eglCreateContext(made->display, config, EGL_NO_CONTEXT, nullptr);
        if (made->context == EGL_NO_CONTEXT)
            error = eglFailure("--egl: eglCreateContext failed");
        break;
    case contextKind::core:
        // A refused version gives EGL_NO_CONTEXT and the next lower one is tried: a driver that
        // ends at 4.5 refuses 4.6 and the loop stops at its second step. If all are refused, the
        // error code shown is that of the last try, 3.2.
        for (const glVersion version : coreVersions) {
            const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, version.major, EGL_CONTEXT_MINOR_VERSION,
                                         version.minor, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
            made->context = eglCreateContext(made->display, config, EGL_NO_CONTEXT, attributes);
            if (made->context != EGL_NO_CONTEXT)
                break;
        }
        if (made->context == EGL_NO_CONTEXT)
            error = eglFailure("--core: the driver offers no core profile of 3.2 or later");
        break;
    case contextKind::es: {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, request.esVersion, EGL_NONE};
        made->context = eglCreateContext(made->display, config, EGL_NO_CONTEXT, attributes);
        if (made->context == EGL_NO_CONTEXT)
            error = eglFailure(what + ": the driver offers no OpenGL ES " + std::to_string(request.esVersion) +
                               " context");
        break;
    }
    }
    // The case above has already set error.
    if (made->context == EGL_NO_CONTEXT)
        return nullptr;
    // Binding no surface needs a driver that supports surfaceless contexts; one that does not
    // fails here, although the context itself was made.
    if (!eglMakeCurrent(made->display, EGL_NO_SURFACE, EGL_NO_SURFACE, made->context)) {
        error = eglFailure(what + ": eglMakeCurrent with no surface failed");
        return nullptr;
    }
    return made;
}
