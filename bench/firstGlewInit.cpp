// GLEW's first glewInit in a process of its own, for coldBuildBench: makes a GLX
// compatibility context as firstBuild does, then times glewInit() and prints
// "microseconds minor-faults 0".
#include <chrono>
#include <cstdio>

#include "benchContext.h"
#include "pageFaults.h"
#include "peerQueries.h"

int main()
{
    benchContextKind kind;
    kind.glx = true;
    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;
    const long faultsBefore = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = glewInitOnce();
    const auto end = std::chrono::steady_clock::now();
    const long faults = minorFaults() - faultsBefore;
    if (!ok) {
        std::fprintf(stderr, "glewInit failed\n");
        return 1;
    }
    std::printf("%.3f %ld 0\n", std::chrono::duration<double, std::micro>(end - start).count(), faults);
    return 0;
}
