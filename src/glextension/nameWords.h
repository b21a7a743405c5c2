// The 8-byte word tools of the registry's name handling: A-Z lowered a word at a
// time, words read from a name without reading past it, spaces found and counted,
// the names index's seeded hash and the table's fixed row hash, and compares of two
// names word by word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if !defined(__BYTE_ORDER__) && !defined(_WIN32)
#error "the name hashing reads words as little-endian: say how this compiler tells the byte order"
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the name hashing reads words as little-endian"
#endif

// Inlined into a query's probe, where a call would cost as much as the compare.
#if defined(__GNUC__)
#define GLEXTENSION_INLINE inline __attribute__((always_inline))
#else
#define GLEXTENSION_INLINE inline
#endif

namespace glExtensionInternal {

// --- Words of a name --------------------------------------------------------------

inline constexpr std::uint64_t byteOnes = 0x0101010101010101u;
inline constexpr std::uint64_t highBits = byteOnes * 0x80;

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
inline std::size_t countSpaces(std::string_view text)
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
// to 128-bit multiply, folded to 64 bits, mixes each pair (for 33 to 48 bytes the
// middle pair beside the others, mixMiddle below).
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

// Sixteen bytes of a name: with SSE2 one register, lowered at once (by an add and a
// signed compare, A-Z exactly as lowerWord lowers them) and compared whole; else a
// pair of words. Read straight from the name, from 16 bytes in a row or from two
// words apart.
struct wordPair {
    std::uint64_t a;
    std::uint64_t b;
};

#if defined(__SSE2__)
using sixteenBytes = __m128i;

GLEXTENSION_INLINE sixteenBytes lowerBytes(sixteenBytes bytes)
{
    // A-Z moved to 0x80-0x99, the only bytes that then compare below -102 as signed.
    const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - 'A')));
    const __m128i letters = _mm_cmpgt_epi8(_mm_set1_epi8(-128 + 26), moved);
    return _mm_or_si128(bytes, _mm_and_si128(letters, _mm_set1_epi8(0x20)));
}

// Sixteen bytes lowered, and the bit that sets a letter's case (0x20) at each of
// their letters, 0 elsewhere: another name's bytes ORed with those bits are the
// lowered bytes exactly when that name has each letter in either case and every
// other byte the same, so that a candidate is matched in any case by an OR and a
// compare, with nothing of it lowered.
struct loweredBytes {
    sixteenBytes bytes;
    sixteenBytes caseBits;
};

GLEXTENSION_INLINE loweredBytes lowerWithCaseBits(sixteenBytes bytes)
{
    // A letter in either case moved to 0x80-0x99 (its lowered byte, moved), the only
    // bytes that then compare below -102 as signed.
    const __m128i moved =
        _mm_add_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    const __m128i caseBits =
        _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(-128 + 26), moved), _mm_set1_epi8(0x20));
    return {_mm_or_si128(bytes, caseBits), caseBits};
}

GLEXTENSION_INLINE sixteenBytes withCaseBits(sixteenBytes bytes, sixteenBytes caseBits)
{
    return _mm_or_si128(bytes, caseBits);
}

GLEXTENSION_INLINE sixteenBytes chunkAt(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

GLEXTENSION_INLINE sixteenBytes twoWordsAt(const char* first, const char* second)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}

GLEXTENSION_INLINE sixteenBytes oneWord(std::uint64_t word)
{
    return _mm_cvtsi64_si128(static_cast<long long>(word));
}

GLEXTENSION_INLINE wordPair wordsOf(sixteenBytes bytes)
{
    return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)))};
}

// Whether the bytes of each pair are the same.
GLEXTENSION_INLINE bool sameBytes(sixteenBytes x, sixteenBytes y)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) == 0xffff;
}

GLEXTENSION_INLINE bool sameBytes(sixteenBytes x, sixteenBytes y, sixteenBytes z, sixteenBytes w)
{
    return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, y), _mm_cmpeq_epi8(z, w))) == 0xffff;
}

GLEXTENSION_INLINE bool sameBytes(sixteenBytes x, sixteenBytes y, sixteenBytes z, sixteenBytes w,
                                  sixteenBytes u, sixteenBytes v)
{
    return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(x, y), _mm_cmpeq_epi8(z, w)),
                                           _mm_cmpeq_epi8(u, v))) == 0xffff;
}
#else
using sixteenBytes = wordPair;

inline sixteenBytes lowerBytes(sixteenBytes bytes)
{
    return {lowerWord(bytes.a), lowerWord(bytes.b)};
}

// As lowerWord finds A-Z, the bytes a-z of a lowered word, each as 0x20.
constexpr std::uint64_t caseBitsOfWord(std::uint64_t lowered)
{
    const std::uint64_t low7 = lowered & ~highBits;
    const std::uint64_t aboveZ = low7 + byteOnes * (0x7f - 'z');
    const std::uint64_t fromA = low7 + byteOnes * (0x80 - 'a');
    return (~lowered & (fromA ^ aboveZ) & highBits) >> 2;
}

struct loweredBytes {
    sixteenBytes bytes;
    sixteenBytes caseBits;
};

inline loweredBytes lowerWithCaseBits(sixteenBytes bytes)
{
    const sixteenBytes lowered = lowerBytes(bytes);
    return {lowered, {caseBitsOfWord(lowered.a), caseBitsOfWord(lowered.b)}};
}

inline sixteenBytes withCaseBits(sixteenBytes bytes, sixteenBytes caseBits)
{
    return {bytes.a | caseBits.a, bytes.b | caseBits.b};
}

