// The one registry's first call made with a context current builds it, whichever
// call it is. Built once per first call, as the registry is one per process:
// entryPoints() on a reference taken before any context (FIRST_CALL_ENTRY_POINTS),
// or a C call, glExtensionCount() (cInterface.c).
// Before gtest: the X headers' macros clash with its names.
#include "testContexts.h"

#include <gtest/gtest.h>

#include "cInterface.h"
#include "glExtension.h"

namespace {

#ifdef FIRST_CALL_ENTRY_POINTS
TEST(registryFirstCall, entryPointsOnAReferenceTakenBeforeAnyContextBuilds)
{
    glExtension& early = glExtension::getInstance(); // no context: it binds nothing yet
    const testContext context(eglCompatibility);     // current once made
    const glExtensionEntryPoints& entries = early.entryPoints();
    const auto genBuffers = reinterpret_cast<void*>(eglGetProcAddress("glGenBuffers"));
    ASSERT_NE(genBuffers, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(entries.glGenBuffers), genBuffers);
    EXPECT_EQ(reinterpret_cast<void*>(pglGenBuffers), genBuffers);
    EXPECT_TRUE(early.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_GE(early.version().major, 1);
}
#else
TEST(registryFirstCall, aCCallBuilds)
{
    const testContext context(eglCompatibility); // current once made
    // Its first registry call is glExtensionCount(), from C.
    const std::size_t supported = cNamesThatAnswerSupported();
    const std::vector<std::string>& names = glExtension::getInstance().getExtensions();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(supported, names.size());
    EXPECT_EQ(cBufferObjectsUsable(), 1);
    EXPECT_EQ(cGenBuffersPointer(), reinterpret_cast<void*>(eglGetProcAddress("glGenBuffers")));
}
#endif

} // namespace
