// An EGL context on Mesa's surfaceless platform: no X server, no window, current
// with no surface at all.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "glContext.h"

namespace {

// eglGetError answers for the thread's latest EGL call and then clears it, so this has to run
// right after the call that failed, before a destructor makes EGL calls of its own.
// EGL_BAD_CONFIG, for one, reads "(EGL error 0x3005)".
std::string eglFailure(const std::string& what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return what + " (EGL error " + code + ")";
}

// The platform gives one display, which eglTerminate ends for every context on it:
// it is initialised with the first context made here and terminated with the last.
std::mutex displayLock;
int contextsOnDisplay = 0;

// A display that fails to initialise is not counted, so the caller must not release it.
// Initialising one that is already initialised succeeds and changes nothing, which is why a single
// eglTerminate matches many calls here.
bool holdDisplay(EGLDisplay display)
{
    const std::lock_guard<std::mutex> hold(displayLock);
    if (!eglInitialize(display, nullptr, nullptr))
        return false;
    ++contextsOnDisplay;
    return true;
}

void releaseDisplay(EGLDisplay display)
{
    // The count and the EGL call share one lock: otherwise a last release on one thread could
    // terminate the display between another thread's eglInitialize and its increment. With two
    // contexts the count goes 2, 1, 0, and only the second release terminates.
    const std::lock_guard<std::mutex> hold(displayLock);
    if (--contextsOnDisplay == 0)
        eglTerminate(display);
}

class eglContext final : public madeContext {
public:
    // Takes over a display held by holdDisplay.
    explicit eglContext(EGLDisplay heldDisplay) : display(heldDisplay) {}
    ~eglContext() override
    {
        // Still EGL_NO_CONTEXT when makeEGLContext gave up early; then there is only the display
        // to release.
        if (context != EGL_NO_CONTEXT) {
            // EGL puts off destroying a context that is current, so it is released first. If a
            // different context is current here, that one is left alone.
            if (eglGetCurrentContext() == context)
                eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        releaseDisplay(display);
    }
    eglContext(const eglContext&) = delete;
    eglContext& operator=(const eglContext&) = delete;

    windowSystemFacts facts() const override
    {
        // A string EGL cannot give comes back null, and a std::string must not be built from null.
        const auto text = [](EGLDisplay on, EGLint name) {
            const char* value = eglQueryString(on, name);
            return std::string(value ? value : "");
        };
        windowSystemFacts facts;
        facts.version = text(display, EGL_VERSION);
        facts.vendor = text(display, EGL_VENDOR);
        facts.clientApis = text(display, EGL_CLIENT_APIS);
        facts.clientExtensions = text(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        // Asking of no display is an error where EGL has no client extensions.
        eglGetError();
        return facts;
    }
    glProcedure procAddress(const char* name) const override { return eglGetProcAddress(name); }

    const EGLDisplay display;
    // Filled in by makeEGLContext after construction; from then on the destructor owns it.
    EGLContext context = EGL_NO_CONTEXT;
};

EGLint renderableBit(const contextRequest& request)
{
    if (request.kind != contextKind::es)
        return EGL_OPENGL_BIT;
    switch (request.esVersion) {
    case 1:
        return EGL_OPENGL_ES_BIT;
    case 2:
        return EGL_OPENGL_ES2_BIT;
    // Any esVersion other than 1 or 2 ends up here, so keeping it in range is up to the caller.
    default:
        return EGL_OPENGL_ES3_BIT;
    }
}

EGLContext createCore(EGLDisplay display, EGLConfig config, const contextRequest& request)
{
    // The first version accepted wins. A driver that stops at 4.5 refuses 4.6 and returns on the
    // second pass; a request for one exact version gets a single pass. When all are refused, the
    // EGL error left for the caller is that of the last attempt.
    for (const glVersion version : coreVersionsToAsk(request)) {
        std::vector<EGLint> attributes = {
            EGL_CONTEXT_MAJOR_VERSION,       version.major,
            EGL_CONTEXT_MINOR_VERSION,       version.minor,
            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT};
        if (request.forwardCompatible)
            attributes.insert(attributes.end(), {EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE, EGL_TRUE});
        attributes.push_back(EGL_NONE);
        const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes.data());
        if (context != EGL_NO_CONTEXT)
            return context;
    }
    return EGL_NO_CONTEXT;
}

} // namespace

std::unique_ptr<madeContext> makeEGLContext(const contextRequest& request, contextError& error)
{
    // Client extensions are asked of no display; the surfaceless platform is Mesa's.
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        error = {contextError::binding, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)"};
        return nullptr;
    }
    const EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = {contextError::binding, eglFailure("no surfaceless EGL display")};
        return nullptr;
    }
    if (!holdDisplay(display)) {
        error = {contextError::binding, eglFailure("eglInitialize failed")};
        return nullptr;
    }
    // From here the display is released with the context, made or not.
    auto made = std::make_unique<eglContext>(display);
    const bool es = request.kind == contextKind::es;
    const std::string esContext =
        "the driver offers no OpenGL ES " + std::to_string(request.esVersion) + " context";
    // The bound API is state of the calling thread, and eglCreateContext makes a context of
    // whichever API is bound, so this must come before the switch below.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = {contextError::kind, eglFailure("eglBindAPI failed")};
        return nullptr;
    }
    // This platform has no windows, so the config must allow pbuffers rather than
    // the default window surfaces; the context is made current with none.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       renderableBit(request), EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not a failure to EGL: the call succeeds with count 0, so both are
    // tested. The code in the message is then 0x3000, EGL_SUCCESS.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        // Without a config for ES only the kind asked for is missing; without one for desktop
        // OpenGL the binding itself counts as failed.
        error = es ? contextError{contextError::kind, eglFailure(esContext + " (no config)")}
                   : contextError{contextError::binding, eglFailure("no config for desktop OpenGL")};
        return nullptr;
    }

    switch (request.kind) {
    case contextKind::compatibility:
        made->context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
        if (made->context == EGL_NO_CONTEXT)
            error = {contextError::kind, eglFailure("eglCreateContext failed")};
        break;
    case contextKind::core:
        made->context = createCore(display, config, request);
        if (made->context == EGL_NO_CONTEXT)
            error = {contextError::kind, eglFailure(noCoreProfile(request))};
        break;
    case contextKind::es: {
        // Only the major version is given and the minor defaults to 0, so esVersion 3 asks for
        // 3.0.
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, request.esVersion, EGL_NONE};
        made->context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
        if (made->context == EGL_NO_CONTEXT)
            error = {contextError::kind, eglFailure(esContext)};
        break;
    }
    }
    // The switch has already put the reason in error. Returning destroys made, which gives the
    // display back.
    if (made->context == EGL_NO_CONTEXT)
        return nullptr;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, made->context)) {
        error = {contextError::kind, eglFailure("eglMakeCurrent with no surface failed")};
        return nullptr;
    }
    return made;
}
