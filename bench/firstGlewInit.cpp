// GLEW's first glewInit in a process of its own, for coldBuildBench: makes a GLX
// compatibility context as firstBuild does, then times glewInit() and prints
// "microseconds minor-faults 0".
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "benchContext.h"
#include "peerQueries.h"

int main()
{
    benchContextKind kind;
    kind.glx = true;
    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = glewInitOnce();
    const auto end = std::chrono::steady_clock::now();
    getrusage(RUSAGE_SELF, &after);
    if (!ok) {
        std::fprintf(stderr, "glewInit failed\n");
        return 1;
    }
    std::printf("%.3f %ld 0\n", std::chrono::duration<double, std::micro>(end - start).count(),
                after.ru_minflt - before.ru_minflt);
    return 0;
}
