// The registry with the rows of GLEXTENSION_EXTENSIONS=all (every extension and
// version the Khronos XML and the system's headers allow) beside glewInit, which
// likewise knows every extension and version, on one context: rebuild() against
// glewInit and against the same driver calls made by hand, and the registry's own
// work per row. The same source built over the built-in rows alone is
// builtinRowsBench; given its path, this program runs it for the built-in rows' own
// work, and prints the own work each extra row adds.
//   extraRowsBench glx|egl compat|core [--builtin=BUILTINROWSBENCH] [--pairs=N] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchContext.h"
#include "callPlan.h"
#include "goalReporter.h"
#include "pairedTiming.h"
#include "peerQueries.h"
#include "processTiming.h"
#include "programOptions.h"
#include "registryAccess.h"
#include "rowModel.h"

namespace {

namespace table = glExtensionInternal;

// Rebuilds timed alone, for the benchmark library's loop.
void timeRebuilds(benchmark::State& state, timedRebuilds::maker make)
{
    timedRebuilds rebuild(std::move(make));
    for (auto _ : state)
        state.SetIterationTime(rebuild() / 1e9);
}

// A context of the version given that lists nothing, with lookups that cost nothing:
// building over it loads the version rows alone, and only its own work is left.
class versionOnlyBinding final : public contextBinding {
public:
    explicit versionOnlyBinding(const table::versionName& version)
        : versionString((version.es ? "OpenGL ES " : "") + std::to_string(version.major) + "." +
                        std::to_string(version.minor) +
                        (version.es ? " Made-up" : " (Compatibility Profile) Made-up"))
    {
    }
    const void* currentContext() const override { return this; }
    const char* glString(unsigned int name) const override
    {
        return name == GL_VERSION ? versionString.c_str() : name == GL_EXTENSIONS ? "" : nullptr;
    }
    int glInteger(unsigned int name) const override
    {
        return name == GL_CONTEXT_PROFILE_MASK ? GL_CONTEXT_COMPATIBILITY_PROFILE_BIT : 0;
    }
    procAddress getProcAddress(const char*) const override { return nullptr; }
    const char* extensionString() const override { return nullptr; }

private:
    std::string versionString;
};

// Each version row's own cost: what rebuilding up to its version adds to rebuilding
// up to the version before (of the same API), both over versionOnlyBinding, from
// alternating pairs; beside the real lookups of its own entries.
void printVersionRows(bool glx, int pairs)
{
    table::versionName before[2];
    for (const bool es : {false, true}) {
        before[es].valid = true;
        before[es].es = es;
        // Version 0.0, which the registry reads as reaching no version at all: below
        // every row of the API.
        before[es].major = 0;
        before[es].minor = 0;
    }
    bool any = false;
    double ownTotal = 0, lookupsTotal = 0;
    for (const table::knownRow& row : table::knownRows) {
        const table::versionName version = row.version();
        if (!version.valid)
            continue;
        if (!any)
            std::printf(
                "\nVersion rows: each row's own cost is what rebuilding up to its version adds to\n"
                "rebuilding up to the one before, with lookups that cost nothing (median of %d pairs);\n"
                "its lookups are its entries' own, timed alone (median of %d runs).\n"
                "%-20s %8s %14s %14s %16s\n",
                pairs, pairs, "row", "entries", "lookups (ns)", "own work (ns)", "own per entry");
        any = true;
        callPlan lookups;
        lookups.glx = glx;
        const glExtensionVersion rowContext{version.major, version.minor, version.es, false};
        for (std::uint32_t e = row.first; e != row.last; ++e)
            if (table::loadsOn(table::knownEntries[e].apis(), rowContext))
                lookups.calls.emplace_back(plannedCall::lookup, 0,
                                           table::pointerName(table::knownEntries[e].pointer()).text);
        replaySink sink(lookups);
        const double lookupsNs = medianNs(pairs, timedNs([&] { replayPlan(lookups, sink); }));

        table::versionName& previous = before[version.es];
        const versionOnlyBinding upToRow(version), upToPrevious(previous);
        const double ownNs =
            medianDifferenceNs(pairs, timedRebuilds([&] { return registryOver(upToRow, false); }),
                               timedRebuilds([&] { return registryOver(upToPrevious, false); }));
        previous = version;
        ownTotal += ownNs;
        lookupsTotal += lookupsNs;
        const std::size_t entries = lookups.calls.size();
        std::printf("%-20s %8zu %14.0f %14.0f %13.2f ns\n", table::rowName(row).text, entries, lookupsNs,
                    ownNs, entries ? ownNs / static_cast<double>(entries) : 0.0);
    }
    if (any)
        std::printf("%-20s %8s %14.0f %14.0f\n", "all version rows", "", lookupsTotal, ownTotal);
    else
        std::printf("\nThis table has no version rows.\n");
}

// The built-in rows' own work on the same kind of context, from builtinRowsBench.
bool builtinOwnWork(const std::string& program, const benchContextKind& kind, double& ownWorkNs, double& rows)
{
    std::string output;
    if (!runCapturing({program, kind.glx ? "glx" : "egl", kind.core ? "core" : "compat", "--pairs=0",
                       "--benchmark_filter=^rebuildOwnWork/", "--benchmark_repetitions=5",
                       "--benchmark_report_aggregates_only=true"},
                      output))
        return false;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("ownWork ", 0) == 0)
            return std::sscanf(line.c_str(), "ownWork %lf rows %lf", &ownWorkNs, &rows) == 2;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    benchContextKind kind;
    if (argc < 3 || !parseContextKind(argv[1], argv[2], kind)) {
        std::fprintf(stderr,
                     "usage: %s glx|egl compat|core [--builtin=BUILTINROWSBENCH] [benchmark options]\n",
                     argv[0]);
        return 2;
    }
    const programOptions options = initBenchmarkWith(argc, argv, 3, {"builtin", "pairs"});
    const std::string builtinProgram = options.value("builtin");
    const int pairs = options.pairs(200);
    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;
    const contextBinding* binding = contextBinding::current();
    if (!binding)
        return 1;

