// The compile-time model of the table of glExtensionTable.h: each entry's row and
// command names in one string table, its APIs and its pointer's index; the rows
// made from runs of entries, with their version when they are version rows; the
// extension rows' hash index; which context an entry loads on; and the aliases.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "binding.h"
#include "glExtension.h"
#include "nameWords.h"

namespace glExtensionInternal {

using procAddress = contextBinding::procAddress;

// --- The table -----------------------------------------------------------------

// On which contexts an entry is looked up (the table's apis tokens), and the one
// bit that a context has.
namespace entryApis {
enum : std::uint8_t {
    compatibility = 1, // desktop GL, compatibility profile
    core = 2,          // desktop GL, core profile or forward-compatible
    gles1 = 4,
    gles2 = 8, // ES 2 and later
    gl = compatibility | core,
    any = gl | gles1 | gles2,
};
}

// Every entry point's pointer is a slot of glExtensionEntryPoints, found by its index.
inline constexpr std::size_t pointerCount = sizeof(glExtensionEntryPoints) / sizeof(procAddress);
static_assert(sizeof(glExtensionEntryPoints) == pointerCount * sizeof(procAddress),
              "the entry points are function pointers side by side");

inline void storePointer(glExtensionEntryPoints& into, std::size_t index, procAddress address)
{
    std::memcpy(reinterpret_cast<char*>(&into) + index * sizeof(procAddress), &address, sizeof address);
}

// Each entry's row and command as one string table (no pointer to relocate when the
// library loads): "row\0command\0row\0command\0...".
// With every row it is some 190 KB, beyond the 64 KB a compiler must take, which
// GCC and Clang take.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverlength-strings"
#endif
#define GLEXTENSION_ENTRY_TEXT(row, name, type, apis) #row "\0" #name "\0"
inline constexpr char entryText[] = GLEXTENSION_TABLE(GLEXTENSION_ENTRY_TEXT);
#undef GLEXTENSION_ENTRY_TEXT
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

struct entryFacts {
    std::uint8_t apis;
    std::uint16_t pointer; // its index among the entry points
};
#define GLEXTENSION_ENTRY_FACTS(row, name, type, apis)                                                       \
    {entryApis::apis,                                                                                        \
     static_cast<std::uint16_t>(offsetof(glExtensionEntryPoints, name) / sizeof(procAddress))},
inline constexpr entryFacts entryFactsTable[] = {GLEXTENSION_TABLE(GLEXTENSION_ENTRY_FACTS)};
#undef GLEXTENSION_ENTRY_FACTS
static_assert(pointerCount < 0xffff, "a pointer's index fits its field");

#define GLEXTENSION_COUNT_ENTRY(row, name, type, apis) +1
inline constexpr std::size_t builtinEntryCount = 0 GLEXTENSION_BUILTIN_TABLE(GLEXTENSION_COUNT_ENTRY);
#undef GLEXTENSION_COUNT_ENTRY
inline constexpr std::size_t entryCount = std::size(entryFactsTable);

struct entryPoint {
    std::uint32_t row;  // where its row's name begins in entryText
    std::uint32_t name; // where its command's name begins
    std::uint8_t apis;
    std::uint16_t pointer;
};

constexpr std::size_t textLength(std::size_t at)
{
    std::size_t length = 0;
    while (entryText[at + length] != '\0')
        ++length;
    return length;
}

inline constexpr auto knownEntries = [] {
    std::array<entryPoint, entryCount> entries{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < entryCount; ++i) {
        entries[i].row = static_cast<std::uint32_t>(at);
        at += textLength(at) + 1;
        entries[i].name = static_cast<std::uint32_t>(at);
        at += textLength(at) + 1;
        entries[i].apis = entryFactsTable[i].apis;
        entries[i].pointer = entryFactsTable[i].pointer;
    }
    return entries;
}();

constexpr std::string_view textAt(std::uint32_t at)
{
    return std::string_view(entryText + at, textLength(at));
}

// A version row's name, read: GL_VERSION_3_0 is desktop 3.0, GL_ES_VERSION_3_0 ES 3.0.
struct versionName {
    bool valid = false;
    bool es = false;
    int major = 0;
    int minor = 0;
};

constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(prefix[i]))
            return false;
    return true;
}

