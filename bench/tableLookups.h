// The table as the benchmarks walk it, and the lookups that building the registry
// makes on a context: each program sees the table its build has.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "glExtension.h"
#include "windowSystem.h"

struct knownEntry {
    const char* extension;
    const char* name;
};
#define BENCH_KNOWN_ENTRY(extension, name, type, apis) {#extension, #name},
inline const knownEntry knownEntries[] = {GLEXTENSION_TABLE(BENCH_KNOWN_ENTRY)};
#undef BENCH_KNOWN_ENTRY

inline std::vector<std::string> splitNames(const char* str)
{
    std::vector<std::string> names;
    std::istringstream in(str ? str : "");
    for (std::string name; in >> name;)
        names.push_back(name);
    return names;
}

// The names this context lists: the GL string's, or glGetStringi's where it is null,
// and the binding's.
inline std::vector<std::string> listedNames(const windowSystem& binding)
{
    std::vector<std::string> names = splitNames(binding.glExtensionString());
    if (names.empty()) {
        // Null names are skipped, as the registry skips them.
        const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(binding.getProcAddress("glGetStringi"));
        for (int i = 0, count = getStringi ? binding.glExtensionCount() : 0; i < count; ++i)
            if (const auto* name =
                    reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
                names.emplace_back(name);
    }
    for (std::string& name : splitNames(binding.extensionString(nullptr)))
        names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    return names;
}

// The entry points the registry looks up on a context that lists the names listed
// (its listedNames): for every one, in sorted order, the entry points of the known
// row it equals.
inline std::vector<std::string> lookupsOfListedRows(const std::vector<std::string>& listed)
{
    std::vector<std::string> lookups;
    for (const std::string& name : listed)
        for (const knownEntry& entry : knownEntries)
            if (name == entry.extension)
                lookups.emplace_back(entry.name);
    return lookups;
}
