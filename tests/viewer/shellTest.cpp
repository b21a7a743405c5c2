// The viewer's window and lifetime: where the window goes whatever the command
// line says, a bad toolkit option, the frame pacing with no input, and the two
// ways out (Escape, and a window manager's close request).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cubeModel.h"
#include "viewerOutput.h"
#include "viewerSession.h"

namespace {

using namespace std::chrono_literals;

struct invocation {
    const char* name;
    bool throughPath; // argv[0] is the bare name, found on PATH
    std::vector<std::string> arguments;
};

void PrintTo(const invocation& how, std::ostream* out)
{
    *out << how.name;
}

class windowPlacement : public testing::TestWithParam<invocation> {};

// 800x600 at (100, 100) on a bare server, titled with argv[0] as given.
TEST_P(windowPlacement, drawingAreaAndTitle)
{
    const invocation& how = GetParam();
    std::map<std::string, std::string> environment;
    std::string argv0 = cubeviewPath();
    if (how.throughPath) {
        const char* path = std::getenv("PATH");
        environment["PATH"] = std::filesystem::path(argv0).parent_path().string() + ":" + (path ? path : "");
        argv0 = std::filesystem::path(argv0).filename().string();
    }
    viewerSession session(how.arguments, environment, argv0);
    ASSERT_NE(session.window, 0u) << "no window titled " << argv0
                                  << "; stderr: " << session.viewer.standardError();
    EXPECT_EQ(session.x.title(session.window), argv0);
    const windowGeometry at = session.x.geometry(session.window);
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 100);
    EXPECT_EQ(at.width, 800);
    EXPECT_EQ(at.height, 600);
    // And the frame in it is the usual first one.
    const probeLog log = compareWithView(session.waitForView(cubeView{}), cubeView{}, 5);
    EXPECT_EQ(log.failed(), 0) << log.report();
}

INSTANTIATE_TEST_SUITE_P(
    invocations, windowPlacement,
    testing::Values(invocation{"fullPath", false, {}}, invocation{"nameOnPath", true, {}},
                    invocation{"geometryOptionOverridden", false, {"-geometry", "300x200+5+5"}},
                    invocation{"geometryOptionOverriddenOnPath", true, {"-geometry", "300x200+5+5"}}),
    [](const testing::TestParamInfo<invocation>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(commandLine, geometryWithoutAValueEndsWithStatusOne)
{
    xvfbServer server;
    childProcess viewer({cubeviewPath(), "-geometry"}, {{"DISPLAY", server.display()}});
    EXPECT_EQ(viewer.wait(startTimeout), std::optional<int>(1)) << viewer.standardError();
    const std::string error = viewer.standardError();
    EXPECT_NE(error.find("freeglut"), std::string::npos) << error;
    EXPECT_NE(error.find("-geometry"), std::string::npos) << error;
    EXPECT_EQ(viewer.standardOutput(), "");
}

// The times of more than count swaps of a viewer left alone, from its first whole
// frame on; none when it does not get that far (a failure of the test then).
std::vector<double> swapsWithoutInput(std::size_t count)
{
    swapRecord swaps;
    viewerSession session({}, swaps.environment());
    if (!session.window) {
        ADD_FAILURE() << "no window; stderr: " << session.viewer.standardError();
        return {};
    }
    session.waitForCube();
    const std::size_t start = swaps.times().size();
    if (!swaps.waitForMoreThan(start + count, 30s)) {
        ADD_FAILURE() << "only " << swaps.times().size() - start << " swaps";
        return {};
    }
    const std::vector<double> times = swaps.times();
    return {times.begin() + static_cast<std::ptrdiff_t>(start), times.end()};
}

// Swap times over about three seconds with no input at all: the 33 ms timer
// should give a little under 30.3 frames a second.
TEST(framePacing, redrawsAboutThirtyTimesASecondWithoutInput)
{
    const std::vector<double> times = swapsWithoutInput(90);
    ASSERT_FALSE(times.empty());
    const double seconds = times.back() - times.front();
    const double rate = static_cast<double>(times.size() - 1) / seconds;
    RecordProperty("framesPerSecond", std::to_string(rate));
    std::cout << "frames per second: " << rate << " over " << seconds << " s\n";
    EXPECT_GE(rate, 25.0);
    EXPECT_LE(rate, 31.0);
}

// The timer itself, which the count above cannot pin down (a 37 ms timer still
// gives 27 frames a second): the middle gap between swaps is the 33 ms interval.
// The median, because a loaded machine delays some frames and not the timer.
TEST(framePacing, medianGapBetweenSwapsIsTheThirtyThreeMillisecondTimer)
{
    const std::vector<double> times = swapsWithoutInput(60);
    ASSERT_FALSE(times.empty());
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        gaps.push_back((times[i] - times[i - 1]) * 1000);
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    const double median = gaps[gaps.size() / 2];
    RecordProperty("medianGapMs", std::to_string(median));
    std::cout << "median gap between swaps: " << median << " ms over " << gaps.size() << " gaps\n";
    EXPECT_NEAR(median, 33.0, 2.0);
}

TEST(ending, escapeEndsWithStatusZero)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    session.waitForCube();
    session.tapKey("Escape");
    EXPECT_EQ(session.viewer.wait(frameTimeout), std::optional<int>(0)) << session.viewer.standardError();
    EXPECT_EQ(session.viewer.standardOutput(), supportLine);
}

TEST(ending, windowManagerCloseEndsWithStatusZero)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    session.waitForCube();
    // The toolkit hears a close request only for the protocols it announced.
    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(session.x.display(), session.window, &protocols, &count));
    const Atom deleteWindow = XInternAtom(session.x.display(), "WM_DELETE_WINDOW", False);
    bool announced = false;
    for (int i = 0; i < count; ++i)
        announced = announced || protocols[i] == deleteWindow;
    XFree(protocols);
    ASSERT_TRUE(announced) << "WM_PROTOCOLS lacks WM_DELETE_WINDOW";

    session.x.sendDeleteWindow(session.window);
    EXPECT_EQ(session.viewer.wait(frameTimeout), std::optional<int>(0)) << session.viewer.standardError();
    EXPECT_FALSE(session.viewer.signalled());
    EXPECT_EQ(session.viewer.standardOutput(), supportLine);
}

} // namespace
