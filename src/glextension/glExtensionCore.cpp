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


#if defined(__linux__)
#include <sys/random.h>
#include <sys/types.h>
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <stdlib.h>
#endif

#include "nameWords.h"
#include "rowModel.h"

// Keeps a path that few calls take out of its caller, so that the common one saves
// fewer registers (a GCC and Clang attribute; elsewhere only a hint is lost).
#if defined(__GNUC__)
#define GLEXTENSION_RARE_PATH __attribute__((noinline, cold))
#else
#define GLEXTENSION_RARE_PATH
#endif

using namespace glExtensionInternal;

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

const nameSeed& processSeed()
{
    static const nameSeed seed = drawSeed();
    return seed;
}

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
