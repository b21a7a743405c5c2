// The registry on a real EGL context: Mesa's surfaceless platform, desktop GL, a
// context current with no surface and no X server at all.
#include <cstdlib>
#include <sstream>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include "driverCheck.h"
#include "glExtension.h"
#include "windowSystem.h"

namespace {

// Holds the one EGL context that the tests below share. A step that fails in SetUp() is only
// recorded in error, and the fixture turns it into a failure of each test.
class eglEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Nothing here may reach for an X server or a compositor.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY)
            return fail("eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA) failed");
        if (!eglInitialize(display, nullptr, nullptr))
            return fail("eglInitialize failed");
        if (!eglBindAPI(EGL_OPENGL_API))
            return fail("eglBindAPI(EGL_OPENGL_API) failed");
        // The default surface type asks for windows, which this platform has none of.
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig also succeeds when no config matches, leaving count at 0 and config
        // null, so both are checked.
        if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
            return fail("no EGL config for desktop GL");
        // With no attributes, no core profile is asked for; expectedNames() needs the single
        // GL_EXTENSIONS string, which core profiles do not give.
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
        if (context == EGL_NO_CONTEXT)
            return fail("eglCreateContext failed");
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
            return fail("eglMakeCurrent without a surface failed");
        // Reached only with the context current; every earlier return leaves ready false.
        ready = true;
    }

    // Also copes with a SetUp() that stopped early. The context is released first, because EGL
    // puts off destroying one that is still current.
    void TearDown() override
    {
        if (display == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
        eglTerminate(display);
    }

    bool ready = false;
    std::string error;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

private:
    // Must follow the failed call directly, as eglGetError() reports the thread's latest EGL call
    // and resets the code. Code 12297 prints as 0x3009; when no config matched, it prints 0x3000,
    // which is EGL_SUCCESS.
    void fail(const std::string& what) { error = what + " (EGL error 0x" + hex(eglGetError()) + ")"; }
    static std::string hex(EGLint value)
    {
        std::ostringstream out;
        out << std::hex << value;
        return out.str();
    }
};

// Registered during static initialisation, ahead of the test run. GoogleTest owns and deletes the
// object; this pointer only lets the fixture reach it.
eglEnvironment* const egl =
    static_cast<eglEnvironment*>(::testing::AddGlobalTestEnvironment(new eglEnvironment));

class eglRegistryTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no GL call is made without a
    // context.
    void SetUp() override { ASSERT_TRUE(egl->ready) << egl->error; }

    static std::vector<std::string> expectedNames()
    {
        const char* glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const char* eglNames = eglQueryString(egl->display, EGL_EXTENSIONS);
        EXPECT_NE(glNames, nullptr);
        EXPECT_NE(eglNames, nullptr);
        return driverNames(glNames, eglNames);
    }
};

TEST_F(eglRegistryTest, currentContextChoosesTheEglBinding)
{
    const char* bindingNames = windowSystem::current()->extensionString(nullptr);
    ASSERT_NE(bindingNames, nullptr);
    EXPECT_STREQ(bindingNames, eglQueryString(egl->display, EGL_EXTENSIONS));

    const auto& names = glExtension::getInstance().getExtensions();
    EXPECT_TRUE(hasPrefixedName(names, "EGL_"));
    EXPECT_TRUE(hasPrefixedName(names, "GL_"));
    EXPECT_FALSE(hasPrefixedName(names, "GLX_"));
    EXPECT_TRUE(glExtension::getInstance().isSupported("egl_khr_surfaceless_context"));
}

TEST_F(eglRegistryTest, listEqualsTheDriversStringsSorted)
{
    // Whole vectors are compared, so order, duplicates and empty names count too: "GL_B GL_A" with
    // "EGL_C" must give EGL_C, GL_A, GL_B.
    EXPECT_EQ(glExtension::getInstance().getExtensions(), expectedNames());
}

TEST_F(eglRegistryTest, bufferObjectsFoundInAnyCase)
{
    expectBufferObjectsFoundInAnyCase(glExtension::getInstance());
}

TEST_F(eglRegistryTest, listedRowsHoldTheDriversEntryPoints)
{
    const std::vector<std::string> names = glExtension::getInstance().getExtensions();
    // eglGetProcAddress may return an address even for a function the context lacks, so the null
    // pointers of unlisted rows must come from the list, not from the lookup.
    expectListedRowsLoaded(names, [](const char* name) { return eglGetProcAddress(name); });
    expectBufferRoundTrip();
}

} // namespace
