// The process's first build of the registry, cold, against the same driver calls
// made cold by a program without the registry: each in a fresh process, in
// alternating pairs, on EGL and GLX, compatibility and core contexts; and, given
// FIRSTGLEWINIT, the same first build beside GLEW's first glewInit. Each child
// times itself from its context made to its last call (firstBuild, bareCalls);
// pin this program to one CPU and its children follow (scripts/bench does).
//   coldBuildBench PAIRS FIRSTBUILD BARECALLS [FIRSTGLEWINIT]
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

// The plan of the build on a context, written by a process of its own so that every
// timed process starts as cold as the next; its path, or empty when none came.
std::string writePlanFile(const std::string& firstBuild, const char* binding, const char* kind)
{
    std::string planText;
    if (!runCapturing({firstBuild, binding, kind, "--plan"}, planText))
        return {};
    char planPath[] = "/tmp/coldBuildPlan.XXXXXX";
    const int planFile = mkstemp(planPath);
    if (planFile < 0)
        return {};
    const bool written =
        write(planFile, planText.data(), planText.size()) == static_cast<ssize_t>(planText.size());
    close(planFile);
    if (!written) {
        unlink(planPath);
        return {};
    }
    return planPath;
}

// Runs a and b in alternating pairs of fresh processes and prints one line of the
// table; false when a run failed.
bool comparePairs(const char* label, const std::vector<std::string>& aArgs,
                  const std::vector<std::string>& bArgs, int pairs, double limit)
{
    childFigures a, b;
    // One of each first, so that the page cache holds both programs and their libraries.
    bool ok = runChild(aArgs, a) && runChild(bArgs, b);
    std::vector<double> aTimes, bTimes, ratios, aFaults, bFaults;
    for (int pair = 0; ok && pair < pairs; ++pair) {
        // Alternate which goes first, so that neither always follows the other.
        ok = pair % 2 == 0 ? runChild(aArgs, a) && runChild(bArgs, b)
                           : runChild(bArgs, b) && runChild(aArgs, a);
        aTimes.push_back(a.microseconds);
        bTimes.push_back(b.microseconds);
        ratios.push_back(a.microseconds / b.microseconds);
        aFaults.push_back(a.minorFaults);
        bFaults.push_back(b.minorFaults);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: a run failed\n", label);
        return false;
    }
    const double ratio = median(ratios);
    std::printf("%-26s %6.0f %6.0f %9.1f us %9.1f us %8.3f %10.3f %10.0f %10.0f  <= %.2f: %s\n", label,
                a.count, b.count, median(aTimes), median(bTimes), median(aTimes) / median(bTimes), ratio,
                median(aFaults), median(bFaults), limit, ratio <= limit ? "met" : "MISSED");
    std::fflush(stdout);
    return true;
}

void printHeading(const char* a, const char* b)
{
    std::printf("%-26s %6s %6s %12s %12s %8s %10s %10s %10s  %s\n", "context", "count", "count", a, b,
                "ratio", "pairwise", "faults", "faults", "goal");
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
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: coldBuildBench PAIRS FIRSTBUILD BARECALLS [FIRSTGLEWINIT]\n");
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
    std::printf(
        "on CPUs %s; %d alternating pairs of fresh processes per line; medians; counts: names built, driver "
        "calls made; faults: minor page faults inside the timed window\n",
        allowedCpus().c_str(), pairs);
    printHeading("first build", "bare calls");
    int failures = 0;
    for (const contextArgs& context : contexts) {
        if (context.needsDisplay && !haveDisplay)
            continue;
        const std::string plan = writePlanFile(firstBuild, context.binding, context.kind);
        if (plan.empty()) {
            std::fprintf(stderr, "%s: no plan\n", context.label);
            ++failures;
            continue;
        }
        failures += !comparePairs(context.label, {firstBuild, context.binding, context.kind},
                                  {bareCalls, context.binding, context.kind, plan}, pairs, 1.05);
        unlink(plan.c_str());
    }

    if (argc == 5 && haveDisplay) {
        // The default build (every row) beside GLEW's first glewInit, on the context
        // GLEW serves.
        std::printf("\nbeside GLEW:\n");
        printHeading("first build", "glewInit");
        failures += !comparePairs("GLX compatibility", {firstBuild, "glx", "compat"}, {argv[4]}, pairs, 0.5);
    }
    std::printf(
        "ratio: of the medians; pairwise: median of each pair's ratio, which the goal is read from\n");
    return failures ? 1 : 0;
}
