// The drop-in headers against the loaders they replace, each side in fresh
// processes (dropInFirst), alternating, on EGL and GLX, compatibility and core:
// - glewInit through <glExtension/glew.h> (the first build of every row of the
//   build's table) against GLEW's glewInit, cold and warm (a second call);
// - from "context current" to the first call of 50 distinct functions, against
//   GLEW (glewInit first) and libepoxy (which resolves each on its first call).
// Prints the medians in microseconds, and the median of the runs' ratios, each
// run's sides taken one right after the other (the order swapped every run).
//   dropInBench [RUNS]   (GLX needs DISPLAY)
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "processTiming.h"

namespace {

struct side {
    const char* label;
    std::string program;
};

// The median of each figure of a program's lines over runs; empty when a run failed.
std::vector<double> medians(const std::vector<std::vector<double>>& runs)
{
    std::vector<double> out;
    if (runs.empty())
        return out;
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        std::vector<double> column;
        for (const auto& run : runs)
            column.push_back(run[i]);
        out.push_back(median(column));
    }
    return out;
}

std::vector<double> figures(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> out;
    for (double value; in >> value;)
        out.push_back(value);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 25;
    const std::string dir = [&] {
        std::string self = argv[0];
        return self.substr(0, self.rfind('/') + 1);
    }();
    const side ours{"glExtension", dir + "dropInFirstGlExtension"};
    const side glew{"GLEW", dir + "dropInFirstGlew"};
    const side glewPlain{"GLEW plain", dir + "dropInFirstGlewPlain"};
    const side epoxy{"libepoxy", dir + "dropInFirstEpoxy"};
    const char* contexts[][2] = {{"egl", "compat"}, {"egl", "core"}, {"glx", "compat"}, {"glx", "core"}};

    std::printf("medians of %d alternating runs, microseconds\n", runs);
    std::printf("%-18s %-12s %10s %10s\n", "context", "init", "cold", "warm");
    std::vector<std::string> ratios;
    for (const auto& context : contexts) {
        const std::string label = std::string(context[0]) + " " + context[1];
        std::vector<std::vector<double>> oursRuns, glewRuns, plainRuns;
        bool failed = false;
        for (int run = 0; run < runs && !failed; ++run)
            for (const side* which : run % 2 ? std::vector<const side*>{&glew, &ours, &glewPlain}
                                             : std::vector<const side*>{&ours, &glew, &glewPlain}) {
                std::string output;
                if (!runCapturing({which->program, context[0], context[1], "init"}, output)) {
                    std::printf("%-18s %-12s failed\n", label.c_str(), which->label);
                    failed = true;
                    break;
                }
                (which == &ours   ? oursRuns
                 : which == &glew ? glewRuns
                                  : plainRuns)
                    .push_back(figures(output));
            }
        if (failed)
            continue;
        for (const side* which : {&ours, &glew, &glewPlain}) {
            const std::vector<double> m = medians(which == &ours   ? oursRuns
                                                  : which == &glew ? glewRuns
                                                                   : plainRuns);
            std::printf("%-18s %-12s %10.1f %10.1f\n", label.c_str(), which->label, m[0], m[1]);
        }
        for (const auto* against : {&glewRuns, &plainRuns}) {
            std::vector<double> cold, warm;
            for (std::size_t run = 0; run < oursRuns.size(); ++run) {
                cold.push_back(oursRuns[run][0] / (*against)[run][0]);
                warm.push_back(oursRuns[run][1] / (*against)[run][1]);
            }
            char line[160];
            std::snprintf(line, sizeof line, "%-18s glExtension / %s, pairwise: cold %.2f, warm %.2f",
                          label.c_str(), against == &glewRuns ? "GLEW" : "GLEW plain", median(cold),
                          median(warm));
            ratios.push_back(line);
        }
    }
    for (const std::string& line : ratios)
        std::printf("%s\n", line.c_str());

    std::printf("\n%-18s %-12s %10s\n", "context", "50 calls", "from current");
    for (const auto& context : contexts) {
        const std::string label = std::string(context[0]) + " " + context[1];
        std::vector<std::vector<double>> sides[3];
        const side* all[] = {&ours, &glew, &epoxy};
        for (int run = 0; run < runs; ++run)
            for (int step = 0; step < 3; ++step) {
                const int i = (step + run) % 3; // each side first in turn
                std::string output;
                if (runCapturing({all[i]->program, context[0], context[1], "calls"}, output))
                    sides[i].push_back(figures(output));
            }
        for (int i = 0; i < 3; ++i) {
            if (sides[i].size() != static_cast<std::size_t>(runs)) {
                std::printf("%-18s %-12s failed\n", label.c_str(), all[i]->label);
                continue;
            }
            std::printf("%-18s %-12s %10.1f\n", label.c_str(), all[i]->label, medians(sides[i])[0]);
        }
    }
    return 0;
}
