// The tests' own reading of the table of known entry points, written apart from the
// registry's: its entries, as GLEXTENSION_TABLE of the build that includes this
// lists them, which contexts an entry loads on, what a version row's name stands
// for, and what a build looks up and which pointers it sets. The fake-binding
// tests, the fuzzer, the WGL programs and the extra-rows probe all check the
// registry against this, so that a rule of the table is said once in the tests.
//
// Needs only the public header, so that programs built against an installed
// registry (the WGL and probe projects) can use it too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glExtension.h>

// What a lookup answers and a pointer holds, as the bindings have it.
using tableAddress = void (*)();

// One entry point of the table: its row (an extension or a version), its name and
// pointer type, the contexts it is looked up on (the table's apis token), where its
// p pointer lives and where its member is in a registry's entryPoints(). Addresses
// and offsets, not a reader function each: thousands of those would take the
// compiler most of a minute in every file that includes this.
struct tableEntry {
    std::string extension;
    std::string name;
    std::string type;
    std::string apis;
    void* home;
    std::size_t offset;

    tableAddress pointer() const
    {
        tableAddress address;
        std::memcpy(&address, home, sizeof address);
        return address;
    }
    tableAddress member(const glExtensionEntryPoints& from) const
    {
        tableAddress address;
        std::memcpy(&address, reinterpret_cast<const char*>(&from) + offset, sizeof address);
        return address;
    }
    void store(tableAddress address) const { std::memcpy(home, &address, sizeof address); }
};

// The table as constants, made strings before main: an initialiser of thousands of
// strings would take the compiler minutes, and as a function-local static it would
// give the function a large frame to set up on every call, which the fuzzer makes
// often. Not constexpr: a p pointer imported from a DLL has no constant address.
struct tableConstant {
    const char* extension;
    const char* name;
    const char* type;
    const char* apis;
    void* home;
    std::size_t offset;
    operator tableEntry() const { return {extension, name, type, apis, home, offset}; }
};

#define TABLE_ORACLE_ENTRY(extension, name, type, apis)                                                      \
    {#extension,                                                                                             \
     #name,                                                                                                  \
     #type,                                                                                                  \
     #apis,                                                                                                  \
     reinterpret_cast<void*>(&p##name),                                                                      \
     offsetof(glExtensionEntryPoints, name)},
inline const tableConstant tableConstants[] = {GLEXTENSION_TABLE(TABLE_ORACLE_ENTRY)};
inline const tableConstant builtinConstants[] = {GLEXTENSION_BUILTIN_TABLE(TABLE_ORACLE_ENTRY)};
#undef TABLE_ORACLE_ENTRY
inline const std::vector<tableEntry> knownEntryPoints(std::begin(tableConstants), std::end(tableConstants));
// The built-in rows alone, without the extra rows a build may add after them.
inline const std::vector<tableEntry> builtinEntryPoints(std::begin(builtinConstants),
                                                        std::end(builtinConstants));

// Each name's first entry: rows that share a name share its one pointer.
inline const std::unordered_map<std::string, std::size_t> firstEntryOf = [] {
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i)
        first.emplace(knownEntryPoints[i].name, i);
    return first;
}();

// For each entry, the index of the first entry with its name.
inline const std::vector<std::size_t> pointerIndices = [] {
    std::vector<std::size_t> indices;
    for (const tableEntry& entry : knownEntryPoints)
        indices.push_back(firstEntryOf.at(entry.name));
    return indices;
}();

// The table's aliases: a command and the one looked up where its own name finds
// nothing.
struct aliasConstant {
    const char* name;
    const char* alias;
};
#define TABLE_ORACLE_ALIAS(name, alias) {#name, #alias},
inline constexpr aliasConstant aliasConstants[] = {GLEXTENSION_ALIASES(TABLE_ORACLE_ALIAS){nullptr, nullptr}};
#undef TABLE_ORACLE_ALIAS
inline const std::map<std::string, std::string> tableAliases = [] {
    std::map<std::string, std::string> aliases;
    for (const aliasConstant& pair : aliasConstants)
        if (pair.name)
            aliases.emplace(pair.name, pair.alias);
    return aliases;
}();

