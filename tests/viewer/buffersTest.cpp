// Buffer objects in the running viewer, on a private Xvfb with the real Mesa
// driver: what it prints, what it draws on either path, and the GL calls it makes,
// as apitrace records them. Two preload libraries make the driver look poorer: one
// hides the extension's name, one hides a single entry point.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apitraceReader.h"
#include "cubeModel.h"
#include "scratchDirectory.h"
#include "viewerOutput.h"
#include "viewerSession.h"

namespace {

using namespace std::chrono_literals;

// The bytes the viewer must upload, built from the documented mesh in the model:
// one attribute of all 24 vertices as floats, and the 36 indices.
std::string meshBytes(vec3 (*attribute)(int))
{
    std::vector<GLfloat> values;
    for (int vertex = 0; vertex < 24; ++vertex)
        for (double component : attribute(vertex))
            values.push_back(static_cast<GLfloat>(component));
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(GLfloat));
}

std::string indexBytes()
{
    const auto& indices = cubeModel::indices();
    const std::vector<GLuint> values(indices.begin(), indices.end());
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(GLuint));
}

// ---------------------------------------------------------------------------
// Pixels

// The overlay's first line sits at the top left: raster row 13 below the top,
// 8x13 glyphs from x = 1. This box holds it and none of the second line.
const int firstLineWidth = 72, firstLineHeight = 15;

// "on" or "off" as the first line reads, told apart by its width ("VBO: on" is
// 7 glyphs of 8 pixels, "VBO: off" 8); "" when the box holds anything but white
// text on black, or text of another width.
std::string firstLineState(const xImage& image)
{
    if (image.width < firstLineWidth || image.height < firstLineHeight)
        return "";
    int left = image.width, right = -1;
    for (int y = 0; y < firstLineHeight; ++y)
        for (int x = 0; x < firstLineWidth; ++x) {
            const rgb p = image.at(x, y);
            if (isWhite(p)) {
                left = std::min(left, x);
                right = std::max(right, x);
            } else if (!isBlack(p)) {
                return "";
            }
        }
    if (left > 2)
        return "";
    if (right >= 1 + 6 * 8 && right < 1 + 7 * 8)
        return "on";
    if (right >= 1 + 7 * 8 && right < 1 + 8 * 8)
        return "off";
    return "";
}

bool cubeShown(const xImage& image)
{
    return image.width > 0 && !isBlack(image.at(image.width / 2, image.height / 2));
}

std::function<bool(const xImage&)> cubeWithFirstLine(const std::string& state)
{
    return [state](const xImage& image) { return cubeShown(image) && firstLineState(image) == state; };
}

// Pixels that differ between the two images outside the overlay's first line.
int differencesOutsideFirstLine(const xImage& a, const xImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x < firstLineWidth && y < firstLineHeight)
                continue;
            const rgb p = a.at(x, y), q = b.at(x, y);
            count += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return count;
}

int distinctColours(const xImage& image)
{
    std::set<int> colours;
    for (const rgb& p : image.pixels)
        colours.insert((p.r << 16) | (p.g << 8) | p.b);
    return static_cast<int>(colours.size());
}

// ---------------------------------------------------------------------------
// Traces

bool isBufferCall(const glCall& call)
{
    static const std::set<std::string> names = {
        "glGenBuffers",       "glBindBuffer",      "glBufferData",           "glBufferSubData",
        "glDeleteBuffers",    "glIsBuffer",        "glGetBufferParameteriv", "glMapBuffer",
        "glUnmapBuffer",      "glGenBuffersARB",   "glBindBufferARB",        "glBufferDataARB",
        "glBufferSubDataARB", "glDeleteBuffersARB"};
    return names.count(call.name) > 0;
}

// The calls in [from, to) that are GL proper, not the binding's, as text.
std::vector<std::string> glTexts(const std::vector<glCall>& calls, std::size_t from, std::size_t to)
{
    std::vector<std::string> texts;
    for (std::size_t i = from; i < to && i < calls.size(); ++i)
        if (calls[i].isGL())
            texts.push_back(calls[i].text());
    return texts;
}

