// Building the registry with every extra row that GLEXTENSION_EXTENSIONS=all gives,
// beside glewInit, which likewise knows every extension, on one GLX context.
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "goalReporter.h"
#include "peerQueries.h"
#include "registryAccess.h"
#include "tableLookups.h"
#include "windowSystem.h"

namespace {

// The built-in rows alone, to tell the extra rows from them.
#define BENCH_BUILTIN_ENTRY(extension, name, type, apis) {#extension, #name},
const knownEntry builtinEntries[] = {GLEXTENSION_BUILTIN_TABLE(BENCH_BUILTIN_ENTRY)};
#undef BENCH_BUILTIN_ENTRY

// Each name that has a pointer, once.
#define BENCH_POINTER_NAME(extension, name, type, apis) #name,
const char* const pointerNames[] = {GLEXTENSION_POINTERS(BENCH_POINTER_NAME)};
#undef BENCH_POINTER_NAME

// The extensions of a table's rows in order: a row's entries are consecutive.
std::vector<std::string> rowsOf(const knownEntry* begin, const knownEntry* end)
{
    std::vector<std::string> rows;
    for (const knownEntry* entry = begin; entry != end; ++entry)
        if (rows.empty() || rows.back() != entry->extension)
            rows.emplace_back(entry->extension);
    return rows;
}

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
    const std::vector<std::string> names = lookupsOfListedRows(listedNames(*windowSystem::current()));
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

    const std::vector<std::string> rows = rowsOf(std::begin(knownEntries), std::end(knownEntries));
    const std::size_t builtinRows = rowsOf(std::begin(builtinEntries), std::end(builtinEntries)).size();
    const std::vector<std::string> listed = listedNames(*windowSystem::current());
    const auto listedRows = std::count_if(rows.begin(), rows.end(), [&](const std::string& row) {
        return std::binary_search(listed.begin(), listed.end(), row);
    });
    std::printf(
        "GL_VERSION: %s\ntable: %zu rows (%zu extra), %zu entry points, %zu pointers; this context lists "
        "%zu names, %td of the rows; building looks up %zu entry points\n",
        reinterpret_cast<const char*>(glGetString(GL_VERSION)), rows.size(), rows.size() - builtinRows,
        std::size(knownEntries), std::size(pointerNames), listed.size(), listedRows,
        lookupsOfListedRows(listed).size());

    goalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGoal (median real time):\n");
    reporter.check("build with all rows vs glewInit", "buildRegistryAllRows", "glewInitCall", 1.0);
    benchmark::Shutdown();
    return 0;
}
