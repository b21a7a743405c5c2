// The process-wide registry taken with no context current and kept: its first
// getExtensions() made once a context is current builds it, loading the rows it
// lists, and getInstance() then answers the same registry.
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include "glContext.h"
#include "glExtension.h"

namespace {

TEST(registrySingleton, oldReferenceBuildsOnItsFirstCallWithAContext)
{
    glExtension& early = glExtension::getInstance();
    EXPECT_TRUE(early.getExtensions().empty());

    contextError error;
    const auto context = makeContext(compatibilityRequest(bindingChoice::egl), error);
    ASSERT_TRUE(context) << error.reason;
    const std::vector<std::string>& names = early.getExtensions();
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(early.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_EQ(reinterpret_cast<void*>(pglGenBuffers),
              reinterpret_cast<void*>(eglGetProcAddress("glGenBuffers")));
    EXPECT_EQ(&glExtension::getInstance(), &early);
    EXPECT_EQ(&glExtension::getInstance().getExtensions(), &names);
}

} // namespace
