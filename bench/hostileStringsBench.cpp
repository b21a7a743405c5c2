// The registry's first build and its queries over driver strings made to hurt it,
// each beside ordinary names of the same size in bytes: spaces only, names that
// differ only in '_' against DEL, one name repeated, one name in many letter cases,
// and names that collide in a fixed hash of their words. A binding answers the
// strings from memory and every lookup at no cost, so the figures are the registry's
// own work. It prints each case's build time and query cost, their ratios to the
// ordinary case, and whether each stays within a few times it.
//   hostileStringsBench [--runs=N]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding.h"
#include "contextRegistry.h"
#include "glExtension.h"

namespace {

void noEntryPoint() {}

// The driver's string from memory; every entry point the same function.
class memoryBinding final : public contextBinding {
public:
    explicit memoryBinding(std::string names) : glNames(std::move(names)) {}
    const void* currentContext() const override { return this; }
    const char* glString(unsigned int name) const override
    {
        if (name == GL_VERSION)
            return "2.1 Bench";
        return name == GL_EXTENSIONS ? glNames.c_str() : nullptr;
    }
    int glInteger(unsigned int) const override { return 0; }
    procAddress getProcAddress(const char*) const override { return &noEntryPoint; }
    const char* extensionString() const override { return nullptr; }

private:
    std::string glNames;
};

using clockType = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The first build over binding, timed in a registry made fresh each run.
double buildMicroseconds(const memoryBinding& binding, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        contextRegistry registry([&binding] { return &binding; });
        const auto start = clockType::now();
        registry.build();
        times.push_back(std::chrono::duration<double, std::micro>(clockType::now() - start).count());
    }
    return median(times);
}

// One query's cost, from a loop of many.
double queryNanoseconds(const contextRegistry& registry, const std::string& name, bool expected)
{
    constexpr int queries = 200000;
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        int answered = 0;
        const auto start = clockType::now();
        for (int i = 0; i < queries; ++i)
            answered += registry.isSupported(std::string_view(name));
        times.push_back(std::chrono::duration<double, std::nano>(clockType::now() - start).count() / queries);
        if (answered != (expected ? queries : 0)) {
            std::fprintf(stderr, "wrong answer for %s\n", name.c_str());
            std::exit(1);
        }
    }
    return median(times);
}

// A name of size bytes, "GL_" and then letters and digits made from n.
std::string ordinaryName(std::uint32_t n, std::size_t size)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = "GL_";
    std::uint64_t state = n * 0x9e3779b97f4a7c15u + 1;
    while (name.size() < size) {
        state ^= state >> 29;
        state *= 0xbf58476d1ce4e5b9u;
        name += letters[(state >> 40) % 62];
    }
    return name;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + ' ';
    if (!text.empty())
        text.pop_back();
    return text;
}

// Ordinary names filling bytes bytes, each of nameSize bytes but the last.
std::string ordinaryText(std::size_t bytes, std::size_t nameSize)
{
    std::string text;
    for (std::uint32_t n = 0; text.size() < bytes; ++n) {
        if (!text.empty())
            text += ' ';
        text += ordinaryName(n, std::min(nameSize, bytes - text.size() > 3 ? bytes - text.size() : 3));
    }
    text.resize(bytes);
    if (text.back() == ' ')
        text.back() = 'x';
    return text;
}

struct hostileCase {
    const char* label;
    std::string text;
    // A name the string lists, and one it does not, of the sizes of its own names.
    std::string hit;
    std::string miss;
    std::size_t nameSize; // of the ordinary names it is set beside
};

