// A console reporter that keeps the median (or only) real time of each benchmark,
// for the goal lines that a benchmark program prints after its table.
#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// The console table as usual, and the median (or only) time of each benchmark
// kept for the goal lines printed at the end.
class goalReporter : public benchmark::ConsoleReporter {
public:
    // A reporter of one's own gets no colour flag: colour only on a terminal.
    goalReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.aggregate_name == "median" || (run.run_type == Run::RT_Iteration && !medians.count(name)))
                times[name] = run.GetAdjustedRealTime();
            if (run.aggregate_name == "median")
                medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "what: a / b = ratio (goal <= limit): met|missed"; false when missed or not
    // run. A limit of 0 sets no goal: the ratio is printed alone.
    bool check(const std::string& what, const std::string& a, const std::string& b, double limit) const
    {
        const auto x = times.find(a), y = times.find(b);
        if (x == times.end() || y == times.end() || y->second <= 0) {
            std::printf("%-60s not run\n", what.c_str());
            return false;
        }
        const double ratio = x->second / y->second;
        if (limit <= 0) {
            std::printf("%-60s %10.1f / %10.1f ns = %6.3f\n", what.c_str(), x->second, y->second, ratio);
            return true;
        }
        std::printf("%-60s %10.1f / %10.1f ns = %6.3f (goal <= %.2f): %s\n", what.c_str(), x->second,
                    y->second, ratio, limit, ratio <= limit ? "met" : "MISSED");
        return ratio <= limit;
    }

    // Prints "what: a ns (goal <= limit ns): met|missed".
    bool report(const std::string& what, const std::string& a, double limitNs) const
    {
        const auto x = times.find(a);
        if (x == times.end()) {
            std::printf("%-60s not run\n", what.c_str());
            return false;
        }
        std::printf("%-60s %10.1f ns (goal <= %.0f ns): %s\n", what.c_str(), x->second, limitNs,
                    x->second <= limitNs ? "met" : "MISSED");
        return x->second <= limitNs;
    }

    // The median (or only) real time of a benchmark in ns, or a negative number when it
    // did not run.
    double time(const std::string& name) const
    {
        const auto x = times.find(name);
        return x == times.end() ? -1 : x->second;
    }

private:
    std::map<std::string, double> times;
    std::set<std::string> medians;
};
