// Mouse and keyboard as real X events through XTest: drags turn and move the cube,
// D in either case cycles the polygon modes (the culling it sets seen in the
// calls, with apitrace), and everything else leaves the frame as it was.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apitraceReader.h"
#include "cubeModel.h"
#include "pixelProbe.h"
#include "scratchDirectory.h"
#include "viewerSession.h"

namespace {

const unsigned leftButton = 1, middleButton = 2, rightButton = 3;

// Inside the front face but clear of every wireframe edge: lit when filled, black
// in wireframe. (The centre would not do: both diagonals cross there.)
const int offEdgesX = 400, offEdgesY = 250;

struct dragMove {
    unsigned button;
    int dx, dy;
};

struct dragCase {
    const char* name;
    std::vector<dragMove> drags;
    cubeView expected;
};

cubeView turned(double angleX, double angleY)
{
    cubeView view;
    view.angleX = angleX;
    view.angleY = angleY;
    return view;
}

cubeView movedTo(double distance)
{
    cubeView view;
    view.distance = distance;
    return view;
}

void performDrags(viewerSession& session, const std::vector<dragMove>& drags)
{
    for (const dragMove& d : drags)
        session.x.drag(session.window, d.button, 400, 300, 400 + d.dx, 300 + d.dy);
}

void PrintTo(const dragCase& c, std::ostream* out)
{
    *out << c.name;
}

class dragging : public testing::TestWithParam<dragCase> {};

// Only the net movement of each drag counts, one degree or 0.2 units per pixel.
TEST_P(dragging, showsTheCubeAsTheModelPredicts)
{
    const dragCase& c = GetParam();
    viewerSession session;
    ASSERT_NE(session.window, 0u) << session.viewer.standardError();
    session.waitForCube();
    performDrags(session, c.drags);
    const xImage image = session.waitForView(c.expected);
    const probeLog log = compareWithView(image, c.expected);
    EXPECT_GT(log.checked(), 400000);
    EXPECT_EQ(log.failed(), 0) << log.report();
}

INSTANTIATE_TEST_SUITE_P(
    drags, dragging,
    testing::Values(
        // Right by 90: the left face, yellow and green at the top, red and black below.
        dragCase{"right90ShowsLeftFace", {{leftButton, 90, 0}}, turned(0, 90)},
        dragCase{"left90ShowsRightFace", {{leftButton, -90, 0}}, turned(0, -90)},
        dragCase{"down90ShowsTopFace", {{leftButton, 0, 90}}, turned(90, 0)},
        dragCase{"up90ShowsBottomFace", {{leftButton, 0, -90}}, turned(-90, 0)},
        // Three faces, each lit by how far it turns from the light.
        dragCase{"diagonal", {{leftButton, 30, 30}}, turned(30, 30)},
        dragCase{"oddDiagonal", {{leftButton, -23, 41}}, turned(41, -23)},
        // The angles add up over drags; rotation about x applies after the one about y.
        dragCase{"twoDragsSum", {{leftButton, 30, 0}, {leftButton, 0, 30}}, turned(30, 30)},
        dragCase{"dragBackUndoes", {{leftButton, 50, -20}, {leftButton, -50, 20}}, turned(0, 0)},
        // Right button: up moves the cube away, down brings it nearer; x is ignored.
        dragCase{"rightUp5MovesAway", {{rightButton, 0, -5}}, movedTo(2.7)},
        dragCase{"rightDown1MovesNearer", {{rightButton, 0, 1}}, movedTo(1.5)},
        dragCase{"rightSidewaysOnlyYCounts", {{rightButton, 70, -3}}, movedTo(2.3)},
        // Each button counts from its press to its release only: a left button still
        // "down" would turn the cube in the right drag instead of moving it. Turned
        // 20 about x and 30 about y, moved 1 farther.
        dragCase{"leftRightLeftChained",
                 {{leftButton, 30, 0}, {rightButton, 0, -5}, {leftButton, 0, 20}},
                 cubeView{20, 30, 2.7}}),
    [](const testing::TestParamInfo<dragCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(dragging, rightNinetyShowsTheLeftFaceColoursSquareOn)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    session.waitForCube();
    session.x.drag(session.window, leftButton, 300, 300, 390, 300);
    const cubeModel model(turned(0, 90));
    const xImage image = session.waitForView(model.view());
    // The left face's corners: (z, y) = (+-0.5, +-0.5) at x = -0.5, colour (z, y, 0) + 0.5.
    const std::vector<faceCorner> corners = {{{-.5, .5, .5}, -4, 4, {255, 255, 0}},
                                             {{-.5, .5, -.5}, 4, 4, {0, 255, 0}},
                                             {{-.5, -.5, -.5}, 4, -4, {0, 0, 0}},
                                             {{-.5, -.5, .5}, -4, -4, {255, 0, 0}}};
    probeLog log;
    probeCorners(image, model, corners, log, false);
    EXPECT_EQ(log.failed(), 0) << log.report();
}

// Sizes of the front face as the right button moves it: the side is proportional
// to 1 / (distance - 0.5), the face lying 0.5 in front of the cube's centre.
TEST(dragging, rightDragScalesTheFaceWithTheDistance)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    session.waitForCube();
    const double focal = 1 / std::tan(M_PI / 6);
    auto faceWidth = [](const xImage& image) {
        int count = 0;
        for (int x = 0; x < image.width; ++x)
            count += !isBlack(image.at(x, image.height / 2));
        return count;
    };
    const int heights[] = {-5, 6, -3};
    double distance = 1.7;
    for (int dy : heights) {
        session.x.drag(session.window, rightButton, 400, 300, 400, 300 + dy);
        distance -= 0.2 * dy;
        const xImage image = session.waitForView(movedTo(distance));
        EXPECT_NEAR(faceWidth(image), focal * 0.5 / (distance - 0.5) * 600, 1.5)
            << "at distance " << distance;
    }
}

// Points at most reach from (x, y) to the segment, and where along it the nearest lies.
double distanceToSegment(double x, double y, const imageSegment& s, double* along = nullptr)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    if (along)
        *along = t;
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

bool sameSegment(const imageSegment& a, const imageSegment& b)
{
    auto same = [](double p, double q) { return std::abs(p - q) < 1e-6; };
    return (same(a.x0, b.x0) && same(a.y0, b.y0) && same(a.x1, b.x1) && same(a.y1, b.y1)) ||
           (same(a.x0, b.x1) && same(a.y0, b.y1) && same(a.x1, b.x0) && same(a.y1, b.y0));
}

int nonBlackOutsideOverlay(const xImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            count += !inOverlay(x, y, image.height) && !isBlack(image.at(x, y));
    return count;
}

// The colour of wireframe segment i at t along it (0 at its start), interpolated
// perspective-correctly between the lit colours of its ends.
rgb colourAlong(const cubeModel& model, const std::vector<imageSegment>& segments, std::size_t i, double t)
{
    const imageSegment& s = segments[i];
    const auto& index = cubeModel::indices();
    const std::size_t triangle = i / 3, edge = i % 3;
    const double w0 = model.eyeDepth(cubeModel::position(static_cast<int>(index[3 * triangle + edge])));
    const double w1 =
        model.eyeDepth(cubeModel::position(static_cast<int>(index[3 * triangle + (edge + 1) % 3])));
    const double q = t / w1 / ((1 - t) / w0 + t / w1);
    return {static_cast<int>(std::lround((1 - q) * s.colour0.r + q * s.colour1.r)),
            static_cast<int>(std::lround((1 - q) * s.colour0.g + q * s.colour1.g)),
            static_cast<int>(std::lround((1 - q) * s.colour0.b + q * s.colour1.b))};
}

// A one-pixel line of the expected colour through (x, y): looked for within a pixel
// or two of the ideal.
void checkLine(const xImage& image, double x, double y, const rgb& expected, probeLog& log)
{
    rgb best = image.at(static_cast<int>(x), static_cast<int>(y));
    for (int oy = -2; oy <= 2; ++oy)
        for (int ox = -2; ox <= 2; ++ox) {
            const rgb p = image.at(static_cast<int>(x) + ox, static_cast<int>(y) + oy);
            if (closeTo(p, expected, 6))
                best = p;
        }
    log.check(static_cast<int>(x), static_cast<int>(y), expected, best, 6);
}

// Wireframe: every triangle edge of the whole cube, the back face's drawn last and
// so on top; black wherever no edge passes.
void expectWireframe(const xImage& image, probeLog& log)
{
    const cubeModel model{cubeView{}};
    const std::vector<imageSegment> segments = model.wireframe();

    for (std::size_t i = 0; i < segments.size(); ++i) {
        const imageSegment& s = segments[i];
        // A later copy of the same edge is drawn over this one.
        bool overdrawn = false;
        for (std::size_t j = i + 1; j < segments.size(); ++j)
            overdrawn = overdrawn || sameSegment(s, segments[j]);
        if (overdrawn)
            continue;
        for (double t = 0.1; t < 0.95; t += 0.1) {
            const double x = s.x0 + t * (s.x1 - s.x0), y = s.y0 + t * (s.y1 - s.y0);
            if (inOverlay(static_cast<int>(x), static_cast<int>(y), image.height))
                continue;
            bool crowded = false;
            for (const imageSegment& other : segments)
                crowded = crowded || (!sameSegment(s, other) && distanceToSegment(x, y, other) < 5);
            if (crowded)
                continue;
            checkLine(image, x, y, colourAlong(model, segments, i, t), log);
        }
    }

    // Everything more than three pixels from every edge is black.
    std::vector<bool> nearLine(static_cast<std::size_t>(image.width * image.height));
    for (const imageSegment& s : segments) {
        const int steps = static_cast<int>(std::hypot(s.x1 - s.x0, s.y1 - s.y0)) * 2 + 1;
        for (int i = 0; i <= steps; ++i) {
            const double x = s.x0 + (s.x1 - s.x0) * i / steps, y = s.y0 + (s.y1 - s.y0) * i / steps;
            for (int py = static_cast<int>(y) - 3; py <= static_cast<int>(y) + 3; ++py)
                for (int px = static_cast<int>(x) - 3; px <= static_cast<int>(x) + 3; ++px)
                    if (px >= 0 && py >= 0 && px < image.width && py < image.height)
                        nearLine[static_cast<std::size_t>(py * image.width + px)] = true;
        }
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!inOverlay(x, y, image.height) && !nearLine[static_cast<std::size_t>(y * image.width + x)])
                log.check(x, y, {0, 0, 0}, image.at(x, y), 0);
}

// Points: the eight corners and nothing else, each in the lit colour of one of the
// three vertices there (whichever was drawn last).
void expectPoints(const xImage& image, probeLog& log)
{
    const cubeModel model{cubeView{}};
    std::vector<std::array<double, 2>> corners;
    for (int v = 0; v < 24; ++v) {
        const auto at = model.project(cubeModel::position(v));
        if (!std::any_of(corners.begin(), corners.end(), [&](const std::array<double, 2>& c) {
                return std::hypot(c[0] - at[0], c[1] - at[1]) < 1e-6;
            }))
            corners.push_back(at);
    }
    if (corners.size() != 8)
        log.fail("the model has " + std::to_string(corners.size()) + " corners");
    for (const auto& corner : corners) {
        std::vector<rgb> candidates;
        for (int v = 0; v < 24; ++v) {
            const auto at = model.project(cubeModel::position(v));
            if (std::hypot(corner[0] - at[0], corner[1] - at[1]) < 1e-6) {
                const vec3 c = model.litColour(v);
                candidates.push_back(toBytes(c[0], c[1], c[2]));
            }
        }
        const int cx = static_cast<int>(corner[0]), cy = static_cast<int>(corner[1]);
        bool found = false;
        rgb seen;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                const rgb p = image.at(cx + ox, cy + oy);
                if (!isBlack(p))
                    seen = p;
                for (const rgb& c : candidates)
                    found = found || closeTo(p, c, 6);
            }
        if (!found)
            log.fail("no point at corner (" + std::to_string(cx) + ", " + std::to_string(cy) +
                     ") in a lit colour such as " + describe(candidates.front()) + "; saw " + describe(seen));
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (inOverlay(x, y, image.height))
                continue;
            bool nearCorner = false;
            for (const auto& c : corners)
                nearCorner = nearCorner || std::hypot(x + .5 - c[0], y + .5 - c[1]) < 2.5;
            if (!nearCorner)
                log.check(x, y, {0, 0, 0}, image.at(x, y), 0);
        }
}

