// The registry on every kind of real context Mesa gives here, one test body for
// all: EGL surfaceless (no X server) with desktop GL of each profile and OpenGL ES,
// and GLX on a private Xvfb. Each kind is a small fixture that makes its context
// current and says how its driver and its window system answer by themselves; the
// body holds the registry built over the current binding against those answers.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include "driverNames.h"
#include "eglContext.h"
#include "fakeBinding.h"
#include "glExtension.h"
#include "windowSystem.h"
#include "xvfb.h"

namespace {

using names = std::vector<std::string>;
using procAddress = windowSystem::procAddress;

// A current context of one kind, and what its driver and window system say on
// their own, without the registry.
class realContext {
public:
    virtual ~realContext() = default;
    // The binding's own lookup.
    virtual procAddress lookup(const char* name) const = 0;
    // The window system's space-separated extension names.
    virtual const char* windowSystemNames() const = 0;
};

class eglRealContext final : public realContext {
public:
    explicit eglRealContext(const eglContextKind& kind) : context(kind) { context.makeCurrent(); }
    procAddress lookup(const char* name) const override { return eglGetProcAddress(name); }
    const char* windowSystemNames() const override { return eglQueryString(context.display, EGL_EXTENSIONS); }

private:
    eglContext context;
};

// GLX on a private Xvfb: a window and a context on it, made by glXCreateContext
// (legacy) or by glXCreateContextAttribsARB with the given attributes.
class glxRealContext final : public realContext {
public:
    explicit glxRealContext(std::vector<int> attributes, bool legacy)
        : server(320, 240), display(XOpenDisplay(server.display().c_str()))
    {
        if (!display)
            throw std::runtime_error("cannot open display " + server.display());
        screen = DefaultScreen(display);
        const int configAttributes[] = {GLX_X_RENDERABLE,
                                        True,
                                        GLX_DRAWABLE_TYPE,
                                        GLX_WINDOW_BIT,
                                        GLX_RENDER_TYPE,
                                        GLX_RGBA_BIT,
                                        GLX_DOUBLEBUFFER,
                                        True,
                                        GLX_DEPTH_SIZE,
                                        16,
                                        None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display, screen, configAttributes, &count);
        if (!configs || count < 1)
            throw std::runtime_error("glXChooseFBConfig found no config");
        const GLXFBConfig config = configs[0];
        XFree(configs);
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
        if (!visual)
            throw std::runtime_error("no visual for the config");
        const Window root = RootWindow(display, screen);
        XSetWindowAttributes windowAttributes{};
        windowAttributes.colormap = colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        window = XCreateWindow(display, root, 0, 0, 64, 64, 0, visual->depth, InputOutput, visual->visual,
                               CWColormap, &windowAttributes);
        XMapWindow(display, window);
        if (legacy) {
            context = glXCreateContext(display, visual, nullptr, True);
        } else {
            const auto createContextAttribs = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
            attributes.push_back(None);
            context = createContextAttribs(display, config, nullptr, True, attributes.data());
        }
        XFree(visual);
        if (!context)
            throw std::runtime_error("the GLX context was not made");
        if (!glXMakeCurrent(display, window, context))
            throw std::runtime_error("glXMakeCurrent failed");
    }

    ~glxRealContext() override
    {
        glXMakeCurrent(display, None, nullptr);
        if (context)
            glXDestroyContext(display, context);
        if (window)
            XDestroyWindow(display, window);
        if (colormap)
            XFreeColormap(display, colormap);
        XCloseDisplay(display);
    }

    procAddress lookup(const char* name) const override
    {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    }
    const char* windowSystemNames() const override { return glXQueryExtensionsString(display, screen); }

private:
    xvfbServer server;
    Display* display;
    int screen = 0;
    Colormap colormap = 0;
    Window window = 0;
    GLXContext context = nullptr;
};

struct contextKind {
    std::string name;
    // How the driver gives its names: by index (core and forward-compatible
    // profiles, where the string is null) or in the one string.
    bool indexed;
    std::function<std::unique_ptr<realContext>()> make;
};

// Names the kind in test output.
void PrintTo(const contextKind& kind, std::ostream* out)
{
    *out << kind.name;
}

std::unique_ptr<realContext> egl(eglContextKind kind)
{
    return std::make_unique<eglRealContext>(kind);
}

std::unique_ptr<realContext> glx(std::vector<int> attributes, bool legacy = false)
{
    return std::make_unique<glxRealContext>(std::move(attributes), legacy);
}

const contextKind contextKinds[] = {
    {"eglCompatibility", false, [] { return egl({}); }},
    {"eglCore45", true,
     [] {
         return egl({EGL_OPENGL_API,
                     EGL_OPENGL_BIT,
                     {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT}});
     }},
    {"eglForwardCompatible32", true,
     [] {
         return egl({EGL_OPENGL_API,
                     EGL_OPENGL_BIT,
                     {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                      EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE, EGL_TRUE}});
     }},
    {"eglEs1", false,
     [] {
         return egl({EGL_OPENGL_ES_API, EGL_OPENGL_ES_BIT, {EGL_CONTEXT_MAJOR_VERSION, 1}});
     }},
    {"eglEs2", false,
     [] {
         return egl({EGL_OPENGL_ES_API, EGL_OPENGL_ES2_BIT, {EGL_CONTEXT_MAJOR_VERSION, 2}});
     }},
    {"eglEs3", false,
     [] {
         return egl({EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, {EGL_CONTEXT_MAJOR_VERSION, 3}});
     }},
    {"glxLegacy", false, [] { return glx({}, true); }},
    {"glxCore45", true,
     [] {
         return glx({GLX_CONTEXT_MAJOR_VERSION_ARB, 4, GLX_CONTEXT_MINOR_VERSION_ARB, 5,
                     GLX_CONTEXT_PROFILE_MASK_ARB, GLX_CONTEXT_CORE_PROFILE_BIT_ARB});
     }},
    {"glxForwardCompatible32", true,
     [] {
         return glx({GLX_CONTEXT_MAJOR_VERSION_ARB, 3, GLX_CONTEXT_MINOR_VERSION_ARB, 2,
                     GLX_CONTEXT_FLAGS_ARB, GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB});
     }},
};

// The buffer-object pointers work: a buffer filled through them reads back.
void expectBufferRoundTrip()
{
    ASSERT_NE(pglGenBuffers, nullptr);
    ASSERT_NE(pglMapBuffer, nullptr);
    const float data[] = {1.5f, -2.0f, 3.25f, 0.0f};
    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    ASSERT_NE(buffer, 0u);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLint size = 0;
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, static_cast<GLint>(sizeof data));
    const void* mapped = pglMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::memcmp(mapped, data, sizeof data), 0);
    EXPECT_EQ(pglUnmapBuffer(GL_ARRAY_BUFFER), GL_TRUE);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglDeleteBuffers(1, &buffer);
}

