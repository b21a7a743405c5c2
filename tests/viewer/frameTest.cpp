// The frames the viewer draws by itself: the first one, and those after the window
// changes size, compared pixel by pixel with the model of the lit cube.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "cubeModel.h"
#include "pixelProbe.h"
#include "viewerSession.h"

namespace {

// Length of the unbroken run of lit pixels through (x, y), along a row or a column.
int litRun(const xImage& image, int x, int y, bool alongRow)
{
    const int dx = alongRow, dy = !alongRow;
    auto lit = [&](int i) {
        const int px = x + i * dx, py = y + i * dy;
        return px >= 0 && py >= 0 && px < image.width && py < image.height && !isBlack(image.at(px, py));
    };
    int count = lit(0);
    for (int i = 1; lit(i); ++i)
        ++count;
    for (int i = -1; lit(i); --i)
        ++count;
    return count;
}

TEST(firstFrame, showsTheLitFrontFaceAsTheModelPredicts)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u) << session.viewer.standardError();
    const xImage image = session.waitForCube();
    const probeLog log = compareWithView(image, cubeView{});
    // Nearly all of the 800x600 pixels are off the face's edges and the text.
    EXPECT_GT(log.checked(), 450000);
    EXPECT_EQ(log.failed(), 0) << log.report();
}

TEST(firstFrame, cornersAreWhiteYellowRedMagenta)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    const xImage image = session.waitForCube();
    const cubeModel model{cubeView{}};
    const std::vector<faceCorner> corners = {{{.5, .5, .5}, -4, 4, {255, 255, 255}, "white, upper right"},
                                             {{-.5, .5, .5}, 4, 4, {255, 255, 0}, "yellow, upper left"},
                                             {{-.5, -.5, .5}, 4, -4, {255, 0, 0}, "red, lower left"},
                                             {{.5, -.5, .5}, -4, -4, {255, 0, 255}, "magenta, lower right"}};
    probeLog log;
    // Just outside each corner the background shows.
    for (const std::string& name : probeCorners(image, model, corners, log, true))
        ADD_FAILURE() << name;
    EXPECT_EQ(log.failed(), 0) << log.report();
}

struct windowSize {
    int width, height;
};

void PrintTo(const windowSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

class resizedWindow : public testing::TestWithParam<windowSize> {};

TEST_P(resizedWindow, projectionFollowsTheNewAspect)
{
    const windowSize size = GetParam();
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    session.waitForCube();
    session.x.resize(session.window, size.width, size.height);
    cubeView view;
    view.width = size.width;
    view.height = size.height;
    const xImage image = session.waitForView(view);
    const probeLog log = compareWithView(image, view);
    EXPECT_GT(log.checked(), size.width * size.height * 9 / 10);
    EXPECT_EQ(log.failed(), 0) << log.report();

    // The face stays square: its side is the window's height times the share of
    // the 60-degree field that a unit edge 1.2 away takes up.
    const double side = size.height * (1 / std::tan(M_PI / 6)) * 0.5 / 1.2;
    const int across = litRun(image, size.width / 2, size.height / 2, true);
    const int down = litRun(image, size.width / 2, size.height / 2, false);
    EXPECT_NEAR(across, side, 1.5);
    EXPECT_NEAR(down, side, 1.5);
}

INSTANTIATE_TEST_SUITE_P(sizes, resizedWindow,
                         testing::Values(windowSize{500, 400}, windowSize{400, 500}, windowSize{900, 300}),
                         [](const testing::TestParamInfo<windowSize>& paramInfo) {
                             return std::to_string(paramInfo.param.width) + "x" +
                                    std::to_string(paramInfo.param.height);
                         });

TEST(resizedWindow, onePixelHighKeepsDrawingAndRecovers)
{
    swapRecord swaps;
    viewerSession session({}, swaps.environment());
    ASSERT_NE(session.window, 0u);
    session.waitForCube();

    session.x.resize(session.window, 800, 1);
    const xImage flat = session.waitFor([](const xImage& image) { return image.height == 1; });
    ASSERT_EQ(flat.height, 1);
    // Frames go on while the window is a single row high.
    const std::size_t before = swaps.times().size();
    EXPECT_TRUE(swaps.waitForMoreThan(before + 10)) << "no frames drawn at 800x1";
    ASSERT_TRUE(session.viewer.running()) << session.viewer.standardError();

    session.x.resize(session.window, 640, 480);
    cubeView view;
    view.width = 640;
    view.height = 480;
    const xImage image = session.waitForView(view);
    const probeLog log = compareWithView(image, view);
    EXPECT_GT(log.checked(), 250000);
    EXPECT_EQ(log.failed(), 0) << log.report();
}

} // namespace
