// Building one context's answers: its version read, its driver's and binding's names
// gathered into a name index, the entry points of the rows that the names and the
// version select loaded, and the answers published; and the queries over them.
#include "contextRegistry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <new>

#include "nameIndex.h"
#include "nameWords.h"
#include "rowModel.h"

using namespace glExtensionInternal;

namespace {

// All null: zeroed storage, which the library's file does not carry as it would a
// const one (some 24 KB of zeros). Never written.
glExtensionEntryPoints noEntryPoints{};

// A build's answers as it stored them: each loaded pointer's index and answer, in load
// order, in room for every pointer made uninitialised, so that a build writes only the
// loaded ones' pages (not the 24 KB of a whole glExtensionEntryPoints), and the rest
// of the room takes no memory.
struct storedAnswers {
    static constexpr std::size_t slots = pointerCount == 0 ? 1 : pointerCount;

    std::unique_ptr<std::uint16_t[]> pointers{new std::uint16_t[slots]};
    std::unique_ptr<procAddress[]> addresses{new procAddress[slots]};
    std::size_t count = 0;

    bool sameAs(const storedAnswers& other) const
    {
        return count == other.count &&
               std::memcmp(pointers.get(), other.pointers.get(), count * sizeof(std::uint16_t)) == 0 &&
               std::memcmp(addresses.get(), other.addresses.get(), count * sizeof(procAddress)) == 0;
    }
};

// Sets the program-wide p pointers: every one from whole, or (a first build) only those
// a build stored.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void publish(const glExtensionEntryPoints* whole, const storedAnswers* stored)
{
    if (whole)
        for (std::size_t i = 0; i < pointerCount; ++i)
            std::memcpy(pointerHomes[i], reinterpret_cast<const char*>(whole) + i * sizeof(procAddress),
                        sizeof(procAddress));
    else
        for (std::size_t k = 0; k < stored->count; ++k)
            std::memcpy(pointerHomes[stored->pointers[k]], &stored->addresses[k], sizeof(procAddress));
}

// The line skip bytes past at, worked out as a number, as it may pass a table's end,
// where a prefetch reads nothing.
inline void prefetchLine(const void* at, std::size_t skip = 0)
{
#if defined(__GNUC__)
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + skip));
#else
    static_cast<void>(at);
    static_cast<void>(skip);
#endif
}

// Asks the processor for every line of a table ahead of its use. A first build reads
// the tables of rows and names once each, cold, and its reads of them would wait on
// memory one after another; asked for together while the driver gives its names, they
// come at once.
inline void prefetch(const void* table, std::size_t size)
{
    for (std::size_t at = 0; at < size; at += 64)
        prefetchLine(table, at);
}

// --- Gathering -------------------------------------------------------------------

// The context's version from its GL_VERSION string: "4.5 (Core Profile) Mesa ...",
// "OpenGL ES 3.2 Mesa ...", "OpenGL ES-CM 1.1 ...": the first number is the major
// version, the one after its dot the minor.
glExtensionVersion readVersion(const contextBinding& binding, const char* text)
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

// The list of a registry with no context. Never destroyed, as the registries that
// hand it out are not: a query from an exit handler still finds it.
const std::vector<std::string>& noNames()
{
    // Made in static storage and never destroyed; empty, it owns no memory, so an
    // unloaded library leaves nothing behind.
    alignas(std::vector<std::string>) static unsigned char storage[sizeof(std::vector<std::string>)];
    static const std::vector<std::string>* const none = new (storage) std::vector<std::string>();
    return *none;
}

} // namespace

// --- One context's answers ---------------------------------------------------------

// Never changed once published, but for the lists and the whole entry points, made on
// first ask.
struct contextRegistry::snapshot {
    // First, so that a failure to make its room leaves nothing else to undo.
    storedAnswers answers;
    nameIndex names;
    glExtensionVersion version{0, 0, false, false};
    procAddress extensionStringGetter = nullptr;

    mutable registryOnce listMade;
    mutable std::vector<std::string> list;
    mutable registryOnce entryPointsMade;
    mutable std::unique_ptr<glExtensionEntryPoints> entryPoints;

