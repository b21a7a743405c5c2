// The one registry and a per-context one first asked between glBegin and glEnd on a
// real GLX context, where the driver answers glGetString with null: nothing may be
// kept, so that the first call after glEnd builds from the working context.
#include <memory>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "glContext.h"
#include "glExtension.h"
#include "xvfb.h"

TEST(registryInsideBeginEnd, aFirstUseBetweenBeginAndEndKeepsNothingAndTheNextCallBuilds)
{
    const xvfbServer server(64, 64);
    contextRequest request = compatibilityRequest(bindingChoice::glx);
    request.display = server.display();
    contextError error;
    const std::unique_ptr<madeContext> context = makeContext(request, error);
    ASSERT_TRUE(context) << error.reason;

    glBegin(GL_TRIANGLES);
    glExtension& registry = glExtension::getInstance();
    const bool oneInside = registry.isSupported("GL_ARB_vertex_buffer_object");
    const std::size_t countInside = glExtensionCount();
    const glExtension& perContext = glExtension::forCurrentContext();
    const bool perContextInside = perContext.isSupported("GL_ARB_vertex_buffer_object");
    const bool versionInside = glGetString(GL_VERSION) != nullptr;
    glEnd();
    while (glGetError() != GL_NO_ERROR) {
    }
    ASSERT_FALSE(versionInside) << "this driver answers glGetString between glBegin and glEnd";
    EXPECT_FALSE(oneInside);
    EXPECT_EQ(countInside, 0u);
    EXPECT_FALSE(perContextInside);

    EXPECT_TRUE(registry.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_FALSE(registry.getExtensions().empty());
    EXPECT_GE(registry.version().major, 1);
    EXPECT_NE(pglGenBuffers, nullptr);
    EXPECT_NE(registry.entryPoints().glGenBuffers, nullptr);
    const glExtension& perContextAfter = glExtension::forCurrentContext();
    EXPECT_TRUE(perContextAfter.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_NE(perContextAfter.entryPoints().glGenBuffers, nullptr);
}
