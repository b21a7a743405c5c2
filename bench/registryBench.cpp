// The registry on one real context, warm: rebuild() against the same driver calls
// made again by hand (the plan that building makes, callPlan.h), the registry's own
// work over the same strings with lookups that cost nothing, and forCurrentContext()
// beside the binding's own get-current-context call. On GLX compatibility also the
// queries against glewIsSupported (and libepoxy), glewInit, and misses with a fake
// driver of 300 and of 5000 names. It prints whether each goal is met.
//   registryBench egl|glx compat|core [--pairs=N] [benchmark options]
#include <EGL/egl.h>
#include <GL/glx.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <new>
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

// Every allocation of the process is counted, so that what one build or query
// allocates can be told exactly.
namespace {
// Both counters only ever grow: delete takes nothing back, so differences between two readings
// tell what was asked for in between, not what is still held. Their constant initialisation
// matters, because objects built before main, madeUpMisses among them, already allocate through
// the operators below.
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> allocatedBytes{0};
} // namespace

// GCC 12 takes the replaced operator new for the built-in one once it is inlined,
// and then calls the std::free below a mismatch (-Wmismatched-new-delete); the two
// are a matching pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// The library's default array new calls this one, so arrays are counted here as well without a
// replacement of their own.
void* operator new(std::size_t size)
{
    // Relaxed order is enough: each counter is a plain sum, and no other data is published through
    // it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may answer null, which would look like a failure here, so a request of 0 asks for
    // 1 byte. The counters still record it as one allocation of 0 bytes.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
// The sized form has to be replaced together with the plain one, since the compiler may pick
// either for a delete, and the memory came from malloc in both cases. free needs no size.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

// Rebuilds timed alone, for the benchmark library's loop.
void timeRebuilds(benchmark::State& state, timedRebuilds::maker make)
{
    // The first call makes and builds a registry before it starts its clock, so that cost never
    // reaches the reported times.
    timedRebuilds rebuild(std::move(make));
    // The library wants seconds and rebuild() answers nanoseconds: 25000 ns is handed over as
    // 0.000025. The time set here counts only for a benchmark registered with UseManualTime().
    for (auto _ : state)
        state.SetIterationTime(rebuild() / 1e9);
}

// --- Queries -------------------------------------------------------------------------

struct queryName {
    const char* name;
    // The last part of the benchmark's name. printQueries puts the same name together again to
    // find the time, so a label has to be unique within its table.
    const char* label;
};
// Hits early and late in GLEW's lists of their vendors, and the viewer's own.
const queryName hitNames[] = {
    {"GL_ARB_vertex_buffer_object", "ARB_vertex_buffer_object"},
    {"GL_ARB_ES2_compatibility", "ARB_ES2_compatibility"},
    {"GL_ARB_viewport_array", "ARB_viewport_array"},
    {"GL_EXT_abgr", "EXT_abgr"},
    {"GL_KHR_debug", "KHR_debug"},
    {"GL_SGIS_generate_mipmap", "SGIS_generate_mipmap"},
};
// Of no vendor GLEW knows, of one it knows, and names GLEW knows that llvmpipe lacks.
const queryName missNames[] = {
    {"GL_XYZ_not_there", "XYZ_not_there"},
    {"GL_ARB_not_there", "ARB_not_there"},
    {"GL_NV_fence", "NV_fence"},
    {"GL_AMD_performance_monitor", "AMD_performance_monitor"},
};

// Lowers ASCII letters alone, independent of the locale, and the prefix with them: GL_EXT_abgr
// becomes gl_ext_abgr.
std::string lowered(const char* name)
{
    std::string low(name);
    for (char& c : low)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return low;
}

// Times ask(name) and checks the answer once after the loop, so that the check adds nothing to the
// measured time. The answer starts as the opposite of the expected one, so only a real call can
// make it right.
template <typename query> void runQuery(benchmark::State& state, const char* name, bool expected, query ask)
{
    bool answer = !expected;
    for (auto _ : state) {
        answer = ask(name);
        benchmark::DoNotOptimize(answer);
    }
    if (answer != expected)
        state.SkipWithError("wrong answer");
}

// Registers the benchmarks without running them. Their lambdas hold a reference to registry and
// pointers into keep, so both must live until the run is over. keep is a deque because
// emplace_back leaves its earlier elements where they are; in a vector, growth would move the
// strings and leave the pointers dangling.
void registerQueries(const glExtension& registry, std::deque<std::string>& keep)
{
    // Registers one name twice, once for each overload of isSupported. Both read the same kept
    // copy, so the two timings differ in the path taken and not in the text.
    const auto add = [&](const std::string& what, const char* name, bool expected) {
        // The caller's std::string, made once; and the const char* path, as a literal goes.
        const std::string* owned = &keep.emplace_back(name);
        benchmark::RegisterBenchmark(
            ("isSupported/" + what).c_str(), [&registry, owned, expected](benchmark::State& state) {
                // The lambda ignores the pointer runQuery passes and asks with the kept
                // std::string; otherwise a conversion from const char* would be timed too.
                runQuery(state, owned->c_str(), expected,
                         [&registry, owned](const char*) { return registry.isSupported(*owned); });
            });
        benchmark::RegisterBenchmark(
            ("isSupportedLiteral/" + what).c_str(), [&registry, owned, expected](benchmark::State& state) {
                runQuery(state, owned->c_str(), expected,
                         [&registry](const char* n) { return registry.isSupported(n); });
            });
    };
    for (const queryName& hit : hitNames) {
        add(std::string("hit/") + hit.label, hit.name, true);
        // The lowered string is a temporary, so it is stored in keep before its c_str() is passed
        // on; add then keeps a copy of its own. True is expected, as a name in another case has to
        // be found as well.
        add(std::string("otherCaseHit/") + hit.label, keep.emplace_back(lowered(hit.name)).c_str(), true);
    }
    for (const queryName& miss : missNames)
        add(std::string("miss/") + miss.label, miss.name, false);

    // Capturing the bare pointer is enough here, because the names are string literals and live as
    // long as the program.
    for (const queryName& hit : hitNames)
        benchmark::RegisterBenchmark(
            (std::string("glewIsSupported/hit/") + hit.label).c_str(),
            [name = hit.name](benchmark::State& state) { runQuery(state, name, true, glewHasExtension); });
    for (const queryName& miss : missNames)
        benchmark::RegisterBenchmark(
            (std::string("glewIsSupported/miss/") + miss.label).c_str(),
            [name = miss.name](benchmark::State& state) { runQuery(state, name, false, glewHasExtension); });
    for (const char* name : {hitNames[0].name, missNames[0].name})
        benchmark::RegisterBenchmark((std::string("epoxy_has_gl_extension/") + name).c_str(),
                                     [name](benchmark::State& state) {
                                         // Comparing pointers suffices: the list above copied them
                                         // from the tables, so only the first entry is the same
                                         // pointer as hitNames[0].name, and only that one is
                                         // expected to be found.
                                         runQuery(state, name, name == hitNames[0].name, epoxyHasExtension);
                                     });
}

// A driver of count made-up names and nothing else, for queries whose cost must not
// grow with the list.
class manyNamesBinding final : public contextBinding {
public:
    // The numbers do not repeat for counts up to 100000, since 7919 shares no factor with 100000;
    // registerManyNames relies on this when it compares the list's size with count. They also
    // arrive out of ascending order. For i = 13 the vendor is 13 % 8 = 5, MESA, and 13 * 7919 =
    // 102947 leaves 2947: GL_MESA_made_up_extension_2947.
    explicit manyNamesBinding(int count)
    {
        const char* const vendors[] = {"ARB", "EXT", "NV", "AMD", "INTEL", "MESA", "OES", "KHR"};
        for (int i = 0; i < count; ++i)
            names += std::string(names.empty() ? "" : " ") + "GL_" + vendors[i % 8] + "_made_up_extension_" +
                     std::to_string(i * 7919 % 100000);
    }
    const void* currentContext() const override { return this; }
    const char* glString(unsigned int name) const override
    {
        // A 2.1 context gives its names as one GL_EXTENSIONS string. Names by index came with 3.0,
        // and getProcAddress below offers no glGetStringi to ask for them.
        return name == GL_VERSION ? "2.1 Made-up" : name == GL_EXTENSIONS ? names.c_str() : nullptr;
    }
    int glInteger(unsigned int) const override { return 0; }
    procAddress getProcAddress(const char*) const override { return nullptr; }
    const char* extensionString() const override { return nullptr; }

private:
    // glString hands out a pointer into this string, so it must not change once the constructor is
    // done.
    std::string names;
};

// Sixteen names, each asked in turn, so that no one lucky slot of the index decides.
const std::vector<std::string> madeUpMisses = [] {
    std::vector<std::string> misses;
    // The count has to stay a power of two, because the query loop picks a name with the mask 15.
    for (int i = 0; i < 16; ++i)
        misses.push_back("GL_XYZ_not_there_" + std::to_string(i * 31));
    return misses;
}();

void registerManyNames(int count)
{
    benchmark::RegisterBenchmark(("madeUpDriverMiss/" + std::to_string(count)).c_str(),
                                 [count](benchmark::State& state) {
                                     // The binding is declared before the registry because
                                     // registryOver keeps only a reference to it; the registry is
                                     // then destroyed first. The library may call this function
                                     // several times with different iteration counts, and each
                                     // call sets up both again outside the timed loop.
                                     const manyNamesBinding binding(count);
                                     const auto inside = registryOver(binding, false);
                                     const glExtension& registry = inside->registry();
                                     // A list cut short would make the misses look cheaper than
                                     // they are, so the size is checked first. Asking for it here
                                     // also puts the work of getting the names ahead of the timed
                                     // loop.
                                     if (registry.getExtensions().size() != static_cast<std::size_t>(count)) {
                                         state.SkipWithError("the made-up names did not all arrive");
                                         return;
                                     }
                                     std::size_t i = 0;
                                     bool any = false;
                                     for (auto _ : state) {
                                         // The index wraps at sixteen: i = 17 asks name 1 again.
                                         // The |= does not short-circuit, so the query is made on
                                         // every pass, and one wrong hit stays visible until the
                                         // check after the loop.
                                         any |= registry.isSupported(madeUpMisses[i++ & 15]);
                                         benchmark::DoNotOptimize(any);
                                     }
                                     if (any)
                                         state.SkipWithError("a made-up miss was found");
                                 });
}

// One goal over several names: how many meet it, and the worst ratio.
struct goalTally {
    goalTally(const char* goal, double ratioLimit) : what(goal), limit(ratioLimit) {}

    // Not copied: the text passed in must outlive the tally, as the literals in printQueries do.
    const char* what;
    double limit;
    int met = 0, asked = 0;
    double worst = 0;
    std::string worstName;

    void add(double ratio, const std::string& name)
    {
        ++asked;
        // The comparison adds 1 or 0, and a ratio equal to the limit meets the goal. A ratio that
        // is not a number fails this test and the next one, so it counts as asked but not met and
        // is never named as the worst.
        met += ratio <= limit;
        if (ratio > worst) {
            worst = ratio;
            worstName = name;
        }
    }
    void print() const
    {
        // The goal holds only if every name meets it. With a limit of 0.25, ratios of 0.2 and 0.3
        // print 1 of 2, worst 0.300, MISSED.
        std::printf("%-52s met on %d of %d names, worst %.3f (%s): %s\n", what, met, asked, worst,
                    worstName.c_str(), met == asked ? "met" : "MISSED");
    }
};

// The queries as a table of median times, then each goal over all the names.
void printQueries(const goalReporter& reporter)
{
    // Index 0 is the std::string path and index 1 the const char* path in every pair of this
    // function. The texts must match the prefixes used in registerQueries, or the times are not
    // found.
    const std::string paths[] = {"isSupported/", "isSupportedLiteral/"};
    std::printf("\nQueries on this context (median ns): std::string, const char*, GLEW; ratios to GLEW\n");
    std::printf("%-28s %8s %8s %10s %8s %8s %8s %12s %12s\n", "hit", "string", "char*", "other case", "GLEW",
                "/GLEW", "char*/", "other/exact", "char* o/e");
    goalTally hitGoal[] = {{"exact hit <= 0.25 x GLEW's (std::string)", 0.25},
                           {"exact hit <= 0.25 x GLEW's (const char*)", 0.25}};
    goalTally caseGoal[] = {{"other-case hit <= 1.5 x exact (std::string)", 1.5},
                            {"other-case hit <= 1.5 x exact (const char*)", 1.5}};
    std::vector<double> exactHits[2];
    for (const queryName& hit : hitNames) {
        double exact[2], other[2];
        for (int path = 0; path < 2; ++path) {
            exact[path] = reporter.time(paths[path] + "hit/" + hit.label);
            other[path] = reporter.time(paths[path] + "otherCaseHit/" + hit.label);
            exactHits[path].push_back(exact[path]);
        }
        const double glew = reporter.time(std::string("glewIsSupported/hit/") + hit.label);
        std::printf("%-28s %8.1f %8.1f %10.1f %8.1f %8.3f %8.3f %12.3f %12.3f\n", hit.label, exact[0],
                    exact[1], other[0], glew, exact[0] / glew, exact[1] / glew, other[0] / exact[0],
                    other[1] / exact[1]);
        for (int path = 0; path < 2; ++path) {
            // A hit of 10 ns against 50 ns for GLEW gives 0.2 and meets 0.25. The case goal is
            // measured against our own exact hit of the same name and path, so GLEW's speed has no
            // part in it.
            hitGoal[path].add(exact[path] / glew, hit.label);
            caseGoal[path].add(other[path] / exact[path], hit.label);
        }
    }
    std::printf("%-28s %8s %8s %10s %8s %8s %8s %12s %12s\n", "miss", "string", "char*", "", "GLEW", "/GLEW",
                "char*/", "/exact hit", "char* /e.h.");
    goalTally missGoal[] = {{"miss <= 1.0 x GLEW's miss (std::string)", 1.0},
                            {"miss <= 1.0 x GLEW's miss (const char*)", 1.0}};
    goalTally missHitGoal[] = {{"miss <= 1.5 x our exact hit (std::string)", 1.5},
                               {"miss <= 1.5 x our exact hit (const char*)", 1.5}};
    // Against the median of the exact hits of the names above.
    const double typicalHit[] = {median(exactHits[0]), median(exactHits[1])};
    // Each miss is judged twice per path: against GLEW's miss of the same name, and against the
    // median hit, because a miss has no hit of its own to compare with.
    for (const queryName& miss : missNames) {
        double ours[2];
        for (int path = 0; path < 2; ++path)
            ours[path] = reporter.time(paths[path] + "miss/" + miss.label);
        const double glew = reporter.time(std::string("glewIsSupported/miss/") + miss.label);
        std::printf("%-28s %8.1f %8.1f %10s %8.1f %8.3f %8.3f %12.3f %12.3f\n", miss.label, ours[0], ours[1],
                    "", glew, ours[0] / glew, ours[1] / glew, ours[0] / typicalHit[0],
                    ours[1] / typicalHit[1]);
        for (int path = 0; path < 2; ++path) {
            missGoal[path].add(ours[path] / glew, miss.label);
            missHitGoal[path].add(ours[path] / typicalHit[path], miss.label);
        }
    }
    std::printf("\n");
    for (const goalTally* goals : {hitGoal, missGoal, caseGoal, missHitGoal})
        for (int path = 0; path < 2; ++path)
            goals[path].print();
    // The longer list has nearly 17 times the names, so a query that walked it would go far beyond
    // the factor of 2.0.
    reporter.check("miss with 5000 made-up names vs with 300", "madeUpDriverMiss/5000",
                   "madeUpDriverMiss/300", 2.0);
}

// --- What one build allocates ----------------------------------------------------------

struct allocationCount {
    std::size_t count;
    std::size_t bytes;
};

// Runs work once and returns how far the two counters moved. The caller has already built the
// std::function by the first reading, so storage for its captures is not counted; allocations by
// other threads in the meantime would be.
allocationCount countAllocations(const std::function<void()>& work)
{
    const std::size_t count = allocations.load(), bytes = allocatedBytes.load();
    work();
    return {allocations.load() - count, allocatedBytes.load() - bytes};
}

void printAllocations(const replayBinding& replay)
{
    std::unique_ptr<contextRegistry> inside;
    // The order of these steps matters: each works on the registry as the step before left it. An
    // earlier getExtensions() would take away the first-call cost that listed is meant to show,
    // and results are printed only after the last count.
    const allocationCount made = countAllocations([&] { inside = registryOver(replay, true); });
    const allocationCount built = countAllocations([&] { inside->build(); });
    const allocationCount rebuilt = countAllocations([&] { inside->registry().rebuild(); });
    const allocationCount listed = countAllocations([&] { inside->registry().getExtensions(); });
    const allocationCount asked =
        countAllocations([&] { inside->registry().isSupported("GL_ARB_multitexture"); });
    std::printf(
        "registry's own allocations: constructing %zu (%zu bytes), first build %zu (%zu bytes), "
        "rebuild %zu (%zu bytes, all kept until the registry goes), first getExtensions() %zu (%zu bytes), "
        "a query %zu\n",
        made.count, made.bytes, built.count, built.bytes, rebuilt.count, rebuilt.bytes, listed.count,
        listed.bytes, asked.count);
}

} // namespace

