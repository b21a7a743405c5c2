// A build of the registry that ends in an exception reaches the caller of
// getInstance(), and the next call builds again. The exception is raised where the
// build chooses its binding: glXGetCurrentContext, wrapped at link time
// (-Wl,--wrap), throws std::bad_alloc the first time it is asked.
#include <new>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <GL/glx.h>

#include "glExtension.h"

namespace {
int builds = 0;
} // namespace

extern "C" GLXContext __real_glXGetCurrentContext();
extern "C" GLXContext __wrap_glXGetCurrentContext()
{
    if (++builds == 1)
        throw std::bad_alloc();
    return __real_glXGetCurrentContext();
}

namespace {

TEST(registrySingleton, buildsAgainAfterAnException)
{
    EXPECT_THROW(glExtension::getInstance(), std::bad_alloc);
    EXPECT_EQ(builds, 1);
    const glExtension* instance = nullptr;
    EXPECT_NO_THROW(instance = &glExtension::getInstance());
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(&glExtension::getInstance(), instance);
    EXPECT_EQ(builds, 2);
}

} // namespace
