// The one registry on real drivers as contexts come and go: built first on an ES 2
// context, rebuilt on a compatibility one, emptied with no context current, built
// again on a core one; the C interface and the p pointers along with it. The one
// registry is the process's, so this is a program of its own.
#include "testContexts.h"

#include <cctype>
#include <string>
#include <vector>

#include "cInterface.h"
#include "contextChecks.h"
#include "glExtension.h"

namespace {

using names = std::vector<std::string>;

std::string caseSwapped(std::string name)
{
    for (char& c : name)
        if (std::isalpha(static_cast<unsigned char>(c)))
            c = static_cast<char>(c ^ 0x20);
    return name;
}

// The C interface gives the same names as getExtensions(), and answers them.
void expectCInterfaceLists(const names& listed)
{
    ASSERT_EQ(glExtensionCount(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        ASSERT_NE(glExtensionName(i), nullptr) << i;
        EXPECT_EQ(glExtensionName(i), listed[i]) << i;
    }
    EXPECT_EQ(glExtensionName(listed.size()), nullptr);
    std::size_t named = 0;
    for (const std::string& name : listed)
        if (!name.empty()) {
            ++named;
            EXPECT_EQ(glExtensionIsSupported(caseSwapped(name).c_str()), 1) << name;
        }
    EXPECT_EQ(cNamesThatAnswerSupported(), named);
    EXPECT_EQ(glExtensionIsSupported(nullptr), 0);
    EXPECT_EQ(glExtensionIsSupported(""), 0);
    EXPECT_EQ(glExtensionIsSupported("GL_CUBEVIEW_no_such_extension"), 0);
}

TEST(oneRegistry, esFirstThenRebuiltOnCompatibilityEmptiedAndBuiltAgainOnCore)
{
    // ES 2 first: the first call builds it, with ES names and no buffer-object row.
    const testContext es(eglEs2);
    es.makeCurrent();
    const names esNames = currentDriverNames();
    glExtension& registry = glExtension::getInstance();
    EXPECT_EQ(registry.getExtensions(), esNames);
    EXPECT_TRUE(registry.version().es);
    EXPECT_FALSE(registry.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(glExtensionIsSupported("GL_ES_VERSION_2_0"));
    expectPointersFor(esNames, eglLookup);
    expectCInterfaceLists(esNames);
    EXPECT_EQ(cBufferObjectsUsable(), 0);

    // A compatibility context: nothing changes until rebuild(), which loads its names
    // and pointers.
    const testContext compatibility(eglCompatibility);
    compatibility.makeCurrent();
    const names compatibilityNames = currentDriverNames();
    EXPECT_EQ(registry.getExtensions(), esNames);
    registry.rebuild();
    EXPECT_EQ(&glExtension::getInstance(), &registry);
    EXPECT_EQ(registry.getExtensions(), compatibilityNames);
    EXPECT_FALSE(registry.version().es);
    EXPECT_FALSE(registry.version().core);
    EXPECT_TRUE(registry.isSupported("GL_VERSION_2_1"));
    EXPECT_FALSE(registry.isSupported("GL_ES_VERSION_2_0"));
    EXPECT_TRUE(registry.isSupported("GL_ARB_vertex_buffer_object"));
    expectPointersFor(compatibilityNames, eglLookup);
    expectEntryPointsFor(registry, eglLookup);
    expectCInterfaceLists(compatibilityNames);
    EXPECT_EQ(cGenBuffersPointer(), reinterpret_cast<const void*>(pglGenBuffers));
    EXPECT_EQ(cBufferObjectsUsable(), 1);

    // No context: rebuild() empties it, every pointer null.
    releaseEgl();
    registry.rebuild();
    EXPECT_TRUE(registry.getExtensions().empty());
    EXPECT_FALSE(registry.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_FALSE(registry.isSupported("GL_VERSION_1_0"));
    EXPECT_EQ(registry.version().major, 0);
    expectEveryPointerNull();
    expectEntryPointsFor(registry, eglLookup);
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
    expectCInterfaceLists({});

    // A core context: the next call builds again, with the core names (by index).
    const testContext core(eglCore);
    core.makeCurrent();
    const names coreNames = currentDriverNames();
    ASSERT_EQ(glGetString(GL_EXTENSIONS), nullptr);
    glGetError(); // the core profile's GL_INVALID_ENUM for GL_EXTENSIONS
    ASSERT_NE(coreNames, compatibilityNames);
    EXPECT_EQ(registry.getExtensions(), coreNames);
    EXPECT_TRUE(registry.version().core);
    EXPECT_TRUE(registry.isSupported("GL_VERSION_4_5"));
    expectPointersFor(coreNames, eglLookup);
    expectEntryPointsFor(registry, eglLookup);
    expectCInterfaceLists(coreNames);
    releaseEgl();
}

} // namespace
