// glextinfo's whole run, from spawn to exit, beside contextBaseline making the same
// context and exiting; each pair runs in turn, so that drift of a shared machine
// falls on both. It prints whether the goal is met; it fails only when a run does.
//   glextinfoBench RUNS GLEXTINFO CONTEXTBASELINE
#include "processTiming.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Milliseconds from fork to the child's end; negative when it failed.
double runMilliseconds(const std::vector<std::string>& argv)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnQuiet(argv);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct pairing {
    const char* label;
    std::vector<std::string> glextinfoArgs;
    std::vector<std::string> baselineArgs;
    bool needsDisplay;
};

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
        {"EGL compatibility", {}, {"egl", "compat"}, false},
        {"EGL compatibility, --json", {"--json"}, {"egl", "compat"}, false},
        {"EGL compatibility, --has", {"--has", "GL_ARB_sync"}, {"egl", "compat"}, false},
        {"EGL core", {"--core"}, {"egl", "core"}, false},
        {"EGL ES 2", {"--gles", "2"}, {"egl", "gles2"}, false},
        {"GLX compatibility", {"--glx"}, {"glx", "compat"}, true},
        {"GLX core", {"--glx", "--core"}, {"glx", "core"}, true},
    };
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    std::printf("%-28s %12s %12s %10s %16s  %s\n", "context", "glextinfo", "baseline", "ratio", "pairwise ratio",
                "goal <= 1.1");
    for (const pairing& paired : pairings) {
        if (paired.needsDisplay && !haveDisplay)
            continue;
        std::vector<std::string> tool{glextinfo}, bare{baseline};
        tool.insert(tool.end(), paired.glextinfoArgs.begin(), paired.glextinfoArgs.end());
        bare.insert(bare.end(), paired.baselineArgs.begin(), paired.baselineArgs.end());
        runMilliseconds(tool); // warm the caches of both
        runMilliseconds(bare);
        std::vector<double> toolTimes, bareTimes, ratios;
        for (int i = 0; i < runs; ++i) {
            // Alternate which goes first, so that neither always follows the other.
            const bool toolFirst = i % 2 == 0;
            const double first = runMilliseconds(toolFirst ? tool : bare);
            const double second = runMilliseconds(toolFirst ? bare : tool);
            const double toolTime = toolFirst ? first : second, bareTime = toolFirst ? second : first;
            if (toolTime < 0 || bareTime < 0) {
                std::fprintf(stderr, "%s: a run failed\n", paired.label);
                return 1;
            }
            toolTimes.push_back(toolTime);
            bareTimes.push_back(bareTime);
            ratios.push_back(toolTime / bareTime);
        }
        const double ratio = median(toolTimes) / median(bareTimes);
        const bool met = median(ratios) <= 1.1;
        std::printf("%-28s %9.1f ms %9.1f ms %10.3f %16.3f  %s\n", paired.label, median(toolTimes),
                    median(bareTimes), ratio, median(ratios), met ? "met" : "missed");
    }
    std::printf("medians of %d runs each; the goal is read from the pairwise ratio\n", runs);
    return 0;
}
