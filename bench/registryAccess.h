// Builds registries over a given binding, which only the registry's friend may do.
#pragma once

#include <benchmark/benchmark.h>

#include "glExtension.h"
#include "windowSystem.h"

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

// The same building over the same two strings, but with lookups that cost nothing:
// what is left is the registry's own work (splitting, sorting, copying, matching).
class replayBinding final : public windowSystem {
public:
    explicit replayBinding(const windowSystem& real)
        : glNames(real.glExtensionString()), bindingNames(real.extensionString(nullptr))
    {
    }
    const char* glExtensionString() const override { return glNames; }
    procAddress getProcAddress(const char*) const override { return nullptr; }
    const char* extensionString(PFNWGLGETEXTENSIONSSTRINGARBPROC) const override { return bindingNames; }

private:
    const char* glNames;
    const char* bindingNames;
};
