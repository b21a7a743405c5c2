// One cold first build of the registry in a process of its own, for coldBuildBench:
// makes the context, then times glExtension::getInstance(), the process's first call
// into the registry, and prints "microseconds minor-faults names".
//   firstBuild egl|glx compat|core
// With --plan, it prints instead the driver calls that building makes on that
// context (callPlan.h), for bareCalls to make again.
//   firstBuild egl|glx compat|core --plan
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "benchContext.h"
#include "glExtension.h"
#include "pageFaults.h"
#include "registryAccess.h"

int main(int argc, char** argv)
{
    benchContextKind kind;
    if ((argc != 3 && argc != 4) || !parseContextKind(argv[1], argv[2], kind) ||
        (argc == 4 && std::strcmp(argv[3], "--plan") != 0)) {
        std::fprintf(stderr, "usage: firstBuild egl|glx compat|core [--plan]\n");
        return 2;
    }
    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;

    if (argc == 4) {
        const contextBinding* binding = contextBinding::current();
        if (!binding)
            return 1;
        std::fputs(writePlan(recordBuild(*binding, kind.glx)->plan).c_str(), stdout);
        return 0;
    }

    const long faultsBefore = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    const glExtension& registry = glExtension::getInstance();
    const auto end = std::chrono::steady_clock::now();
    const long faults = minorFaults() - faultsBefore;

    const std::size_t names = registry.getExtensions().size();
    if (names == 0) {
        std::fprintf(stderr, "the registry found no names\n");
        return 1;
    }
    std::printf("%.3f %ld %zu\n", std::chrono::duration<double, std::micro>(end - start).count(), faults,
                names);
    return 0;
}