// Where edges overlap, the one drawn last shows, whichever is nearer: with the depth
// test off nothing hides an edge behind another. Every point along an edge that
// another edge runs along is probed, away from their ends and from crossing edges.
void expectLastDrawnEdgeOnTop(const xImage& image, const cubeModel& model, probeLog& log)
{
    const std::vector<imageSegment> segments = model.wireframe();
    auto length = [](const imageSegment& s) { return std::hypot(s.x1 - s.x0, s.y1 - s.y0); };
    auto parallel = [&](const imageSegment& a, const imageSegment& b) {
        const double cross = (a.x1 - a.x0) * (b.y1 - b.y0) - (a.y1 - a.y0) * (b.x1 - b.x0);
        return std::abs(cross) < 0.01 * length(a) * length(b);
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const imageSegment& s = segments[i];
        for (double step = 0; step < length(s); step += 2) {
            const double t = step / length(s);
            const double x = s.x0 + t * (s.x1 - s.x0), y = s.y0 + t * (s.y1 - s.y0);
            bool overlaps = false, probe = !inOverlay(static_cast<int>(x), static_cast<int>(y), image.height);
            for (std::size_t j = 0; j < segments.size() && probe; ++j) {
                double along = 0;
                const double apart = distanceToSegment(x, y, segments[j], &along);
                if (j == i || apart >= 5)
                    continue;
                const double fromEnd = std::min(along, 1 - along) * length(segments[j]);
                // Only where s is the last of the edges here, well inside all of them.
                probe = parallel(s, segments[j]) && apart < 0.5 && fromEnd >= 4 && j < i;
                overlaps = overlaps || !sameSegment(s, segments[j]);
            }
            if (probe && overlaps && std::min(t, 1 - t) * length(s) >= 4)
                checkLine(image, x, y, colourAlong(model, segments, i, t), log);
        }
    }
}

