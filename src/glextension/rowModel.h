// The compile-time model of the table of glExtensionTable.h: each entry as its
// pointer's index and its APIs; every pointer's and row's name once, coded as its
// words; the rows made from runs of entries, with their version when they are
// version rows; the extension rows' hash index; which context an entry loads on;
// and the aliases.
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

// An array of the work done at compile time: its elements read by the built-in
// subscript, not by a call, which a compiler evaluates far faster.
template <typename element, std::size_t count> struct plainArray {
    element of[count];
};

// Every entry point's pointer is a slot of glExtensionEntryPoints, found by its index.
inline constexpr std::size_t pointerCount = sizeof(glExtensionEntryPoints) / sizeof(procAddress);
static_assert(sizeof(glExtensionEntryPoints) == pointerCount * sizeof(procAddress),
              "the entry points are function pointers side by side");

inline void storePointer(glExtensionEntryPoints& into, std::size_t index, procAddress address)
{
    std::memcpy(reinterpret_cast<char*>(&into) + index * sizeof(procAddress), &address, sizeof address);
}

// Each entry's row and command as one string table, "row\0command\0row\0...": the
// source of the tables below, read at compile time only (with every row it is some
// 190 KB, beyond the 64 KB a compiler must take, which GCC and Clang take).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverlength-strings"
#endif
#define GLEXTENSION_ENTRY_TEXT(row, name, type, apis) #row "\0" #name "\0"
inline constexpr char entryText[] = GLEXTENSION_TABLE(GLEXTENSION_ENTRY_TEXT);
#undef GLEXTENSION_ENTRY_TEXT
#define GLEXTENSION_POINTER_TEXT(row, name, type, apis) #name "\0"
inline constexpr char pointerText[] = GLEXTENSION_POINTERS(GLEXTENSION_POINTER_TEXT);
#undef GLEXTENSION_POINTER_TEXT
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#define GLEXTENSION_ENTRY_APIS(row, name, type, apis) entryApis::apis,
inline constexpr std::uint8_t entryApisTable[] = {GLEXTENSION_TABLE(GLEXTENSION_ENTRY_APIS)};
#undef GLEXTENSION_ENTRY_APIS
#define GLEXTENSION_ENTRY_POINTER(row, name, type, apis)                                                     \
    static_cast<std::uint16_t>(offsetof(glExtensionEntryPoints, name) / sizeof(procAddress)),
inline constexpr std::uint16_t entryPointerTable[] = {GLEXTENSION_TABLE(GLEXTENSION_ENTRY_POINTER)};
#undef GLEXTENSION_ENTRY_POINTER

#define GLEXTENSION_COUNT_ENTRY(row, name, type, apis) +1
inline constexpr std::size_t builtinEntryCount = 0 GLEXTENSION_BUILTIN_TABLE(GLEXTENSION_COUNT_ENTRY);
#undef GLEXTENSION_COUNT_ENTRY
inline constexpr std::size_t entryCount = std::size(entryApisTable);

// An entry is one 16-bit word: its pointer's index in the low 12 bits, the APIs it
// is looked up on in the 4 above.
struct entryPoint {
    std::uint16_t word;

    constexpr std::uint16_t pointer() const { return word & 0xfffu; }
    constexpr std::uint8_t apis() const { return static_cast<std::uint8_t>(word >> 12); }
};
static_assert(pointerCount <= 0x1000 && entryApis::any < 0x10, "a pointer's index and its APIs fit a word");
static_assert(entryCount < 0xffff, "an entry's index fits a row's fields");

inline constexpr auto knownEntries = [] {
    std::array<entryPoint, entryCount> entries{};
    for (std::size_t i = 0; i < entryCount; ++i)
        entries[i].word = static_cast<std::uint16_t>(entryPointerTable[i] | entryApisTable[i] << 12);
    return entries;
}();

constexpr std::size_t textLength(const char* text, std::size_t at)
{
    std::size_t length = 0;
    while (text[at + length] != '\0')
        ++length;
    return length;
}

// Where each entry's row name begins in entryText (compile time only).
inline constexpr auto entryRowAt = [] {
    plainArray<std::uint32_t, entryCount> at{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < entryCount; ++i) {
        at.of[i] = static_cast<std::uint32_t>(next);
        next += textLength(entryText, next) + 1;
        next += textLength(entryText, next) + 1;
    }
    return at;
}();