// GL calls made while no live context was current, as "number name" lines.
// glXMakeCurrent/glXMakeContextCurrent set the current context (NULL for none);
// glXDestroyContext ends a context for good.
std::vector<std::string> callsWithoutContext(const std::vector<glCall>& calls)
{
    std::string current = "NULL";
    std::set<std::string> destroyed;
    std::vector<std::string> bad;
    for (const glCall& call : calls) {
        if (call.name == "glXMakeCurrent" || call.name == "glXMakeContextCurrent") {
            if (call.result != "False")
                current = call.arg("ctx");
        } else if (call.name == "glXDestroyContext") {
            destroyed.insert(call.arg("ctx"));
        } else if (call.isGL() && !call.fake && (current == "NULL" || destroyed.count(current))) {
            bad.push_back(std::to_string(call.number) + " " + call.text());
        }
    }
    return bad;
}

// Where each draw of the cube took its data from, replayed from the bindings and
// the pointer calls before it: "buffers" when the three arrays were set as offsets
// into a bound buffer and the indices came from a bound index buffer, "arrays"
// when all of them came from program memory with no buffer bound; anything else
// is spelled out.
std::vector<std::string> drawSources(const std::vector<glCall>& calls)
{
    std::map<std::string, std::string> bound = {{"GL_ARRAY_BUFFER", "0"}, {"GL_ELEMENT_ARRAY_BUFFER", "0"}};
    // The array buffer bound when each pointer was set; none before it is set.
    std::map<std::string, std::string> pointerBuffer;
    const char* const pointers[] = {"glNormalPointer", "glColorPointer", "glVertexPointer"};
    std::vector<std::string> sources;
    for (const glCall& call : calls) {
        if (call.name == "glBindBuffer") {
            bound[call.arg("target")] = call.arg("buffer");
        } else if (std::find(std::begin(pointers), std::end(pointers), call.name) != std::end(pointers)) {
            pointerBuffer[call.name] = bound["GL_ARRAY_BUFFER"];
        } else if (call.name == "glDrawElements") {
            const std::string indices = call.arg("indices");
            const std::string& elements = bound["GL_ELEMENT_ARRAY_BUFFER"];
            bool fromBuffers = elements != "0" && indices == "NULL";
            bool fromArrays = elements == "0" && indices.rfind("blob(", 0) == 0;
            std::string spelled = "indices " + indices + " with element buffer " + elements;
            for (const char* pointer : pointers) {
                const auto set = pointerBuffer.find(pointer);
                const std::string buffer = set == pointerBuffer.end() ? "unset" : set->second;
                fromBuffers = fromBuffers && buffer != "unset" && buffer != "0";
                fromArrays = fromArrays && buffer == "0";
                spelled += ", " + std::string(pointer) + " on buffer " + buffer;
            }
            sources.push_back(fromBuffers ? "buffers" : fromArrays ? "arrays" : spelled);
        }
    }
    return sources;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

// ---------------------------------------------------------------------------
// The viewer on its own X server

enum class exitPath { escape, closeWindow };

void PrintTo(exitPath path, std::ostream* out)
{
    *out << (path == exitPath::escape ? "escape" : "closeWindow");
}

// Drags the cube into a turn that shows three faces, their shading and edges;
// the picture once the turn has settled, with the first line reading state.
xImage turnCube(viewerSession& session, const std::string& state)
{
    const xImage before = session.waitFor(cubeWithFirstLine(state));
    session.x.drag(session.window, Button1, 400, 300, 430, 325);
    xImage last = session.waitFor([&](const xImage& image) {
        return cubeWithFirstLine(state)(image) && differencesOutsideFirstLine(image, before) != 0;
    });
    // A frame drawn halfway through the drag differs too: wait for two alike.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(100ms);
        xImage next = session.waitFor(cubeWithFirstLine(state));
        if (next == last)
            break;
        last = std::move(next);
    }
    return last;
}

// Ends the viewer the given way; its exit status.
std::optional<int> endViewer(viewerSession& session, exitPath path)
{
    if (path == exitPath::escape)
        session.tapKey("Escape");
    else
        session.x.sendDeleteWindow(session.window);
    return session.viewer.wait(30s);
}