// The keys of one cycle: D in either letter case, the upper case typed with Shift
// held, each moving the one mode on.
struct keyCycle {
    const char* name;
    std::array<const char*, 3> keys;
};

void PrintTo(const keyCycle& c, std::ostream* out)
{
    *out << c.name;
}

class drawModeKeys : public testing::TestWithParam<keyCycle> {};

TEST_P(drawModeKeys, cycleFilledWireframePointsFilled)
{
    const std::array<const char*, 3>& keys = GetParam().keys;
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    const xImage filled = session.waitForView(cubeView{});
    const cubeModel model{cubeView{}};
    // The middle of the back face's top edge, inside the front face's silhouette.
    const auto backTop = model.project({0, .5, -.5});

    session.tapKey(keys[0]);
    const xImage wireframe = session.waitFor([&](const xImage& image) {
        return isBlack(image.at(offEdgesX, offEdgesY)) &&
               !isBlack(image.at(static_cast<int>(backTop[0]), static_cast<int>(backTop[1])));
    });
    probeLog lines;
    expectWireframe(wireframe, lines);
    EXPECT_GT(lines.checked(), 400000);
    EXPECT_EQ(lines.failed(), 0) << "wireframe: " << lines.report();

    session.x.tapKey(keys[1]);
    const xImage points =
        session.waitFor([](const xImage& image) { return nonBlackOutsideOverlay(image) < 60; });
    probeLog corners;
    expectPoints(points, corners);
    EXPECT_EQ(corners.failed(), 0) << "points: " << corners.report();

    session.x.tapKey(keys[2]);
    const xImage again = session.waitFor([&](const xImage& image) { return image == filled; });
    EXPECT_TRUE(again == filled) << "a third D does not bring back the first frame";
}

