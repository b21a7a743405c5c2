// The registry's table as the benchmarks walk it, each program the table its build
// has: its rows in order, which of them are version rows, and each entry's APIs.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "glExtension.h"

struct tableEntry {
    const char* row;
    const char* name;
    const char* apis;
};
#define BENCH_TABLE_ENTRY(row, name, type, apis) {#row, #name, #apis},
inline const tableEntry tableEntries[] = {GLEXTENSION_TABLE(BENCH_TABLE_ENTRY)};
inline const tableEntry builtinEntries[] = {GLEXTENSION_BUILTIN_TABLE(BENCH_TABLE_ENTRY)};
#undef BENCH_TABLE_ENTRY
#define BENCH_POINTER_NAME(row, name, type, apis) #name,
inline const char* const pointerNames[] = {GLEXTENSION_POINTERS(BENCH_POINTER_NAME)};
#undef BENCH_POINTER_NAME

// A version row's name read as the registry reads it: GL_VERSION_4_5 is desktop 4.5,
// GL_ES_VERSION_3_0 ES 3.0; valid is false for an extension row.
struct rowVersion {
    bool valid = false;
    bool es = false;
    int major = 0;
    int minor = 0;
};

inline rowVersion readRowVersion(const char* row)
{
    rowVersion version;
    const char* rest = nullptr;
    if (std::strncmp(row, "GL_VERSION_", 11) == 0) {
        rest = row + 11;
    } else if (std::strncmp(row, "GL_ES_VERSION_", 14) == 0) {
        rest = row + 14;
        version.es = true;
    }
    if (!rest || std::strlen(rest) != 3 || rest[1] != '_' || rest[0] < '0' || rest[0] > '9' || rest[2] < '0' ||
        rest[2] > '9')
        return version;
    version.valid = true;
    version.major = rest[0] - '0';
    version.minor = rest[2] - '0';
    return version;
}

struct tableRow {
    std::string name;
    rowVersion version;
    std::vector<const tableEntry*> entries;
};

// The rows of a table in order: a row's entries are consecutive.
template <std::size_t count> std::vector<tableRow> rowsOf(const tableEntry (&entries)[count])
{
    std::vector<tableRow> rows;
    for (const tableEntry& entry : entries) {
        if (rows.empty() || rows.back().name != entry.row)
            rows.push_back({entry.row, readRowVersion(entry.row), {}});
        rows.back().entries.push_back(&entry);
    }
    return rows;
}

// Whether an entry of these APIs is looked up on a desktop compatibility, desktop
// core or ES context (of esMajor 1, or 2 and later).
inline bool entryApplies(const tableEntry& entry, bool es, bool core, int esMajor)
{
    const std::string apis = entry.apis;
    if (apis == "any")
        return true;
    if (es)
        return apis == (esMajor >= 2 ? "gles2" : "gles1");
    return apis == "gl" || (apis == "compatibility" && !core);
}