constexpr std::string_view entryRowName(std::size_t entry)
{
    return std::string_view(entryText + entryRowAt.of[entry], textLength(entryText, entryRowAt.of[entry]));
}

// Whether each entry begins a row: the first, and each whose row name is not the one
// before's (compile time only).
inline constexpr auto entryBeginsRow = [] {
    plainArray<bool, entryCount> begins{};
    for (std::size_t i = 0; i < entryCount; ++i)
        begins.of[i] = i == 0 || entryRowName(i) != entryRowName(i - 1);
    return begins;
}();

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

// A row: its run of entries in the table, where its name begins in nameCodes, its
// name's row hash and size, and its version if it is a version row.
struct knownRow {
    std::uint32_t hash = 0;
    std::uint16_t name = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint8_t size = 0;
    std::uint8_t facts = 0; // the bits below
    std::uint8_t major = 0;
    std::uint8_t minor = 0;

    enum : std::uint8_t { builtinRow = 1, versionRow = 2, esVersion = 4 };

    constexpr bool builtin() const { return facts & builtinRow; }
    constexpr versionName version() const
    {
        versionName read;
        read.valid = facts & versionRow;
        read.es = facts & esVersion;
        read.major = major;
        read.minor = minor;
        return read;
    }
};

constexpr std::size_t countRows()
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < entryCount; ++i)
        if (entryBeginsRow.of[i])
            ++count;
    return count;
}

// Each row's name once, in table order: "row\0row\0..." (compile time only).
inline constexpr std::size_t rowTextSize = [] {
    std::size_t size = 0;
    for (std::size_t i = 0; i < entryCount; ++i)
        if (entryBeginsRow.of[i])
            size += entryRowName(i).size() + 1;
    return size;
}();
static_assert(rowTextSize < 0xffff, "where a row's name begins fits its field");

inline constexpr auto rowText = [] {
    std::array<char, rowTextSize> text{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < entryCount; ++i)
        if (entryBeginsRow.of[i]) {
            for (const char c : entryRowName(i))
                text[at++] = c;
            text[at++] = '\0';
        }
    return text;
}();

// --- The names --------------------------------------------------------------------