// "GL_VERSION_<digit>_<digit>" or "GL_ES_VERSION_<digit>_<digit>", in any letter case.
constexpr versionName readVersionName(std::string_view name)
{
    versionName version;
    std::string_view rest;
    if (startsWithIgnoringCase(name, "GL_VERSION_")) {
        rest = name.substr(11);
    } else if (startsWithIgnoringCase(name, "GL_ES_VERSION_")) {
        rest = name.substr(14);
        version.es = true;
    } else {
        return version;
    }
    if (rest.size() != 3 || !isDigit(rest[0]) || rest[1] != '_' || !isDigit(rest[2]))
        return version;
    version.valid = true;
    version.major = rest[0] - '0';
    version.minor = rest[2] - '0';
    return version;
}

// A row: its name, its run of entries in the table, its name's row hash and size,
// and its version if it is a version row.
struct knownRow {
    std::uint32_t name = 0;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t hash = 0;
    std::uint32_t size = 0;
    bool builtin = false;
    versionName version;
};

constexpr std::size_t countRows()
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < entryCount; ++i)
        if (i == 0 || textAt(knownEntries[i].row) != textAt(knownEntries[i - 1].row))
            ++count;
    return count;
}

// The table's rows, in table order, derived from the runs of equal row names.
inline constexpr auto knownRows = [] {
    std::array<knownRow, countRows()> rows{};
    std::size_t row = 0;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        const std::string_view name = textAt(knownEntries[i].row);
        if (i > 0 && name != textAt(rows[row].name))
            ++row;
        if (rows[row].last == 0)
            rows[row] = {knownEntries[i].row,
                         i,
                         i,
                         rowHashAtCompileTime(name),
                         static_cast<std::uint32_t>(name.size()),
                         i < builtinEntryCount,
                         readVersionName(name)};
        rows[row].last = i + 1;
    }
    return rows;
}();

constexpr std::size_t countVersionRows()
{
    std::size_t count = 0;
    for (const knownRow& row : knownRows)
        count += row.version.valid;
    return count;
}