// The viewer under apitrace, writing trace.
viewerSession traced(const std::string& trace, const std::map<std::string, std::string>& environment = {})
{
    return viewerSession({}, environment, cubeviewPath(), apitraceLauncher(trace));
}

// The viewer on the real driver, turned so that three faces show, drawn from the
// buffers; the picture that every path must match.
xImage referenceImage()
{
    viewerSession session;
    xImage image = turnCube(session, "on");
    EXPECT_EQ(firstLineState(image), "on");
    EXPECT_GT(distinctColours(image), 100) << "the turned cube should be shaded over three faces";
    EXPECT_EQ(endViewer(session, exitPath::escape), 0);
    return image;
}

// The viewer under apitrace with a preload library of ours. The tracer's launcher
// puts its own library first and it passes each call on to the next library in
// line, so the viewer's calls reach ours through the tracer, and the trace shows
// what the viewer was answered.
viewerSession tracedWith(const std::string& preload, const std::string& trace,
                         std::map<std::string, std::string> environment = {})
{
    environment["LD_PRELOAD"] = preload;
    return traced(trace, environment);
}

// What the viewer was answered when it asked the driver for its extension names.
std::string extensionStringSeen(const std::vector<glCall>& calls)
{
    for (const glCall& call : calls)
        if (call.name == "glGetString" && call.arg("name") == "GL_EXTENSIONS")
            return call.result;
    return "";
}

// ---------------------------------------------------------------------------
// The real driver

TEST(bufferObjectsTest, supportIsReportedOnceAndNothingElseIsPrinted)
{
    viewerSession session;
    session.waitFor(cubeWithFirstLine("on"));
    EXPECT_EQ(endViewer(session, exitPath::escape), 0) << session.viewer.standardError();
    EXPECT_EQ(session.viewer.standardOutput(), supportLine);
}

TEST(bufferObjectsTest, spaceSwitchesPathsAndBothDrawTheSameImage)
{
    viewerSession session;
    const xImage fromBuffers = turnCube(session, "on");
    ASSERT_EQ(firstLineState(fromBuffers), "on");
    ASSERT_GT(distinctColours(fromBuffers), 100) << "the turned cube should be shaded over three faces";

    session.tapKey("space");
    const xImage fromArrays = session.waitFor(cubeWithFirstLine("off"));
    ASSERT_EQ(firstLineState(fromArrays), "off");
    EXPECT_EQ(differencesOutsideFirstLine(fromBuffers, fromArrays), 0);

    session.tapKey("space");
    const xImage backOnBuffers = session.waitFor(cubeWithFirstLine("on"));
    ASSERT_EQ(firstLineState(backOnBuffers), "on");
    EXPECT_TRUE(backOnBuffers == fromBuffers);

    EXPECT_EQ(endViewer(session, exitPath::escape), 0);
    EXPECT_EQ(session.viewer.standardOutput(), supportLine);
}

// Both paths draw the same pixels, so the calls show the switch: after space the
// draws take client arrays with no buffer bound, after a second space the buffers
// again.
TEST(bufferObjectsTest, spaceSwitchesTheDrawsToClientArraysAndBack)
{
    scratchDirectory dir;
    const std::string trace = dir.path + "/viewer.trace";
    {
        viewerSession session = traced(trace);
        ASSERT_EQ(firstLineState(session.waitFor(cubeWithFirstLine("on"))), "on");
        session.tapKey("space");
        ASSERT_EQ(firstLineState(session.waitFor(cubeWithFirstLine("off"))), "off");
        session.tapKey("space");
        ASSERT_EQ(firstLineState(session.waitFor(cubeWithFirstLine("on"))), "on");
        ASSERT_EQ(endViewer(session, exitPath::escape), 0) << session.viewer.standardError();
    }
    const std::vector<glCall> calls = readTrace(trace);
    EXPECT_EQ(runsOf(drawSources(calls)), (std::vector<std::string>{"buffers", "arrays", "buffers"}));
}

class bufferTraceTest : public ::testing::TestWithParam<exitPath> {};

