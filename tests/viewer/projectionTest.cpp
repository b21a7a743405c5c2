// The projection the viewer sets on a reshape, read back from the real driver
// in-process: X cannot give a window a zero side, so this is where a reshape to
// height (or width) 0 is shown to leave a finite projection.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "cubeview.h"
#include "toolkitWindow.h"

namespace {

// gluPerspective(60, aspect, 0.1, 100), worked out here, column-major.
std::array<double, 16> perspective(double aspect)
{
    const double pi = 3.14159265358979323846;
    const double f = 1 / std::tan(30 * pi / 180);
    const double nearPlane = static_cast<double>(0.1f), farPlane = 100;
    std::array<double, 16> m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    m[11] = -1;
    m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    return m;
}

class projectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = std::make_unique<toolkitWindow>("projectionTest");
        initGL();
    }

    static void TearDownTestSuite() { window.reset(); }

    static void expectProjection(double aspect)
    {
        GLdouble m[16];
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        const auto expected = perspective(aspect);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(m[i])) << "element " << i;
            EXPECT_NEAR(m[i], expected[static_cast<std::size_t>(i)], 1e-4 * std::max(1.0, std::fabs(m[i])))
                << "element " << i;
        }
    }

    static std::unique_ptr<toolkitWindow> window;
};

std::unique_ptr<toolkitWindow> projectionTest::window;

TEST_F(projectionTest, followsTheWindowsAspectAndCountsAZeroSideAsOnePixel)
{
    struct reshapeCase {
        int width, height;
        double aspect;
    };
    for (const reshapeCase& c :
         {reshapeCase{800, 600, 800.0 / 600}, reshapeCase{300, 500, 0.6}, reshapeCase{640, 0, 640},
          reshapeCase{0, 480, 1.0 / 480}, reshapeCase{0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        reshapeCB(c.width, c.height);
        EXPECT_EQ(screenWidth, c.width);
        EXPECT_EQ(screenHeight, c.height);

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        expectProjection(c.aspect);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