std::vector<hostileCase> hostileCases()
{
    std::vector<hostileCase> cases;
    // 65536 spaces: 65537 empty names.
    cases.push_back({"65536 spaces", std::string(65536, ' '), "", "GL_ARB_sync", 16});
    // 65536 names "GL_" + 16 bytes each '_' or DEL, by the bits of the index: a
    // hash that sets bit 5 of every byte gives them all one value.
    {
        std::vector<std::string> names;
        for (std::uint32_t n = 0; n < 65536; ++n) {
            std::string name = "GL_";
            for (int bit = 0; bit < 16; ++bit)
                name += (n >> bit & 1) ? '\x7f' : '_';
            names.push_back(name);
        }
        cases.push_back({"65536 names of '_' and DEL", joined(names), names[12345],
                         "GL_" + std::string(15, '_') + "x", 19});
    }
    // One name 20000 times.
    {
        const std::vector<std::string> names(20000, "GL_ARB_direct_state_access");
        cases.push_back({"GL_ARB_direct_state_access x 20000", joined(names), names[0],
                         "GL_ARB_direct_state_accesx", 26});
    }
    // 65536 spellings of one name in letter case: equal to the queries, so one slot.
    {
        std::vector<std::string> names;
        const std::string base = "gl_abcdefghijklmnop";
        for (std::uint32_t n = 0; n < 65536; ++n) {
            std::string name = base;
            for (std::size_t bit = 0; bit < 16; ++bit)
                if (n >> bit & 1)
                    name[3 + bit] = static_cast<char>(name[3 + bit] - 'a' + 'A');
            names.push_back(name);
        }
        cases.push_back({"65536 letter cases of one name", joined(names), "GL_ABCDEFGHIJKLMNOP",
                         "gl_abcdefghijklmnoq", 19});
    }
    // Names of 16 bytes in pairs of words that differ only in their top bit: a hash
    // that multiplies (hash ^ word) word by word maps both of a pair to one state.
    {
        std::vector<std::string> names;
        for (std::uint32_t n = 0; n < 32768; ++n) {
            std::string name = ordinaryName(n / 2, 8);
            name += "_pairs__";
            if (n & 1) {
                name[7] = static_cast<char>(name[7] ^ '\x80');
                name[15] = static_cast<char>(name[15] ^ '\x80');
            }
            names.push_back(name);
        }
        cases.push_back({"32768 names of top-bit pairs", joined(names), names[777], "GL_xxxxx_pairs__", 16});
    }
    return cases;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 9;
    bool ordinaryOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
        // Only the ordinary list, for an instruction count under callgrind.
        ordinaryOnly = ordinaryOnly || std::strcmp(argv[i], "--ordinary-only") == 0;
    }

    // An ordinary driver's list for scale: 400 names of about 25 bytes.
    {
        std::vector<std::string> names;
        for (std::uint32_t n = 0; n < 400; ++n)
            names.push_back(ordinaryName(n, 18 + n % 16));
        const memoryBinding binding(joined(names));
        contextRegistry registry([&binding] { return &binding; });
        registry.build();
        // Measured in this order (the order of evaluating arguments is unspecified).
        const double build = buildMicroseconds(binding, runs);
        const double hit19 = queryNanoseconds(registry, names[17], true);
        const double hit21 = queryNanoseconds(registry, names[3], true);
        const double miss = queryNanoseconds(registry, "GL_ARB_not_there", false);
        std::printf("ordinary list of 400 names: first build %.1f us; query hit %.1f ns (%zu bytes), "
                    "hit %.1f ns (%zu bytes), miss %.1f ns\n",
                    build, hit19, names[17].size(), hit21, names[3].size(), miss);
    }

    if (ordinaryOnly)
        return 0;

    constexpr double allowed = 4.0; // "a few times" an ordinary string of the same size
    bool allMet = true;
    std::printf("\n%-36s %8s %8s %10s %10s %7s %9s %9s %7s\n", "case", "bytes", "names", "build us",
                "ordinary", "ratio", "query ns", "ordinary", "ratio");
    for (const hostileCase& c : hostileCases()) {
        const memoryBinding hostile(c.text);
        const std::string plainText = ordinaryText(c.text.size(), c.nameSize);
        const memoryBinding plain(plainText);
        const double build = buildMicroseconds(hostile, runs);
        const double plainBuild = buildMicroseconds(plain, runs);

        contextRegistry hostileRegistry([&hostile] { return &hostile; });
        hostileRegistry.build();
        contextRegistry plainRegistry([&plain] { return &plain; });
        plainRegistry.build();
        const std::string& probe = c.hit.empty() ? c.miss : c.hit;
        const double query = queryNanoseconds(hostileRegistry, probe, !c.hit.empty());
        const std::string plainProbe = plainText.substr(0, plainText.find(' '));
        const double plainQuery =
            std::max(queryNanoseconds(plainRegistry, plainProbe, true),
                     queryNanoseconds(plainRegistry, ordinaryName(999999, plainProbe.size()), false));
        const double missQuery = queryNanoseconds(hostileRegistry, c.miss, false);
        const double worstQuery = std::max(query, missQuery);
        const bool met = build <= allowed * plainBuild && worstQuery <= allowed * plainQuery;
        allMet = allMet && met;
        std::printf("%-36s %8zu %8zu %10.0f %10.0f %7.2f %9.1f %9.1f %7.2f %s\n", c.label, c.text.size(),
                    hostileRegistry.count(), build, plainBuild, build / plainBuild, worstQuery, plainQuery,
                    worstQuery / plainQuery, met ? "met" : "MISSED");
    }
    std::printf("\nhostile strings within %.0fx an ordinary string of the same size (build and query): %s\n",
                allowed, allMet ? "met" : "MISSED");
    return 0;
}