// Each pointer's command name and each row's name, coded once: its camel-case words
// ("gl", "Vertex", "Attrib", "4", "Nubv"; "GL", "_", "ARB"), each a code of one byte
// (the most used words) or two, into a dictionary of the distinct words; a zero byte
// ends a name. Some 25 KB where the names themselves are 76 KB, and a name is decoded
// into a small buffer just before its lookup or compare, which costs far less than
// the lookup.
namespace nameCoding {

constexpr bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// Where the word that begins at at ends, in the name that ends at end: a run of
// digits; an upper-case letter and the lower-case ones after it; a run of upper-case
// letters that does not go on in lower case (an acronym: "ARB", "EXT", the "NV" of
// "NVfoo" leaves its last letter to "Vfoo"); a run of lower-case letters; or a byte.
constexpr std::size_t wordEnd(const char* text, std::size_t at, std::size_t end)
{
    std::size_t next = at + 1;
    if (isDigit(text[at])) {
        while (next < end && isDigit(text[next]))
            ++next;
    } else if (isLower(text[at]) || (isUpper(text[at]) && next < end && isLower(text[next]))) {
        while (next < end && isLower(text[next]))
            ++next;
    } else if (isUpper(text[at])) {
        while (next < end && isUpper(text[next]))
            ++next;
        if (next < end && isLower(text[next]))
            --next;
    }
    return next;
}

// The names coded: every pointer's, in pointer order, then every row's, in table
// order, side by side (compile time only).
inline constexpr std::size_t nameCount = pointerCount + countRows();

inline constexpr auto nameText = [] {
    // The literal's own ending zero is no name of its own.
    constexpr std::size_t pointerTextSize = sizeof pointerText - 1;
    plainArray<char, pointerTextSize + rowTextSize> text{};
    std::size_t at = 0;
    for (; at < pointerTextSize; ++at)
        text.of[at] = pointerText[at];
    for (const char c : rowText)
        text.of[at++] = c;
    return text;
}();

// Where each name begins in nameText, and one more for the end.
inline constexpr auto nameTextAt = [] {
    plainArray<std::uint32_t, nameCount + 1> at{};
    std::size_t next = 0;
    for (std::size_t n = 0; n < nameCount; ++n) {
        at.of[n] = static_cast<std::uint32_t>(next);
        next += textLength(nameText.of, next) + 1;
    }
    at.of[nameCount] = static_cast<std::uint32_t>(next);
    return at;
}();

constexpr std::size_t maxWords = 2048;
constexpr std::size_t wordSlots = 2 * maxWords;

struct word {
    std::uint32_t at = 0; // where it first is in nameText
    std::uint32_t size = 0;
    std::uint32_t uses = 0;
    std::uint32_t rank = 0; // its place among the words, most used first
};

constexpr std::uint32_t wordHash(const char* text, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
    return hash;
}

constexpr bool sameWord(const char* a, const char* b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The distinct words in an open-addressed table, counted, and ranked.
struct dictionary {
    word slots[wordSlots]{};
    std::uint32_t byRank[maxWords]{}; // the slot of each rank
    std::size_t count = 0;

    constexpr std::size_t find(std::size_t at, std::size_t size) const
    {
        std::size_t slot = wordHash(nameText.of + at, size) & (wordSlots - 1);
        while (slots[slot].size != 0 &&
               !(slots[slot].size == size && sameWord(nameText.of + slots[slot].at, nameText.of + at, size)))
            slot = (slot + 1) & (wordSlots - 1);
        return slot;
    }
};

inline constexpr dictionary words = [] {
    dictionary made;
    for (std::size_t n = 0; n < nameCount; ++n) {
        const std::size_t end = nameTextAt.of[n + 1] - 1;
        for (std::size_t at = nameTextAt.of[n]; at < end;) {
            const std::size_t next = wordEnd(nameText.of, at, end);
            word& found = made.slots[made.find(at, next - at)];
            if (found.size == 0) {
                found.at = static_cast<std::uint32_t>(at);
                found.size = static_cast<std::uint32_t>(next - at);
                made.byRank[made.count++] = static_cast<std::uint32_t>(made.find(at, next - at));
            }
            ++found.uses;
            at = next;
        }
    }
    // Most used first, ties in order of first use: a shell sort of the slots.
    const auto before = [&made](std::uint32_t a, std::uint32_t b) {
        return made.slots[a].uses != made.slots[b].uses ? made.slots[a].uses > made.slots[b].uses
                                                        : made.slots[a].at < made.slots[b].at;
    };
    for (std::size_t gap = made.count / 2; gap > 0; gap /= 2)
        for (std::size_t i = gap; i < made.count; ++i) {
            const std::uint32_t moved = made.byRank[i];
            std::size_t j = i;
            for (; j >= gap && before(moved, made.byRank[j - gap]); j -= gap)
                made.byRank[j] = made.byRank[j - gap];
            made.byRank[j] = moved;
        }
    for (std::size_t r = 0; r < made.count; ++r)
        made.slots[made.byRank[r]].rank = static_cast<std::uint32_t>(r);
    return made;
}();
static_assert(words.count < maxWords, "the dictionary holds every word");

// Codes 1 to oneByteCodes are the words of those ranks; a byte above leads a code
// of two bytes, for 256 words each; as many of those as the words need.
inline constexpr std::size_t leadBytes = [] {
    std::size_t lead = 0;
    while (255 - lead + 256 * lead < words.count)
        ++lead;
    return lead;
}();
inline constexpr std::size_t oneByteCodes = 255 - leadBytes;

constexpr std::size_t codeSize(std::uint32_t rank)
{
    return rank < oneByteCodes ? 1 : 2;
}

inline constexpr std::size_t wordTextSize = [] {
    std::size_t size = 0;
    for (std::size_t r = 0; r < words.count; ++r)
        size += words.slots[words.byRank[r]].size;
    return size;
}();

inline constexpr std::size_t codedSize = [] {
    std::size_t size = 0;
    for (std::size_t n = 0; n < nameCount; ++n) {
        const std::size_t end = nameTextAt.of[n + 1] - 1;
        for (std::size_t at = nameTextAt.of[n]; at < end;) {
            const std::size_t next = wordEnd(nameText.of, at, end);
            size += codeSize(words.slots[words.find(at, next - at)].rank);
            at = next;
        }
        ++size;
    }
    return size;
}();
static_assert(codedSize < 0xffff && wordTextSize < 0xffff, "where a name or a word begins fits its field");

} // namespace nameCoding

// The words by rank, side by side, and where each begins (one more for the end).
inline constexpr auto wordText = [] {
    using namespace nameCoding;
    // Zeros after the last word, so that a word is always copied 16 bytes at a time.
    plainArray<char, wordTextSize + 16> text{};
    std::size_t at = 0;
    for (std::size_t r = 0; r < words.count; ++r) {
        const word& each = words.slots[words.byRank[r]];
        for (std::size_t i = 0; i < each.size; ++i)
            text.of[at++] = nameText.of[each.at + i];
    }
    return text;
}();

inline constexpr auto wordStarts = [] {
    using namespace nameCoding;
    plainArray<std::uint16_t, words.count + 1> starts{};
    std::size_t at = 0;
    for (std::size_t r = 0; r < words.count; ++r) {
        starts.of[r] = static_cast<std::uint16_t>(at);
        at += words.slots[words.byRank[r]].size;
    }
    starts.of[words.count] = static_cast<std::uint16_t>(at);
    return starts;
}();

// Every name as codes, in the order of nameText, each ended by a zero byte.
inline constexpr auto nameCodes = [] {
    using namespace nameCoding;
    plainArray<std::uint8_t, codedSize> codes{};
    std::size_t out = 0;
    for (std::size_t n = 0; n < nameCount; ++n) {
        const std::size_t end = nameTextAt.of[n + 1] - 1;
        for (std::size_t at = nameTextAt.of[n]; at < end;) {
            const std::size_t next = wordEnd(nameText.of, at, end);
            const std::uint32_t rank = words.slots[words.find(at, next - at)].rank;
            if (rank < oneByteCodes) {
                codes.of[out++] = static_cast<std::uint8_t>(rank + 1);
            } else {
                codes.of[out++] = static_cast<std::uint8_t>(oneByteCodes + 1 + (rank - oneByteCodes) / 256);
                codes.of[out++] = static_cast<std::uint8_t>((rank - oneByteCodes) % 256);
            }
            at = next;
        }
        codes.of[out++] = 0;
    }
    return codes;
}();

// Where each name begins in nameCodes (compile time only; pointerNames and the
// rows keep theirs).
inline constexpr auto nameCodesAt = [] {
    plainArray<std::uint16_t, nameCoding::nameCount> starts{};
    const std::uint8_t* const codes = nameCodes.of;
    std::size_t at = 0;
    for (std::size_t n = 0; n < nameCoding::nameCount; ++n) {
        starts.of[n] = static_cast<std::uint16_t>(at);
        while (codes[at] != 0)
            at += codes[at] > nameCoding::oneByteCodes ? 2u : 1u;
        ++at;
    }
    return starts;
}();

// Every name decodes to itself.
constexpr bool namesDecode()
{
    const std::uint8_t* const codes = nameCodes.of;
    const char* const words = wordText.of;
    const std::uint16_t* const starts = wordStarts.of;
    std::size_t at = 0;
    for (std::size_t n = 0; n < nameCoding::nameCount; ++n) {
        std::size_t out = nameCoding::nameTextAt.of[n];
        for (unsigned lead = codes[at++]; lead != 0; lead = codes[at++]) {
            const std::size_t rank =
                lead <= nameCoding::oneByteCodes
                    ? lead - 1u
                    : (lead - nameCoding::oneByteCodes - 1u) * 256u + codes[at++] + nameCoding::oneByteCodes;
            for (std::size_t w = starts[rank]; w != starts[rank + 1]; ++w)
                if (words[w] != nameCoding::nameText.of[out++])
                    return false;
        }
        if (out + 1 != nameCoding::nameTextAt.of[n + 1])
            return false;
    }
    return at == std::size(nameCodes.of) &&
           nameCoding::nameTextAt.of[nameCoding::nameCount] == std::size(nameCoding::nameText.of);
}
static_assert(namesDecode(), "every name decodes to itself, and the names are the pointers' and the rows'");

// Where the name of every other pointer begins in nameCodes: a pointer's name is
// found from there, past at most one name (every pointer's would take 3 KB more).
inline constexpr std::size_t pointerNameStride = 2;
inline constexpr auto pointerNames = [] {
    std::array<std::uint16_t, pointerCount / pointerNameStride + 1> starts{};
    for (std::size_t p = 0; p < pointerCount; p += pointerNameStride)
        starts[p / pointerNameStride] = nameCodesAt.of[p];
    return starts;
}();

// The longest name, for the buffer that a name is decoded into.
inline constexpr std::size_t longestName = [] {
    std::size_t longest = 0;
    for (std::size_t n = 0; n < nameCoding::nameCount; ++n)
        longest = std::max<std::size_t>(longest,
                                        nameCoding::nameTextAt.of[n + 1] - nameCoding::nameTextAt.of[n] - 1);
    return longest;
}();

// Decodes the name whose codes begin at code into out, ending it with a zero; gives
// where that zero is and leaves code past the name's own. out needs room for 16
// bytes past the name. Out of line: a build decodes in three places, and a copy of
// this loop in each would be 4 KB of code.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline char*
decodeName(const std::uint8_t*& code, char* out)
{
    for (unsigned lead; (lead = *code++) != 0;) {
        const std::size_t rank =
            lead <= nameCoding::oneByteCodes
                ? lead - 1u
                : (lead - nameCoding::oneByteCodes - 1u) * 256u + *code++ + nameCoding::oneByteCodes;
        const char* word = wordText.of + wordStarts.of[rank];
        const std::size_t length = wordStarts.of[rank + 1] - wordStarts.of[rank];
        // Whole 16-byte copies, as fixed-size copies are single moves; the bytes past
        // the word are overwritten by the next one or the ending zero.
        for (std::size_t at = 0; at < length; at += 16)
            std::memcpy(out + at, word + at, 16);
        out += length;
    }
    *out = '\0';
    return out;
}

// A name, decoded from where its codes begin.
struct decodedName {
    // Room for the 16 bytes that copy a word, wherever it ends.
    char text[longestName + 16];
    std::size_t size = 0;

