// The options of a benchmark program that are its own (--NAME=VALUE), apart from
// those it hands on to the benchmark library.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

struct programOptions {
    std::vector<std::pair<std::string, std::string>> values; // name, value

    // --pairs=N, the alternating pairs to time (0: none), or byDefault.
    int pairs(int byDefault) const { return number("pairs", byDefault, 0); }

    // --name=N, raised to least where it is below, or byDefault when not given.
    int number(const std::string& name, int byDefault, int least) const
    {
        const std::string given = value(name);
        return given.empty() ? byDefault : std::max(least, std::atoi(given.c_str()));
    }

    std::string value(const std::string& name) const
    {
        std::string found;
        for (const auto& [given, text] : values)
            if (given == name)
                found = text; // the last one given
        return found;
    }
};

// Takes the options named in own out of argv from first on, and initialises the
// benchmark library with argv[0] and the rest.
inline programOptions initBenchmarkWith(int argc, char** argv, int first, const std::vector<std::string>& own)
{
    programOptions options;
    std::vector<char*> rest{argv[0]};
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto named = std::find_if(own.begin(), own.end(), [&](const std::string& name) {
            return arg.compare(0, name.size() + 3, "--" + name + "=") == 0;
        });
        if (named != own.end())
            options.values.emplace_back(*named, arg.substr(named->size() + 3));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    return options;
}
