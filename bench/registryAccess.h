// Builds registries over a given binding, which only the registry's friend may do.
#pragma once

#include <benchmark/benchmark.h>

#include "glExtension.h"

struct glExtensionTestAccess {
    // Gathers, sorts and loads as the first getInstance() does, then frees the list.
    static void buildOnce(const windowSystem& binding)
    {
        glExtension registry([&binding] { return &binding; });
        registry.build();
        benchmark::DoNotOptimize(registry.extensions.data());
        benchmark::ClobberMemory();
    }
};
