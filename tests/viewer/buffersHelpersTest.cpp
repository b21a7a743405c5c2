// createVBO and the buffer release, called in-process on a real GL context (Mesa
// on a private Xvfb). A driver whose size query disagrees cannot be had for real,
// so those cases swap in a query of their own for the registry's pointer.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cubeview.h"
#include "glExtension.h"
#include "toolkitWindow.h"

namespace {

// Compared with the whole captured output, so the newline counts too.
const std::string mismatchMessage = "[createVBO()] Data size is mismatch with input array\n";

// Standard output as the viewer writes it, through std::cout.
class capturedOutput {
public:
    // The order of the members matters: text has to be constructed before the initializer of saved
    // puts its buffer into std::cout and keeps the old one.
    capturedOutput() : saved(std::cout.rdbuf(text.rdbuf())) {}
    // Runs on an early return from a failed ASSERT too, and before text is destroyed, so std::cout
    // is not left with a dangling buffer.
    ~capturedOutput() { std::cout.rdbuf(saved); }
    capturedOutput(const capturedOutput&) = delete;
    capturedOutput& operator=(const capturedOutput&) = delete;

    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* saved;
};

// The caller names the function's type; nothing checks that it fits the name.
template <typename proc> proc lookUp(const char* name)
{
    return reinterpret_cast<proc>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Queries the test makes itself, straight from the driver.
PFNGLISBUFFERPROC isBuffer;
PFNGLGETBUFFERSUBDATAPROC getBufferSubData;
// The registry's pointers as they were before a test swaps them; TearDown puts them back from
// here.
PFNGLGETBUFFERPARAMETERIVPROC realGetBufferParameteriv;
PFNGLDELETEBUFFERSPROC realDeleteBuffers;

// Anything but GL_ARRAY_BUFFER is taken for the index target, so a third target needs its own
// case.
GLenum bindingOf(GLenum target)
{
    return target == GL_ARRAY_BUFFER ? GL_ARRAY_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING;
}

GLuint boundTo(GLenum target)
{
    GLint name = 0;
    glGetIntegerv(bindingOf(target), &name);
    return static_cast<GLuint>(name);
}

int bufferParameter(GLenum target, GLenum name)
{
    // Starts at -1 so that a query that writes nothing cannot pass for a size of 0.
    GLint value = -1;
    realGetBufferParameteriv(target, name, &value);
    return value;
}

// Each suite built on this fixture makes its own window in SetUpTestSuite, and its tests share it.
// Tests may replace the registry's pointers and leave buffers bound; TearDown undoes both.
class bufferHelpersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = std::make_unique<toolkitWindow>("buffersHelpersTest");

        // Called for its effect, before the registry's pointers are copied below.
        glExtension::getInstance();
        isBuffer = lookUp<PFNGLISBUFFERPROC>("glIsBuffer");
        getBufferSubData = lookUp<PFNGLGETBUFFERSUBDATAPROC>("glGetBufferSubData");
        // Copied again for each suite, which is sound because TearDown has restored the real
        // pointers by then.
        realGetBufferParameteriv = pglGetBufferParameteriv;
        realDeleteBuffers = pglDeleteBuffers;
    }

    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override
    {
        // A fatal failure here skips the test body, which would otherwise call through a null
        // pointer.
        ASSERT_TRUE(glExtension::getInstance().isSupported("GL_ARB_vertex_buffer_object"));
        ASSERT_TRUE(pglGenBuffers && pglBindBuffer && pglBufferData && pglDeleteBuffers &&
                    pglGetBufferParameteriv);
        ASSERT_TRUE(isBuffer && getBufferSubData);
    }

