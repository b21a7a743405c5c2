// Every query beside its neighbours, on one real context: for every name the driver
// lists and every version name, the exact hit, a hit in another letter case and a
// miss of the same length (the name with its last byte changed, held against the
// median exact hit of its length), each through a
// std::string, a const char* and the C interface, beside glewIsSupported on the same
// name (glxewIsSupported for the binding's GLX names) in the same process. Each
// figure is the median over interleaved rounds (every round visits the names in a
// fresh order, each query timed as the best of a few batches of calls), and the
// goals are read per name and per length.
//   queryBench egl|glx compat|core [--rounds=N] [--calls=N] [--every=1]
#include <benchmark/benchmark.h>

#include <glExtension.h>
#include <glExtensionC.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "benchContext.h"
#include "peerQueries.h"
#include "processTiming.h"
#include "programOptions.h"

namespace {

enum queryKind { exactHit, otherCase, miss, kindCount };
enum queryPath { viaString, viaChars, viaC, pathCount };
const char* const pathNames[pathCount] = {"std::string", "const char*", "C API"};

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string text)
{
    for (char& c : text)
        c = lowerAscii(c);
    return text;
}

// Every letter in the other case, so that no word of the name matches as it is.
std::string caseSwapped(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

struct queriedName {
    explicit queriedName(std::string name, bool answer = true) : text(std::move(name)), expected(answer) {}

    std::string text;
    bool expected; // the answer of the exact and the other-case query
    std::string forms[kindCount];
    bool glewKnows = true; // whether GLEW's answer is the registry's
    bool glewPeer = true;  // whether GLEW answers names like it (not EGL's, on a GLX build of GLEW)
    double ns[kindCount][pathCount] = {};
    double glewNs = 0;
    std::vector<double> samples[kindCount][pathCount];
    std::vector<double> glewSamples;
};

// The version names of desktop GL and of ES, answered from the context's version.
std::vector<std::string> versionNames()
{
    std::vector<std::string> names;
    const char* const desktop[] = {"1_0", "1_1", "1_2", "1_3", "1_4", "1_5", "2_0", "2_1", "3_0", "3_1",
                                   "3_2", "3_3", "4_0", "4_1", "4_2", "4_3", "4_4", "4_5", "4_6"};
    for (const char* v : desktop)
        names.push_back(std::string("GL_VERSION_") + v);
    for (const char* v : {"1_0", "2_0", "3_0", "3_1", "3_2"})
        names.push_back(std::string("GL_ES_VERSION_") + v);
    return names;
}

bool reachesVersion(const glExtensionVersion& context, const std::string& name)
{
    const bool es = name.compare(0, 6, "GL_ES_") == 0;
    const int major = name[name.size() - 3] - '0', minor = name[name.size() - 1] - '0';
    if (context.es != es || (es && major == 1 && context.major != 1))
        return false;
    return context.major > major || (context.major == major && context.minor >= minor);
}

// calls queries of the same name, timed as a whole; the name's address goes through
// DoNotOptimize each time, so that no call can be hoisted out of the loop.
template <typename argument, typename ask>
double batchNs(const argument& name, int calls, bool expected, int& wrong, ask query)
{
    int answered = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
        const argument* asked = &name;
        benchmark::DoNotOptimize(asked);
        const bool answer = query(*asked);
        benchmark::DoNotOptimize(answer);
        answered += answer;
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    wrong += answered != (expected ? calls : 0);
    return ns / calls;
}

// The best of a few batches: a batch that an interrupt or another process landed in
// is left out.
template <typename timeBatch> double bestOf(int batches, timeBatch time)
{
    double best = time();
    for (int i = 1; i < batches; ++i)
        best = std::min(best, time());
    return best;
}

double medianAround(const std::map<std::size_t, std::vector<double>>& bySize, std::size_t size)
{
    std::vector<double> near;
    for (std::size_t s = size >= 4 ? size - 4 : 0; s <= size + 4; ++s) {
        const auto found = bySize.find(s);
        if (found != bySize.end())
            near.insert(near.end(), found->second.begin(), found->second.end());
    }
    return median(near);
}

double sizeMedian(const std::map<std::size_t, std::vector<double>>& bySize, std::size_t size)
{
    return median(bySize.at(size));
}

struct worstList {
    struct entry {
        double ratio;
        std::string what;
    };
    std::vector<entry> entries;
    void add(double ratio, std::string what) { entries.push_back({ratio, std::move(what)}); }
    void print(const char* title, double limit, std::size_t shown) const
    {
        std::vector<entry> sorted = entries;
        std::sort(sorted.begin(), sorted.end(),
                  [](const entry& a, const entry& b) { return a.ratio > b.ratio; });
        const auto over =
            std::count_if(sorted.begin(), sorted.end(), [&](const entry& e) { return e.ratio > limit; });
        std::printf("%s: %zu of %zu within %.2f: %s; worst:", title,
                    sorted.size() - static_cast<std::size_t>(over), sorted.size(), limit,
                    over ? "MISSED" : "met");
        for (std::size_t i = 0; i < std::min(shown, sorted.size()); ++i)
            std::printf("%s %.3f %s", i ? "," : "", sorted[i].ratio, sorted[i].what.c_str());
        std::printf("\n");
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchContextKind kind;
    if (argc < 3 || !parseContextKind(argv[1], argv[2], kind)) {
        std::fprintf(stderr, "usage: queryBench egl|glx compat|core [--rounds=N] [--calls=N] [--every=1]\n");
        return 2;
    }
    const programOptions options = initBenchmarkWith(argc, argv, 3, {"rounds", "calls", "every"});
    const int rounds = options.number("rounds", 7, 1), calls = options.number("calls", 400, 1), batches = 3;
    const bool every = !options.value("every").empty();

    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;
    const glExtension& registry = glExtension::getInstance();
    if (!glewInitForQueries()) {
        std::fprintf(stderr, "glewInit failed\n");
        return 1;
    }
    const glExtensionVersion version = registry.version();

    // Every distinct name the registry holds (the driver's and the binding's), then
    // the version names.
    std::vector<queriedName> names;
    std::set<std::string> listed;
    for (const std::string& name : registry.getExtensions())
        if (!name.empty() && listed.insert(lowered(name)).second)
            names.emplace_back(name);
    for (const std::string& name : versionNames())
        names.emplace_back(name, reachesVersion(version, name));
    const auto unlisted = [&](const std::string& name) {
        return !listed.count(lowered(name)); // a version name ending in a letter is none
    };
    int glewMismatches = 0;
    for (queriedName& name : names) {
        name.forms[exactHit] = name.text;
        name.forms[otherCase] = caseSwapped(name.text);
        // A made-up name of the same size: the last byte changed until nothing lists it.
        std::string made = name.text;
        for (const char c : std::string("qzx7Q")) {
            made.back() = c;
            if (unlisted(made))
                break;
        }
        name.forms[miss] = made;
        if (!unlisted(made)) {
            std::fprintf(stderr, "no miss made for %s\n", name.text.c_str());
            return 1;
        }
        name.glewPeer = name.text.compare(0, 4, "EGL_") != 0;
        name.glewKnows = name.glewPeer && glewPeerHasExtension(name.text.c_str()) == name.expected;
        glewMismatches += name.glewPeer && !name.glewKnows;
    }

    std::printf(
        "%s: GL_VERSION %d.%d%s%s; %zu names (%zu listed, %zu version names); %d rounds of %d batches of %d "
        "calls; %d names that GLEW answers otherwise, %ld EGL names that GLEW has no query for\n",
        kind.label().c_str(), version.major, version.minor, version.es ? " ES" : "",
        version.core ? " core" : "", names.size(), listed.size(), names.size() - listed.size(), rounds,
        batches, calls, glewMismatches,
        static_cast<long>(
            std::count_if(names.begin(), names.end(), [](const queriedName& n) { return !n.glewPeer; })));

    // Rounds: every name in a fresh order, and each name's queries in an order that
    // turns from name to name, so that no query always follows the same one.
    std::mt19937 shuffle(12345);
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    int wrong = 0;
    constexpr int queriesPerName = kindCount * pathCount + 1;
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (std::size_t at = 0; at < order.size(); ++at) {
            queriedName& name = names[order[at]];
            for (int step = 0; step < queriesPerName; ++step) {
                const auto q = static_cast<int>(
                    (static_cast<std::size_t>(step) + at + static_cast<std::size_t>(round)) % queriesPerName);
                if (q == kindCount * pathCount) {
                    if (!name.glewPeer)
                        continue;
                    const char* const text = name.text.c_str();
                    int glewWrong = 0; // GLEW's answers are its own; only the registry's are checked
                    name.glewSamples.push_back(bestOf(batches, [&] {
                        return batchNs(text, calls, name.expected, glewWrong, glewPeerHasExtension);
                    }));
                    continue;
                }
                const int k = q / pathCount, path = q % pathCount;
                const std::string& form = name.forms[k];
                const bool expected = k == miss ? false : name.expected;
                double ns = 0;
                if (path == viaString)
                    ns = bestOf(batches, [&] {
                        return batchNs(form, calls, expected, wrong,
                                       [&](const std::string& n) { return registry.isSupported(n); });
                    });
                else if (path == viaChars)
                    ns = bestOf(batches, [&] {
                        return batchNs(form.c_str(), calls, expected, wrong,
                                       [&](const char* n) { return registry.isSupported(n); });
                    });
                else
                    ns = bestOf(batches, [&] {
                        return batchNs(form.c_str(), calls, expected, wrong,
                                       [](const char* n) { return glExtensionIsSupported(n) != 0; });
                    });
                name.samples[k][path].push_back(ns);
            }
        }
    }
    if (wrong) {
        std::fprintf(stderr, "%d batches answered wrongly\n", wrong);
        return 1;
    }
    for (queriedName& name : names) {
        for (int k = 0; k < kindCount; ++k)
            for (int path = 0; path < pathCount; ++path)
                name.ns[k][path] = median(name.samples[k][path]);
        name.glewNs = name.glewPeer ? median(name.glewSamples) : 0;
    }

    // Exact hits by size, for each name's neighbours.
    std::map<std::size_t, std::vector<double>> exactBySize[pathCount];
    for (const queriedName& name : names)
        for (int path = 0; path < pathCount; ++path)
            exactBySize[path][name.text.size()].push_back(name.ns[exactHit][path]);
    // And of the listed names alone: the version names answer from the version.
    std::map<std::size_t, std::vector<double>> listedBySize[pathCount];
    for (const queriedName& name : names)
        for (int path = 0; path < pathCount; ++path)
            if (listed.count(lowered(name.text)))
                listedBySize[path][name.text.size()].push_back(name.ns[exactHit][path]);

    if (every) {
        std::printf("\n%-44s %4s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %8s\n", "name", "size", "exact",
                    "char*", "C", "/near", "case/", "miss/", "c* case", "c* miss", "GLEW", "/GLEW",
                    "GLEW ok");
        for (const queriedName& name : names) {
            const double near = medianAround(exactBySize[viaString], name.text.size());
            const double exact = name.ns[exactHit][viaString];
            std::printf("%-44s %4zu %7.1f %7.1f %7.1f %7.3f %7.3f %7.3f %7.3f %7.3f %7.1f %7.3f %8s\n",
                        name.text.c_str(), name.text.size(), exact, name.ns[exactHit][viaChars],
                        name.ns[exactHit][viaC], exact / near, name.ns[otherCase][viaString] / exact,
                        name.ns[miss][viaString] / sizeMedian(exactBySize[viaString], name.text.size()),
                        name.ns[otherCase][viaChars] / name.ns[exactHit][viaChars],
                        name.ns[miss][viaChars] / sizeMedian(exactBySize[viaChars], name.text.size()),
                        name.glewNs, name.glewPeer ? exact / name.glewNs : 0.0,
                        !name.glewPeer   ? "none"
                        : name.glewKnows ? "yes"
                                         : "no");
        }
    }

    // By size: the median exact hit of each path, the other-case hit against the exact
    // hit of the same name and the miss against the size's median exact hit (median
    // and worst of the size).
    std::printf("\nBy name size (median ns of the names of that size; ratios: median / worst of the size)\n");
    std::printf("%4s %5s", "size", "names");
    for (int path = 0; path < pathCount; ++path)
        std::printf(" | %-11s %6s %13s %13s", pathNames[path], "exact", "case/exact", "miss/exact");
    std::printf(" | %6s %6s\n", "GLEW", "/GLEW");
    std::map<std::size_t, std::vector<const queriedName*>> bySize;
    for (const queriedName& name : names)
        bySize[name.text.size()].push_back(&name);
    for (const auto& [size, ofSize] : bySize) {
        std::printf("%4zu %5zu", size, ofSize.size());
        for (int path = 0; path < pathCount; ++path) {
            std::vector<double> exact, caseRatio, missRatio;
            for (const queriedName* name : ofSize) {
                exact.push_back(name->ns[exactHit][path]);
                caseRatio.push_back(name->ns[otherCase][path] / name->ns[exactHit][path]);
                missRatio.push_back(name->ns[miss][path] / sizeMedian(exactBySize[path], size));
            }
            std::printf(" | %-11s %6.1f %6.2f/%6.2f %6.2f/%6.2f", "", median(exact), median(caseRatio),
                        *std::max_element(caseRatio.begin(), caseRatio.end()), median(missRatio),
                        *std::max_element(missRatio.begin(), missRatio.end()));
        }
        std::vector<double> glew, ratio;
        for (const queriedName* name : ofSize)
            if (name->glewPeer) {
                glew.push_back(name->glewNs);
                ratio.push_back(name->ns[exactHit][viaString] / name->glewNs);
            }
        if (glew.empty())
            std::printf(" | %6s %6s\n", "-", "-");
        else
            std::printf(" | %6.1f %6.3f\n", median(glew), *std::max_element(ratio.begin(), ratio.end()));
    }

    // The goals, each over every name, with the worst names.
    std::printf("\n%s, goals over every name (medians of %d rounds):\n", kind.label().c_str(), rounds);
    for (int path = 0; path < pathCount; ++path) {
        worstList neighbours, listedNeighbours, caseToExact, missToExact, toGlew, toGlewKnown;
        for (const queriedName& name : names) {
            const double exact = name.ns[exactHit][path];
            const double near = medianAround(exactBySize[path], name.text.size());
            neighbours.add(exact / near, name.text);
            if (listed.count(lowered(name.text)))
                listedNeighbours.add(exact / medianAround(listedBySize[path], name.text.size()), name.text);
            caseToExact.add(name.ns[otherCase][path] / exact, name.text);
            missToExact.add(name.ns[miss][path] / sizeMedian(exactBySize[path], name.text.size()),
                            name.forms[miss]);
            if (name.glewPeer)
                toGlew.add(exact / name.glewNs, name.text);
            if (name.glewKnows)
                toGlewKnown.add(exact / name.glewNs, name.text);
        }
        std::printf("-- %s\n", pathNames[path]);
        neighbours.print("exact hit / median exact hit of sizes +-4", 1.2, 5);
        listedNeighbours.print("... the listed names among themselves", 1.2, 5);
        caseToExact.print("other-case hit / exact hit of the name", 1.5, 5);
        missToExact.print("miss / median exact hit of its size", 1.5, 5);
        toGlew.print("exact hit / glewIsSupported, every name GLEW asks", 0.25, 5);
        toGlewKnown.print("... names GLEW answers as the registry does", 0.25, 5);
    }
    // The names GLEW answers fastest, of each kind: its first compares find them.
    const auto kindOf = [](const std::string& name) {
        return name.compare(0, 11, "GL_VERSION_") == 0 ? 0 : name.compare(0, 4, "GLX_") == 0 ? 2 : 1;
    };
    const char* const kinds[] = {"version (glewIsSupported)", "GL extension (glewIsSupported)",
                                 "GLX extension (glxewIsSupported)"};
    for (int of = 0; of < 3; ++of) {
        const auto glewTime = [&](const queriedName& n) {
            return n.glewKnows && n.expected && kindOf(n.text) == of ? n.glewNs : 1e9;
        };
        const auto first =
            std::min_element(names.begin(), names.end(), [&](const queriedName& a, const queriedName& b) {
                return glewTime(a) < glewTime(b);
            });
        if (glewTime(*first) >= 1e9)
            continue;
        std::printf(
            "GLEW's fastest %s hit: %s, %.1f ns; the registry's exact hit (std::string, const char*, C) "
            "%.1f / %.1f / %.1f ns: %.3f / %.3f / %.3f x\n",
            kinds[of], first->text.c_str(), first->glewNs, first->ns[exactHit][viaString],
            first->ns[exactHit][viaChars], first->ns[exactHit][viaC],
            first->ns[exactHit][viaString] / first->glewNs, first->ns[exactHit][viaChars] / first->glewNs,
            first->ns[exactHit][viaC] / first->glewNs);
    }
    // The name that GLEW's list of this driver's names reaches first among EXT's.
    for (const queriedName& name : names)
        if (name.text == "GL_EXT_EGL_sync" && name.glewKnows)
            std::printf("GL_EXT_EGL_sync: GLEW %.1f ns; the registry's exact hit %.1f / %.1f / %.1f ns: %.3f "
                        "/ %.3f / "
                        "%.3f x\n",
                        name.glewNs, name.ns[exactHit][viaString], name.ns[exactHit][viaChars],
                        name.ns[exactHit][viaC], name.ns[exactHit][viaString] / name.glewNs,
                        name.ns[exactHit][viaChars] / name.glewNs, name.ns[exactHit][viaC] / name.glewNs);
    return 0;
}