inline sixteenBytes chunkAt(const char* at)
{
    return {load64(at), load64(at + 8)};
}

inline sixteenBytes twoWordsAt(const char* first, const char* second)
{
    return {load64(first), load64(second)};
}

inline sixteenBytes oneWord(std::uint64_t word)
{
    return {word, 0};
}

inline wordPair wordsOf(sixteenBytes bytes)
{
    return bytes;
}

inline bool sameBytes(sixteenBytes x, sixteenBytes y)
{
    return ((x.a ^ y.a) | (x.b ^ y.b)) == 0;
}

inline bool sameBytes(sixteenBytes x, sixteenBytes y, sixteenBytes z, sixteenBytes w)
{
    return ((x.a ^ y.a) | (x.b ^ y.b) | (z.a ^ w.a) | (z.b ^ w.b)) == 0;
}

inline bool sameBytes(sixteenBytes x, sixteenBytes y, sixteenBytes z, sixteenBytes w, sixteenBytes u,
                      sixteenBytes v)
{
    return sameBytes(x, y, z, w) && sameBytes(u, v);
}
#endif

GLEXTENSION_INLINE sixteenBytes loweredChunk(const char* at)
{
    return lowerBytes(chunkAt(at));
}

// The bytes the hash takes from a name of at most 16 bytes, as they are: the first
// and the last word, or for fewer than 8 bytes the name's bytes and zero.
GLEXTENSION_INLINE sixteenBytes shortNameBytes(const char* name, std::size_t size)
{
    if (size >= 8)
        return twoWordsAt(name, name + size - 8);
    return oneWord(size == 0 ? 0 : partWord(name, size, name));
}

// One step of the hash over sixteen lowered bytes.
GLEXTENSION_INLINE std::uint64_t mixPair(std::uint64_t hash, sixteenBytes bytes, const nameSeed& seed)
{
    const wordPair pair = wordsOf(bytes);
    return foldedProduct(pair.a ^ seed.key, pair.b ^ hash);
}

constexpr std::uint32_t finishNameHash(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Whether a and b, size bytes each and more than 16, are equal ignoring ASCII letter
// case: both sides lowered 16 bytes at a time, in the hash's chunks, so that a name
// in another case costs what the exact one does.
inline bool sameLoweredChunks(const char* a, const char* b, std::size_t size)
{
    for (std::size_t at = 0; at + 16 < size; at += 16)
        if (!sameBytes(loweredChunk(a + at), loweredChunk(b + at)))
            return false;
    return sameBytes(loweredChunk(a + size - 16), loweredChunk(b + size - 16));
}

// The middle 16 bytes of a name of 33 to 48, mixed beside the first and last 16
// rather than after them (the seed's words in each other's places, so that no two
// chunks mix alike), which keeps such a name's hash one multiply deep.
GLEXTENSION_INLINE std::uint64_t mixMiddle(sixteenBytes bytes, const nameSeed& seed)
{
    const wordPair pair = wordsOf(bytes);
    return foldedProduct(pair.a ^ seed.start, pair.b ^ seed.key);
}

inline std::uint32_t nameHash(const char* name, std::size_t size, const nameSeed& seed)
{
    std::uint64_t hash = seed.start ^ size;
    if (size <= 16)
        return finishNameHash(mixPair(hash, lowerBytes(shortNameBytes(name, size)), seed));
    if (size > 32 && size <= 48)
        return finishNameHash(
            mixPair(mixPair(hash, loweredChunk(name), seed), loweredChunk(name + size - 16), seed) ^
            mixMiddle(loweredChunk(name + 16), seed));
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

// --- Version names ----------------------------------------------------------------

// The first word of a version name of each size (14 bytes, "GL_VERSION_<digit>_<digit>";
// 17, "GL_ES_VERSION_<digit>_<digit>") and the last word of both, "sion_<digit>_<digit>",
// lowered, with the bit that sets a letter's case (0x20) in each letter's byte: a byte
// of the name with that bit set is the letter there in either case and no other
// byte, so one OR and compare match each word in any case. The digits are masked out
// of the last word and read on their own.
constexpr std::uint64_t caseBits(std::string_view word)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        if (word[i] >= 'a' && word[i] <= 'z')
            bits |= std::uint64_t{0x20} << (8 * i);
    return bits;
}
inline constexpr std::uint64_t versionHead = wordAtCompileTime("gl_versi", 0, 8);
inline constexpr std::uint64_t versionHeadCase = caseBits("gl_versi");
inline constexpr std::uint64_t esVersionHead = wordAtCompileTime("gl_es_ve", 0, 8);
inline constexpr std::uint64_t esVersionHeadCase = caseBits("gl_es_ve");
inline constexpr std::uint64_t versionDigits = std::uint64_t{0xff} << 40 | std::uint64_t{0xff} << 56;
inline constexpr std::uint64_t versionTail = wordAtCompileTime("sion_0_0", 0, 8) & ~versionDigits;
inline constexpr std::uint64_t versionTailCase = caseBits("sion_0_0");

// Whether a name of at least 8 bytes has a version name's size and first word, in any
// letter case: every version name does, and no name a driver lists.
GLEXTENSION_INLINE bool versionShaped(const char* text, std::size_t size)
{
    const bool es = size == 17;
    return (size == 14 || es) &&
           (load64(text) | (es ? esVersionHeadCase : versionHeadCase)) == (es ? esVersionHead : versionHead);
}

constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace glExtensionInternal