class realContextTest : public ::testing::TestWithParam<contextKind> {
protected:
    void SetUp() override
    {
        resetEntryPoints();
        try {
            context = GetParam().make();
        } catch (const std::exception& e) {
            FAIL() << "no " << GetParam().name << " context: " << e.what();
        }
        const windowSystem* binding = windowSystem::current();
        ASSERT_NE(binding, nullptr);
        registry = glExtensionTestAccess::make(*binding);
    }

    void TearDown() override
    {
        registry.reset();
        context.reset();
        resetEntryPoints();
    }

    // The driver's names as this context gives them, then the window system's,
    // split at every space and sorted.
    names expectedNames() const
    {
        const char* glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (GetParam().indexed)
            EXPECT_EQ(glNames, nullptr) << "this kind was expected to give no extension string";
        else
            EXPECT_NE(glNames, nullptr);
        const char* windowSystemNames = context->windowSystemNames();
        EXPECT_NE(windowSystemNames, nullptr);
        const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(context->lookup("glGetStringi"));
        return driverNames(glNames, getStringi, windowSystemNames);
    }

    std::unique_ptr<realContext> context;
    glExtensionTestAccess::registry registry;
};

TEST_P(realContextTest, listsTheDriversAndTheWindowSystemsNamesSorted)
{
    const names listed = registry->getExtensions();
    EXPECT_EQ(listed, expectedNames());
    EXPECT_FALSE(listed.empty());
}

TEST_P(realContextTest, listedRowsHoldTheBindingsOwnLookupsAndTheRestStayNull)
{
    const names listed = registry->getExtensions();
    int rows = 0;
    std::string rowNames;
    for (const std::string& extension : tableExtensions())
        if (std::count(listed.begin(), listed.end(), extension)) {
            ++rows;
            rowNames += " " + extension;
        }
    int loaded = 0;
    // A name that rows share has one pointer, loaded when any of them is listed.
    const std::set<std::string> listedPointers = loadedNames(listed);
    for (const tableEntry& entry : knownEntryPoints) {
        if (listedPointers.count(entry.name)) {
            EXPECT_EQ(entry.pointer(), context->lookup(entry.name.c_str())) << entry.name;
            loaded += entry.pointer() != nullptr;
        } else {
            EXPECT_EQ(entry.pointer(), nullptr) << entry.name;
        }
    }
    std::printf("%s: %zu names, %d known rows listed, %d pointers loaded;%s\n", GetParam().name.c_str(),
                listed.size(), rows, loaded, rowNames.c_str());
    // The README's use: where the row is listed, its pointers are callable.
    if (registry->isSupported("GL_ARB_vertex_buffer_object"))
        expectBufferRoundTrip();
}

TEST_P(realContextTest, findsWholeNamesInAnyLetterCaseOnly)
{
    const names listed = registry->getExtensions();
    ASSERT_FALSE(listed.empty());
    const auto listedIgnoringCase = [&](const std::string& query) {
        return std::any_of(listed.begin(), listed.end(), [&](const std::string& name) {
            return glExtension::toLower(name) == glExtension::toLower(query);
        });
    };
    // The first, the last and a middle one of the names that are not empty (a
    // doubled space would list an empty one).
    names named;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(named),
                 [](const std::string& name) { return !name.empty(); });
    ASSERT_FALSE(named.empty());
    for (const std::string& name : {named.front(), named.back(), named[named.size() / 2]}) {
        std::string swapped = name;
        for (char& c : swapped)
            if (std::isalpha(static_cast<unsigned char>(c)))
                c = static_cast<char>(c ^ 0x20);
        EXPECT_TRUE(registry->isSupported(swapped)) << swapped;
        const std::string prefix = name.substr(0, name.size() - 1);
        EXPECT_EQ(registry->isSupported(prefix), listedIgnoringCase(prefix)) << prefix;
    }
    EXPECT_FALSE(registry->isSupported(""));
    EXPECT_FALSE(registry->isSupported("GL_CUBEVIEW_no_such_extension"));
}

TEST_P(realContextTest, wglGetterStaysNull)
{
    poisonEntryPoints();
    registry = glExtensionTestAccess::make(*windowSystem::current());
    EXPECT_FALSE(registry->getExtensions().empty());
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
}

INSTANTIATE_TEST_SUITE_P(everyKind, realContextTest, ::testing::ValuesIn(contextKinds),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

} // namespace
