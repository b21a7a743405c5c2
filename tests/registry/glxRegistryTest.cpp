// The registry on a real GLX context: a window on a private Xvfb, Mesa's software
// driver, plain Xlib and glXCreateContext.
#include <memory>
#include <string>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include "driverCheck.h"
#include "glExtension.h"
#include "windowSystem.h"
#include "xvfb.h"

namespace {

// Holds one X server, window and current GLX context for the whole test program. SetUp stops at
// the first step that fails, leaving the reason in error and ready false, and the fixture then
// reports that reason for each of its tests.
class glxEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        try {
            server = std::make_unique<xvfbServer>(320, 240);
        } catch (const std::exception& e) {
            error = e.what();
            return;
        }
        display = XOpenDisplay(server->display().c_str());
        if (!display) {
            error = "cannot open display " + server->display();
            return;
        }
        screen = DefaultScreen(display);
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
        XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
        if (!visual) {
            error = "glXChooseVisual found no visual";
            return;
        }
        const Window root = RootWindow(display, screen);
        XSetWindowAttributes windowAttributes{};
        // A window can inherit its parent's colormap only when both have the same visual, and the
        // chosen one may differ from the root's, so it gets a colormap of its own.
        windowAttributes.colormap = colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        window = XCreateWindow(display, root, 0, 0, 64, 64, 0, visual->depth, InputOutput, visual->visual,
                               CWColormap, &windowAttributes);
        XMapWindow(display, window);
        context = glXCreateContext(display, visual, nullptr, True);
        // Freed before the check, so that the failure path releases it too.
        XFree(visual);
        if (!context) {
            error = "glXCreateContext failed";
            return;
        }
        if (!glXMakeCurrent(display, window, context)) {
            error = "glXMakeCurrent failed";
            return;
        }
        ready = true;
    }

    void TearDown() override
    {
        // This also runs after a SetUp that stopped half way, so each handle is tested before it
        // is released. The context is made non-current first, because GLX puts off destroying a
        // context that is still current.
        if (display) {
            glXMakeCurrent(display, None, nullptr);
            if (context)
                glXDestroyContext(display, context);
            if (window)
                XDestroyWindow(display, window);
            if (colormap)
                XFreeColormap(display, colormap);
            XCloseDisplay(display);
        }
        // The server goes last: closing the display still talks to it, and Xlib ends the process
        // when its connection breaks.
        server.reset();
    }

    bool ready = false;
    std::string error;
    Display* display = nullptr;
    int screen = 0;

private:
    std::unique_ptr<xvfbServer> server;
    Colormap colormap = 0;
    Window window = 0;
    GLXContext context = nullptr;
};

// Registered during static initialization, before the tests run. googletest owns the object and
// deletes it, so nothing here may.
glxEnvironment* const glx =
    static_cast<glxEnvironment*>(::testing::AddGlobalTestEnvironment(new glxEnvironment));

class glxRegistryTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so the bodies can use the display
    // and the current context unchecked.
    void SetUp() override { ASSERT_TRUE(glx->ready) << glx->error; }

    static std::vector<std::string> expectedNames()
    {
        const char* glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const char* glxNames = glXQueryExtensionsString(glx->display, glx->screen);
        // ASSERT_NE returns without a value, so it cannot be used in a function that returns one.
        EXPECT_NE(glNames, nullptr);
        EXPECT_NE(glxNames, nullptr);
        return driverNames(glNames, glxNames);
    }
};

TEST_F(glxRegistryTest, currentContextChoosesTheGlxBinding)
{
    const char* bindingNames = windowSystem::current()->extensionString(nullptr);
    ASSERT_NE(bindingNames, nullptr);
    EXPECT_STREQ(bindingNames, glXQueryExtensionsString(glx->display, glx->screen));

    const auto& names = glExtension::getInstance().getExtensions();
    EXPECT_TRUE(hasPrefixedName(names, "GLX_"));
    EXPECT_TRUE(hasPrefixedName(names, "GL_"));
    EXPECT_FALSE(hasPrefixedName(names, "EGL_"));
    EXPECT_TRUE(glExtension::getInstance().isSupported("glx_arb_get_proc_address"));
}

TEST_F(glxRegistryTest, listEqualsTheDriversStringsSorted)
{
    // Comparing whole vectors checks order and repeated names as well as membership.
    EXPECT_EQ(glExtension::getInstance().getExtensions(), expectedNames());
}

TEST_F(glxRegistryTest, bufferObjectsFoundInAnyCase)
{
    expectBufferObjectsFoundInAnyCase(glExtension::getInstance());
}

TEST_F(glxRegistryTest, listedRowsHoldTheDriversEntryPoints)
{
    const std::vector<std::string> names = glExtension::getInstance().getExtensions();
    expectListedRowsLoaded(
        names, [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); });
    expectBufferRoundTrip();
}

} // namespace
