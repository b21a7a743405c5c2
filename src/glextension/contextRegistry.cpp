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

// Never changed once published, but for the lists, made on first ask.
struct contextRegistry::snapshot {
    nameIndex names;
    glExtensionVersion version{0, 0, false, false};
    glExtensionEntryPoints entryPoints{};
    procAddress extensionStringGetter = nullptr;

    mutable registryOnce listMade;
    mutable std::vector<std::string> list;

    bool sameAs(const snapshot& other) const
    {
        return names.sameAs(other.names) && version.major == other.version.major &&
               version.minor == other.version.minor && version.es == other.version.es &&
               version.core == other.version.core && extensionStringGetter == other.extensionStringGetter &&
               std::memcmp(&entryPoints, &other.entryPoints, sizeof entryPoints) == 0;
    }
};

namespace {

// Appends the names glGetStringi gives, skipping null ones. False when the context
// has none to give (older than GL 3.0 or ES 3.0, or no glGetStringi).
bool gatherIndexedNames(const contextBinding& binding, const glExtensionVersion& version,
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
// fall back to it, by its pointer's index; and which pointers the loaded rows set.
// A stored pointer holds its own name's answer, unless that was nothing (it then
// holds its alias's); only the answer for an alias whose own pointer is not stored
// is kept aside, in an array made when the first one comes (on a real driver, which
// answers every GL name, seldom or never). So no build touches fresh memory the
// size of every pointer for answers that the loaded entry points already hold.
class buildLookups {
public:
    buildLookups(const contextBinding& from, const glExtensionEntryPoints& loaded, const allNames* decoded)
        : binding(from), into(loaded), names(decoded)
    {
    }

    // The command's own answer, or where that is nothing, its alias's; called once
    // for each pointer, which is stored next.
    procAddress resolve(std::uint16_t pointer)
    {
        if (const procAddress found = asked.test(pointer) ? keptAside(pointer) : ask(pointer))
            return found;
        foundNothing.set(pointer);
        const aliasOfPointer* alias = aliasOf(pointer);
        if (!alias)
            return nullptr;
        const std::uint16_t other = alias->alias;
        if (stored.test(other))
            return foundNothing.test(other) ? nullptr : loadedPointer(other);
        if (asked.test(other))
            return keptAside(other);
        if (!aside)
            aside.reset(new procAddress[answerSlots]);
        return aside[other] = ask(other);
    }

    pointerSet stored;

private:
    static constexpr std::size_t answerSlots = pointerCount == 0 ? 1 : pointerCount;

    procAddress ask(std::uint16_t pointer)
    {
        asked.set(pointer);
        return binding.getProcAddress(names ? names->pointer(pointer) : pointerName(pointer).text);
    }

    // Asked before, not stored: only ever as an alias.
    procAddress keptAside(std::uint16_t pointer) const { return aside[pointer]; }

    procAddress loadedPointer(std::uint16_t pointer) const
    {
        procAddress address;
        std::memcpy(&address, reinterpret_cast<const char*>(&into) + pointer * sizeof(procAddress),
                    sizeof address);
        return address;
    }

    const contextBinding& binding;
    const glExtensionEntryPoints& into;
    const allNames* names; // null: each name decoded just before its lookup
    pointerSet asked;
    pointerSet foundNothing;              // asked and stored, and its own name found nothing
    std::unique_ptr<procAddress[]> aside; // valid where asked and not stored
};

// Sets the row's entry points for a context of this version; an entry another loaded row has
// set already holds the one answer for its name.
void loadRow(const knownRow& row, const glExtensionVersion& version, glExtensionEntryPoints& into,
             buildLookups& lookups)
{
    for (std::uint32_t e = row.first; e != row.last; ++e) {
        const entryPoint entry = knownEntries[e];
        const std::uint16_t pointer = entry.pointer();
        if (!loadsOn(entry.apis(), version) || lookups.stored.test(pointer))
            continue;
        storePointer(into, pointer, lookups.resolve(pointer));
        lookups.stored.set(pointer);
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
        publish(noEntryPoints, nullptr);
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
                fresh->names.gather({}, {std::string_view(glNames), bindingText});
            else
                fresh->names.gather(each, {bindingText});
        }
    }
    if (gathered && publishPointers)
        fresh->extensionStringGetter = binding->extensionStringGetter();
    const allNames* const decoded = namesForThisBuild();
    rowSet listed;
    fresh->names.index([&listed, decoded](const char* text, std::size_t size) {
        if (rowNameSizes >> std::min<std::size_t>(size, 63) & 1)
            markRows(text, size, rowHash(text, size), listed, decoded);
    });

    // Version rows first, oldest first; then each listed extension row in the order
    // of its name, once however often it is listed.
    buildLookups lookedUp(*binding, fresh->entryPoints, decoded);
    for (std::uint16_t r : versionRows)
        if (reaches(fresh->version, knownRows[r].version()))
            loadRow(knownRows[r], fresh->version, fresh->entryPoints, lookedUp);
    if (listed.any())
        for (std::uint16_t r : extensionRowsByName)
            if (listed.test(r))
                loadRow(knownRows[r], fresh->version, fresh->entryPoints, lookedUp);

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
    return answers ? answers->entryPoints : noEntryPoints;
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
