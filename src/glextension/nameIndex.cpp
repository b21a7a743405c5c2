// Gathering and splitting a context's names into one block, the index's seed, and
// the sorted view.
#ifdef _WIN32
#define _CRT_RAND_S // rand_s, the C runtime's draw from the system's random source
#include <stdlib.h>
#endif

#include "nameIndex.h"

#include <chrono>
#include <cstring>

#if defined(__linux__)
#include <sys/random.h>
#include <sys/types.h>
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <stdlib.h>
#endif

namespace glExtensionInternal {

namespace {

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

} // namespace

const nameSeed& processSeed()
{
    static const nameSeed seed = drawSeed();
    return seed;
}

void nameIndex::gather(const std::vector<std::string_view>& whole,
                       std::initializer_list<std::string_view> texts)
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
void nameIndex::addName(std::uint32_t offset, std::uint32_t size)
{
    nameSpan& added = names.emplace_back();
    added.offset = offset;
    added.size = size;
}

void nameIndex::splitInPlace(std::uint32_t offset, std::size_t size)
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

const std::vector<std::string_view>& nameIndex::sortedNames(registryLock& making) const
{
    sortedMade.call(making, [this] {
        sorted.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            sorted.push_back(nameAt(i));
        std::sort(sorted.begin(), sorted.end());
    });
    return sorted;
}

bool nameIndex::sameAs(const nameIndex& other) const
{
    // An index that gathered nothing has no block, and memcmp takes no null pointer.
    return blockSize == other.blockSize &&
           (blockSize == 0 || std::memcmp(block.get(), other.block.get(), blockSize) == 0) &&
           names.size() == other.names.size();
}

} // namespace glExtensionInternal
