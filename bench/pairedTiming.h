// Two pieces of work timed in alternating pairs in one process, for ratios that a
// shared machine's drift must not move: each pair runs both, one right after the
// other, the order swapped every pair, and the goal is read from the median of the
// pairs' ratios. Lookups here are system calls whose cost drifts with the host's
// load, so timing each side in runs of its own can put the ratio either side of 1.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "processTiming.h"

inline double nanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The work of a pair is a callable that answers the nanoseconds of one run, so that it
// may set up untimed first (as timedRebuilds does); timedNs makes one of work that
// needs none.
template <typename work> auto timedNs(work run)
{
    return [run]() mutable {
        const auto start = std::chrono::steady_clock::now();
        run();
        return nanosecondsSince(start);
    };
}

struct pairedFigures {
    double aNs = 0;                     // median of a's times
    double bNs = 0;                     // median of b's times
    double ratio = 0;                   // median of a / b, pair by pair
    double ratioLow = 0, ratioHigh = 0; // its quartiles
};

// Runs b and a once each (whatever either touches for the first time is no pair's),
// then pairs times, the order swapped every pair, handing each pair's times to record:
// b a, then a b, b a, a b, ..., so that no two runs of a are an even number of runs
// apart (contextSwitchBench's rotation relies on it).
template <typename workA, typename workB, typename recorder>
void alternate(int pairs, workA& a, workB& b, recorder&& record)
{
    b();
    a();
    for (int pair = 0; pair < pairs; ++pair) {
        double aNs, bNs;
        if (pair % 2 == 0) {
            aNs = a();
            bNs = b();
        } else {
            bNs = b();
            aNs = a();
        }
        record(aNs, bNs);
    }
}

template <typename workA, typename workB> pairedFigures timePairs(int pairs, workA&& a, workB&& b)
{
    std::vector<double> aTimes, bTimes, ratios;
    alternate(pairs, a, b, [&](double aNs, double bNs) {
        aTimes.push_back(aNs);
        bTimes.push_back(bNs);
        ratios.push_back(aNs / bNs);
    });
    std::sort(ratios.begin(), ratios.end());
    pairedFigures figures;
    figures.aNs = median(aTimes);
    figures.bNs = median(bTimes);
    figures.ratio = median(ratios);
    figures.ratioLow = ratios[ratios.size() / 4];
    figures.ratioHigh = ratios[ratios.size() * 3 / 4];
    return figures;
}

// The median over alternating pairs of a's time less b's: what a adds to b, when the
// two differ by less than either side's drift.
template <typename workA, typename workB> double medianDifferenceNs(int pairs, workA&& a, workB&& b)
{
    std::vector<double> differences;
    alternate(pairs, a, b, [&](double aNs, double bNs) { differences.push_back(aNs - bNs); });
    return median(differences);
}

// The median of runs of work, each timed alone.
template <typename work> double medianNs(int runs, work&& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(run());
    return median(times);
}

// "what: a us / b us, pairwise ratio r (quartiles) (goal <= limit): met|MISSED";
// a limit of 0 sets no goal.
inline bool printPaired(const std::string& what, const pairedFigures& figures, double limit, int pairs)
{
    std::printf("%-44s %10.1f / %10.1f us, pairwise %6.3f (%5.3f-%5.3f over %d pairs)", what.c_str(),
                figures.aNs / 1000, figures.bNs / 1000, figures.ratio, figures.ratioLow, figures.ratioHigh,
                pairs);
    if (limit <= 0) {
        std::printf("\n");
        return true;
    }
    std::printf(" (goal <= %.2f): %s\n", limit, figures.ratio <= limit ? "met" : "MISSED");
    return figures.ratio <= limit;
}
