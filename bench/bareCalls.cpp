// The driver calls of one cold first build, made by a program without the registry,
// for coldBuildBench: reads the plan that firstBuild --plan wrote, makes the same
// context, then times the plan's calls, the first ones it makes into the driver
// after making the context, and prints "microseconds minor-faults calls".
//   bareCalls egl|glx compat|core PLAN
#include <chrono>
#include <cstdio>

#include "benchContext.h"
#include "callPlan.h"
#include "pageFaults.h"

int main(int argc, char** argv)
{
    benchContextKind kind;
    if (argc != 4 || !parseContextKind(argv[1], argv[2], kind)) {
        std::fprintf(stderr, "usage: bareCalls egl|glx compat|core PLAN\n");
        return 2;
    }
    callPlan plan;
    if (!readPlan(argv[3], plan) || plan.glx != kind.glx) {
        std::fprintf(stderr, "%s: not a plan for this binding\n", argv[3]);
        return 2;
    }
    // Room for every answer beforehand, as the plan's names are: only calls are timed.
    replaySink sink(plan);
    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;

    const long faultsBefore = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    replayPlan(plan, sink);
    const auto end = std::chrono::steady_clock::now();
    const long faults = minorFaults() - faultsBefore;

    std::printf("%.3f %ld %zu\n", std::chrono::duration<double, std::micro>(end - start).count(), faults,
                sink.answers.size());
    return 0;
}
