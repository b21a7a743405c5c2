// The alias fallback on a real driver: run with a preload in front of
// eglGetProcAddress that hides glGenBuffers, glBindBufferARB, and glWaitSync with
// its alias glWaitSyncAPPLE (HIDE_EGL_ENTRY_POINTS, tests/registry/CMakeLists.txt).
// A hidden name takes its alias's address, which works; one hidden with its alias
// stays null.
#include <EGL/egl.h>

#include <memory>

#include <gtest/gtest.h>

#include "glContext.h"
#include "glExtension.h"

namespace {

using address = void (*)();

address driver(const char* name)
{
    return reinterpret_cast<address>(eglGetProcAddress(name));
}

TEST(aliasFallback, aHiddenNameTakesItsAliasAndWorks)
{
    contextError error;
    const std::unique_ptr<madeContext> context = makeContext(compatibilityRequest(bindingChoice::egl), error);
    ASSERT_TRUE(context) << error.reason;
    // The preload is in front: the driver answers neither hidden name, but their aliases.
    ASSERT_EQ(driver("glGenBuffers"), nullptr) << "run with the preload (see the file's header)";
    ASSERT_EQ(driver("glBindBufferARB"), nullptr);
    ASSERT_NE(driver("glGenBuffersARB"), nullptr);
    ASSERT_NE(driver("glBindBuffer"), nullptr);

    const glExtension& registry = glExtension::getInstance();
    ASSERT_TRUE(registry.isSupported("GL_ARB_vertex_buffer_object"));
    ASSERT_TRUE(registry.isSupported("GL_VERSION_3_2"));
    EXPECT_EQ(reinterpret_cast<address>(pglGenBuffers), driver("glGenBuffersARB"));
    EXPECT_EQ(reinterpret_cast<address>(pglGenBuffersARB), driver("glGenBuffersARB"));
    EXPECT_EQ(reinterpret_cast<address>(pglBindBufferARB), driver("glBindBuffer"));
    EXPECT_EQ(reinterpret_cast<address>(pglBindBuffer), driver("glBindBuffer"));
    EXPECT_EQ(reinterpret_cast<address>(registry.entryPoints().glGenBuffers), driver("glGenBuffersARB"));
    // Hidden with its alias: nothing to fall back to.
    EXPECT_EQ(pglWaitSync, nullptr);
    EXPECT_NE(pglClientWaitSync, nullptr);

    // The buffer calls work through the pointers that fell back.
    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    ASSERT_NE(buffer, 0u);
    pglBindBufferARB(GL_ARRAY_BUFFER, buffer);
    const unsigned char data[64] = {};
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLint size = 0;
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 64);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