// Set-up, every frame and the release, as the viewer makes them, for either way out.
TEST_P(bufferTraceTest, uploadsDrawsEveryFrameFromTheBuffersAndReleasesThemOnce)
{
    scratchDirectory dir;
    const std::string trace = dir.path + "/viewer.trace";
    {
        viewerSession session = traced(trace);
        session.waitFor(cubeWithFirstLine("on"));
        std::this_thread::sleep_for(300ms); // a few more frames
        ASSERT_EQ(endViewer(session, GetParam()), 0) << session.viewer.standardError();
        EXPECT_EQ(session.viewer.standardOutput(), supportLine);
    }

    const std::vector<glCall> calls = readTrace(trace);
    ASSERT_FALSE(calls.empty());

    // Upload: two names, filled in the documented order, and nothing else in between.
    const auto gens = positionsOf(calls, "glGenBuffers");
    ASSERT_EQ(gens.size(), 2u) << "buffer names generated";
    const glCall& firstGen = calls[gens[0]];
    const glCall& secondGen = calls[gens[1]];
    ASSERT_EQ(firstGen.arg("n"), "1");
    ASSERT_EQ(secondGen.arg("n"), "1");
    const std::string vbo = firstGen.arg("buffers").substr(1); // printed as &name
    const std::string ibo = secondGen.arg("buffers").substr(1);
    ASSERT_NE(vbo, "0");
    ASSERT_NE(ibo, "0");
    ASSERT_NE(vbo, ibo);
    for (std::size_t i = 0; i < gens[0]; ++i)
        ASSERT_FALSE(isBufferCall(calls[i]) || calls[i].name.rfind("glDraw", 0) == 0)
            << "before the upload: " << calls[i].text();

    const std::vector<std::string> upload = {
        "glGenBuffers(n = 1, buffers = &" + vbo + ")",
        "glBindBuffer(target = GL_ARRAY_BUFFER, buffer = " + vbo + ")",
        "glBufferData(target = GL_ARRAY_BUFFER, size = 864, data = NULL, usage = GL_STATIC_DRAW)",
        "glBufferSubData(target = GL_ARRAY_BUFFER, offset = 0, size = 288, data = blob(288))",
        "glBufferSubData(target = GL_ARRAY_BUFFER, offset = 288, size = 288, data = blob(288))",
        "glBufferSubData(target = GL_ARRAY_BUFFER, offset = 576, size = 288, data = blob(288))",
        "glBindBuffer(target = GL_ARRAY_BUFFER, buffer = 0)",
        "glGenBuffers(n = 1, buffers = &" + ibo + ")",
        "glBindBuffer(target = GL_ELEMENT_ARRAY_BUFFER, buffer = " + ibo + ")",
        "glBufferData(target = GL_ELEMENT_ARRAY_BUFFER, size = 144, data = blob(144), usage = "
        "GL_STATIC_DRAW)",
        "glBindBuffer(target = GL_ELEMENT_ARRAY_BUFFER, buffer = 0)",
    };
    const std::vector<std::string> uploaded = glTexts(calls, gens[0], calls.size());
    ASSERT_GE(uploaded.size(), upload.size());
    EXPECT_EQ(std::vector<std::string>(uploaded.begin(),
                                       uploaded.begin() + static_cast<std::ptrdiff_t>(upload.size())),
              upload);

    // The bytes uploaded are the mesh.
    const auto subData = positionsOf(calls, "glBufferSubData");
    const auto data = positionsOf(calls, "glBufferData");
    ASSERT_EQ(subData.size(), 3u);
    ASSERT_EQ(data.size(), 2u);
    const std::vector<long> blobCalls = {calls[subData[0]].number, calls[subData[1]].number,
                                         calls[subData[2]].number, calls[data[1]].number};
    std::map<long, std::string> blobs = readBlobs(trace, blobCalls);
    EXPECT_EQ(blobs[blobCalls[0]], meshBytes(cubeModel::position)) << "positions";
    EXPECT_EQ(blobs[blobCalls[1]], meshBytes(cubeModel::normal)) << "normals";
    EXPECT_EQ(blobs[blobCalls[2]], meshBytes(cubeModel::colour)) << "colours";
    EXPECT_EQ(blobs[blobCalls[3]], indexBytes()) << "indices";

    // Every draw, the first frame's included, comes from the buffers, in this sequence.
    const std::vector<std::string> submission = {
        "glBindBuffer(target = GL_ARRAY_BUFFER, buffer = " + vbo + ")",
        "glBindBuffer(target = GL_ELEMENT_ARRAY_BUFFER, buffer = " + ibo + ")",
        "glEnableClientState(array = GL_NORMAL_ARRAY)",
        "glEnableClientState(array = GL_COLOR_ARRAY)",
        "glEnableClientState(array = GL_VERTEX_ARRAY)",
        "glNormalPointer(type = GL_FLOAT, stride = 0, pointer = 0x120)",
        "glColorPointer(size = 3, type = GL_FLOAT, stride = 0, pointer = 0x240)",
        "glVertexPointer(size = 3, type = GL_FLOAT, stride = 0, pointer = NULL)",
        "glDrawElements(mode = GL_TRIANGLES, count = 36, type = GL_UNSIGNED_INT, indices = NULL)",
        "glDisableClientState(array = GL_VERTEX_ARRAY)",
        "glDisableClientState(array = GL_COLOR_ARRAY)",
        "glDisableClientState(array = GL_NORMAL_ARRAY)",
        "glBindBuffer(target = GL_ARRAY_BUFFER, buffer = 0)",
        "glBindBuffer(target = GL_ELEMENT_ARRAY_BUFFER, buffer = 0)",
    };
    const auto draws = positionsOf(calls, "glDrawElements");
    const auto swaps = positionsOf(calls, "glXSwapBuffers");
    ASSERT_FALSE(draws.empty());
    ASSERT_FALSE(swaps.empty());
    EXPECT_LT(draws[0], swaps[0]) << "the first frame draws the cube";
    EXPECT_EQ(draws.size(), swaps.size()) << "one draw call a frame";
    for (std::size_t d : draws) {
        ASSERT_GE(d, 8u);
        EXPECT_EQ(glTexts(calls, d - 8, d + 6), submission) << "the draw at call " << calls[d].number;
    }
    for (const char* name : {"glDrawArrays", "glBegin", "glDrawRangeElements"})
        EXPECT_TRUE(positionsOf(calls, name).empty()) << name;
    EXPECT_EQ(positionsOf(calls, "glBindBuffer").size(), 4 + 4 * draws.size());

    // Release: each name at most once, vertex buffer first, and only with the
    // context alive and current; on Escape it must happen.
    std::vector<std::string> deleted;
    for (std::size_t i : positionsOf(calls, "glDeleteBuffers")) {
        EXPECT_EQ(calls[i].arg("n"), "1");
        deleted.push_back(calls[i].arg("buffers"));
    }
    const std::vector<std::string> both = {"&" + vbo, "&" + ibo};
    if (GetParam() == exitPath::escape)
        EXPECT_EQ(deleted, both);
    else
        EXPECT_TRUE(deleted.empty() || deleted == both) << joined(deleted);
    EXPECT_EQ(callsWithoutContext(calls), std::vector<std::string>{}) << "GL calls with no live context";
    EXPECT_FALSE(positionsOf(calls, "glXDestroyContext").empty()) << "the trace should see the context end";
}