INSTANTIATE_TEST_SUITE_P(letterCases, drawModeKeys,
                         testing::Values(keyCycle{"lowerUpperLower", {"d", "D", "d"}},
                                         keyCycle{"upperOnly", {"D", "D", "D"}}),
                         [](const testing::TestParamInfo<keyCycle>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

// The state each draw of the cube was made in, replayed from the calls before it:
// the polygon mode, and "cull" and "depth" when face culling and the depth test
// were on. (Nothing in the viewer saves or restores these with glPushAttrib.)
std::vector<std::string> drawStates(const std::vector<glCall>& calls)
{
    std::string polygonMode = "GL_FRONT_AND_BACK GL_FILL";
    std::map<std::string, bool> enabled;
    std::vector<std::string> states;
    for (const glCall& call : calls) {
        if (call.name == "glPolygonMode")
            polygonMode = call.arg("face") + " " + call.arg("mode");
        else if (call.name == "glEnable" || call.name == "glDisable")
            enabled[call.arg("cap")] = call.name == "glEnable";
        else if (call.name == "glDrawElements")
            states.push_back(polygonMode + (enabled["GL_CULL_FACE"] ? " cull" : "") +
                             (enabled["GL_DEPTH_TEST"] ? " depth" : ""));
    }
    return states;
}

// Culling cannot be seen on a closed cube, and a filled frame without it looks the
// same, so the calls show it: wireframe and points draw with culling and the depth
// test off, and filled mode, at the start and again after the cycle, with both on.
TEST(drawMode, filledModeAgainCullsBackFacesAndTestsDepth)
{
    scratchDirectory dir;
    const std::string trace = dir.path + "/viewer.trace";
    {
        viewerSession session({}, {}, cubeviewPath(), apitraceLauncher(trace));
        ASSERT_NE(session.window, 0u) << session.viewer.standardError();
        const xImage filled = session.waitForView(cubeView{});
        session.tapKey("d");
        session.waitFor([](const xImage& image) { return isBlack(image.at(offEdgesX, offEdgesY)); });
        session.x.tapKey("d");
        session.waitFor([](const xImage& image) { return nonBlackOutsideOverlay(image) < 60; });
        session.x.tapKey("d");
        session.waitFor([&](const xImage& image) { return image == filled; });
        session.tapKey("Escape");
        ASSERT_EQ(session.viewer.wait(frameTimeout), std::optional<int>(0));
    }
    const std::vector<std::string> expected = {"GL_FRONT_AND_BACK GL_FILL cull depth",
                                               "GL_FRONT_AND_BACK GL_LINE", "GL_FRONT_AND_BACK GL_POINT",
                                               "GL_FRONT_AND_BACK GL_FILL cull depth"};
    EXPECT_EQ(runsOf(drawStates(readTrace(trace))), expected);
}

// In the first frame two receding edges lie along the front face's diagonal, which
// is nearer but drawn first.
TEST(drawMode, wireframeShowsTheLastDrawnOfOverlappingEdges)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    session.waitForView(cubeView{});
    session.tapKey("d");
    const xImage wireframe =
        session.waitFor([](const xImage& image) { return isBlack(image.at(offEdgesX, offEdgesY)); });
    probeLog log;
    expectLastDrawnEdgeOnTop(wireframe, cubeModel{cubeView{}}, log);
    EXPECT_GT(log.checked(), 50);
    EXPECT_EQ(log.failed(), 0) << log.report();
}

// Far away, each front corner shares a pixel with the back corner behind it. The
// back face is drawn last, so its vertex must show there, in its own lit colour.
TEST(drawMode, pointsShowTheLastDrawnOfCoincidingCorners)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    session.waitForCube();
    session.x.drag(session.window, rightButton, 400, 300, 400, 75);
    const cubeView far = movedTo(1.7 + 0.2 * 225);
    session.waitForView(far);
    session.tapKey("d");
    session.x.tapKey("d");
    const xImage points =
        session.waitFor([](const xImage& image) { return nonBlackOutsideOverlay(image) < 12; });
    const cubeModel model(far);
    probeLog log;
    for (int back = 20; back < 24; ++back) {
        const vec3 behind = cubeModel::position(back);
        const auto at = model.project(behind), front = model.project({behind[0], behind[1], .5});
        const int x = static_cast<int>(at[0]), y = static_cast<int>(at[1]);
        ASSERT_EQ(x, static_cast<int>(front[0])) << "the view has the corners in different pixels";
        ASSERT_EQ(y, static_cast<int>(front[1])) << "the view has the corners in different pixels";
        const vec3 c = model.litColour(back);
        log.check(x, y, toBytes(c[0], c[1], c[2]), points.at(x, y), 6);
    }
    EXPECT_EQ(log.failed(), 0) << log.report();
}

