// Gathering, indexing and loading for one context: the driver's and the binding's
// names copied into one block with a case-folded hash index over them, the
// context's version, and the entry points of the rows that the names and the
// version select. The byte-wise sorted list is made only when it is first asked for.
#ifdef _WIN32
#define _CRT_RAND_S // rand_s, the C runtime's draw from the system's random source
#include <stdlib.h>
#endif

#include "glExtensionCore.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__linux__)
#include <sys/random.h>
#include <sys/types.h>
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <stdlib.h>
#endif

#if !defined(__BYTE_ORDER__) && !defined(_WIN32)
#error "the name hashing reads words as little-endian: say how this compiler tells the byte order"
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the name hashing reads words as little-endian"
#endif

// Keeps a path that few calls take out of its caller, so that the common one saves
// fewer registers (a GCC and Clang attribute; elsewhere only a hint is lost).
#if defined(__GNUC__)
#define GLEXTENSION_RARE_PATH __attribute__((noinline, cold))
#else
#define GLEXTENSION_RARE_PATH
#endif

// Inlined into a query's probe, where a call would cost as much as the compare.
#if defined(__GNUC__)
#define GLEXTENSION_INLINE inline __attribute__((always_inline))
#else
#define GLEXTENSION_INLINE inline
#endif

namespace {

using procAddress = windowSystem::procAddress;

// --- Words of a name --------------------------------------------------------------

constexpr std::uint64_t byteOnes = 0x0101010101010101u;
constexpr std::uint64_t highBits = byteOnes * 0x80;

// Eight bytes at a time with A-Z lowered, every other byte as it is.
constexpr std::uint64_t lowerWord(std::uint64_t word)
{
    const std::uint64_t low7 = word & ~highBits;
    const std::uint64_t aboveZ = low7 + byteOnes * (0x7f - 'Z');
    const std::uint64_t fromA = low7 + byteOnes * (0x80 - 'A');
    const std::uint64_t upper = ~word & (fromA ^ aboveZ) & highBits;
    return word | (upper >> 2);
}

inline std::uint64_t load64(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

inline std::uint64_t load32(const char* at)
{
    std::uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

// Bytes [at, at + count) of a name, count from 1 to 8, as the low bytes of a word
// with zeros above: fixed-size loads only, overlapping where they must, so that the
// word is ready at once (a load of variable size would stall the next read of it).
// Reads nothing outside the bytes given.
inline std::uint64_t partWord(const char* at, std::size_t count, const char* nameBegin)
{
    if (count == 8)
        return load64(at);
    const auto used = static_cast<const unsigned char*>(static_cast<const void*>(at));
    if (static_cast<std::size_t>(at - nameBegin) + count >= 8) // the name has 8 bytes to the tail's end
        return load64(at + count - 8) >> (8 * (8 - count));
    if (count >= 4)
        return load32(at) | load32(at + count - 4) << (8 * (count - 4));
    return std::uint64_t{used[0]} | std::uint64_t{used[count / 2]} << (8 * (count / 2)) |
           std::uint64_t{used[count - 1]} << (8 * (count - 1));
}

// The high bit of each byte of word that is a space, exactly: no borrow crosses
// bytes.
constexpr std::uint64_t spaceBits(std::uint64_t word)
{
    const std::uint64_t x = word ^ (byteOnes * ' ');
    return ~(((x & ~highBits) + ~highBits) | x | ~highBits);
}

// How many high bits of bytes are set, summed by a multiply.
constexpr std::size_t countHighBits(std::uint64_t bits)
{
    return static_cast<std::size_t>(((bits >> 7) * byteOnes) >> 56);
}

// Which byte holds the lowest of these high bits: the bytes below it have theirs.
constexpr std::size_t lowestByte(std::uint64_t bits)
{
    return countHighBits(((bits & (~bits + 1)) - 1) & highBits);
}
static_assert(lowestByte(0x80) == 0 && lowestByte(0x8000008000000000u) == 4 &&
                  lowestByte(highBits << 56) == 7,
              "the byte of a lowest high bit");

// How many bytes of text are spaces, eight at a time.
std::size_t countSpaces(std::string_view text)
{
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8)
        count += countHighBits(spaceBits(load64(text.data() + at)));
    for (; at < text.size(); ++at)
        count += text[at] == ' ';
    return count;
}

// --- Hashes of a name -------------------------------------------------------------

// The names index's hash, over the words with A-Z lowered (exactly: no other byte is
// changed, so names that differ other than in the case of A-Z hash apart), keyed by
// a seed drawn once per process: no fixed string collides, so a driver's string
// cannot be made to pile its names into one run of slots. It walks a name as pairs
// of words, every 16 bytes but the last, then the last 16, overlapping the pair
// before (8 to 16 bytes are one pair, overlapping itself; fewer, one word and zero),
// so that names of one size that differ anywhere give different pairs; a 64 by 64
// to 128-bit multiply, folded to 64 bits, mixes each pair.
struct nameSeed {
    std::uint64_t start;
    std::uint64_t key;
};

inline std::uint64_t foldedProduct(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using wide = unsigned __int128;
    const wide product = static_cast<wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32, bLow = b & 0xffffffffu, bHigh = b >> 32;
    const std::uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh;
    const std::uint64_t middle = (low >> 32) + (middle1 & 0xffffffffu) + (middle2 & 0xffffffffu);
    const std::uint64_t high = aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32) + (middle >> 32);
    return ((middle << 32) | (low & 0xffffffffu)) ^ high;
#endif
}

// A pair of words with A-Z lowered, as lowerWord lowers each: with SSE2 sixteen
// bytes at once (by signed compares: bytes from 0x80 up are negative, never letters),
// read straight from the name, from 16 bytes in a row or from two words apart.
struct wordPair {
    std::uint64_t a;
    std::uint64_t b;
};

#if defined(__SSE2__)
inline wordPair lowered(__m128i words)
{
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(words, _mm_set1_epi8('A' - 1)),
                                          _mm_cmplt_epi8(words, _mm_set1_epi8('Z' + 1)));
    const __m128i folded = _mm_or_si128(words, _mm_and_si128(letters, _mm_set1_epi8(0x20)));
    return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(folded)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(folded, folded)))};
}
#endif