INSTANTIATE_TEST_SUITE_P(exitPaths, bufferTraceTest,
                         ::testing::Values(exitPath::escape, exitPath::closeWindow),
                         [](const auto& paramInfo) {
                             return paramInfo.param == exitPath::escape ? std::string("escape")
                                                                        : std::string("closeWindow");
                         });

// ---------------------------------------------------------------------------
// Poorer drivers

void expectNoBufferCalls(const std::vector<glCall>& calls)
{
    std::vector<std::string> made;
    for (const glCall& call : calls)
        if (isBufferCall(call))
            made.push_back(std::to_string(call.number) + " " + call.text());
    EXPECT_EQ(made, std::vector<std::string>{}) << "buffer calls";
}

// Every draw takes its indices from program memory and no buffer is bound.
void expectDrawsFromArrays(const std::vector<glCall>& calls)
{
    const auto draws = positionsOf(calls, "glDrawElements");
    ASSERT_FALSE(draws.empty());
    for (std::size_t d : draws) {
        EXPECT_EQ(calls[d].arg("mode"), "GL_TRIANGLES");
        EXPECT_EQ(calls[d].arg("count"), "36");
        EXPECT_EQ(calls[d].arg("indices"), "blob(144)") << "indices from program memory";
    }
}

TEST(noBufferObjectsTest, warnsDrawsFromArraysIgnoresSpaceAndMakesNoBufferCall)
{
    const xImage reference = referenceImage();
    scratchDirectory dir;
    const std::string trace = dir.path + "/viewer.trace";
    {
        viewerSession session = tracedWith(HIDE_VBO_EXTENSION_PATH, trace);
        const xImage before = turnCube(session, "off");
        EXPECT_EQ(firstLineState(before), "off");
        EXPECT_EQ(differencesOutsideFirstLine(before, reference), 0) << "the same cube as from the buffers";

        // D after space: once the wireframe shows, the space has been handled too.
        session.tapKey("space");
        session.tapKey("d");
        const xImage after = session.waitFor([&](const xImage& image) {
            return differencesOutsideFirstLine(image, before) != 0 && !firstLineState(image).empty();
        });
        EXPECT_NE(differencesOutsideFirstLine(after, before), 0) << "D should have been handled";
        EXPECT_EQ(firstLineState(after), "off");

        EXPECT_EQ(endViewer(session, exitPath::escape), 0) << session.viewer.standardError();
        EXPECT_EQ(session.viewer.standardOutput(), warningLine);
    }
    const std::vector<glCall> calls = readTrace(trace);
    const std::string names = extensionStringSeen(calls);
    EXPECT_NE(names.find("GL_ARB_vertex_array_object"), std::string::npos) << "the driver's names: " << names;
    EXPECT_EQ(names.find("GL_ARB_vertex_buffer_object"), std::string::npos) << "the name should be hidden";
    expectNoBufferCalls(calls);
    expectDrawsFromArrays(calls);
    EXPECT_EQ(callsWithoutContext(calls), std::vector<std::string>{}) << "GL calls with no live context";
}