// The extension rows in byte-wise order of their names: loading each listed one in
// this order, once, looks up what walking the sorted list of names does.
inline constexpr auto extensionRowsByName = [] {
    std::array<std::uint16_t, countRows() - countVersionRows()> sorted{};
    std::size_t count = 0;
    for (std::size_t r = 0; r < knownRows.size(); ++r) {
        if (knownRows[r].version.valid)
            continue;
        // Insertion: the generated rows come in name order already, so this is short.
        const std::string_view name = textAt(knownRows[r].name);
        std::size_t at = count++;
        for (; at > 0 && name < textAt(knownRows[sorted[at - 1]].name); --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = static_cast<std::uint16_t>(r);
    }
    return sorted;
}();
static_assert(countRows() < 0xffff, "a row's index fits its field");

inline constexpr auto versionRows = [] {
    std::array<std::uint16_t, countVersionRows()> rows{};
    std::size_t count = 0;
    for (std::size_t r = 0; r < knownRows.size(); ++r)
        if (knownRows[r].version.valid)
            rows[count++] = static_cast<std::uint16_t>(r);
    return rows;
}();

// The extension rows by the row hash of their names, open-addressed, each slot a
// row's index plus one; at most half full, so that every probe, whatever the string,
// ends at an empty slot within the table's longest run (a quarter full, so that most
// names meet an empty slot at once). Rows that share a name each have a slot: a
// probe goes on past a match to the empty slot.
inline constexpr std::size_t rowSlotCount = [] {
    std::size_t count = 16;
    while (count < 4 * knownRows.size())
        count *= 2;
    return count;
}();

inline constexpr auto rowSlots = [] {
    std::array<std::uint16_t, rowSlotCount> slots{};
    for (std::size_t r = 0; r < knownRows.size(); ++r) {
        if (knownRows[r].version.valid)
            continue;
        std::size_t at = knownRows[r].hash & (rowSlotCount - 1);
        while (slots[at] != 0)
            at = (at + 1) & (rowSlotCount - 1);
        slots[at] = static_cast<std::uint16_t>(r + 1);
    }
    return slots;
}();

// The sizes of the extension rows' names, a bit each, sizes from 63 up sharing the
// last: a name of no such size is no row, and is not looked up.
inline constexpr std::uint64_t rowNameSizes = [] {
    std::uint64_t sizes = 0;
    for (const knownRow& row : knownRows)
        if (!row.version.valid)
            sizes |= std::uint64_t{1} << std::min<std::size_t>(row.size, 63);
    return sizes;
}();

// Which rows a build's names list, each once however often it is listed.
using rowSet = std::bitset<countRows()>;

// Marks every extension row whose name is exactly name (size bytes, of row hash hash).
inline void markRows(const char* name, std::size_t size, std::uint32_t hash, rowSet& listed)
{
    for (std::size_t at = hash & (rowSlotCount - 1); rowSlots[at] != 0; at = (at + 1) & (rowSlotCount - 1)) {
        const std::size_t r = rowSlots[at] - 1u;
        const knownRow& row = knownRows[r];
        if (row.hash == hash && row.size == size && sameExactly(entryText + row.name, name, size))
            listed.set(r);
    }
}

// Which pointers a build looked up.
using pointerSet = std::bitset<pointerCount == 0 ? 1 : pointerCount>;

inline std::uint8_t contextApi(const glExtensionVersion& version)
{
    if (version.es)
        return version.major >= 2 ? entryApis::gles2 : entryApis::gles1;
    return version.core ? entryApis::core : entryApis::compatibility;
}

// Whether an entry of these apis is looked up on a context of this version.
inline bool loadsOn(std::uint8_t apis, const glExtensionVersion& version)
{
    return (apis & contextApi(version)) != 0;
}

// Where each program-wide p pointer lives, in the order of glExtensionEntryPoints'
// members: a table walked by one loop, where a store written out per pointer would
// be thousands of lines of code for the compiler to optimise and the library to carry.
#define GLEXTENSION_POINTER_HOME(row, name, type, apis) &p##name,
inline void* const pointerHomes[] = {GLEXTENSION_POINTERS(GLEXTENSION_POINTER_HOME) nullptr};
#undef GLEXTENSION_POINTER_HOME
static_assert(std::size(pointerHomes) == pointerCount + 1, "a home for every pointer");

// Whether a context of this version is of the version's API, at that version or later.
// There is no version below 1.0, and ES 2 dropped the fixed-function API of ES 1, so
// that ES 1.0 and 1.1 belong to ES 1 contexts alone.
inline bool reaches(const glExtensionVersion& context, const versionName& wanted)
{
    if (context.major == 0 || wanted.major == 0 || context.es != wanted.es)
        return false;
    if (wanted.es && wanted.major == 1 && context.major != 1)
        return false;
    return context.major > wanted.major || (context.major == wanted.major && context.minor >= wanted.minor);
}

const glExtensionEntryPoints noEntryPoints{};

// The list of a registry with no context. Never destroyed, as the registries that
// --- Aliases ----------------------------------------------------------------------

// A command's alias of the XML, by pointer index, and where the alias's name begins
// in entryText: looked up where the command's own name finds nothing. The generator
// writes the pairs in pointer order, so that they can be searched.
struct aliasOfPointer {
    std::uint16_t pointer;
    std::uint16_t alias;
    std::uint32_t aliasName;
};

#define GLEXTENSION_ALIAS_INDICES(name, alias)                                                               \
    static_cast<std::uint16_t>(offsetof(glExtensionEntryPoints, name) / sizeof(procAddress)),                \
        static_cast<std::uint16_t>(offsetof(glExtensionEntryPoints, alias) / sizeof(procAddress)),
inline constexpr std::uint16_t aliasIndices[] = {GLEXTENSION_ALIASES(GLEXTENSION_ALIAS_INDICES) 0};
#undef GLEXTENSION_ALIAS_INDICES
inline constexpr std::size_t aliasCount = (std::size(aliasIndices) - 1) / 2;

inline constexpr auto aliases = [] {
    // Where each pointer's name begins, from any entry that has it.
    std::array<std::uint32_t, pointerCount == 0 ? 1 : pointerCount> nameOf{};
    for (const entryPoint& entry : knownEntries)
        nameOf[entry.pointer] = entry.name;
    std::array<aliasOfPointer, aliasCount == 0 ? 1 : aliasCount> pairs{};
    for (std::size_t i = 0; i < aliasCount; ++i)
        pairs[i] = {aliasIndices[2 * i], aliasIndices[2 * i + 1], nameOf[aliasIndices[2 * i + 1]]};
    return pairs;
}();

constexpr bool aliasesInPointerOrder()
{
    for (std::size_t i = 1; i < aliasCount; ++i)
        if (aliases[i - 1].pointer >= aliases[i].pointer)
            return false;
    return true;
}
static_assert(aliasesInPointerOrder(), "the aliases come in pointer order, each pointer once");

inline const aliasOfPointer* aliasOf(std::uint16_t pointer)
{
    const auto end = aliases.begin() + aliasCount;
    const auto found =
        std::lower_bound(aliases.begin(), end, pointer,
                         [](const aliasOfPointer& a, std::uint16_t p) { return a.pointer < p; });
    return found != end && found->pointer == pointer ? found : nullptr;
}

} // namespace glExtensionInternal