    snapshot() = default;
    ~snapshot();
    snapshot(const snapshot&) = delete;
    snapshot& operator=(const snapshot&) = delete;

    // The same names and version load the same pointers in the same order.
    bool sameAs(const snapshot& other) const
    {
        return names.sameAs(other.names) && version.major == other.version.major &&
               version.minor == other.version.minor && version.es == other.version.es &&
               version.core == other.version.core && extensionStringGetter == other.extensionStringGetter &&
               answers.sameAs(other.answers);
    }

    const glExtensionEntryPoints& wholeEntryPoints(registryLock& making) const
    {
        entryPointsMade.call(making, [this] {
            entryPoints.reset(new glExtensionEntryPoints());
            for (std::size_t k = 0; k < answers.count; ++k)
                storePointer(*entryPoints, answers.pointers[k], answers.addresses[k]);
        });
        return *entryPoints;
    }
};

// Out of line: both the registry's end and a build whose answers are kept already free
// one, and a copy in each would be code twice.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
contextRegistry::snapshot::~snapshot() = default;

namespace {

// A lookup made before the rows load, whose answer the rows take rather than ask
// again; none where pointer is pointerCount.
struct earlierLookup {
    std::size_t pointer = pointerCount;
    procAddress address = nullptr;
};

inline constexpr std::size_t getStringiPointer = pointerNamed("glGetStringi");

// Appends the names glGetStringi gives, skipping null ones. False when the context
// has none to give (older than GL 3.0 or ES 3.0, or no glGetStringi). Where it looked
// glGetStringi up, getStringiLookup holds the answer.
bool gatherIndexedNames(const contextBinding& binding, const glExtensionVersion& version,
                        std::vector<std::string_view>& names, earlierLookup& getStringiLookup)
{
    // Asking an older context for GL_NUM_EXTENSIONS would only raise GL_INVALID_ENUM.
    if (version.major < 3)
        return false;
    const int count = binding.glInteger(GL_NUM_EXTENSIONS);
    if (count <= 0)
        return false;
    const procAddress found = binding.getProcAddress("glGetStringi");
    getStringiLookup = {getStringiPointer, found};
    const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(found);
    if (!getStringi)
        return false;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        if (const auto* name =
                reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
            names.push_back(std::string_view(name)); // the same code as the other lists' growth
    return true;
}

// Every name decoded, made once a process by its second build (the first build
// decodes each name it needs just before its lookup, as a block made then would be
// fresh pages in a cold start) and kept for every later build of every registry,
// until the library's code goes (releaseSharedNames). Made outside any lock and
// published whole, by whichever build finishes first: a fork meanwhile leaves the
// child with none yet, which it makes when it needs it.
std::atomic<const allNames*> decodedNames{nullptr};
std::atomic<bool> builtBefore{false};

const allNames* namesForThisBuild()
{
    if (const allNames* names = decodedNames.load(std::memory_order_acquire))
        return names;
    if (!builtBefore.exchange(true, std::memory_order_relaxed))
        return nullptr;
    auto* made = new (std::nothrow) allNames;
    if (!made)
        return nullptr; // each name decoded as it is needed, as in a first build
    made->decode();
    const allNames* expected = nullptr;
    if (decodedNames.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return made;
    delete made;
    return expected;
}

// What one build has asked its binding: each name once, whichever rows hold it or
// fall back to it, by its pointer's index; and which pointers the loaded rows set,
// with their answers (into). A stored pointer holds its own name's answer, unless
// that was nothing (it then holds its alias's); only the answer for an alias whose
// own pointer is not stored is kept aside, in an array made when the first one comes
// (on a real driver, which answers every GL name, seldom or never). So no build
// touches fresh memory the size of every pointer for answers that the loaded entry
// points already hold.
class buildLookups {
public:
    buildLookups(const contextBinding& from, storedAnswers& loaded, const allNames* decoded,
                 earlierLookup madeBefore)
        : binding(from), into(loaded), names(decoded), earlier(madeBefore)
    {
    }

    // Looks the pointer up (resolve) and stores its answer.
    void load(std::uint16_t pointer)
    {
        const procAddress address = resolve(pointer);
        if (positioned)
            positions[pointer] = static_cast<std::uint16_t>(into.count);
        into.pointers[into.count] = pointer;
        into.addresses[into.count++] = address;
        stored.set(pointer);
    }

    // The command's own answer, or where that is nothing, its alias's; called once
    // for each pointer, which is stored next.
    procAddress resolve(std::uint16_t pointer)
    {
        if (const procAddress found = asked[pointer] ? keptAside(pointer) : ask(pointer))
            return found;
        foundNothing.set(pointer);
        const aliasOfPointer* alias = aliasOf(pointer);
        if (!alias)
            return nullptr;
        const std::uint16_t other = alias->alias;
        if (stored[other])
            return foundNothing[other] ? nullptr : loadedPointer(other);
        if (asked[other])
            return keptAside(other);
        if (!aside)
            aside.reset(new procAddress[answerSlots]);
        return aside[other] = ask(other);
    }

    pointerSet stored;

private:
    static constexpr std::size_t answerSlots = storedAnswers::slots;

    // Looks the pointer's own name up; out of line (below), as an own name and an
    // alias are asked alike.
    procAddress ask(std::uint16_t pointer);

    // Asked before, not stored: only ever as an alias.
    procAddress keptAside(std::uint16_t pointer) const { return aside[pointer]; }

    // A stored pointer's answer, found by where it was stored: the places are written
    // down from the first time one is needed (a name that found nothing, whose alias
    // is stored; on a real driver seldom or never).
    procAddress loadedPointer(std::uint16_t pointer)
    {
        if (!positioned) {
            for (std::size_t k = 0; k < into.count; ++k)
                positions[into.pointers[k]] = static_cast<std::uint16_t>(k);
            positioned = true;
        }
        return into.addresses[positions[pointer]];
    }

    const contextBinding& binding;
    storedAnswers& into;
    const allNames* names; // null: each name decoded just before its lookup
    const earlierLookup earlier;
    std::size_t nextPointer = pointerCount;
    const std::uint8_t* nextCode = nullptr;
    pointerSet asked;
    pointerSet foundNothing;              // asked and stored, and its own name found nothing
    std::unique_ptr<procAddress[]> aside; // valid where asked and not stored
    bool positioned = false;
    std::uint16_t positions[answerSlots]; // where each stored pointer is in into, once positioned
};

#if defined(__GNUC__)
__attribute__((noinline))
#endif
procAddress
buildLookups::ask(std::uint16_t pointer)
{
    asked.set(pointer);
    if (pointer == earlier.pointer) // glGetStringi, when gathering the names asked it
        return earlier.address;
    if (names)
        return binding.getProcAddress(names->pointer(pointer));
    // A row's commands mostly have pointers one after another, whose names follow each
    // other in the codes: the next is decoded from where the last ended.
    if (pointer != nextPointer)
        nextCode = nameCodes.of + pointerNameCodes(pointer);
    char text[longestName + 16];
    decodeName(nextCode, text);
    prefetchLine(nextCode, 128); // the names after, ahead of their lookups
    nextPointer = pointer + 1u;
    return binding.getProcAddress(text);
}

// Sets the row's entry points for a context of this version; an entry another loaded row has
// set already holds the one answer for its name.
void loadRow(const knownRow& row, const glExtensionVersion& version, buildLookups& lookups)
{
    prefetchLine(&knownEntries[row.first], 128); // the rows after, while this one is looked up
    for (std::uint32_t e = row.first; e != row.last; ++e) {
        const entryPoint entry = knownEntries[e];
        const std::uint16_t pointer = entry.pointer();
        if (loadsOn(entry.apis(), version) && !lookups.stored[pointer])
            lookups.load(pointer);
    }
}

} // namespace

namespace {

// Every registry alive, first to last made. Never destroyed, as a registry may be
// destroyed as late as the library's code goes; made in static storage, it owns no
// memory.
struct aliveRegistries {
    registryLock lock;
    contextRegistry* first = nullptr;
};

aliveRegistries& alive()
{
    alignas(aliveRegistries) static unsigned char storage[sizeof(aliveRegistries)];
    static aliveRegistries* const registries = new (storage) aliveRegistries();
    return *registries;
}

} // namespace

contextRegistry::contextRegistry(bindingChooser chooser, bool publishes)
    : face(this), chooseBinding(std::move(chooser)), publishPointers(publishes)
{
    aliveRegistries& registries = alive();
    const registryLock::hold holding(registries.lock);
    nextAlive = registries.first;
    if (nextAlive)
        nextAlive->previousAlive = this;
    registries.first = this;
}

contextRegistry::~contextRegistry()
{
    aliveRegistries& registries = alive();
    const registryLock::hold holding(registries.lock);
    (previousAlive ? previousAlive->nextAlive : registries.first) = nextAlive;
    if (nextAlive)
        nextAlive->previousAlive = previousAlive;
}

void contextRegistry::holdEveryLock()
{
    aliveRegistries& registries = alive();
    registries.lock.lock();
    // No step holds two registries' locks, nor takes the list's lock while it holds
    // one of a registry's, so taking them in any order here cannot deadlock.
    for (contextRegistry* each = registries.first; each; each = each->nextAlive) {
        each->buildLock.lock();
        each->listLock.lock();
    }
}

void contextRegistry::releaseSharedNames()
{
    delete decodedNames.exchange(nullptr, std::memory_order_acq_rel);
}

void contextRegistry::releaseEveryLock()
{
    aliveRegistries& registries = alive();
    for (contextRegistry* each = registries.first; each; each = each->nextAlive) {
        each->listLock.unlock();
        each->buildLock.unlock();
    }
    registries.lock.unlock();
}

inline const contextRegistry::snapshot* contextRegistry::ensureBuilt() const
{
    if (const snapshot* answers = current.load(std::memory_order_acquire))
        return answers;
    return buildFirst();
}

const contextRegistry::snapshot* contextRegistry::buildFirst() const
{
    const registryLock::hold holding(buildLock);
    if (const snapshot* answers = current.load(std::memory_order_relaxed))
        return answers; // another caller built it meanwhile
    const contextBinding* binding = chooseBinding();
    if (!binding)
        return nullptr; // no context yet: nothing to bind to; the next call asks again
    return buildFrom(binding);
}

bool contextRegistry::build() const
{
    return ensureBuilt() != nullptr;
}

void contextRegistry::rebuild()
{
    const registryLock::hold holding(buildLock);
    if (const contextBinding* binding = chooseBinding(); binding && buildFrom(binding))
        return;
    // No context: empty, with every pointer null, until a call with one builds again.
    if (publishPointers) {
        publish(&noEntryPoints, nullptr);
        pwglGetExtensionsStringARB = nullptr;
        published = true;
    }
    current.store(nullptr, std::memory_order_release);
}

const contextRegistry::snapshot* contextRegistry::buildFrom(const contextBinding* binding) const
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
    const allNames* const decoded = namesForThisBuild();
    if (!decoded) {
        // What matching the names against the rows reads, in any order (a build with
        // the names decoded reads them from there).
        prefetch(&rowSlots, sizeof rowSlots);
        prefetch(&knownRows, sizeof knownRows);
        prefetch(&wordStarts, sizeof wordStarts);
        prefetch(&wordText, sizeof wordText);
        prefetch(nameCodes.of + knownRows[0].name, sizeof nameCodes - knownRows[0].name);
    }
    fresh->version = readVersion(*binding, versionText);

    // A core or forward-compatible context gives its names by index, and its GL string
    // is read only where it gives none that way: a driver that answers one there need
    // not answer for this context (Wine's opengl32 gives every context the names of a
    // compatibility one). Any other context: the string, or by index where it is null.
    bool gathered;
    earlierLookup getStringiLookup;
    {
        // Released before the lookups, whose own allocations in the driver then reuse
        // its memory.
        std::vector<std::string_view> each;
        bool byIndex =
            fresh->version.core && gatherIndexedNames(*binding, fresh->version, each, getStringiLookup);
        const char* glNames = byIndex ? nullptr : binding->glString(GL_EXTENSIONS);
        if (!glNames && !byIndex && !fresh->version.core)
            byIndex = gatherIndexedNames(*binding, fresh->version, each, getStringiLookup);
        gathered = glNames || byIndex;
        if (gathered) {
            // The binding's names follow the driver's, split as its string is.
            const char* bindingNames = binding->extensionString();
            const std::string_view bindingText =
                bindingNames ? std::string_view(bindingNames) : std::string_view();
            if (glNames)
                fresh->names.gather({}, {std::string_view(glNames), bindingText});
            else
                fresh->names.gather(each, {bindingText});
        }
    }
    if (gathered && publishPointers)
        fresh->extensionStringGetter = binding->extensionStringGetter();
    rowSet listed;
    fresh->names.index([&listed, decoded](const char* text, std::size_t size) {
        if (rowNameSizes >> std::min<std::size_t>(size, 63) & 1)
            markRows(text, size, rowHash(text, size), listed, decoded);
    });

    // Version rows first, oldest first; then each listed extension row in the order
    // of its name, once however often it is listed.
    {
        buildLookups lookedUp(*binding, fresh->answers, decoded, getStringiLookup);
        for (std::uint16_t r : versionRows)
            if (reaches(fresh->version, knownRows[r].version()))
                loadRow(knownRows[r], fresh->version, lookedUp);
        if (listed.any())
            for (std::uint16_t r : extensionRowsByName)
                if (listed[r])
                    loadRow(knownRows[r], fresh->version, lookedUp);
    }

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
        // The first build sets only the pointers it looked up, leaving the rest as
        // they are; a rebuild sets them all, from the whole entry points (made once
        // for answers that serve again, and before anything changes, as making them
        // may throw).
        const glExtensionEntryPoints* whole = published ? &answers->wholeEntryPoints(listLock) : nullptr;
        // The getter is stored once the binding was asked for its names, as the first
        // build leaves it alone when the context gave none; a rebuild always sets it.
        if (published || gathered)
            pwglGetExtensionsStringARB =
                reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(answers->extensionStringGetter);
        publish(whole, &answers->answers);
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

namespace {

// The names' answer, out of line: the version path and the checks before it then
// need no stack frame, which the names' probe takes.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool namesHold(const nameIndex& names, std::string_view name)
{
    return names.holds(name);
}

} // namespace

// A name of a version name's size and first word (in any letter case) is read as a
// version name, in two words (for 17 bytes with the byte between them): the
// version's answer when it is "GL_VERSION_<digit>_<digit>" or
// "GL_ES_VERSION_<digit>_<digit>", as the version rows' names are read; else no name
// unless the context lists one of that shape, which no driver does. A few
// instructions inline, so that a version name, and a miss shaped as one, cost less
// than any listed name.
GLEXTENSION_INLINE bool contextRegistry::versionOrName(const snapshot& answers, std::string_view name)
{
    const char* const text = name.data();
    const std::size_t size = name.size();
    if (size == 0)
        return false; // a doubled space lists an empty name, which names no extension
    if (versionShaped(text, size)) {
        const std::uint64_t tail = load64(text + size - 8);
        const auto major = static_cast<unsigned char>(tail >> 40) - unsigned{'0'};
        const auto minor = static_cast<unsigned char>(tail >> 56) - unsigned{'0'};
        const bool es = size == 17;
        if (((tail | versionTailCase) & ~versionDigits) == versionTail && major <= 9 && minor <= 9 &&
            (!es || (text[8] | 0x20) == 'r')) {
            versionName version;
            version.valid = true;
            version.es = es;
            version.major = static_cast<int>(major);
            version.minor = static_cast<int>(minor);
            return reaches(answers.version, version);
        }
        if (!answers.names.listsVersionShaped())
            return false;
    }
    return namesHold(answers.names, name);
}

namespace {

// The length of a name given as a C string, without a call: 16 bytes at a time from
// the 16-byte block the name starts in, which never crosses a page, so that no read
// can fault however few bytes follow the terminator. The reads take bytes of the
// block before the name and after its terminator, which the address sanitizer would
// report though they are never used: it is not checked there, and the memory
// sanitizer, which tracks every bit, gets the library's strlen.
#if defined(__has_feature)
#if __has_feature(memory_sanitizer)
#define GLEXTENSION_PLAIN_STRLEN 1
#endif
#if __has_feature(address_sanitizer)
#define GLEXTENSION_UNCHECKED_READS __attribute__((no_sanitize_address))
#endif
#endif
#if !defined(GLEXTENSION_UNCHECKED_READS) && defined(__SANITIZE_ADDRESS__)
#define GLEXTENSION_UNCHECKED_READS __attribute__((no_sanitize_address))
#endif

#if defined(__SSE2__) && !defined(GLEXTENSION_PLAIN_STRLEN)
#if defined(GLEXTENSION_UNCHECKED_READS)
GLEXTENSION_UNCHECKED_READS std::size_t nameLength(const char* name)
#else
GLEXTENSION_INLINE std::size_t nameLength(const char* name)
#endif
{
    const auto address = reinterpret_cast<std::uintptr_t>(name);
    const std::size_t skipped = address & 15;
    const char* block = name - skipped;
    const __m128i zero = _mm_setzero_si128();
    auto zeros = static_cast<unsigned>(_mm_movemask_epi8(
                     _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero))) >>
                 skipped;
    if (zeros)
        return static_cast<std::size_t>(__builtin_ctz(zeros));
    for (;;) {
        block += 16;
        zeros = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero)));
        if (zeros)
            return static_cast<std::size_t>(block - name) + static_cast<std::size_t>(__builtin_ctz(zeros));
    }
}
#else
inline std::size_t nameLength(const char* name)
{
    return std::strlen(name);
}
#endif

} // namespace