    std::size_t builtinRows = 0, versionRows = 0;
    for (const table::knownRow& row : table::knownRows) {
        builtinRows += row.builtin();
        versionRows += row.version().valid;
    }
    const std::size_t rowCount = table::knownRows.size();
    const std::unique_ptr<recordingBinding> recorded = recordBuild(*binding, kind.glx);
    const callPlan& plan = recorded->plan;
    const replayBinding replay(*recorded);
    std::printf(
        "%s: GL_VERSION %s\ntable: %zu rows (%zu extra, %zu of them versions), %zu entries, %zu pointers; "
        "building makes %zu driver calls, %zu of them lookups (%zu of a name looked up before)\n",
        kind.label().c_str(), reinterpret_cast<const char*>(glGetString(GL_VERSION)), rowCount,
        rowCount - builtinRows, versionRows, table::entryCount, table::pointerCount, plan.calls.size(),
        plan.lookups(), plan.repeatedLookups());
    std::printf("minor page faults per rebuild with free lookups: %.1f\n",
                faultsPerRebuild([&replay] { return registryOver(replay, true); }, 256));

    // The goals against glewInit and the calls by hand, from pairs.
    if (pairs > 0) {
        const timedRebuilds::maker oneRegistry = [] {
            return std::make_unique<contextRegistry>(&contextBinding::current, true);
        };
        replaySink sink(plan);
        std::printf("\n");
        if (kind.glx)
            printPaired(kind.label() + ": rebuild vs glewInit",
                        timePairs(pairs, timedRebuilds(oneRegistry), timedNs([] { glewInitOnce(); })), 0.5,
                        pairs);
        printPaired(kind.label() + ": rebuild vs the same calls again",
                    timePairs(pairs, timedRebuilds(oneRegistry), timedNs([&] { replayPlan(plan, sink); })), 0,
                    pairs);
        std::printf("\n");
    }

    benchmark::RegisterBenchmark("rebuildOwnWork", [&replay](benchmark::State& state) {
        timeRebuilds(state, [&replay] { return registryOver(replay, true); });
    })->UseManualTime();

    goalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%s, %zu rows (median real time):\n", kind.label().c_str(), rowCount);
    const double ownWork = reporter.time("rebuildOwnWork/manual_time");
    if (ownWork >= 0)
        std::printf("ownWork %.1f rows %zu\n", ownWork, rowCount);
    if (!builtinProgram.empty()) {
        double builtinNs = 0, builtinRowCount = 0;
        if (!builtinOwnWork(builtinProgram, kind, builtinNs, builtinRowCount) || ownWork < 0) {
            std::fprintf(stderr, "%s: no own work of the built-in rows\n", builtinProgram.c_str());
            return 1;
        }
        const double extraRows = static_cast<double>(rowCount) - builtinRowCount;
        const double perRow = extraRows > 0 ? (ownWork - builtinNs) / extraRows : 0;
        std::printf("%-60s %10.1f ns - %.1f ns over %.0f extra rows = %.3f us a row (goal <= 0.05 us): %s\n",
                    "own work per extra row", ownWork, builtinNs, extraRows, perRow / 1000,
                    perRow <= 50 ? "met" : "MISSED");
    }
    if (pairs > 0)
        printVersionRows(kind.glx, 10 * pairs);
    benchmark::Shutdown();
    return 0;
}
