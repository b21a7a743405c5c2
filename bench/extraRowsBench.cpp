// Building the registry with every extra row that GLEXTENSION_EXTENSIONS=all gives,
// beside glewInit, which likewise knows every extension, on one GLX context.
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "goalReporter.h"
#include "peerQueries.h"
#include "registryAccess.h"
#include "tableLookups.h"
#include "windowSystem.h"

namespace {

// The built-in rows alone, to tell the extra rows from them.
#define BENCH_BUILTIN_ENTRY(extension, name, type) {#extension, #name},
const knownEntry builtinEntries[] = {GLEXTENSION_BUILTIN_TABLE(BENCH_BUILTIN_ENTRY)};
#undef BENCH_BUILTIN_ENTRY

void buildRegistryAllRows(benchmark::State& state)
{
    const windowSystem& binding = *windowSystem::current();
    for (auto _ : state)
        glExtensionTestAccess::buildOnce(binding);
}
BENCHMARK(buildRegistryAllRows);

void buildRegistryAllRowsOwnWork(benchmark::State& state)
{
    const replayBinding binding(*windowSystem::current());
    for (auto _ : state)
        glExtensionTestAccess::buildOnce(binding);
}
BENCHMARK(buildRegistryAllRowsOwnWork);

void driverLookupsAlone(benchmark::State& state)
{
    const std::vector<std::string> names = lookupsOfListedRows(*windowSystem::current());
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name.c_str())));
}
BENCHMARK(driverLookupsAlone);

BENCHMARK(timeGlewInit)->Name("glewInitCall");

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("extraRowsBench");
    if (!glXGetCurrentContext()) {
        std::fprintf(stderr, "no GLX context is current\n");
        return 1;
    }

    const windowSystem& binding = *windowSystem::current();
    std::vector<std::string> rows;
    std::set<std::string> pointers;
    for (const knownEntry& entry : knownEntries) {
        if (rows.empty() || rows.back() != entry.extension)
            rows.emplace_back(entry.extension);
        pointers.insert(entry.name);
    }
    std::set<std::string> builtin;
    for (const knownEntry& entry : builtinEntries)
        builtin.insert(entry.extension);
    const std::size_t builtinRows = builtin.size();
    const std::vector<std::string> listed = listedNames(binding);
    const auto listedRows = std::count_if(rows.begin(), rows.end(), [&](const std::string& row) {
        return std::binary_search(listed.begin(), listed.end(), row);
    });
    std::printf(
        "GL_VERSION: %s\ntable: %zu rows (%zu extra), %zu entry points, %zu pointers; this context lists "
        "%zu names, %td of the rows; building looks up %zu entry points\n",
        reinterpret_cast<const char*>(glGetString(GL_VERSION)), rows.size(), rows.size() - builtinRows,
        std::size(knownEntries), pointers.size(), listed.size(), listedRows,
        lookupsOfListedRows(binding).size());

    goalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGoal (median real time):\n");
    reporter.check("build with all rows vs glewInit", "buildRegistryAllRows", "glewInitCall", 1.0);
    benchmark::Shutdown();
    return 0;
}
