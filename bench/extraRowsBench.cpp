// Building the registry with every extra row that GLEXTENSION_EXTENSIONS=all gives,
// beside glewInit, which likewise knows every extension, on one GLX context.
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "goalReporter.h"
#include "peerQueries.h"
#include "registryAccess.h"
#include "windowSystem.h"

namespace {

struct tableEntry {
    const char* extension;
    const char* name;
};
#define BENCH_TABLE_ENTRY(extension, name, type) {#extension, #name},
const tableEntry table[] = {GLEXTENSION_TABLE(BENCH_TABLE_ENTRY)};
const tableEntry builtinTable[] = {GLEXTENSION_BUILTIN_TABLE(BENCH_TABLE_ENTRY)};
#undef BENCH_TABLE_ENTRY

std::vector<std::string> listedNames(const windowSystem& binding)
{
    std::vector<std::string> names;
    auto getExtensions = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("wglGetExtensionsStringARB")));
    for (const char* text : {binding.glExtensionString(), binding.extensionString(getExtensions)}) {
        std::istringstream in(text ? text : "");
        for (std::string name; in >> name;)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The lookups building makes: every entry point of each listed row, in list order.
std::vector<std::string> lookupsOfListedRows(const windowSystem& binding)
{
    std::vector<std::string> lookups;
    for (const std::string& listed : listedNames(binding))
        for (const tableEntry& entry : table)
            if (listed == entry.extension)
                lookups.emplace_back(entry.name);
    return lookups;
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
    const std::vector<std::string> names = lookupsOfListedRows(*windowSystem::current());
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name.c_str())));
}
BENCHMARK(driverLookupsAlone);

void glewInitCall(benchmark::State& state)
{
    for (auto _ : state)
        if (!glewInitOnce()) {
            state.SkipWithError("glewInit failed");
            break;
        }
}
BENCHMARK(glewInitCall);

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
    for (const tableEntry& entry : table) {
        if (rows.empty() || rows.back() != entry.extension)
            rows.emplace_back(entry.extension);
        pointers.insert(entry.name);
    }
    std::set<std::string> builtin;
    for (const tableEntry& entry : builtinTable)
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
        std::size(table), pointers.size(), listed.size(), listedRows, lookupsOfListedRows(binding).size());

    goalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGoal (median real time):\n");
    reporter.check("build with all rows vs glewInit", "buildRegistryAllRows", "glewInitCall", 1.0);
    benchmark::Shutdown();
    return 0;
}