inline wordPair loweredChunk(const char* at)
{
#if defined(__SSE2__)
    return lowered(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
#else
    return {lowerWord(load64(at)), lowerWord(load64(at + 8))};
#endif
}

inline wordPair loweredWords(const char* first, const char* second)
{
#if defined(__SSE2__)
    return lowered(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second))));
#else
    return {lowerWord(load64(first)), lowerWord(load64(second))};
#endif
}

inline std::uint64_t mixPair(std::uint64_t hash, wordPair pair, const nameSeed& seed)
{
    return foldedProduct(pair.a ^ seed.key, pair.b ^ hash);
}

constexpr std::uint32_t finishNameHash(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

inline std::uint32_t nameHash(const char* name, std::size_t size, const nameSeed& seed)
{
    std::uint64_t hash = seed.start ^ size;
    if (size <= 16) {
        if (size >= 8)
            hash = mixPair(hash, loweredWords(name, name + size - 8), seed);
        else
            hash = mixPair(hash, {lowerWord(size == 0 ? 0 : partWord(name, size, name)), 0}, seed);
        return finishNameHash(hash);
    }
    for (std::size_t at = 0; at + 16 < size; at += 16)
        hash = mixPair(hash, loweredChunk(name + at), seed);
    return finishNameHash(mixPair(hash, loweredChunk(name + size - 16), seed));
}

// The table's row names are matched exactly against an index made at compile time
// (below), by a hash with no seed of a name's size, first word and last word: a
// probe ends at a fixed empty slot whatever the string, so that no string costs more
// than the table's longest run of slots, and names alike in those words only cost a
// compare more.
constexpr std::uint32_t rowHashOfWords(std::size_t size, std::uint64_t first, std::uint64_t last)
{
    std::uint64_t hash = (first * 0x9e3779b97f4a7c15u) ^ (last * 0xc2b2ae3d27d4eb4fu) ^ size;
    hash ^= hash >> 32;
    hash *= 0xff51afd7ed558ccdu;
    return static_cast<std::uint32_t>(hash >> 32);
}

inline std::uint32_t rowHash(const char* name, std::size_t size)
{
    if (size < 8)
        return rowHashOfWords(size, size == 0 ? 0 : partWord(name, size, name), 0);
    return rowHashOfWords(size, load64(name), load64(name + size - 8));
}

constexpr std::uint64_t wordAtCompileTime(std::string_view name, std::size_t at, std::size_t count)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(name[at + i])} << (8 * i);
    return word;
}

constexpr std::uint32_t rowHashAtCompileTime(std::string_view name)
{
    const std::size_t size = name.size();
    if (size < 8)
        return rowHashOfWords(size, wordAtCompileTime(name, 0, size), 0);
    return rowHashOfWords(size, wordAtCompileTime(name, 0, 8), wordAtCompileTime(name, size - 8, 8));
}

