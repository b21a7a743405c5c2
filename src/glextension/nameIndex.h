// One context's extension names: copied into one block, each followed by a NUL for
// the C interface, split at spaces, with an open-addressed index over the distinct
// non-empty ones by their seeded case-folded hash. The byte-wise sorted view is made
// only when it is first asked for.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "nameWords.h"
#include "registryLock.h"

namespace glExtensionInternal {

// The index's seed, drawn once per process.
const nameSeed& processSeed();

// Never changed once indexed, but for the sorted view, made on first ask. slots is an
// open-addressed index over the distinct non-empty names by their seeded folded hash,
// each slot a name's index plus one in its low bits and the top bits of its hash above.
class nameIndex {
public:
    // Copies into the block the names given whole (a context's names by index), then
    // the texts, each split at every space: a doubled space gives an empty name, the
    // text after the last space is a name unless it is empty.
    void gather(const std::vector<std::string_view>& whole, std::initializer_list<std::string_view> texts);

    // Indexes each distinct name once, ignoring the letter case of A-Z as queries do:
    // an empty name is never supported and is left out, and a name equal to one
    // indexed already is found so on its insert and not added again, so that no run
    // of slots grows with repeats. Calls seen(text, size) for every non-empty name
    // as gathered, repeats included.
    template <typename eachName> void index(eachName seen);

    // Whether any name is name, ignoring ASCII letter case. The query's bytes are
    // read once, 16 at a time in the hash's chunks, and lowered: they make the hash
    // and are kept with their case bits (lowerWithCaseBits), so that each listed
    // candidate is only read in the same chunks, ORed with those bits and compared
    // whole, and a name in another case costs what the exact one does. Up to 48 bytes
    // (every name a driver gives) that takes no loop; the hash is nameHash's.
    GLEXTENSION_INLINE bool holds(std::string_view name) const
    {
        const char* const text = name.data();
        const std::size_t size = name.size();
        const std::uint64_t start = seed.start ^ size;
        if (size <= 16) {
            const loweredBytes bytes = lowerWithCaseBits(shortNameBytes(text, size));
            return probe(finishNameHash(mixPair(start, bytes.bytes, seed)), size, [&](const char* listed) {
                return sameBytes(bytes.bytes, withCaseBits(shortNameBytes(listed, size), bytes.caseBits));
            });
        }
        if (size <= 32) {
            const loweredBytes head = lowerWithCaseBits(chunkAt(text)),
                               tail = lowerWithCaseBits(chunkAt(text + size - 16));
            return probe(finishNameHash(mixPair(mixPair(start, head.bytes, seed), tail.bytes, seed)), size,
                         [&](const char* listed) {
                             return sameBytes(head.bytes, withCaseBits(chunkAt(listed), head.caseBits),
                                              tail.bytes,
                                              withCaseBits(chunkAt(listed + size - 16), tail.caseBits));
                         });
        }
        if (size <= 48) {
            const loweredBytes head = lowerWithCaseBits(chunkAt(text)),
                               middle = lowerWithCaseBits(chunkAt(text + 16)),
                               tail = lowerWithCaseBits(chunkAt(text + size - 16));
            return probe(finishNameHash(mixPair(mixPair(start, head.bytes, seed), tail.bytes, seed) ^
                                        mixMiddle(middle.bytes, seed)),
                         size, [&](const char* listed) {
                             return sameBytes(head.bytes, withCaseBits(chunkAt(listed), head.caseBits),
                                              middle.bytes,
                                              withCaseBits(chunkAt(listed + 16), middle.caseBits), tail.bytes,
                                              withCaseBits(chunkAt(listed + size - 16), tail.caseBits));
                         });
        }
        return probe(nameHash(text, size, seed), size,
                     [&](const char* listed) { return sameLoweredChunks(listed, text, size); });
    }

    // Whether any name indexed has a version name's size and first word, in any letter
    // case (versionShaped): a query of that shape that is no version name can then
    // only be answered from the names, and else is answered at once.
    bool listsVersionShaped() const { return versionShapedListed; }

    // How many distinct names the index holds.
    std::size_t distinctCount() const
    {
        const auto indexed = slots.begin() + (slots.empty() ? 0 : slotMask + 1);
        return static_cast<std::size_t>(
            std::count_if(slots.begin(), indexed, [](std::uint32_t slot) { return slot != 0; }));
    }

    // How many names were gathered, empty ones and repeats included.
    std::size_t size() const { return names.size(); }

    std::string_view nameAt(std::size_t index) const
    {
        return std::string_view(block.get() + names[index].offset, names[index].size);
    }

    // The names in byte-wise order, made under making on the first ask.
    const std::vector<std::string_view>& sortedNames(registryLock& making) const;