int main(int argc, char** argv)
{
    benchContextKind kind;
    // argc is tested first, so argv[1] and argv[2] are read only when they exist. kind has no
    // value until parseContextKind has filled it.
    if (argc < 3 || !parseContextKind(argv[1], argv[2], kind)) {
        std::fprintf(stderr, "usage: registryBench egl|glx compat|core [benchmark options]\n");
        return 2;
    }
    // The context's words and --pairs are this program's; benchmark gets the rest.
    const int pairs = initBenchmarkWith(argc, argv, 3, {"pairs"}).pairs(1000);
    // Held until main returns, since everything below calls the driver through this context. Being
    // declared before the bindings and registries, it is also destroyed after them.
    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;
    const contextBinding* binding = contextBinding::current();
    if (!binding) {
        std::fprintf(stderr, "no binding answers for the context\n");
        return 1;
    }
    const std::string label = kind.label();

    // What building calls, with the answers; then the same strings from memory.
    const std::unique_ptr<recordingBinding> recorded = recordBuild(*binding, kind.glx);
    const callPlan& plan = recorded->plan;
    const replayBinding replay(*recorded);
    std::printf("%s: GL_RENDERER %s; GL_VERSION %s\n", label.c_str(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // The registry made here is a temporary that lasts until printf returns, long enough for the
    // size to be read from its list.
    std::printf(
        "building: %zu names, %zu driver calls of which %zu lookups (%zu of a name looked up before)\n",
        registryOver(replay, false)->registry().getExtensions().size(), plan.calls.size(), plan.lookups(),
        plan.repeatedLookups());
    printAllocations(replay);
    // The recorder stores a string only when the driver answered one, so a missing entry means
    // GL_EXTENSIONS gave nothing as a single string.
    const auto glNames = recorded->strings.find(GL_EXTENSIONS);
    std::printf("GL extension string: %s; binding string: %zu ascending runs; minor page faults per rebuild "
                "with free lookups: %.1f\n",
                glNames == recorded->strings.end()
                    ? "none (names by index)"
                    : (std::to_string(ascendingRuns(glNames->second)) + " ascending runs").c_str(),
                ascendingRuns(recorded->bindingNames),
                faultsPerRebuild([&replay] { return registryOver(replay, true); }, 256));

    // The warm goal from pairs: a rebuild of a registry like the one getInstance() gives,
    // and the same calls made again by hand.
    if (pairs > 0) {
        // Made once, outside the timed work, so that setting it up is not charged to the replayed
        // calls.
        replaySink sink(plan);
        // The rebuilds go through the real binding, not the recorder, whose bookkeeping would be
        // timed along with the driver calls. With --pairs=0 this whole comparison is left out.
        const pairedFigures warm = timePairs(
            pairs,
            timedRebuilds([] { return std::make_unique<contextRegistry>(&contextBinding::current, true); }),
            timedNs([&] { replayPlan(plan, sink); }));
        std::printf("\n");
        printPaired(label + ": rebuild vs the same calls again", warm, 1.03, pairs);
        std::printf("\n");
    }

    // Manual time is needed because timedRebuilds replaces its registry after every 32 rebuilds,
    // and the library's own clock would include that. It also adds the suffix to the name
    // rebuildOwnWork/manual_time, under which the result is asked for below.
    benchmark::RegisterBenchmark("rebuildOwnWork", [&replay](benchmark::State& state) {
        timeRebuilds(state, [&replay] { return registryOver(replay, true); });
    })->UseManualTime();

    benchmark::RegisterBenchmark("forCurrentContext", [](benchmark::State& state) {
        // Fetching the registry once before the loop keeps a possible first build out of the
        // timing, and gives the address that the last check compares with.
        const glExtension* first = &glExtension::forCurrentContext();
        for (auto _ : state)
            benchmark::DoNotOptimize(&glExtension::forCurrentContext());
        if (&glExtension::forCurrentContext() != first || first->getExtensions().empty())
            state.SkipWithError("not the context's own registry");
    });
    // Only the window system that made the context is asked, and the goal printed below picks its
    // baseline by the same flag.
    if (kind.glx)
        benchmark::RegisterBenchmark("glXGetCurrentContext", [](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(glXGetCurrentContext());
        });
    else
        benchmark::RegisterBenchmark("eglGetCurrentContext", [](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(eglGetCurrentContext());
        });

    const bool queries = kind.glx && !kind.core;
    // Declared outside the if block because the registered lambdas still point into these strings
    // when the benchmarks run further down.
    std::deque<std::string> keptNames;
    if (queries) {
        // The one registry, which the queries ask, is built on this context; GLEW too.
        if (!glewInitOnce()) {
            std::fprintf(stderr, "glewInit failed\n");
            return 1;
        }
        registerQueries(glExtension::getInstance(), keptNames);
        benchmark::RegisterBenchmark("glewInit", timeGlewInit);
        registerManyNames(300);
        registerManyNames(5000);
    }

    goalReporter reporter;
    // Everything has to be registered by now. The reporter gathers the times during this run, so
    // the goals can only be worked out after it.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%s, goals (median real time):\n", label.c_str());
    reporter.report("the registry's own work", "rebuildOwnWork/manual_time", 10000);
    reporter.check("forCurrentContext vs get-current-context", "forCurrentContext",
                   kind.glx ? "glXGetCurrentContext" : "eglGetCurrentContext", 0);
    // The same condition as for registering: in other contexts the query benchmarks do not exist
    // and there are no times to look up.
    if (queries)
        printQueries(reporter);
    benchmark::Shutdown();
    // Goals are reported in the printed text alone. The status is 0 even when one is missed; 2
    // stands for wrong arguments and 1 for a setup that failed.
    return 0;
}