// Whether a and b, size bytes each, are equal word by word, each pair as same says;
// the last word overlaps the one before, as in the hash.
template <typename sameWords>
GLEXTENSION_INLINE bool sameNames(const char* a, const char* b, std::size_t size, sameWords same)
{
    if (size < 8)
        return size == 0 || same(partWord(a, size, a), partWord(b, size, b));
    for (std::size_t at = 0; at + 8 < size; at += 8)
        if (!same(load64(a + at), load64(b + at)))
            return false;
    return same(load64(a + size - 8), load64(b + size - 8));
}

inline bool sameExactly(const char* a, const char* b, std::size_t size)
{
    return sameNames(a, b, size, [](std::uint64_t x, std::uint64_t y) { return x == y; });
}

// Ignoring ASCII letter case: each pair of words compared as it is first, and folded
// only where that differs.
inline bool sameIgnoringCase(const char* a, const char* b, std::size_t size)
{
    return sameNames(a, b, size,
                     [](std::uint64_t x, std::uint64_t y) { return x == y || lowerWord(x) == lowerWord(y); });
}

constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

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
constexpr std::size_t pointerCount = sizeof(glExtensionEntryPoints) / sizeof(procAddress);
static_assert(sizeof(glExtensionEntryPoints) == pointerCount * sizeof(procAddress),
              "the entry points are function pointers side by side");

void storePointer(glExtensionEntryPoints& into, std::size_t index, procAddress address)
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
constexpr char entryText[] = GLEXTENSION_TABLE(GLEXTENSION_ENTRY_TEXT);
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
constexpr entryFacts entryFactsTable[] = {GLEXTENSION_TABLE(GLEXTENSION_ENTRY_FACTS)};
#undef GLEXTENSION_ENTRY_FACTS
static_assert(pointerCount < 0xffff, "a pointer's index fits its field");

#define GLEXTENSION_COUNT_ENTRY(row, name, type, apis) +1
constexpr std::size_t builtinEntryCount = 0 GLEXTENSION_BUILTIN_TABLE(GLEXTENSION_COUNT_ENTRY);
#undef GLEXTENSION_COUNT_ENTRY
constexpr std::size_t entryCount = std::size(entryFactsTable);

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

constexpr auto entryPoints = [] {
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
        if (i == 0 || textAt(entryPoints[i].row) != textAt(entryPoints[i - 1].row))
            ++count;
    return count;
}