    // Whether other gathered the same bytes into the same names.
    bool sameAs(const nameIndex& other) const;

private:
    struct nameSpan {
        std::uint32_t offset;
        std::uint32_t size;
    };

    void addName(std::uint32_t offset, std::uint32_t size);
    void splitInPlace(std::uint32_t offset, std::size_t size);

    // Calls found(listed name) for each name whose slot the hash leads to and whose
    // size is size, until it answers true; true if one did. With SSE2 it tries the
    // hash's own slot and the three after it in turn (where nearly every name is, at
    // under half load: a name two or three slots on then costs a compare or two more,
    // not the setup of the wide reads), then the slots four at a time, the tags of
    // all four compared at once and the run ended by the first empty one among them,
    // so that a name deep in a run of slots, and a miss whose run is long, cost
    // little more. A read may reach past the last slot into the copies of the first.
    template <typename candidate>
    GLEXTENSION_INLINE bool probe(std::uint32_t hash, std::size_t size, candidate found) const
    {
        const std::uint32_t tag = hash & tagMask;
        // Whether the name of a slot whose tag matched is the one asked for.
        const auto holdsIt = [&](std::uint32_t slot) {
            const nameSpan& listed = names[(slot & ~tagMask) - 1];
            return listed.size == size && found(block.get() + listed.offset);
        };
#if defined(__SSE2__)
        const std::uint32_t home = hash & slotMask;
        for (std::uint32_t i = 0; i < slotGroup; ++i) {
            const std::uint32_t slot = slots[home + i];
            if (slot == 0)
                return false;
            if (((slot ^ hash) & tagMask) == 0 && holdsIt(slot))
                return true;
        }
        const __m128i tags = _mm_set1_epi32(static_cast<int>(tag));
        const __m128i tagBits = _mm_set1_epi32(static_cast<int>(tagMask));
        for (std::uint32_t at = (home + slotGroup) & slotMask;; at = (at + slotGroup) & slotMask) {
            const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots.data() + at));
            const auto empty = static_cast<unsigned>(
                _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(group, _mm_setzero_si128()))));
            // Only the slots before the first empty one are of the run.
            unsigned same = static_cast<unsigned>(_mm_movemask_ps(
                                _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(group, tagBits), tags)))) &
                            ((empty & (0u - empty)) - 1);
            for (; same; same &= same - 1)
                if (holdsIt(slots[at + lowestLane(same)]))
                    return true;
            if (empty)
                return false;
        }
#else
        for (std::uint32_t at = hash & slotMask;; at = (at + 1) & slotMask) {
            const std::uint32_t slot = slots[at];
            if (slot == 0)
                return false;
            if ((slot & tagMask) == tag && holdsIt(slot))
                return true;
        }
#endif
    }

    // The slots a probe reads at once, and which of four lanes is the lowest set.
    static constexpr std::uint32_t slotGroup = 4;
    static GLEXTENSION_INLINE unsigned lowestLane(unsigned lanes)
    {
#if defined(__GNUC__)
        return static_cast<unsigned>(__builtin_ctz(lanes));
#else
        return (lanes & 1) ? 0 : (lanes & 2) ? 1 : (lanes & 4) ? 2 : 3;
#endif
    }

    std::unique_ptr<char[]> block;
    std::size_t blockSize = 0;
    std::vector<nameSpan> names; // as gathered
    std::vector<std::uint32_t> slots;
    std::uint32_t slotMask = 0;
    std::uint32_t tagMask = 0;
    nameSeed seed{0, 1};
    bool versionShapedListed = false;

    mutable registryOnce sortedMade;
    mutable std::vector<std::string_view> sorted;
};

template <typename eachName> void nameIndex::index(eachName seen)
{
    seed = processSeed();
    std::size_t nonEmpty = 0;
    for (const nameSpan& name : names)
        nonEmpty += name.size != 0;
    // With a seed of its own in each process, a name's probe meets as long a run as
    // chance gives, which a lower load keeps short: each slot further from its own
    // costs a name about a tenth more. A driver's few hundred names fill at most an
    // eighth (in at most 16 KB of slots), so that very few sit two or more slots
    // from their own; more names, as a hostile string gives, at most half.
    constexpr std::size_t sparseSlots = 4096;
    std::size_t capacity = 16;
    while (capacity < nonEmpty * 8 && capacity < sparseSlots)
        capacity *= 2;
    while (capacity < nonEmpty * 2)
        capacity *= 2;
    // The first slots again after the last, so that a probe reads any four in a row.
    slots.assign(capacity + slotGroup - 1, 0);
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
        seen(text, size);
        versionShapedListed |= versionShaped(text, size);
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
        if (!indexed) {
            slots[at] = tag | static_cast<std::uint32_t>(i + 1);
            if (at < slotGroup - 1)
                slots[capacity + at] = slots[at];
        }
    }
}

} // namespace glExtensionInternal
