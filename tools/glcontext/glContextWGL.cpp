// A WGL context on a window that is never shown. Core and ES contexts go through
// wglCreateContextAttribsARB, which only a current legacy context can look up.
#include <windows.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>

#include "glContextWGL.h"
#include "glExtensionWGL.h"

namespace {

// From WGL_ARB_create_context(_profile) and WGL_EXT_create_context_es_profile.
constexpr int contextMajorVersion = 0x2091;
constexpr int contextMinorVersion = 0x2092;
constexpr int contextFlags = 0x2094;
constexpr int contextForwardCompatibleBit = 0x0002;
constexpr int contextProfileMask = 0x9126;
constexpr int contextCoreProfileBit = 0x0001;
constexpr int contextEsProfileBit = 0x0004;

constexpr const char* windowClassName = "glContextWindow";

// Owns the window, device context and context in handles. They are filled in one by one, so the
// destructor may meet a partly filled set.
class wglContext final : public madeContext {
public:
    ~wglContext() override { destroyWGLWindowContext(handles); }

    // WGL says nothing of its own version or vendor.
    windowSystemFacts facts() const override { return {}; }
    // wglGetProcAddress answers for the context current on the calling thread, so this one must be
    // current when it is called.
    glProcedure procAddress(const char* name) const override
    {
        const PROC found = wglGetProcAddress(name);
        // Some drivers answer 1, 2, 3 or -1 for a name they lack; OpenGL 1.1's own
        // commands are opengl32's exports and never found this way.
        const auto value = reinterpret_cast<std::intptr_t>(found);
        // An answer of 2, say, is no address and is treated like null. The name then goes to
        // opengl32's exports: glGetString is found there, and a name known to neither gives null.
        if (found && value != 1 && value != 2 && value != 3 && value != -1)
            return reinterpret_cast<glProcedure>(found);
        return reinterpret_cast<glProcedure>(GetProcAddress(GetModuleHandleA("opengl32.dll"), name));
    }

    wglWindowContext handles;
};

// Reads the thread's last error, so it must be called before another Windows call can overwrite
// it.
std::string windowsFailure(const std::string& what)
{
    return what + " (error " + std::to_string(GetLastError()) + ")";
}

// Makes a context of the attributes current in place of the legacy one.
bool replaceContext(wglWindowContext& made, PFNWGLCREATECONTEXTATTRIBSARBPROC create, const int* attributes)
{
    const HGLRC context = create(made.deviceContext, nullptr, attributes);
    if (!context)
        return false;
    // Making the new context current releases the legacy one. If it fails, the new context is
    // deleted and the legacy one made current again, so that the caller can go on to try the next
    // version.
    if (!wglMakeCurrent(made.deviceContext, context)) {
        wglDeleteContext(context);
        wglMakeCurrent(made.deviceContext, made.glContext);
        return false;
    }
    // The legacy context goes only once its successor is current: until then it is the fallback.
    // made has room for one context, so the handle must be replaced here or the destructor would
    // delete the wrong one.
    wglDeleteContext(made.glContext);
    made.glContext = context;
    return true;
}

} // namespace

// On failure this frees nothing: whatever was made so far stays in made, and the caller must pass
// it to destroyWGLWindowContext, as wglContext's destructor does.
bool makeLegacyWGLContext(wglWindowContext& made, contextError& error)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    // Gives each window a device context of its own, which keeps its pixel format for as long as
    // the window lives.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = windowClassName;
    // A second context of the process finds the class there already.
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        error = {contextError::binding, windowsFailure("RegisterClass failed")};
        return false;
    }
    // Not WS_VISIBLE and never shown: a window only to own a device context.
    made.window = CreateWindowA(windowClassName, "glContext", WS_OVERLAPPEDWINDOW, 0, 0, 16, 16, nullptr,
                                nullptr, instance, nullptr);
    if (!made.window) {
        error = {contextError::binding, windowsFailure("CreateWindow failed")};
        return false;
    }
    made.deviceContext = GetDC(made.window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(made.deviceContext, &format);
    // A window's pixel format can be set only once and must be set before wglCreateContext, so
    // each context gets a new window. ChoosePixelFormat answers the nearest match, which need not
    // have all that was asked for.
    if (!chosen || !SetPixelFormat(made.deviceContext, chosen, &format)) {
        error = {contextError::binding, windowsFailure("no OpenGL pixel format")};
        return false;
    }
    made.glContext = wglCreateContext(made.deviceContext);
    if (!made.glContext || !wglMakeCurrent(made.deviceContext, made.glContext)) {
        error = {contextError::binding, windowsFailure("wglCreateContext failed")};
        return false;
    }
    return true;
}

// Undoes the making in reverse, skipping what was never made. Windows lets only the thread that
// created a window destroy it, so this belongs on the thread that made the context.
void destroyWGLWindowContext(wglWindowContext& made)
{
    if (made.glContext && wglGetCurrentContext() == made.glContext)
        wglMakeCurrent(nullptr, nullptr);
    if (made.glContext)
        wglDeleteContext(made.glContext);
    if (made.deviceContext)
        ReleaseDC(made.window, made.deviceContext);
    if (made.window)
        DestroyWindow(made.window);
    // With the handles cleared, a second call finds nothing to do.
    made = {};
}

std::unique_ptr<madeContext> makeWGLContext(const contextRequest& request, contextError& error)
{
    auto made = std::make_unique<wglContext>();
    if (!makeLegacyWGLContext(made->handles, error))
        return nullptr;
    // The legacy context already is a compatibility context, so it is kept as it is.
    if (request.kind == contextKind::compatibility)
        return made;

    const auto create = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglCreateContextAttribsARB")));
    if (!create) {
        error = {contextError::kind, "wglCreateContextAttribsARB is missing"};
        return nullptr;
    }
    if (request.kind == contextKind::core) {
        // The versions fall, so the first accepted is the highest on offer: a driver that stops at
        // 4.1 refuses five, from 4.6 to 4.2, and gives the sixth.
        for (const glVersion version : coreVersionsToAsk(request)) {
            // Zero is the default for the flags, so the pair can stay in the list when nothing
            // special is asked for.
            const int flags = request.forwardCompatible ? contextForwardCompatibleBit : 0;
            const int attributes[] = {contextMajorVersion,
                                      version.major,
                                      contextMinorVersion,
                                      version.minor,
                                      contextProfileMask,
                                      contextCoreProfileBit,
                                      contextFlags,
                                      flags,
                                      0};
            if (replaceContext(made->handles, create, attributes))
                return made;
        }
        error = {contextError::kind, noCoreProfile(request)};
        return nullptr;
    }
    const int attributes[] = {contextMajorVersion,
                              request.esVersion,
                              contextMinorVersion,
                              0,
                              contextProfileMask,
                              contextEsProfileBit,
                              0};
    // ES gets one attempt, at minor version 0: esVersion 2 asks for 2.0. If it is refused,
    // returning null destroys made, and with it the legacy context and the window.
    if (replaceContext(made->handles, create, attributes))
        return made;
    error = {contextError::kind,
             "the driver offers no OpenGL ES " + std::to_string(request.esVersion) + " context"};
    return nullptr;
}
