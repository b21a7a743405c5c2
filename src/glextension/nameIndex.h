// One context's extension names: copied into one block, each followed by a NUL for
// the C interface, split at spaces, with an open-addressed index over the distinct
// non-empty ones by their seeded case-folded hash. The byte-wise sorted view is made
// only when it is first asked for.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

    // Whether any name is name, ignoring ASCII letter case.
    bool holds(std::string_view name) const
    {
        return probe(nameHash(name.data(), name.size(), seed), name.size(),
                     [&](const char* listed) { return sameIgnoringCase(listed, name.data(), name.size()); });
    }

    // How many distinct names the index holds.
    std::size_t distinctCount() const
    {
        return static_cast<std::size_t>(
            std::count_if(slots.begin(), slots.end(), [](std::uint32_t slot) { return slot != 0; }));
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

    std::unique_ptr<char[]> block;
    std::size_t blockSize = 0;
    std::vector<nameSpan> names; // as gathered
    std::vector<std::uint32_t> slots;
    std::uint32_t slotMask = 0;
    std::uint32_t tagMask = 0;
    nameSeed seed{0, 1};

    mutable registryOnce sortedMade;
    mutable std::vector<std::string_view> sorted;
};

template <typename eachName> void nameIndex::index(eachName seen)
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
        seen(text, size);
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

} // namespace glExtensionInternal
