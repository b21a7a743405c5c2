// The process-wide registry taken with no context current and kept: its first
// getExtensions() made once a context is current builds it, loading the rows it
// lists, and getInstance() then answers the same registry.
#include <gtest/gtest.h>

#include "eglContext.h"
#include "glExtension.h"

namespace {

TEST(registrySingleton, oldReferenceBuildsOnItsFirstCallWithAContext)
{
    glExtension& early = glExtension::getInstance();
    EXPECT_TRUE(early.getExtensions().empty());

    const eglContext context;
    context.makeCurrent();
    const std::vector<std::string>& names = early.getExtensions();
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(early.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_EQ(reinterpret_cast<void*>(pglGenBuffers),
              reinterpret_cast<void*>(eglGetProcAddress("glGenBuffers")));
    EXPECT_EQ(&glExtension::getInstance(), &early);
    EXPECT_EQ(&glExtension::getInstance().getExtensions(), &names);
}

} // namespace