// The version a name stands for: GL_VERSION_<digit>_<digit> or
// GL_ES_VERSION_<digit>_<digit>, in any letter case (a query may be written so; the
// table's rows are in capitals); nothing for any other name.
inline std::optional<glExtensionVersion> versionOfRow(const std::string& name)
{
    std::string lowered = name;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    for (const bool es : {false, true}) {
        const std::string prefix = es ? "gl_es_version_" : "gl_version_";
        if (lowered.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = lowered.substr(prefix.size());
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (rest.size() != 3 || !digit(rest[0]) || rest[1] != '_' || !digit(rest[2]))
            return std::nullopt;
        return glExtensionVersion{rest[0] - '0', rest[2] - '0', es, false};
    }
    return std::nullopt;
}

// Whether a context of this version is of the version row's API and reaches it: no
// version is below 1.0, and ES 1's versions are reached by ES 1 contexts alone.
inline bool reaches(const glExtensionVersion& context, const glExtensionVersion& row)
{
    if (row.es && row.major == 1 && context.major != 1)
        return false;
    return context.major > 0 && row.major > 0 && context.es == row.es &&
           (context.major > row.major || (context.major == row.major && context.minor >= row.minor));
}

// Whether an entry of this apis token is looked up on a context of this version.
inline bool loadsOn(const std::string& apis, const glExtensionVersion& context)
{
    if (apis == "any")
        return true;
    if (context.es)
        return apis == (context.major >= 2 ? "gles2" : "gles1");
    return apis == "gl" || (apis == "compatibility" && !context.core);
}

// Whether a row loads on a context of this version that lists these names: a
// version row when the context reaches it, an extension row when it is listed.
template <typename extensionSet>
bool rowLoads(const std::string& row, const extensionSet& listed, const glExtensionVersion& context)
{
    if (const auto version = versionOfRow(row))
        return reaches(context, *version);
    return std::find(listed.begin(), listed.end(), row) != listed.end();
}

// The entry-point names whose pointers loading sets on a context of this version
// that lists these names.
template <typename extensionSet>
std::set<std::string> loadedNames(const extensionSet& listed, const glExtensionVersion& context)
{
    std::set<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (loadsOn(entry.apis, context) && rowLoads(entry.extension, listed, context))
            names.insert(entry.name);
    return names;
}

// The table's rows in table order, each the run of entries [begin, end).
struct tableRun {
    std::string row;
    std::size_t begin;
    std::size_t end;
    std::optional<glExtensionVersion> version; // for a version row
};

inline const std::vector<tableRun> tableRuns = [] {
    std::vector<tableRun> runs;
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i) {
        if (runs.empty() || runs.back().row != knownEntryPoints[i].extension)
            runs.push_back(
                {knownEntryPoints[i].extension, i, i, versionOfRow(knownEntryPoints[i].extension)});
        runs.back().end = i + 1;
    }
    return runs;
}();

// The table's row names in table order, versions and extensions.
inline std::vector<std::string> tableRows()
{
    std::vector<std::string> names;
    for (const tableRun& run : tableRuns)
        names.push_back(run.row);
    return names;
}

// The table's extension rows in table order: every row but the version rows.
inline std::vector<std::string> tableExtensions()
{
    std::vector<std::string> names;
    for (const tableRun& run : tableRuns)
        if (!run.version)
            names.push_back(run.row);
    return names;
}

// The entry-point names of one row, in table order.
inline std::vector<std::string> rowNames(const std::string& extension)
{
    std::vector<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension == extension)
            names.push_back(entry.name);
    return names;
}

// The entry-point names of one row that a context of this version looks up, in table order.
inline std::vector<std::string> rowNames(const std::string& extension, const glExtensionVersion& context)
{
    std::vector<std::string> names;
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension == extension && loadsOn(entry.apis, context))
            names.push_back(entry.name);
    return names;
}

// What one build does, by the rules: every name it looks up, in order, and for each
// entry's first index (pointerIndices) what its pointer is set to, nothing where the
// build leaves it alone.
struct modelBuild {
    std::vector<std::string> lookups;
    std::vector<std::optional<tableAddress>> pointers;

    // What the pointer of table entry index is left holding, null where it is not set.
    tableAddress pointerOf(std::size_t index) const
    {
        return pointers[pointerIndices[index]].value_or(nullptr);
    }
};