// Input that must change nothing, each followed by D three times: once the frame
// has gone through wireframe and back, the input before it has been handled, and
// the filled frame must be the first one again.
void expectUnchangedAfter(viewerSession& session, const std::function<void()>& input)
{
    const xImage first = session.waitForView(cubeView{});
    input();
    session.tapKey("d");
    const xImage wireframe =
        session.waitFor([](const xImage& image) { return isBlack(image.at(offEdgesX, offEdgesY)); });
    ASSERT_TRUE(isBlack(wireframe.at(offEdgesX, offEdgesY))) << "D did not switch to wireframe";
    session.x.tapKey("d");
    session.x.tapKey("d");
    const xImage after = session.waitFor([&](const xImage& image) { return image == first; });
    EXPECT_TRUE(after == first) << compareWithView(after, cubeView{}).report();
}

TEST(inertInput, middleDragAndWheelChangeNothing)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    expectUnchangedAfter(session, [&] {
        session.x.drag(session.window, middleButton, 400, 300, 490, 390);
        session.x.drag(session.window, middleButton, 400, 300, 310, 250);
        session.x.movePointer(session.window, 200, 200);
        for (unsigned wheel : {4u, 5u, 4u}) {
            session.x.pressButton(wheel);
            session.x.releaseButton(wheel);
        }
    });
}

// Buttons pressed and released before do not make a drag of the motion after. (A
// drag counts only where the pointer ends, so it must not end where it started.)
TEST(inertInput, motionWithNoButtonHeldChangesNothing)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    expectUnchangedAfter(session, [&] {
        for (unsigned button : {leftButton, rightButton}) {
            session.x.movePointer(session.window, 250, 200);
            session.x.pressButton(button);
            session.x.releaseButton(button);
            for (int step = 1; step <= 10; ++step)
                session.x.movePointer(session.window, 250 + 30 * step, 200 + 20 * step);
        }
    });
}

TEST(inertInput, otherKeysChangeNothing)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    expectUnchangedAfter(session, [&] {
        session.x.movePointer(session.window, 400, 300);
        for (const char* key : {"a", "x", "Return", "F1", "Up", "Left", "Tab", "BackSpace", "q"})
            session.x.tapKey(key);
    });
}

} // namespace
