// A build of the registry that ends in an exception reaches the caller of
// getInstance(), and the next call builds again. The exception is raised where the
// build chooses its binding: eglGetCurrentContext, wrapped at link time
// (-Wl,--wrap), throws std::bad_alloc the first time it is asked. An EGL context
// is current throughout, so the second build finds it and the third call asks
// nothing.
#include <new>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include "glContext.h"
#include "glExtension.h"

namespace {
int choices = 0;
} // namespace

extern "C" EGLContext __real_eglGetCurrentContext();
extern "C" EGLContext __wrap_eglGetCurrentContext()
{
    if (++choices == 1)
        throw std::bad_alloc();
    return __real_eglGetCurrentContext();
}

namespace {

TEST(registrySingleton, buildsAgainAfterAnException)
{
    // The maker never asks for the current context: the first to ask is the registry.
    contextError error;
    const auto context = makeContext(compatibilityRequest(bindingChoice::egl), error);
    ASSERT_TRUE(context) << error.reason;
    EXPECT_THROW(glExtension::getInstance(), std::bad_alloc);
    EXPECT_EQ(choices, 1);
    const glExtension* instance = nullptr;
    EXPECT_NO_THROW(instance = &glExtension::getInstance());
    EXPECT_EQ(choices, 2);
    EXPECT_FALSE(glExtension::getInstance().getExtensions().empty());
    EXPECT_EQ(&glExtension::getInstance(), instance);
    EXPECT_EQ(choices, 2);
}

} // namespace
