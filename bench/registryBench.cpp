// The registry on real GLX contexts: building it, on a compatibility and on a core
// context, against glewInit and against the bare driver calls it cannot avoid, and
// one query against GLEW, freeglut and libepoxy on the driver's own list.
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "goalReporter.h"
#include "peerQueries.h"
#include "registryAccess.h"
#include "tableLookups.h"
#include "windowSystem.h"

namespace {

// The two contexts building runs on, each current in a freeglut window of its own.
int compatibilityWindow = 0;
int coreWindow = 0;

void buildOn(benchmark::State& state, int window)
{
    glutSetWindow(window);
    const windowSystem& binding = *windowSystem::current();
    state.counters["names"] = static_cast<double>(listedNames(binding).size());
    for (auto _ : state)
        glExtensionTestAccess::buildOnce(binding);
}

void buildRegistry(benchmark::State& state)
{
    buildOn(state, compatibilityWindow);
}
BENCHMARK(buildRegistry);

void buildRegistryCore(benchmark::State& state)
{
    buildOn(state, coreWindow);
}
BENCHMARK(buildRegistryCore);

void buildRegistryOwnWork(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    const replayBinding binding(*windowSystem::current());
    for (auto _ : state)
        glExtensionTestAccess::buildOnce(binding);
}
BENCHMARK(buildRegistryOwnWork);

void glewInitCall(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    timeGlewInit(state);
}
BENCHMARK(glewInitCall);

std::vector<const GLubyte*> lookupNames(const std::vector<std::string>& names)
{
    std::vector<const GLubyte*> lookups;
    for (const std::string& name : names)
        lookups.push_back(reinterpret_cast<const GLubyte*>(name.c_str()));
    return lookups;
}

// What building cannot do without on a compatibility context: the two extension
// strings and one lookup per entry point of every listed known row.
void driverCallsAlone(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    const windowSystem& binding = *windowSystem::current();
    const std::vector<std::string> names = lookupsOfListedRows(listedNames(binding));
    const std::vector<const GLubyte*> lookups = lookupNames(names);
    state.counters["lookups"] = static_cast<double>(lookups.size());

    for (auto _ : state) {
        benchmark::DoNotOptimize(glGetString(GL_EXTENSIONS));
        benchmark::DoNotOptimize(binding.extensionString(nullptr));
        for (const GLubyte* name : lookups)
            benchmark::DoNotOptimize(glXGetProcAddressARB(name));
    }
}
BENCHMARK(driverCallsAlone);

// The same on a core context: the null GL string, the version and the count, the
// lookup of glGetStringi and one call of it per index, the binding's string and
// the lookups of the listed rows.
void driverCallsAloneCore(benchmark::State& state)
{
    glutSetWindow(coreWindow);
    const windowSystem& binding = *windowSystem::current();
    const std::vector<std::string> names = lookupsOfListedRows(listedNames(binding));
    const std::vector<const GLubyte*> lookups = lookupNames(names);
    state.counters["lookups"] = static_cast<double>(lookups.size() + 1);

    for (auto _ : state) {
        benchmark::DoNotOptimize(glGetString(GL_EXTENSIONS));
        benchmark::DoNotOptimize(glGetString(GL_VERSION));
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetStringi")));
        for (GLint i = 0; i < count; ++i)
            benchmark::DoNotOptimize(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        benchmark::DoNotOptimize(binding.extensionString(nullptr));
        for (const GLubyte* name : lookups)
            benchmark::DoNotOptimize(glXGetProcAddressARB(name));
    }
}
BENCHMARK(driverCallsAloneCore);

const char* const queryNames[] = {"GL_ARB_vertex_buffer_object", "GL_XYZ_not_there",
                                  "gl_arb_vertex_buffer_object"};
const char* const queryLabels[] = {"hit", "miss", "lowerCaseHit"};

template <typename query> void runQuery(benchmark::State& state, query ask)
{
    const char* name = queryNames[state.range(0)];
    bool answer = false;
    for (auto _ : state) {
        answer = ask(name);
        benchmark::DoNotOptimize(answer);
    }
    state.SetLabel(std::string(queryLabels[state.range(0)]) + (answer ? " -> yes" : " -> no"));
}

void registryIsSupported(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    const glExtension& registry = glExtension::getInstance();
    const std::string name = queryNames[state.range(0)]; // the caller's string, made once
    runQuery(state, [&](const char*) { return registry.isSupported(name); });
}
BENCHMARK(registryIsSupported)->DenseRange(0, 2);

// As the viewer asks: a literal, so each call makes its std::string first.
void registryIsSupportedFromLiteral(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    const glExtension& registry = glExtension::getInstance();
    runQuery(state, [&](const char* name) { return registry.isSupported(name); });
}
BENCHMARK(registryIsSupportedFromLiteral)->DenseRange(0, 2);

void glewIsSupportedCall(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    if (!glewInitOnce()) {
        state.SkipWithError("glewInit failed");
        return;
    }
    runQuery(state, glewHasExtension);
}
BENCHMARK(glewIsSupportedCall)->DenseRange(0, 2);

void glutExtensionSupportedCall(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    runQuery(state, [](const char* name) { return glutExtensionSupported(name) != 0; });
}
BENCHMARK(glutExtensionSupportedCall)->DenseRange(0, 2);

void epoxyHasGlExtensionCall(benchmark::State& state)
{
    glutSetWindow(compatibilityWindow);
    runQuery(state, epoxyHasExtension);
}
BENCHMARK(epoxyHasGlExtensionCall)->DenseRange(0, 2);

void checkGoals(const goalReporter& reporter)
{
    std::printf("\nGoals (median real time):\n");
    reporter.check("build vs glewInit", "buildRegistry", "glewInitCall", 0.1);
    reporter.check("build vs driver calls alone", "buildRegistry", "driverCallsAlone", 1.2);
    reporter.check("core build vs driver calls alone", "buildRegistryCore", "driverCallsAloneCore", 1.2);
    const char* const queries[][2] = {{"0", "hit"}, {"1", "miss"}};
    for (const auto& query : queries)
        for (const char* registry : {"registryIsSupported", "registryIsSupportedFromLiteral"})
            reporter.check(std::string(registry) + " " + query[1] + " vs glut",
                           std::string(registry) + "/" + query[0],
                           std::string("glutExtensionSupportedCall/") + query[0], 0.5);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(800, 600);
    compatibilityWindow = glutCreateWindow("registryBench");
    glutInitContextVersion(4, 5);
    glutInitContextProfile(GLUT_CORE_PROFILE);
    coreWindow = glutCreateWindow("registryBench core");
    for (const int window : {coreWindow, compatibilityWindow}) {
        glutSetWindow(window);
        if (!glXGetCurrentContext()) {
            std::fprintf(stderr, "no GLX context is current\n");
            return 1;
        }
        const char* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const std::vector<std::string> listed = listedNames(*windowSystem::current());
        std::printf("GL_RENDERER: %s\nGL_VERSION: %s\nGL extension string: %zu bytes, %zu names; "
                    "listed: %zu names; entry-point lookups: %zu\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), names ? std::strlen(names) : 0,
                    splitNames(names).size(), listed.size(), lookupsOfListedRows(listed).size());
    }
    // The process-wide registry, which the queries ask, is built on the compatibility context.
    std::printf("registry list: %zu names\n", glExtension::getInstance().getExtensions().size());
    goalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    checkGoals(reporter);
    benchmark::Shutdown();
    return 0;
}
