// The process's first build of the registry, cold, against the same driver calls
// made cold by a program without the registry: each in a fresh process, in
// alternating pairs, on EGL and GLX, compatibility and core contexts. Each child
// times itself from its context made to its last call (firstBuild, bareCalls);
// pin this program to one CPU and its children follow (scripts/bench does).
//   coldBuildBench PAIRS FIRSTBUILD BARECALLS
#include "processTiming.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct childFigures {
    double microseconds = 0;
    double minorFaults = 0;
    double count = 0; // names built, or calls made
};

bool runChild(const std::vector<std::string>& argv, childFigures& figures)
{
    std::string output;
    if (!runCapturing(argv, output))
        return false;
    std::istringstream in(output);
    return static_cast<bool>(in >> figures.microseconds >> figures.minorFaults >> figures.count);
}

std::string allowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return "?";
    std::string cpus;
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus += (cpus.empty() ? "" : ",") + std::to_string(cpu);
    return cpus;
}

struct contextArgs {
    const char* binding;
    const char* kind;
    const char* label;
    bool needsDisplay;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: coldBuildBench PAIRS FIRSTBUILD BARECALLS\n");
        return 2;
    }
    const int pairs = std::max(1, std::atoi(argv[1]));
    const std::string firstBuild = argv[2], bareCalls = argv[3];
    const contextArgs contexts[] = {
        {"egl", "compat", "EGL compatibility", false},
        {"egl", "core", "EGL core", false},
        {"glx", "compat", "GLX compatibility", true},
        {"glx", "core", "GLX core", true},
    };
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    std::printf("on CPUs %s; %d alternating pairs of fresh processes per context; medians\n",
                allowedCpus().c_str(), pairs);
    std::printf("%-18s %6s %6s %12s %12s %8s %10s %14s %14s  %s\n", "context", "names", "calls", "first build",
                "bare calls", "ratio", "pairwise", "faults (reg)", "faults (bare)", "goal <= 1.1");
    int failures = 0;
    for (const contextArgs& context : contexts) {
        if (context.needsDisplay && !haveDisplay)
            continue;
        // The plan is written by a process of its own, so that every timed process
        // starts as cold as the next.
        std::string planText;
        if (!runCapturing({firstBuild, context.binding, context.kind, "--plan"}, planText)) {
            std::fprintf(stderr, "%s: no plan\n", context.label);
            ++failures;
            continue;
        }
        char planPath[] = "/tmp/coldBuildPlan.XXXXXX";
        const int planFile = mkstemp(planPath);
        if (planFile < 0 || write(planFile, planText.data(), planText.size()) != static_cast<ssize_t>(planText.size())) {
            std::perror("plan file");
            return 1;
        }
        close(planFile);

        const std::vector<std::string> registryArgs{firstBuild, context.binding, context.kind};
        const std::vector<std::string> bareArgs{bareCalls, context.binding, context.kind, planPath};
        childFigures registry, bare;
        // One of each first, so that the page cache holds both programs and their libraries.
        bool ok = runChild(registryArgs, registry) && runChild(bareArgs, bare);
        std::vector<double> registryTimes, bareTimes, ratios, registryFaults, bareFaults;
        for (int pair = 0; ok && pair < pairs; ++pair) {
            // Alternate which goes first, so that neither always follows the other.
            const bool registryFirst = pair % 2 == 0;
            ok = registryFirst ? runChild(registryArgs, registry) && runChild(bareArgs, bare)
                               : runChild(bareArgs, bare) && runChild(registryArgs, registry);
            registryTimes.push_back(registry.microseconds);
            bareTimes.push_back(bare.microseconds);
            ratios.push_back(registry.microseconds / bare.microseconds);
            registryFaults.push_back(registry.minorFaults);
            bareFaults.push_back(bare.minorFaults);
        }
        unlink(planPath);
        if (!ok) {
            std::fprintf(stderr, "%s: a run failed\n", context.label);
            ++failures;
            continue;
        }
        const double ratio = median(ratios);
        std::printf("%-18s %6.0f %6.0f %9.1f us %9.1f us %8.3f %10.3f %14.0f %14.0f  %s\n", context.label,
                    registry.count, bare.count, median(registryTimes), median(bareTimes),
                    median(registryTimes) / median(bareTimes), ratio, median(registryFaults), median(bareFaults),
                    ratio <= 1.1 ? "met" : "MISSED");
        std::fflush(stdout);
    }
    std::printf("ratio: of the medians; pairwise: median of each pair's ratio, which the goal is read from\n");
    return failures ? 1 : 0;
}
