// A GLX context on an X display, current on a 1×1 pbuffer: nothing is ever shown.
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include "glContext.h"

namespace {

// X errors while a context is made or given up: Xlib's default handler would end the
// process on the first one (a context the server refuses, say, or a driver that did
// not load). The first error is noted instead and read after a sync; the handler
// before is put back when the trap goes.
class xErrorTrap {
public:
    // XSetErrorHandler hands back the handler it replaces, kept for the destructor. The handler
    // belongs to the whole process, so errors on other displays land here too while a trap lives.
    xErrorTrap() : previous(XSetErrorHandler(note)) { firstError = 0; }
    ~xErrorTrap() { XSetErrorHandler(previous); }
    xErrorTrap(const xErrorTrap&) = delete;
    xErrorTrap& operator=(const xErrorTrap&) = delete;

    // Waits for the server to answer every request so far; the name of the first
    // error since the last call ("BadValue", "GLXBadFBConfig"), or empty for none.
    static std::string check(Display* display)
    {
        // Xlib sends requests in batches and errors arrive later, so without this round trip a
        // refusal could show up after the check. False keeps queued events.
        XSync(display, False);
        const int code = firstError;
        firstError = 0;
        if (!code)
            return "";
        char text[128] = "";
        XGetErrorText(display, code, text, sizeof text);
        // Xlib adds a description in brackets after the name.
        std::string name = text;
        // "BadValue (integer parameter out of range for operation)" becomes "BadValue". With no
        // bracket, find answers npos and the whole text is kept.
        return name.substr(0, name.find(" ("));
    }

private:
    // Xlib calls this while it reads from the server, when no further requests may be made, so it
    // only records. Later errors are dropped until check() clears the first, since they often just
    // follow from it.
    static int note(Display*, XErrorEvent* event)
    {
        if (!firstError)
            firstError = event->error_code;
        return 0;
    }

    // Static because Xlib passes its handler no pointer of the caller's; all traps therefore share
    // it.
    static inline int firstError = 0;
    XErrorHandler previous;
};

// xError is empty when a call failed without the server sending an error; the words then stand
// alone. Otherwise the result reads like "glXCreatePbuffer failed (X error BadAlloc)".
std::string withXError(const std::string& what, const std::string& xError)
{
    return xError.empty() ? what : what + " (X error " + xError + ")";
}

class glxContext final : public madeContext {
public:
    // Works on a half-made object: makeGLXContext fills the members in order, and those not
    // reached are still null. The display is closed last because the other calls go through it.
    ~glxContext() override
    {
        if (!display)
            return;
        if (context && glXGetCurrentContext() == context)
            glXMakeContextCurrent(display, None, None, nullptr);
        if (context)
            glXDestroyContext(display, context);
        if (pbuffer)
            glXDestroyPbuffer(display, pbuffer);
        XCloseDisplay(display);
    }

    windowSystemFacts facts() const override
    {
        const auto text = [](const char* value) { return std::string(value ? value : ""); };
        windowSystemFacts facts;
        int major = 0, minor = 0;
        if (glXQueryVersion(display, &major, &minor))
            facts.version = std::to_string(major) + '.' + std::to_string(minor);
        // The client library and the X server may come from different vendors, so each is asked
        // separately: this one locally, the next two from the server.
        facts.vendor = text(glXGetClientString(display, GLX_VENDOR));
        facts.serverVendor = text(glXQueryServerString(display, DefaultScreen(display), GLX_VENDOR));
        facts.serverVersion = text(glXQueryServerString(display, DefaultScreen(display), GLX_VERSION));
        return facts;
    }
    glProcedure procAddress(const char* name) const override
    {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    }

    Display* display = nullptr;
    GLXContext context = nullptr;
    GLXPbuffer pbuffer = 0;
};

// A context made by create(), or null with xError naming the server's refusal.
template <typename creator> GLXContext createChecked(Display* display, creator create, std::string& xError)
{
    GLXContext context = create();
    // The context comes back before the server has judged the request, so a non-null pointer
    // proves nothing until this sync.
    xError = xErrorTrap::check(display);
    if (!xError.empty() && context) {
        // The client's half of a refused context still has to be freed. That can raise an error of
        // its own, which the second check discards so that it is not blamed on the next attempt;
        // xError keeps the first one.
        glXDestroyContext(display, context);
        xErrorTrap::check(display);
        context = nullptr;
    }
    return context;
}

GLXContext createWithAttributes(Display* display, GLXFBConfig config, const std::vector<int>& attributes,
                                std::string& xError)
{
    const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (!create) {
        // Cleared so that the caller's message does not carry the error of an earlier call.
        xError.clear();
        return nullptr;
    }
    // GLX reads the list up to None, so callers pass theirs without it.
    std::vector<int> terminated = attributes;
    terminated.push_back(None);
    return createChecked(
        display, [&] { return create(display, config, nullptr, True, terminated.data()); }, xError);
}

} // namespace