// The table's rows, in table order, derived from the runs of equal row names.
constexpr auto knownRows = [] {
    std::array<knownRow, countRows()> rows{};
    std::size_t row = 0;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        const std::string_view name = textAt(entryPoints[i].row);
        if (i > 0 && name != textAt(rows[row].name))
            ++row;
        if (rows[row].last == 0)
            rows[row] = {entryPoints[i].row,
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
constexpr auto extensionRowsByName = [] {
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

constexpr auto versionRows = [] {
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
constexpr std::size_t rowSlotCount = [] {
    std::size_t count = 16;
    while (count < 4 * knownRows.size())
        count *= 2;
    return count;
}();

constexpr auto rowSlots = [] {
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
constexpr std::uint64_t rowNameSizes = [] {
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

// The names index's seed, drawn once per process: from the system's random source
// where it has one, and from the time and where this library and the stack were
// loaded besides, so that some entropy is there whatever the system gives.
std::uint64_t spread(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

nameSeed drawSeed()
{
    std::uint64_t drawn[2] = {0, 0};
#if defined(__linux__)
    if (getrandom(drawn, sizeof drawn, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof drawn))
        drawn[0] = drawn[1] = 0;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    arc4random_buf(drawn, sizeof drawn);
#elif defined(_WIN32)
    for (std::uint64_t& part : drawn) {
        unsigned int low = 0, high = 0;
        if (rand_s(&low) == 0 && rand_s(&high) == 0)
            part = std::uint64_t{high} << 32 | low;
    }
#endif
    static const char anchor = 0;
    std::uint64_t state =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        reinterpret_cast<std::uintptr_t>(&anchor) ^
        (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&state)) << 20);
    return {drawn[0] ^ spread(state), (drawn[1] ^ spread(state)) | 1};
}

const nameSeed& processSeed()
{
    static const nameSeed seed = drawSeed();
    return seed;
}

// Which pointers a build looked up.
using pointerSet = std::bitset<pointerCount == 0 ? 1 : pointerCount>;

// Where each program-wide p pointer lives, in the order of glExtensionEntryPoints'
// members: a table walked by one loop, where a store written out per pointer would
// be thousands of lines of code for the compiler to optimise and the library to carry.
#define GLEXTENSION_POINTER_HOME(row, name, type, apis) &p##name,
void* const pointerHomes[] = {GLEXTENSION_POINTERS(GLEXTENSION_POINTER_HOME) nullptr};
#undef GLEXTENSION_POINTER_HOME
static_assert(std::size(pointerHomes) == pointerCount + 1, "a home for every pointer");

// Copies a registry's entry points into the program-wide p pointers: all of them, or
// only those in chosen.
void publish(const glExtensionEntryPoints& from, const pointerSet* chosen)
{
    const char* const addresses = reinterpret_cast<const char*>(&from);
    for (std::size_t i = 0; i < pointerCount; ++i)
        if (!chosen || chosen->test(i))
            std::memcpy(pointerHomes[i], addresses + i * sizeof(procAddress), sizeof(procAddress));
}

// --- Gathering -------------------------------------------------------------------

// The context's version from its GL_VERSION string: "4.5 (Core Profile) Mesa ...",
// "OpenGL ES 3.2 Mesa ...", "OpenGL ES-CM 1.1 ...": the first number is the major
// version, the one after its dot the minor.
glExtensionVersion readVersion(const windowSystem& binding, const char* text)
{
    glExtensionVersion version{0, 0, false, false};
    constexpr std::string_view es = "OpenGL ES";
    std::size_t matched = 0;
    while (matched < es.size() && text[matched] == es[matched])
        ++matched;
    version.es = matched == es.size();
    const char* at = text;
    while (*at && !isDigit(*at))
        ++at;
    for (; isDigit(*at); ++at)
        version.major = version.major * 10 + (*at - '0');
    if (*at == '.')
        for (++at; isDigit(*at); ++at)
            version.minor = version.minor * 10 + (*at - '0');
    if (!version.es && version.major >= 3) {
        // The profile mask exists from 3.2; a forward-compatible context has dropped
        // the deprecated commands as a core one has.
        if (version.major > 3 || version.minor >= 2)
            version.core = (binding.glInteger(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
        if (binding.glInteger(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT)
            version.core = true;
    }
    return version;
}

std::uint8_t contextApi(const glExtensionVersion& version)
{
    if (version.es)
        return version.major >= 2 ? entryApis::gles2 : entryApis::gles1;
    return version.core ? entryApis::core : entryApis::compatibility;
}

// Whether a context of this version is of the version's API, at that version or later.
// There is no version below 1.0, and ES 2 dropped the fixed-function API of ES 1, so
// that ES 1.0 and 1.1 belong to ES 1 contexts alone.
bool reaches(const glExtensionVersion& context, const versionName& wanted)
{
    if (context.major == 0 || wanted.major == 0 || context.es != wanted.es)
        return false;
    if (wanted.es && wanted.major == 1 && context.major != 1)
        return false;
    return context.major > wanted.major || (context.major == wanted.major && context.minor >= wanted.minor);
}

const glExtensionEntryPoints noEntryPoints{};

// The list of a registry with no context. Never destroyed, as the registries that
// hand it out are not: a query from an exit handler still finds it.
const std::vector<std::string>& noNames()
{
    static const std::vector<std::string>* const none = new std::vector<std::string>();
    return *none;
}

} // namespace

// --- One context's answers ---------------------------------------------------------

// Never changed once published, but for the sorted list, made on first ask. The
// names are spans of one block, each followed by a NUL for the C interface; slots is
// an open-addressed index over the distinct non-empty ones by their seeded folded
// hash, each slot a name's index plus one in its low bits and the top bits of its
// hash above.
struct glExtensionCore::snapshot {
    struct nameSpan {
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::unique_ptr<char[]> block;
    std::size_t blockSize = 0;
    std::vector<nameSpan> names; // as gathered
    std::vector<std::uint32_t> slots;
    std::uint32_t slotMask = 0;
    std::uint32_t tagMask = 0;
    nameSeed seed{0, 1};
    glExtensionVersion version{0, 0, false, false};
    glExtensionEntryPoints entryPoints{};
    procAddress extensionStringGetter = nullptr;

    mutable registryOnce sortedMade;
    mutable std::vector<std::string_view> sorted;
    mutable registryOnce listMade;
    mutable std::vector<std::string> list;

    std::string_view nameAt(std::size_t index) const
    {
        return std::string_view(block.get() + names[index].offset, names[index].size);
    }

    // Copies into the block the names given whole (a context's names by index), then
    // the texts, each split at every space: a doubled space gives an empty name, the
    // text after the last space is a name unless it is empty.
    void gather(const std::vector<std::string_view>& whole, std::initializer_list<std::string_view> texts)
    {
        std::size_t bytes = 0;
        for (std::string_view name : whole)
            bytes += name.size() + 1;
        for (std::string_view text : texts)
            bytes += text.size() + 1;
        // As many names as the texts' spaces and ends can give, no more, so that the
        // build takes no memory beyond its need.
        std::size_t most = whole.size();
        for (std::string_view text : texts)
            most += countSpaces(text) + 1;
        names.reserve(most);
        block.reset(new char[bytes]); // written whole below
        blockSize = bytes;
        char* at = block.get();
        const auto copy = [&at](std::string_view text) {
            if (!text.empty()) // a null binding string is an empty view, whose data memcpy must not get
                std::memcpy(at, text.data(), text.size());
            at[text.size()] = '\0';
            const char* copied = at;
            at += text.size() + 1;
            return copied;
        };
        for (std::string_view name : whole)
            addName(static_cast<std::uint32_t>(copy(name) - block.get()),
                    static_cast<std::uint32_t>(name.size()));
        for (std::string_view text : texts)
            splitInPlace(static_cast<std::uint32_t>(copy(text) - block.get()), text.size());
    }

    // Each field stored in place: a span built whole and copied in was written as two
    // halves and read back as one word, which stalls the store's forwarding.
    void addName(std::uint32_t offset, std::uint32_t size)
    {
        nameSpan& added = names.emplace_back();
        added.offset = offset;
        added.size = size;
    }

    void splitInPlace(std::uint32_t offset, std::size_t size)
    {
        char* const text = block.get() + offset;
        std::uint32_t begin = 0;
        const auto endName = [&](std::size_t space) {
            text[space] = '\0';
            addName(offset + begin, static_cast<std::uint32_t>(space) - begin);
            begin = static_cast<std::uint32_t>(space + 1);
        };
        std::size_t at = 0;
        // Eight bytes at a time, each space found from the word's space bits, lowest
        // first.
        for (; at + 8 <= size; at += 8)
            for (std::uint64_t found = spaceBits(load64(text + at)); found; found &= found - 1)
                endName(at + lowestByte(found));
        for (; at < size; ++at)
            if (text[at] == ' ')
                endName(at);
        if (begin < size)
            addName(offset + begin, static_cast<std::uint32_t>(size) - begin);
    }

    // Indexes each distinct name once, ignoring the letter case of A-Z as queries do:
    // an empty name is never supported and is left out, and a name equal to one
    // indexed already is found so on its insert and not added again, so that no run
    // of slots grows with repeats. Marks in listed the extension rows whose names are
    // listed exactly (in any spelling's place), each once however often.
    void index(rowSet& listed)
    {
        seed = processSeed();
        std::size_t nonEmpty = 0;
        for (const nameSpan& name : names)
            nonEmpty += name.size != 0;
        std::size_t capacity = 16;
        // At most half full: with a seed of its own in each process, a name's probe
        // meets as long a run as chance gives, which a lower load keeps short.
        while (capacity < nonEmpty * 2)
            capacity *= 2;
        slots.assign(capacity, 0);
        slotMask = static_cast<std::uint32_t>(capacity - 1);
        // A slot's low bits hold a name's index plus one, the bits above its hash's.
        unsigned indexBits = 1;
        while ((std::uint64_t{1} << indexBits) <= names.size())
            ++indexBits;
        tagMask = indexBits >= 32 ? 0 : ~((std::uint32_t{1} << indexBits) - 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::size_t size = names[i].size;
            if (size == 0)
                continue;
            const char* const text = block.get() + names[i].offset;
            if (rowNameSizes >> std::min<std::size_t>(size, 63) & 1)
                markRows(text, size, rowHash(text, size), listed);
            const std::uint32_t hash = nameHash(text, size, seed);
            const std::uint32_t tag = hash & tagMask;
            std::uint32_t at = hash & slotMask;
            bool indexed = false;
            for (; slots[at] != 0 && !indexed; at = (at + 1) & slotMask) {
                const std::uint32_t slot = slots[at];
                const nameSpan& other = names[(slot & ~tagMask) - 1];
                indexed = (slot & tagMask) == tag && other.size == size &&
                          sameIgnoringCase(block.get() + other.offset, text, size);
            }
            if (!indexed)
                slots[at] = tag | static_cast<std::uint32_t>(i + 1);
        }
    }

    // Calls found(listed name) for each name whose slot the hash leads to and whose
    // size is size, until it answers true; true if one did.
    template <typename candidate> bool probe(std::uint32_t hash, std::size_t size, candidate found) const
    {
        const std::uint32_t tag = hash & tagMask;
        for (std::uint32_t at = hash & slotMask;; at = (at + 1) & slotMask) {
            const std::uint32_t slot = slots[at];
            if (slot == 0)
                return false;
            if ((slot & tagMask) != tag)
                continue;
            const nameSpan& listed = names[(slot & ~tagMask) - 1];
            if (listed.size == size && found(block.get() + listed.offset))
                return true;
        }
    }

    // Whether any name is name, ignoring ASCII letter case.
    bool holds(std::string_view name) const
    {
        return probe(nameHash(name.data(), name.size(), seed), name.size(),
                     [&](const char* listed) { return sameIgnoringCase(listed, name.data(), name.size()); });
    }

    bool sameAs(const snapshot& other) const
    {
        // A build that gathered nothing has no block, and memcmp takes no null pointer.
        return blockSize == other.blockSize &&
               (blockSize == 0 || std::memcmp(block.get(), other.block.get(), blockSize) == 0) &&
               names.size() == other.names.size() && version.major == other.version.major &&
               version.minor == other.version.minor && version.es == other.version.es &&
               version.core == other.version.core && extensionStringGetter == other.extensionStringGetter &&
               std::memcmp(&entryPoints, &other.entryPoints, sizeof entryPoints) == 0;
    }

    const std::vector<std::string_view>& sortedNames(registryLock& making) const
    {
        sortedMade.call(making, [this] {
            sorted.reserve(names.size());
            for (std::size_t i = 0; i < names.size(); ++i)
                sorted.push_back(nameAt(i));
            std::sort(sorted.begin(), sorted.end());
        });
        return sorted;
    }
};

namespace {

// Appends the names glGetStringi gives, skipping null ones. False when the context
// has none to give (older than GL 3.0 or ES 3.0, or no glGetStringi).
bool gatherIndexedNames(const windowSystem& binding, const glExtensionVersion& version,
                        std::vector<std::string_view>& names)
{
    // Asking an older context for GL_NUM_EXTENSIONS would only raise GL_INVALID_ENUM.
    if (version.major < 3)
        return false;
    const int count = binding.glInteger(GL_NUM_EXTENSIONS);
    if (count <= 0)
        return false;
    const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(binding.getProcAddress("glGetStringi"));
    if (!getStringi)
        return false;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        if (const auto* name =
                reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
            names.emplace_back(name);
    return true;
}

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
constexpr std::uint16_t aliasIndices[] = {GLEXTENSION_ALIASES(GLEXTENSION_ALIAS_INDICES) 0};
#undef GLEXTENSION_ALIAS_INDICES
constexpr std::size_t aliasCount = (std::size(aliasIndices) - 1) / 2;

constexpr auto aliases = [] {
    // Where each pointer's name begins, from any entry that has it.
    std::array<std::uint32_t, pointerCount == 0 ? 1 : pointerCount> nameOf{};
    for (const entryPoint& entry : entryPoints)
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

const aliasOfPointer* aliasOf(std::uint16_t pointer)
{
    const auto end = aliases.begin() + aliasCount;
    const auto found =
        std::lower_bound(aliases.begin(), end, pointer,
                         [](const aliasOfPointer& a, std::uint16_t p) { return a.pointer < p; });
    return found != end && found->pointer == pointer ? found : nullptr;
}

// What one build has asked its binding: each name once, whichever rows hold it or
// fall back to it, by its pointer's index; and which pointers the loaded rows set.
class buildLookups {
public:
    explicit buildLookups(const windowSystem& from) : binding(from), answers(new procAddress[answerSlots]) {}

    // The entry's command, or where that finds nothing, its alias.
    procAddress resolve(const entryPoint& entry)
    {
        if (const procAddress found = answer(entry.pointer, entry.name))
            return found;
        const aliasOfPointer* alias = aliasOf(entry.pointer);
        return alias ? answer(alias->alias, alias->aliasName) : nullptr;
    }

    pointerSet stored;

private:
    static constexpr std::size_t answerSlots = pointerCount == 0 ? 1 : pointerCount;

    procAddress answer(std::uint16_t pointer, std::uint32_t name)
    {
        if (!asked.test(pointer)) {
            answers[pointer] = binding.getProcAddress(entryText + name);
            asked.set(pointer);
        }
        return answers[pointer];
    }

    const windowSystem& binding;
    pointerSet asked;
    std::unique_ptr<procAddress[]> answers; // valid where asked
};

// Sets the row's entry points for a context of api; an entry another loaded row has
// set already holds the one answer for its name.
void loadRow(const knownRow& row, std::uint8_t api, glExtensionEntryPoints& into, buildLookups& lookups)
{
    for (std::uint32_t e = row.first; e != row.last; ++e) {
        const entryPoint& entry = entryPoints[e];
        if (!(entry.apis & api) || lookups.stored.test(entry.pointer))
            continue;
        storePointer(into, entry.pointer, lookups.resolve(entry));
        lookups.stored.set(entry.pointer);
    }
}

} // namespace

namespace {

// Every registry alive, first to last made. Never destroyed, as the registries
// that the library keeps are not.
struct aliveRegistries {
    registryLock lock;
    glExtensionCore* first = nullptr;
};

aliveRegistries& alive()
{
    static aliveRegistries* const registries = new aliveRegistries();
    return *registries;
}

} // namespace

glExtensionCore::glExtensionCore(bindingChooser chooser, bool publishes)
    : face(this), chooseBinding(std::move(chooser)), publishPointers(publishes)
{
    aliveRegistries& registries = alive();
    const registryLock::hold holding(registries.lock);
    nextAlive = registries.first;
    if (nextAlive)
        nextAlive->previousAlive = this;
    registries.first = this;
}

glExtensionCore::~glExtensionCore()
{
    aliveRegistries& registries = alive();
    const registryLock::hold holding(registries.lock);
    (previousAlive ? previousAlive->nextAlive : registries.first) = nextAlive;
    if (nextAlive)
        nextAlive->previousAlive = previousAlive;
}

void glExtensionCore::holdEveryLock()
{
    aliveRegistries& registries = alive();
    registries.lock.lock();
    // No step holds two registries' locks, nor takes the list's lock while it holds
    // one of a registry's, so taking them in any order here cannot deadlock.
    for (glExtensionCore* core = registries.first; core; core = core->nextAlive) {
        core->buildLock.lock();
        core->listLock.lock();
    }
}

void glExtensionCore::releaseEveryLock()
{
    aliveRegistries& registries = alive();
    for (glExtensionCore* core = registries.first; core; core = core->nextAlive) {
        core->listLock.unlock();
        core->buildLock.unlock();
    }
    registries.lock.unlock();
}

inline const glExtensionCore::snapshot* glExtensionCore::ensureBuilt() const
{
    if (const snapshot* answers = current.load(std::memory_order_acquire))
        return answers;
    return buildFirst();
}

const glExtensionCore::snapshot* glExtensionCore::buildFirst() const
{
    const registryLock::hold holding(buildLock);
    if (const snapshot* answers = current.load(std::memory_order_relaxed))
        return answers; // another caller built it meanwhile
    const windowSystem* binding = chooseBinding();
    if (!binding)
        return nullptr; // no context yet: nothing to bind to; the next call asks again
    return buildFrom(binding);
}

bool glExtensionCore::build() const
{
    return ensureBuilt() != nullptr;
}

void glExtensionCore::rebuild()
{
    const registryLock::hold holding(buildLock);
    if (const windowSystem* binding = chooseBinding(); binding && buildFrom(binding))
        return;
    // No context: empty, with every pointer null, until a call with one builds again.
    if (publishPointers) {
        publish(noEntryPoints, nullptr);
        pwglGetExtensionsStringARB = nullptr;
        published = true;
    }
    current.store(nullptr, std::memory_order_release);
}

const glExtensionCore::snapshot* glExtensionCore::buildFrom(const windowSystem* binding) const
{
    // Built whole before anything is published: if storage runs out, the exception
    // reaches the caller and the registry stays as it was.
    // A context that gives no version gives nothing else either (none is current to
    // the driver, or it is between glBegin and glEnd): nothing is kept, and the next
    // call asks again.
    const char* versionText = binding->glString(GL_VERSION);
    if (!versionText)
        return nullptr;
    auto fresh = std::make_unique<snapshot>();
    fresh->version = readVersion(*binding, versionText);

    // A core or forward-compatible context gives its names by index, and its GL string
    // is read only where it gives none that way: a driver that answers one there need
    // not answer for this context (Wine's opengl32 gives every context the names of a
    // compatibility one). Any other context: the string, or by index where it is null.
    bool gathered;
    {
        // Released before the lookups, whose own allocations in the driver then reuse
        // its memory.
        std::vector<std::string_view> each;
        bool byIndex = fresh->version.core && gatherIndexedNames(*binding, fresh->version, each);
        const char* glNames = byIndex ? nullptr : binding->glString(GL_EXTENSIONS);
        if (!glNames && !byIndex && !fresh->version.core)
            byIndex = gatherIndexedNames(*binding, fresh->version, each);
        gathered = glNames || byIndex;
        if (gathered) {
            // The binding's names follow the driver's, split as its string is.
            const char* bindingNames = binding->extensionString();
            const std::string_view bindingText =
                bindingNames ? std::string_view(bindingNames) : std::string_view();
            if (glNames)
                fresh->gather({}, {std::string_view(glNames), bindingText});
            else
                fresh->gather(each, {bindingText});
        }
    }
    if (gathered && publishPointers)
        fresh->extensionStringGetter = binding->extensionStringGetter();
    rowSet listed;
    fresh->index(listed);

    // Version rows first, oldest first; then each listed extension row in the order
    // of its name, once however often it is listed.
    buildLookups lookedUp(*binding);
    const std::uint8_t api = contextApi(fresh->version);
    for (std::uint16_t r : versionRows)
        if (reaches(fresh->version, knownRows[r].version))
            loadRow(knownRows[r], api, fresh->entryPoints, lookedUp);
    if (listed.any())
        for (std::uint16_t r : extensionRowsByName)
            if (listed.test(r))
                loadRow(knownRows[r], api, fresh->entryPoints, lookedUp);

    const snapshot* answers = fresh.get();
    // The same answers as a build already kept (the same context rebuilt, or one of
    // the same kind): that one serves again, so that memory grows with the contexts
    // seen, not with the rebuilds.
    const auto same = std::find_if(built.begin(), built.end(), [&](const std::unique_ptr<snapshot>& kept) {
        return kept->sameAs(*fresh);
    });
    if (same != built.end()) {
        answers = same->get();
    } else {
        built.push_back(std::move(fresh)); // may throw, before anything changes
    }
    if (publishPointers) {
        // The getter is stored once the binding was asked for its names, as the first
        // build leaves it alone when the context gave none; a rebuild always sets it.
        if (published || gathered)
            pwglGetExtensionsStringARB =
                reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(answers->extensionStringGetter);
        // The first build sets only the pointers it looked up, leaving the rest as
        // they are; a rebuild sets them all.
        publish(answers->entryPoints, published ? nullptr : &lookedUp.stored);
        published = true;
    }
    current.store(answers, std::memory_order_release);
    return answers;
}

// Beside the registry's own case folding, which it must agree with.
std::string glExtension::toLower(const std::string& str)
{
    std::string lowered(str);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lowerAscii);
    return lowered;
}

GLEXTENSION_RARE_PATH bool glExtensionCore::versionOrName(const snapshot& answers, std::string_view name)
{
    const versionName version = readVersionName(name);
    return version.valid ? reaches(answers.version, version) : answers.holds(name);
}

bool glExtensionCore::isSupported(std::string_view name) const
{
    const snapshot* answers = ensureBuilt();
    if (!answers || name.empty())
        return false; // a doubled space lists an empty name, which names no extension
    // GL_VERSION_x_y and GL_ES_VERSION_x_y answer from the version alone.
    if (name.size() == 14 || name.size() == 17)
        return versionOrName(*answers, name);
    return answers->holds(name);
}

bool glExtensionCore::isSupported(const char* name) const
{
    return name && isSupported(std::string_view(name));
}

const std::vector<std::string>& glExtensionCore::extensions() const
{
    const snapshot* answers = ensureBuilt();
    if (!answers)
        return noNames();
    // Sorted first, as each step takes the lock for itself.
    const std::vector<std::string_view>& sorted = answers->sortedNames(listLock);
    answers->listMade.call(listLock, [&] { answers->list.assign(sorted.begin(), sorted.end()); });
    return answers->list;
}

std::size_t glExtensionCore::count() const
{
    const snapshot* answers = ensureBuilt();
    return answers ? answers->names.size() : 0;
}

const char* glExtensionCore::name(std::size_t index) const
{
    const snapshot* answers = ensureBuilt();
    if (!answers || index >= answers->names.size())
        return nullptr;
    return answers->sortedNames(listLock)[index].data();
}

const glExtensionEntryPoints& glExtensionCore::entryPoints() const
{
    const snapshot* answers = ensureBuilt();
    return answers ? answers->entryPoints : noEntryPoints;
}

glExtensionVersion glExtensionCore::version() const
{
    const snapshot* answers = ensureBuilt();
    return answers ? answers->version : glExtensionVersion{0, 0, false, false};
}

std::vector<std::string_view> glExtensionCore::namesAsBuilt() const
{
    const snapshot* answers = current.load(std::memory_order_acquire);
    return answers ? answers->sortedNames(listLock) : std::vector<std::string_view>{};
}