// Built first when no answers are in force yet; out of line, as it is taken once.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool contextRegistry::isSupportedBuildingFirst(std::string_view name) const
{
    const snapshot* answers = buildFirst();
    return answers && versionOrName(*answers, name);
}

bool contextRegistry::isSupported(std::string_view name) const
{
    if (const snapshot* answers = current.load(std::memory_order_acquire))
        return versionOrName(*answers, name);
    return isSupportedBuildingFirst(name);
}

bool contextRegistry::isSupported(const char* name) const
{
    if (!name)
        return false;
    const std::string_view whole(name, nameLength(name));
    if (const snapshot* answers = current.load(std::memory_order_acquire))
        return versionOrName(*answers, whole);
    return isSupportedBuildingFirst(whole);
}

const std::vector<std::string>& contextRegistry::extensions() const
{
    const snapshot* answers = ensureBuilt();
    if (!answers)
        return noNames();
    // Sorted first, as each step takes the lock for itself.
    const std::vector<std::string_view>& sorted = answers->names.sortedNames(listLock);
    answers->listMade.call(listLock, [&] { answers->list.assign(sorted.begin(), sorted.end()); });
    return answers->list;
}

std::size_t contextRegistry::count() const
{
    const snapshot* answers = ensureBuilt();
    return answers ? answers->names.size() : 0;
}

const char* contextRegistry::name(std::size_t index) const
{
    const snapshot* answers = ensureBuilt();
    if (!answers || index >= answers->names.size())
        return nullptr;
    return answers->names.sortedNames(listLock)[index].data();
}

const glExtensionEntryPoints& contextRegistry::entryPoints() const
{
    const snapshot* answers = ensureBuilt();
    return answers ? answers->wholeEntryPoints(listLock) : noEntryPoints;
}

glExtensionVersion contextRegistry::version() const
{
    const snapshot* answers = ensureBuilt();
    return answers ? answers->version : glExtensionVersion{0, 0, false, false};
}

std::vector<std::string_view> contextRegistry::sortedNames() const
{
    const snapshot* answers = current.load(std::memory_order_acquire);
    return answers ? answers->names.sortedNames(listLock) : std::vector<std::string_view>{};
}