    void TearDown() override
    {
        // Also needed when a failed ASSERT left the test before its own clean-up.
        pglGetBufferParameteriv = realGetBufferParameteriv;
        pglDeleteBuffers = realDeleteBuffers;
        pglBindBuffer(GL_ARRAY_BUFFER, 0);
        pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // GL holds an error until it is asked for, so this catches one raised earlier in the test
        // as well.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    static std::unique_ptr<toolkitWindow> window;
};

std::unique_ptr<toolkitWindow> bufferHelpersTest::window;

// ---------------------------------------------------------------------------
// createVBO on the real driver

struct bufferCase {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    GLenum target;
    GLenum usage;
    int size;
};

void PrintTo(const bufferCase& c, std::ostream* out)
{
    *out << c.name;
}

class createVboTest : public bufferHelpersTest, public ::testing::WithParamInterface<bufferCase> {};

TEST_P(createVboTest, makesABufferOfTheDataLeftBoundToTheTarget)
{
    const bufferCase& c = GetParam();
    std::vector<unsigned char> data(static_cast<std::size_t>(c.size));
    // Neighbouring bytes differ and the pattern repeats only after 256, so shifted data shows: 3,
    // 10, 17, and at index 37, 262 wraps to 6.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 3);

    capturedOutput out;
    const GLuint id = createVBO(data.data(), c.size, c.target, c.usage);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(isBuffer(id));
    EXPECT_EQ(boundTo(c.target), id);
    EXPECT_EQ(bufferParameter(c.target, GL_BUFFER_SIZE), c.size);
    EXPECT_EQ(bufferParameter(c.target, GL_BUFFER_USAGE), static_cast<int>(c.usage));
    // Zero differs from the data's first byte, 3, so a read that writes nothing fails even in the
    // one-byte case.
    std::vector<unsigned char> stored(data.size(), 0);
    getBufferSubData(c.target, 0, c.size, stored.data());
    EXPECT_EQ(stored, data);

    realDeleteBuffers(1, &id);
}

// 864 bytes is three attributes of 24 vertices with 3 floats each (3 * 24 * 12), and 144 is 36
// four-byte indices.
INSTANTIATE_TEST_SUITE_P(targets, createVboTest,
                         ::testing::Values(bufferCase{"vertexStatic", GL_ARRAY_BUFFER, GL_STATIC_DRAW, 864},
                                           bufferCase{"indexDynamic", GL_ELEMENT_ARRAY_BUFFER,
                                                      GL_DYNAMIC_DRAW, 144},
                                           bufferCase{"vertexOneByte", GL_ARRAY_BUFFER, GL_STREAM_DRAW, 1}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---------------------------------------------------------------------------
// createVBO when the size read back is not the size asked for

// What the stand-in size query answers, and the buffer it was asked about.
int answeredSize = 0;
// When false, the query leaves the caller's variable as it was.
bool answers = false;
GLuint queriedBuffer = 0;

void APIENTRY standInGetBufferParameteriv(GLenum target, GLenum name, GLint* value)
{
    // Noted because on a mismatch createVBO returns 0, and the test could not otherwise tell which
    // buffer to check for deletion.
    queriedBuffer = boundTo(target);
    if (answers && name == GL_BUFFER_SIZE)
        *value = answeredSize;
}

struct mismatchCase {
    const char* name;
    int size;
    bool answers;
    int answeredSize;
    bool mismatch;
};

void PrintTo(const mismatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class createVboMismatchTest : public bufferHelpersTest, public ::testing::WithParamInterface<mismatchCase> {};

TEST_P(createVboMismatchTest, deletesTheBufferAndReportsWhenTheSizeDiffers)
{
    const mismatchCase& c = GetParam();
    std::vector<unsigned char> data(static_cast<std::size_t>(c.size), 0x5a);
    answers = c.answers;
    answeredSize = c.answeredSize;
    // Cleared so that a name left by an earlier case cannot satisfy the assertion below.
    queriedBuffer = 0;
    pglGetBufferParameteriv = standInGetBufferParameteriv;

    capturedOutput out;
    const GLuint id = createVBO(data.data(), c.size, GL_ARRAY_BUFFER, GL_STATIC_DRAW);
    // Swapped only for the one call; TearDown is the fallback.
    pglGetBufferParameteriv = realGetBufferParameteriv;

    ASSERT_NE(queriedBuffer, 0u) << "the size is asked of the new buffer, bound to the target";
    if (c.mismatch) {
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(out.str(), mismatchMessage);
        EXPECT_FALSE(isBuffer(queriedBuffer)) << "the buffer should be deleted";
        // GL itself resets the binding when a bound buffer is deleted, so a remaining name would
        // mean the buffer was not released.
        EXPECT_EQ(boundTo(GL_ARRAY_BUFFER), 0u);
    } else {
        EXPECT_EQ(id, queriedBuffer);
        EXPECT_EQ(out.str(), "");
        EXPECT_TRUE(isBuffer(id));
        realDeleteBuffers(1, &id);
    }
}

// The wrong sizes lie on both sides of 864, so a check in one direction only would fail a case.
// With nothing written, 0 is compared with the size asked for.
INSTANTIATE_TEST_SUITE_P(
    sizes, createVboMismatchTest,
    ::testing::Values(mismatchCase{"largerSize", 864, true, 865, true},
                      mismatchCase{"smallerSize", 864, true, 288, true},
                      mismatchCase{"nothingWritten", 864, false, 0, true},
                      // The query's variable starts at 0, so silence matches an empty request.
                      mismatchCase{"nothingWrittenForEmptyData", 0, false, 0, false},
                      mismatchCase{"sameSizeFromStandIn", 144, true, 144, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---------------------------------------------------------------------------
// The release

std::vector<GLuint> deletedNames;

void APIENTRY recordingDeleteBuffers(GLsizei n, const GLuint* names)
{
    // Appends across calls, so the list shows the order and any repeat, whether names come singly
    // or together; the real deletion still follows.
    deletedNames.insert(deletedNames.end(), names, names + n);
    realDeleteBuffers(n, names);
}

TEST_F(bufferHelpersTest, clearSharedMemDeletesBothBuffersOnceVertexBufferFirst)
{
    const unsigned char bytes[16] = {};
    vboId = createVBO(bytes, sizeof bytes, GL_ARRAY_BUFFER, GL_STATIC_DRAW);
    iboId = createVBO(bytes, sizeof bytes, GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW);
    // Copied because clearSharedMem sets both globals to 0.
    const GLuint vbo = vboId, ibo = iboId;
    ASSERT_NE(vbo, 0u);
    ASSERT_NE(ibo, 0u);
    vboSupported = true;
    deletedNames.clear();
    pglDeleteBuffers = recordingDeleteBuffers;

    clearSharedMem();
    EXPECT_EQ(deletedNames, (std::vector<GLuint>{vbo, ibo}));
    EXPECT_EQ(vboId, 0u);
    EXPECT_EQ(iboId, 0u);
    EXPECT_FALSE(isBuffer(vbo));
    EXPECT_FALSE(isBuffer(ibo));

    // Both ways out may run it; the second time there is nothing left to release.
    clearSharedMem();
    EXPECT_EQ(deletedNames, (std::vector<GLuint>{vbo, ibo}));
    // The flag is a global of the viewer and would otherwise carry over into later tests.
    vboSupported = false;
}

TEST_F(bufferHelpersTest, clearSharedMemWithoutSupportMakesNoCall)
{
    vboSupported = false;
    // Made-up names, not generated by GL: they have to come through unchanged, and a deletion
    // would put them in the list.
    vboId = 7;
    iboId = 8;
    deletedNames.clear();
    pglDeleteBuffers = recordingDeleteBuffers;

    clearSharedMem();
    EXPECT_EQ(deletedNames, std::vector<GLuint>{});
    EXPECT_EQ(vboId, 7u);
    EXPECT_EQ(iboId, 8u);
    vboId = iboId = 0;
}

} // namespace
