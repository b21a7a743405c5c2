// Making a GL context current, for glextinfo and for the tests that need real
// contexts: which binding, which kind, and the context itself, current on the
// calling thread from when it is made. One file per binding, as in the registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum class bindingChoice { egl, glx, wgl };
enum class contextKind { compatibility, core, es };

struct glVersion {
    int major, minor;
};

struct contextRequest {
#ifdef _WIN32
    bindingChoice binding = bindingChoice::wgl;
#else
    bindingChoice binding = bindingChoice::egl;
#endif
    contextKind kind = contextKind::compatibility;
    int esVersion = 0; // 1, 2 or 3 with contextKind::es
    // With contextKind::core: exactly this version, or {0, 0} for the highest the
    // driver offers; and whether to ask for a forward-compatible one too.
    glVersion coreVersion{0, 0};
    bool forwardCompatible = false;
    std::string display; // GLX: the X display to open; $DISPLAY when empty
};

// The requests by kind, on a binding.
inline contextRequest compatibilityRequest(bindingChoice binding)
{
    contextRequest request;
    request.binding = binding;
    return request;
}
inline contextRequest coreRequest(bindingChoice binding, glVersion version = {0, 0},
                                  bool forwardCompatible = false)
{
    contextRequest request = compatibilityRequest(binding);
    request.kind = contextKind::core;
    request.coreVersion = version;
    request.forwardCompatible = forwardCompatible;
    return request;
}
inline contextRequest esRequest(bindingChoice binding, int version)
{
    contextRequest request = compatibilityRequest(binding);
    request.kind = contextKind::es;
    request.esVersion = version;
    return request;
}

// What the window-system binding says of itself, for a report beside the context's
// own strings; a fact the binding does not have stays empty.
struct windowSystemFacts {
    std::string version;                     // EGL_VERSION; GLX: glXQueryVersion's "major.minor"
    std::string vendor;                      // EGL_VENDOR; GLX: the client library's GLX_VENDOR
    std::string clientApis;                  // EGL_CLIENT_APIS
    std::string clientExtensions;            // EGL's client extensions, asked of no display
    std::string serverVendor, serverVersion; // GLX: the X server's GLX_VENDOR and GLX_VERSION
};

// An entry point as the binding's lookup answers it.
using glProcedure = void (*)();

// A context made current by makeContext. Destroying it releases it where it is still
// current on the calling thread, then destroys it and whatever was opened for it
// (display, surface, window).
class madeContext {
public:
    virtual ~madeContext() = default;
    virtual windowSystemFacts facts() const = 0;
    // The binding's own lookup (eglGetProcAddress, glXGetProcAddressARB,
    // wglGetProcAddress), for a command that a program needs whatever the registry
    // loaded; null when the binding has none of that name.
    virtual glProcedure procAddress(const char* name) const = 0;
};

// Why no context was made: the binding itself failed (no display, no driver, no
// config), or it works but gives no context of the kind asked for; and how, in words.
struct contextError {
    enum { binding, kind } failed = binding;
    std::string reason;
};

// Makes the context asked for current, or answers null with error set; a context
// that answers no GL version is none. Not for two threads at once: the GLX maker
// catches X errors with a process-wide handler.
std::unique_ptr<madeContext> makeContext(const contextRequest& request, contextError& error);

// The core versions to ask for, highest first: a driver may give exactly the
// version asked, so the highest it offers is found by asking down to 3.2.
inline constexpr glVersion coreVersions[] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2},
                                             {4, 1}, {4, 0}, {3, 3}, {3, 2}};

// What the makers share: the versions to ask for on a core request, in order, and
// the words for having none of them.
std::vector<glVersion> coreVersionsToAsk(const contextRequest& request);
std::string noCoreProfile(const contextRequest& request);

// Whether the space-separated list names (null for none) holds name as a whole word.
bool hasExtension(const char* names, const char* name);

// One per binding, each in a file of its own; makeContext picks by request.binding.
std::unique_ptr<madeContext> makeEGLContext(const contextRequest& request, contextError& error);
std::unique_ptr<madeContext> makeGLXContext(const contextRequest& request, contextError& error);
std::unique_ptr<madeContext> makeWGLContext(const contextRequest& request, contextError& error);
