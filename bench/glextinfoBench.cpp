// glextinfo's whole run, from spawn to exit, beside contextBaseline making the same
// context and exiting; each pair runs in turn, so that drift of a shared machine
// falls on both. It prints whether the goal is met; it fails only when a run does.
// Then, where glxinfo is on the PATH and DISPLAY is set, glextinfo --limits and
// --compare beside glxinfo -l, which users run for the limits and diff by eye.
//   glextinfoBench RUNS GLEXTINFO CONTEXTBASELINE
#include "processTiming.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct command {
    std::vector<std::string> argv;
    int status = 0; // the exit status of a run that worked (--compare of two reports that differ: 1)
};

// Milliseconds from fork to the child's end; negative when it failed.
double runMilliseconds(const command& run)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnQuiet(run.argv);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != run.status)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct pairing {
    const char* label;
    command tool, peer;
    bool needsDisplay;
};

struct pairedTimes {
    double tool, peer, pairwise; // medians
};

// runs pairs of the two, after one warm run of each, alternating which goes first so
// that neither always follows the other; false when a run failed.
bool timePairs(const pairing& paired, int runs, pairedTimes& times)
{
    runMilliseconds(paired.tool);
    runMilliseconds(paired.peer);
    std::vector<double> toolTimes, peerTimes, ratios;
    for (int i = 0; i < runs; ++i) {
        const bool toolFirst = i % 2 == 0;
        const double first = runMilliseconds(toolFirst ? paired.tool : paired.peer);
        const double second = runMilliseconds(toolFirst ? paired.peer : paired.tool);
        const double toolTime = toolFirst ? first : second, peerTime = toolFirst ? second : first;
        if (toolTime < 0 || peerTime < 0) {
            std::fprintf(stderr, "%s: a run failed\n", paired.label);
            return false;
        }
        toolTimes.push_back(toolTime);
        peerTimes.push_back(peerTime);
        ratios.push_back(toolTime / peerTime);
    }
    times = {median(toolTimes), median(peerTimes), median(ratios)};
    return true;
}

std::vector<std::string> with(const std::string& program, std::vector<std::string> args)
{
    args.insert(args.begin(), program);
    return args;
}

// glxinfo's path when the PATH has it, else empty.
std::string findGlxinfo()
{
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "";
    for (std::size_t start = 0; start <= directories.size();) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/glxinfo";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

// A report of glextinfo's, written to path; false when it could not be made.
bool writeReport(const std::string& glextinfo, const std::vector<std::string>& args, const std::string& path)
{
    std::string text;
    if (!runCapturing(with(glextinfo, args), text))
        return false;
    std::ofstream(path) << text;
    return true;
}

int againstGlxinfo(int runs, const std::string& glextinfo)
{
    const std::string glxinfo = findGlxinfo();
    if (glxinfo.empty() || !std::getenv("DISPLAY")) {
        std::printf(
            "no glxinfo on the PATH or no DISPLAY: --limits and --compare beside glxinfo -l skipped\n");
        return 0;
    }
    char directory[] = "/tmp/glextinfoBench-XXXXXX";
    if (!mkdtemp(directory))
        return 1;
    const std::string compatibility = std::string(directory) + "/compatibility.json",
                      core = std::string(directory) + "/core.json";
    if (!writeReport(glextinfo, {"--glx", "--limits", "--json"}, compatibility) ||
        !writeReport(glextinfo, {"--glx", "--core", "--limits", "--json"}, core)) {
        std::fprintf(stderr, "glextinfo could not write its reports\n");
        return 1;
    }
    const command glxinfoLimits{{glxinfo, "-l"}};
    const pairing pairings[] = {
        {"GLX compatibility --limits", {with(glextinfo, {"--glx", "--limits"})}, glxinfoLimits, true},
        {"GLX compatibility --limits --json",
         {with(glextinfo, {"--glx", "--limits", "--json"})},
         glxinfoLimits,
         true},
        {"GLX core --limits", {with(glextinfo, {"--glx", "--core", "--limits"})}, glxinfoLimits, true},
        {"EGL compatibility --limits", {with(glextinfo, {"--limits"})}, glxinfoLimits, true},
        {"--compare, alike",
         {with(glextinfo, {"--compare", compatibility, compatibility})},
         glxinfoLimits,
         true},
        {"--compare, compat. and core",
         {with(glextinfo, {"--compare", compatibility, core}), 1},
         glxinfoLimits,
         true},
    };
    std::printf("\n%-34s %12s %12s %10s\n", "glextinfo", "glextinfo", "glxinfo -l", "pairwise");
    int failed = 0;
    for (const pairing& paired : pairings) {
        pairedTimes times{};
        if (!timePairs(paired, runs, times)) {
            failed = 1;
            continue;
        }
        std::printf("%-34s %9.1f ms %9.1f ms %10.3f\n", paired.label, times.tool, times.peer, times.pairwise);
    }
    // What --limits adds to the same run without it.
    const pairing added = {"GLX compatibility: --limits / none",
                           {with(glextinfo, {"--glx", "--limits"})},
                           {with(glextinfo, {"--glx"})},
                           true};
    pairedTimes times{};
    if (timePairs(added, runs, times))
        std::printf("%-34s %9.1f ms %9.1f ms %10.3f\n", added.label, times.tool, times.peer, times.pairwise);
    else
        failed = 1;
    std::printf(
        "medians of %d runs each; glxinfo -l makes a core and a compatibility context and prints both\n",
        runs);
    std::remove(compatibility.c_str());
    std::remove(core.c_str());
    rmdir(directory);
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: glextinfoBench RUNS GLEXTINFO CONTEXTBASELINE\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string glextinfo = argv[2], baseline = argv[3];
    const pairing pairings[] = {
        {"EGL compatibility", {with(glextinfo, {})}, {with(baseline, {"egl", "compat"})}, false},
        {"EGL compatibility, --json",
         {with(glextinfo, {"--json"})},
         {with(baseline, {"egl", "compat"})},
         false},
        {"EGL compatibility, --has",
         {with(glextinfo, {"--has", "GL_ARB_sync"})},
         {with(baseline, {"egl", "compat"})},
         false},
        {"EGL core", {with(glextinfo, {"--core"})}, {with(baseline, {"egl", "core"})}, false},
        {"EGL ES 2", {with(glextinfo, {"--gles", "2"})}, {with(baseline, {"egl", "gles2"})}, false},
        {"GLX compatibility", {with(glextinfo, {"--glx"})}, {with(baseline, {"glx", "compat"})}, true},
        {"GLX core", {with(glextinfo, {"--glx", "--core"})}, {with(baseline, {"glx", "core"})}, true},
    };
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    std::printf("%-28s %12s %12s %10s %16s  %s\n", "context", "glextinfo", "baseline", "ratio",
                "pairwise ratio", "goal <= 1.1");
    for (const pairing& paired : pairings) {
        if (paired.needsDisplay && !haveDisplay)
            continue;
        pairedTimes times{};
        if (!timePairs(paired, runs, times))
            return 1;
        std::printf("%-28s %9.1f ms %9.1f ms %10.3f %16.3f  %s\n", paired.label, times.tool, times.peer,
                    times.tool / times.peer, times.pairwise, times.pairwise <= 1.1 ? "met" : "missed");
    }
    std::printf("medians of %d runs each; the goal is read from the pairwise ratio\n", runs);
    return againstGlxinfo(runs, glextinfo);
}