    explicit decodedName(std::uint16_t codesAt)
    {
        const std::uint8_t* code = nameCodes.of + codesAt;
        size = static_cast<std::size_t>(decodeName(code, text) - text);
    }

    std::string_view view() const { return std::string_view(text, size); }
};

// Where a pointer's codes begin.
inline std::uint16_t pointerNameCodes(std::size_t pointer)
{
    std::size_t at = pointerNames[pointer / pointerNameStride];
    for (std::size_t skipped = pointer % pointerNameStride; skipped != 0; --skipped) {
        while (nameCodes.of[at] != 0)
            at += nameCodes.of[at] > nameCoding::oneByteCodes ? 2u : 1u;
        ++at;
    }
    return static_cast<std::uint16_t>(at);
}

inline decodedName pointerName(std::size_t pointer)
{
    return decodedName(pointerNameCodes(pointer));
}

// The index of the command's pointer, or pointerCount where no row holds it (compile
// time only).
constexpr std::size_t pointerNamed(std::string_view command)
{
    using nameCoding::nameText, nameCoding::nameTextAt;
    for (std::size_t pointer = 0; pointer < pointerCount; ++pointer)
        if (std::string_view(nameText.of + nameTextAt.of[pointer],
                             nameTextAt.of[pointer + 1] - nameTextAt.of[pointer] - 1) == command)
            return pointer;
    return pointerCount;
}

// Every name decoded, side by side in the order of the codes (the pointers', then
// the rows'), and where each begins: 3381 names in about 90 KB, decoded in one pass.
struct allNames {
    static constexpr std::size_t textSize = sizeof nameCoding::nameText.of;
    std::uint32_t starts[nameCoding::nameCount];
    char text[textSize + 16]; // room for the last word's 16-byte copy