// A binding's answer for a name.
using answerOf = std::function<tableAddress(const std::string&)>;

// What a loaded pointer of this name holds over a binding that answers as answer
// does: its answer for the name, or where that is null, for the name's alias.
inline tableAddress answerWithAlias(const std::string& name, const answerOf& answer)
{
    if (const tableAddress own = answer(name))
        return own;
    const auto alias = tableAliases.find(name);
    return alias == tableAliases.end() ? nullptr : answer(alias->second);
}

// A build on a context of this version that lists these names, over a binding that
// answers as answer does: the version rows it reaches in table order, then the
// listed extension rows in list order, each once however often it is listed, each
// row's entries of the context's API; every name looked up once however many rows
// hold it, and a name's alias after it where its own name finds nothing, whose
// answer its pointer then takes. Names in askedBefore were looked up before the
// rows load (by gathering the names): loading takes their answers, asking none again.
inline modelBuild modelLoad(const std::vector<std::string>& listed, const glExtensionVersion& context,
                            const answerOf& answer, const std::vector<std::string>& askedBefore = {})
{
    static const std::unordered_map<std::string, const tableRun*> extensionRuns = [] {
        std::unordered_map<std::string, const tableRun*> runs;
        for (const tableRun& run : tableRuns)
            if (!run.version)
                runs.emplace(run.row, &run);
        return runs;
    }();
    modelBuild build;
    build.pointers.resize(knownEntryPoints.size());
    std::vector<bool> asked(knownEntryPoints.size(), false);
    std::set<std::string> askedElsewhere; // names of no entry: an alias may be one
    for (const std::string& name : askedBefore)
        if (const auto first = firstEntryOf.find(name); first != firstEntryOf.end())
            asked[first->second] = true;
    const auto ask = [&](const std::string& name) {
        const auto first = firstEntryOf.find(name);
        const bool fresh =
            first != firstEntryOf.end() ? !asked[first->second] : askedElsewhere.insert(name).second;
        if (first != firstEntryOf.end())
            asked[first->second] = true;
        if (fresh)
            build.lookups.push_back(name);
        return answer(name);
    };
    const auto load = [&](const tableRun& run) {
        for (std::size_t i = run.begin; i < run.end; ++i) {
            const tableEntry& entry = knownEntryPoints[i];
            std::optional<tableAddress>& pointer = build.pointers[pointerIndices[i]];
            if (!loadsOn(entry.apis, context) || pointer)
                continue;
            pointer = answerWithAlias(entry.name, ask);
        }
    };
    for (const tableRun& run : tableRuns)
        if (run.version && reaches(context, *run.version))
            load(run);
    std::set<const tableRun*> loadedRuns;
    for (const std::string& name : listed) {
        const auto run = extensionRuns.find(name);
        if (run != extensionRuns.end() && loadedRuns.insert(run->second).second)
            load(*run->second);
    }
    return build;
}

// Whether a binding answers a name.
using knowsName = std::function<bool(const std::string&)>;

// What a build looks up on a context of this version that lists these names, from a
// binding that answers the names knows says, after the names in askedBefore
// (modelLoad's lookups).
inline std::vector<std::string> loadLookups(
    const std::vector<std::string>& listed, const glExtensionVersion& context,
    const knowsName& knows = [](const std::string&) { return true; },
    const std::vector<std::string>& askedBefore = {})
{
    const auto someAddress = reinterpret_cast<tableAddress>(std::uintptr_t{1});
    return modelLoad(
               listed, context, [&](const std::string& name) { return knows(name) ? someAddress : nullptr; },
               askedBefore)
        .lookups;
}

// Reads a command's p pointer when called; null when no row of the table holds it.
struct pointerReader {
    const tableEntry* entry;
    tableAddress operator()() const { return entry ? entry->pointer() : nullptr; }
};

inline pointerReader pointerOf(const std::string& command)
{
    const auto first = firstEntryOf.find(command);
    return {first == firstEntryOf.end() ? nullptr : &knownEntryPoints[first->second]};
}

// Whether every one of these rows is a row of the table.
inline bool tableHasRows(const std::vector<std::string>& rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const std::string& row) {
        return std::any_of(tableRuns.begin(), tableRuns.end(),
                           [&](const tableRun& run) { return run.row == row; });
    });
}
