// A GLX context on $DISPLAY, current on a 1×1 pbuffer: nothing is ever shown.
#include <cstdlib>
#include <string>

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include "glContext.h"

namespace {

// Like its EGL counterpart it is filled step by step, and the destructor skips what was not made.
// The connection is closed last because the other calls go through it.
class glxContext final : public madeContext {
public:
    ~glxContext() override
    {
        if (!display)
            return;
        glXMakeContextCurrent(display, None, None, nullptr);
        if (context)
            glXDestroyContext(display, context);
        if (pbuffer)
            glXDestroyPbuffer(display, pbuffer);
        XCloseDisplay(display);
    }

    Display* display = nullptr;
    GLXContext context = nullptr;
    GLXPbuffer pbuffer = 0;
};

// Errors from the server (a context version it refuses, say) would end the process
// through Xlib's default handler; they are noted instead and read after a sync.
bool xErrorSeen = false;
// Xlib hands an error handler no pointer of the caller's, so the result has to go through a
// variable at file level. Xlib ignores the value returned.
int noteXError(Display*, XErrorEvent*)
{
    xErrorSeen = true;
    return 0;
}

// Makes a context, or gives null when the function is missing or the server reports an error. The
// callers check the extension first, since glXGetProcAddressARB may give a non-null pointer for a
// function that the driver does not support.
GLXContext createWithAttributes(Display* display, GLXFBConfig config, const int* attributes)
{
    const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (!create)
        return nullptr;
    // Cleared for each try: otherwise the error from a refused 4.6 would still be set when 4.5
    // succeeds, and that good context would be thrown away.
    xErrorSeen = false;
    const auto previous = XSetErrorHandler(noteXError);
    GLXContext context = create(display, config, nullptr, True, attributes);
    // Xlib sends requests without waiting for their errors. The sync brings in those of the
    // creation while noteXError is still installed; with the previous handler back first, a late
    // error would go to that one and xErrorSeen would miss it.
    XSync(display, False);
    XSetErrorHandler(previous);
    // A context pointer alone does not prove success, since the client side may have built its
    // object before the server's refusal arrived.
    if (xErrorSeen && context) {
        glXDestroyContext(display, context);
        context = nullptr;
    }
    return context;
}

} // namespace

std::unique_ptr<madeContext> makeGLXContext(const contextRequest& request, std::string& error)
{
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY is treated like one that is not set.
    if (!name || !*name) {
        error = "--glx: DISPLAY is not set";
        return nullptr;
    }
    auto made = std::make_unique<glxContext>();
    made->display = XOpenDisplay(name);
    if (!made->display) {
        error = std::string("--glx: cannot open display ") + name;
        return nullptr;
    }
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    // The version is folded into one number to compare: 1.3 gives 103 and passes, 1.2 gives 102
    // and is refused. The configs and pbuffers used below came with GLX 1.3.
    if (!glXQueryExtension(made->display, &errorBase, &eventBase) ||
        !glXQueryVersion(made->display, &major, &minor) || major * 100 + minor < 103) {
        error = std::string("--glx: display ") + name + " has no GLX 1.3";
        return nullptr;
    }
    const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs =
        glXChooseFBConfig(made->display, DefaultScreen(made->display), configAttributes, &count);
    if (!configs || count < 1) {
        if (configs)
            XFree(configs);
        error = std::string("--glx: display ") + name + " has no RGBA pbuffer config";
        return nullptr;
    }
    // The handle is copied out before XFree, which releases the array but not the config that the
    // handle stands for.
    const GLXFBConfig config = configs[0];
    XFree(configs);

    const char* extensions = glXQueryExtensionsString(made->display, DefaultScreen(made->display));
    // The option that the final error message names; the core and ES cases replace it.
    std::string what = "--glx";
    switch (request.kind) {
    case contextKind::compatibility:
        made->context = glXCreateNewContext(made->display, config, GLX_RGBA_TYPE, nullptr, True);
        if (!made->context)
            error = "--glx: glXCreateNewContext failed";
        break;
    case contextKind::core:
        what = "--core";
        if (!hasExtension(extensions, "GLX_ARB_create_context_profile")) {
            error = "--core: GLX_ARB_create_context_profile is missing";
            return nullptr;
        }
        // Tried from 4.6 down to 3.2, and the first version the server accepts is kept.
        // createWithAttributes turns a refusal into null, so the loop can go on after an X error.
        for (const glVersion version : coreVersions) {
            const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, version.major, GLX_CONTEXT_MINOR_VERSION_ARB,
                                      version.minor, GLX_CONTEXT_PROFILE_MASK_ARB,
                                      GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
            made->context = createWithAttributes(made->display, config, attributes);
            if (made->context)
                break;
        }
        if (!made->context)
            error = "--core: the driver offers no core profile of 3.2 or later";
        break;
    case contextKind::es: {
        what = "--gles " + std::to_string(request.esVersion);
        // Either extension will do, as both define the same profile bit.
        if (!hasExtension(extensions, "GLX_EXT_create_context_es_profile") &&
            !hasExtension(extensions, "GLX_EXT_create_context_es2_profile")) {
            error = what + ": GLX_EXT_create_context_es_profile is missing";
            return nullptr;
        }
        const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, request.esVersion, GLX_CONTEXT_MINOR_VERSION_ARB,
                                  0, GLX_CONTEXT_PROFILE_MASK_ARB, GLX_CONTEXT_ES_PROFILE_BIT_EXT, None};
        made->context = createWithAttributes(made->display, config, attributes);
        if (!made->context)
            error = what + ": the driver offers no OpenGL ES " + std::to_string(request.esVersion) + " context";
        break;
    }
    }
    if (!made->context)
        return nullptr;
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    // The pbuffer comes from the same config as the context, which keeps the two compatible when
    // they are bound together. It is stored in made before the binding is tried, so a failure
    // there still frees it.
    made->pbuffer = glXCreatePbuffer(made->display, config, pbufferAttributes);
    if (!made->pbuffer || !glXMakeContextCurrent(made->display, made->pbuffer, made->pbuffer, made->context)) {
        error = what + ": glXMakeContextCurrent on a pbuffer failed";
        return nullptr;
    }
    return made;
}