    void decode()
    {
        const std::uint8_t* code = nameCodes.of;
        char* out = text;
        for (std::size_t n = 0; n < nameCoding::nameCount; ++n) {
            starts[n] = static_cast<std::uint32_t>(out - text);
            out = decodeName(code, out) + 1;
        }
    }

    const char* pointer(std::size_t p) const { return text + starts[p]; }
    const char* row(std::size_t r) const { return text + starts[pointerCount + r]; }
};

// The table's rows, in table order, derived from the runs of equal row names.
inline constexpr auto knownRows = [] {
    std::array<knownRow, countRows()> rows{};
    std::size_t row = 0;
    for (std::size_t i = 0; i < entryCount; ++i) {
        const std::string_view name = entryRowName(i);
        if (i > 0 && entryBeginsRow.of[i])
            ++row;
        if (rows[row].last == 0) {
            const versionName version = readVersionName(name);
            rows[row].hash = rowHashAtCompileTime(name);
            rows[row].name = nameCodesAt.of[pointerCount + row];
            rows[row].first = static_cast<std::uint16_t>(i);
            rows[row].size = static_cast<std::uint8_t>(name.size());
            rows[row].facts = static_cast<std::uint8_t>((i < builtinEntryCount ? knownRow::builtinRow : 0) |
                                                        (version.valid ? knownRow::versionRow : 0) |
                                                        (version.es ? knownRow::esVersion : 0));
            rows[row].major = static_cast<std::uint8_t>(version.major);
            rows[row].minor = static_cast<std::uint8_t>(version.minor);
        }
        rows[row].last = static_cast<std::uint16_t>(i + 1);
    }
    return rows;
}();

constexpr bool rowNamesFit()
{
    for (std::size_t i = 0; i < entryCount; ++i)
        if (entryRowName(i).size() > 0xff)
            return false;
    return true;
}
static_assert(rowNamesFit(), "a row name's size fits its field");

inline decodedName rowName(const knownRow& row)
{
    return decodedName(row.name);
}

// A row's name at compile time.
constexpr std::string_view rowNameAtCompileTime(std::size_t r)
{
    return std::string_view(nameCoding::nameText.of + nameCoding::nameTextAt.of[pointerCount + r],
                            nameCoding::nameTextAt.of[pointerCount + r + 1] -
                                nameCoding::nameTextAt.of[pointerCount + r] - 1);
}

constexpr bool rowsNamed()
{
    for (std::size_t r = 0; r < knownRows.size(); ++r)
        if (rowNameAtCompileTime(r) != entryRowName(knownRows[r].first) ||
            nameCodesAt.of[pointerCount + r] != knownRows[r].name)
            return false;
    return true;
}
static_assert(rowsNamed(), "each row's coded name is its own");

constexpr std::size_t countVersionRows()
{
    std::size_t count = 0;
    for (const knownRow& row : knownRows)
        count += row.version().valid;
    return count;
}

// The extension rows in byte-wise order of their names: loading each listed one in
// this order, once, looks up what walking the sorted list of names does.
inline constexpr auto extensionRowsByName = [] {
    std::array<std::uint16_t, countRows() - countVersionRows()> sorted{};
    std::size_t count = 0;
    for (std::size_t r = 0; r < knownRows.size(); ++r) {
        if (knownRows[r].version().valid)
            continue;
        // Insertion: the generated rows come in name order already, so this is short.
        const std::string_view name = rowNameAtCompileTime(r);
        std::size_t at = count++;
        for (; at > 0 && name < rowNameAtCompileTime(sorted[at - 1]); --at)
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
        if (knownRows[r].version().valid)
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
        if (knownRows[r].version().valid)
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
        if (!row.version().valid)
            sizes |= std::uint64_t{1} << std::min<std::size_t>(row.size, 63);
    return sizes;
}();

// Which rows a build's names list, each once however often it is listed.
using rowSet = std::bitset<countRows()>;

// Marks every extension row whose name is exactly name (size bytes, of row hash hash).
// The rows' names are read from names where it is not null, and decoded otherwise.
inline void markRows(const char* name, std::size_t size, std::uint32_t hash, rowSet& listed,
                     const allNames* names)
{
    for (std::size_t at = hash & (rowSlotCount - 1); rowSlots[at] != 0; at = (at + 1) & (rowSlotCount - 1)) {
        const std::size_t r = rowSlots[at] - 1u;
        const knownRow& row = knownRows[r];
        if (row.hash == hash && row.size == size &&
            sameExactly(names ? names->row(r) : rowName(row).text, name, size))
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

// --- Aliases ----------------------------------------------------------------------

// A command's alias of the XML, by pointer index: looked up, under the alias's own
// name, where the command's own name finds nothing. The generator writes the pairs in
// pointer order, so that they can be searched.
struct aliasOfPointer {
    std::uint16_t pointer;
    std::uint16_t alias;
};

#define GLEXTENSION_ALIAS_INDICES(name, alias)                                                               \
    static_cast<std::uint16_t>(offsetof(glExtensionEntryPoints, name) / sizeof(procAddress)),                \
        static_cast<std::uint16_t>(offsetof(glExtensionEntryPoints, alias) / sizeof(procAddress)),
inline constexpr std::uint16_t aliasIndices[] = {GLEXTENSION_ALIASES(GLEXTENSION_ALIAS_INDICES) 0};
#undef GLEXTENSION_ALIAS_INDICES
inline constexpr std::size_t aliasCount = (std::size(aliasIndices) - 1) / 2;

inline constexpr auto aliases = [] {
    std::array<aliasOfPointer, aliasCount == 0 ? 1 : aliasCount> pairs{};
    for (std::size_t i = 0; i < aliasCount; ++i)
        pairs[i] = {aliasIndices[2 * i], aliasIndices[2 * i + 1]};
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