std::unique_ptr<madeContext> makeGLXContext(const contextRequest& request, contextError& error)
{
    const char* environmentName = std::getenv("DISPLAY");
    // A display named in the request wins over the environment: ":1" there opens ":1" even when
    // DISPLAY is ":0". An unset DISPLAY becomes the empty string, refused below.
    const std::string name = !request.display.empty() ? request.display
                             : environmentName        ? environmentName
                                                      : "";
    if (name.empty()) {
        error = {contextError::binding, "DISPLAY is not set"};
        return nullptr;
    }
    // Before the context, so that giving up a half-made one is caught too.
    const xErrorTrap trap;
    auto made = std::make_unique<glxContext>();
    made->display = XOpenDisplay(name.c_str());
    if (!made->display) {
        error = {contextError::binding, "cannot open display " + name};
        return nullptr;
    }
    Display* const display = made->display;
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    // Framebuffer configs and pbuffers, used from here on, came with GLX 1.3. The sum orders
    // versions: 1.2 gives 102 and is refused, 1.3 gives 103 and 1.4 gives 104, which pass.
    if (!glXQueryExtension(display, &errorBase, &eventBase) || !glXQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 103) {
        error = {contextError::binding, "display " + name + " has no GLX 1.3"};
        return nullptr;
    }
    // The drawable type must be named, because GLX looks for window configs by default.
    const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    if (!configs || count < 1) {
        if (configs)
            XFree(configs);
        error = {contextError::binding, "display " + name + " has no RGBA pbuffer config"};
        return nullptr;
    }
    // GLX sorts the best match first. The handle is copied out before XFree, which frees the array
    // but not the configs it lists.
    const GLXFBConfig config = configs[0];
    XFree(configs);

    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    std::string xError;
    switch (request.kind) {
    case contextKind::compatibility:
        made->context = createChecked(
            display, [&] { return glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True); },
            xError);
        if (!made->context)
            error = {contextError::kind, withXError("glXCreateNewContext failed", xError)};
        break;
    case contextKind::core:
        if (!hasExtension(extensions, "GLX_ARB_create_context_profile")) {
            error = {contextError::kind, "GLX_ARB_create_context_profile is missing"};
            return nullptr;
        }
        // Each attempt syncs and takes its own error, so a refused 4.6 does not spoil 4.5. If none
        // succeeds, xError names the refusal of the last version tried.
        for (const glVersion version : coreVersionsToAsk(request)) {
            std::vector<int> attributes = {GLX_CONTEXT_MAJOR_VERSION_ARB, version.major,
                                           GLX_CONTEXT_MINOR_VERSION_ARB, version.minor,
                                           GLX_CONTEXT_PROFILE_MASK_ARB,  GLX_CONTEXT_CORE_PROFILE_BIT_ARB};
            if (request.forwardCompatible)
                attributes.insert(attributes.end(),
                                  {GLX_CONTEXT_FLAGS_ARB, GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB});
            made->context = createWithAttributes(display, config, attributes, xError);
            if (made->context)
                break;
        }
        if (!made->context)
            error = {contextError::kind, withXError(noCoreProfile(request), xError)};
        break;
    case contextKind::es: {
        // Either extension will do, as both define the same profile bit.
        if (!hasExtension(extensions, "GLX_EXT_create_context_es_profile") &&
            !hasExtension(extensions, "GLX_EXT_create_context_es2_profile")) {
            error = {contextError::kind, "GLX_EXT_create_context_es_profile is missing"};
            return nullptr;
        }
        const std::vector<int> attributes = {GLX_CONTEXT_MAJOR_VERSION_ARB, request.esVersion,
                                             GLX_CONTEXT_MINOR_VERSION_ARB, 0,
                                             GLX_CONTEXT_PROFILE_MASK_ARB,  GLX_CONTEXT_ES_PROFILE_BIT_EXT};
        made->context = createWithAttributes(display, config, attributes, xError);
        if (!made->context)
            error = {contextError::kind, withXError("the driver offers no OpenGL ES " +
                                                        std::to_string(request.esVersion) + " context",
                                                    xError)};
        break;
    }
    }
    if (!made->context)
        return nullptr;
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    made->pbuffer = glXCreatePbuffer(display, config, pbufferAttributes);
    // Xlib picks the pbuffer's id on the client side, so it is non-zero even when the server
    // refuses to make one; only the error after a sync tells.
    xError = xErrorTrap::check(display);
    if (!made->pbuffer || !xError.empty()) {
        error = {contextError::kind, withXError("glXCreatePbuffer failed", xError)};
        return nullptr;
    }
    const bool current = glXMakeContextCurrent(display, made->pbuffer, made->pbuffer, made->context);
    // This sync also brings in any late error while the trap is still set, before the earlier
    // handler returns.
    xError = xErrorTrap::check(display);
    if (!current || !xError.empty()) {
        error = {contextError::kind, withXError("glXMakeContextCurrent on a pbuffer failed", xError)};
        return nullptr;
    }
    return made;
}