class missingEntryPointTest : public ::testing::TestWithParam<const char*> {};

// The extension is listed but one of the functions the viewer calls is not there,
// under its core name or its ARB alias, which the registry would take in its place:
// the viewer must not call through the null pointer, and falls back to the arrays.
TEST_P(missingEntryPointTest, fallsBackToArraysWithTheWarning)
{
    const xImage reference = referenceImage();
    scratchDirectory dir;
    const std::string trace = dir.path + "/viewer.trace";
    {
        viewerSession session =
            tracedWith(HIDE_ENTRY_POINT_PATH, trace,
                       {{"HIDE_GL_ENTRY_POINT", std::string(GetParam()) + "," + GetParam() + "ARB"}});
        const xImage image = turnCube(session, "off");
        EXPECT_EQ(firstLineState(image), "off");
        EXPECT_EQ(differencesOutsideFirstLine(image, reference), 0) << "the same cube as from the buffers";
        EXPECT_EQ(endViewer(session, exitPath::escape), 0) << session.viewer.standardError();
        EXPECT_EQ(session.viewer.standardOutput(), warningLine);
    }
    const std::vector<glCall> calls = readTrace(trace);
    EXPECT_NE(extensionStringSeen(calls).find("GL_ARB_vertex_buffer_object"), std::string::npos);
    std::vector<std::string> answers;
    for (const glCall& call : calls)
        if (call.name == "glXGetProcAddressARB" &&
            call.arg("procName") == '"' + std::string(GetParam()) + '"')
            answers.push_back(call.result);
    EXPECT_FALSE(answers.empty()) << "the viewer should have looked up " << GetParam();
    EXPECT_EQ(answers, std::vector<std::string>(answers.size(), "NULL"))
        << "the lookups as the viewer saw them";
    expectNoBufferCalls(calls);
    expectDrawsFromArrays(calls);
}

INSTANTIATE_TEST_SUITE_P(bufferEntryPoints, missingEntryPointTest,
                         ::testing::Values("glGenBuffers", "glBindBuffer", "glBufferData", "glBufferSubData",
                                           "glDeleteBuffers", "glGetBufferParameteriv"),
                         [](const auto& paramInfo) { return std::string(paramInfo.param); });

} // namespace
