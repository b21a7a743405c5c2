// The viewer's frame, in-process: displayCB on each drawing path and its parts,
// each ended by glFinish so the driver's work is inside the time, beside a frame
// that only clears and swaps.
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "cubeview.h"

namespace {

void frame(benchmark::State& state, bool useBuffers)
{
    if (useBuffers && !vboSupported) {
        state.SkipWithError("the driver has no buffer objects");
        return;
    }
    vboUsed = useBuffers;
    for (auto _ : state) {
        displayCB();
        glFinish();
    }
}

void frameFromBuffers(benchmark::State& state)
{
    frame(state, true);
}
BENCHMARK(frameFromBuffers)->MeasureProcessCPUTime();

void frameFromArrays(benchmark::State& state)
{
    frame(state, false);
}
BENCHMARK(frameFromArrays)->MeasureProcessCPUTime();

// The floor of any frame: clear the same buffers, swap, finish.
void clearAndSwap(benchmark::State& state)
{
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glutSwapBuffers();
        glFinish();
    }
}
BENCHMARK(clearAndSwap)->MeasureProcessCPUTime();

// The parts of a frame on their own, with no clear and no swap. The cube gets the
// frame's placement (displayCB's steps around the draw), else it would enclose the eye.
template <void (*draw)()> void cubeOnly(benchmark::State& state)
{
    for (auto _ : state) {
        glPushMatrix();
        glTranslatef(0, 0, -cameraDistance);
        glRotatef(cameraAngleX, 1, 0, 0);
        glRotatef(cameraAngleY, 0, 1, 0);
        draw();
        glPopMatrix();
        glFinish();
    }
}
BENCHMARK_TEMPLATE(cubeOnly, drawFromBuffers)->Name("cubeFromBuffersOnly")->MeasureProcessCPUTime();
BENCHMARK_TEMPLATE(cubeOnly, drawFromArrays)->Name("cubeFromArraysOnly")->MeasureProcessCPUTime();

// The overlay places itself.
void overlayOnly(benchmark::State& state)
{
    vboUsed = vboSupported;
    for (auto _ : state) {
        showInfo();
        glFinish();
    }
}
BENCHMARK(overlayOnly)->MeasureProcessCPUTime();

// Lets the toolkit map the window and deliver its first reshape and frames, as in
// the viewer, until the cube shows at the window's centre; the figures below
// would otherwise time an unmapped window or an empty picture.
bool showFirstFrames()
{
    vboUsed = vboSupported;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        glutMainLoopEvent();
        glFinish();
        // Read from the window itself: what the X server shows, not what GL holds.
        if (XImage* image = XGetImage(glXGetCurrentDisplay(), glXGetCurrentDrawable(), screenWidth / 2,
                                      screenHeight / 2, 1, 1, AllPlanes, ZPixmap)) {
            const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
            XDestroyImage(image);
            if (pixel) {
                std::printf("window %dx%d, centre pixel #%06lx\n", screenWidth, screenHeight, pixel);
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    char name[] = "viewerBench";
    char* viewerArgs[] = {name, nullptr};
    // The viewer's whole start-up, buffers included; the benchmark then keeps the
    // context instead of entering the toolkit's main loop.
    initViewer(1, viewerArgs);
    if (!showFirstFrames()) {
        std::fprintf(stderr, "the frame shows no cube at the centre\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
