// Gathering, indexing and loading for one context: the driver's and the binding's
// names into one sorted block with a case-folded hash index, the context's version,
// and the entry points of the rows that the names and the version select.
#include "glExtensionCore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

using procAddress = windowSystem::procAddress;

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

template <auto member> void storeMember(glExtensionEntryPoints& entryPoints, procAddress address)
{
    using pointer = std::remove_reference_t<decltype(entryPoints.*member)>;
    entryPoints.*member = reinterpret_cast<pointer>(address);
}

template <auto& pointer> void storeGlobal(procAddress address)
{
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(address);
}

struct entryPoint {
    std::string_view row;
    const char* name;
    std::uint8_t apis;
    void (*store)(glExtensionEntryPoints&, procAddress);
    void (*storePointer)(procAddress); // into its p pointer
};

#define GLEXTENSION_ENTRY_POINT(row, name, type, apis)                                                       \
    {#row, #name, entryApis::apis, &storeMember<&glExtensionEntryPoints::name>, &storeGlobal<p##name>},
constexpr entryPoint entryPoints[] = {GLEXTENSION_TABLE(GLEXTENSION_ENTRY_POINT)};
#undef GLEXTENSION_ENTRY_POINT

// A version row's name, read: GL_VERSION_3_0 is desktop 3.0, GL_ES_VERSION_3_0 ES 3.0.
struct versionName {
    bool valid = false;
    bool es = false;
    int major = 0;
    int minor = 0;
};

constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(prefix[i]))
            return false;
    return true;
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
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

// A row: its name, its run of entry points in the table, and its version if it is a
// version row.
struct knownRow {
    std::string_view name;
    const entryPoint* first = nullptr;
    const entryPoint* last = nullptr;
    versionName version;
};

constexpr std::size_t countRows()
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::size(entryPoints); ++i)
        if (i == 0 || entryPoints[i].row != entryPoints[i - 1].row)
            ++count;
    return count;
}

// The table's rows, in table order, derived from the runs of equal row names.
constexpr auto knownRows = [] {
    std::array<knownRow, countRows()> rows{};
    std::size_t row = 0;
    for (const entryPoint& entry : entryPoints) {
        if (rows[row].first && rows[row].name != entry.row)
            ++row;
        if (!rows[row].first)
            rows[row] = {entry.row, &entry, &entry, readVersionName(entry.row)};
        rows[row].last = &entry + 1;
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

// The extension rows sorted by name (table order among equal names, though no two
// rows share one), so that a gathered name finds its row by bisection.
constexpr auto extensionRowsByName = [] {
    std::array<const knownRow*, countRows() - countVersionRows()> sorted{};
    std::size_t count = 0;
    for (const knownRow& row : knownRows) {
        if (row.version.valid)
            continue;
        // Insertion: the generated rows come in name order already, so this is short.
        std::size_t at = count++;
        for (; at > 0 && row.name < sorted[at - 1]->name; --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = &row;
    }
    return sorted;
}();

constexpr auto versionRows = [] {
    std::array<const knownRow*, countVersionRows()> rows{};
    std::size_t count = 0;
    for (const knownRow& row : knownRows)
        if (row.version.valid)
            rows[count++] = &row;
    return rows;
}();

// Copies a registry's entry points into the program-wide p pointers.
void publish(const glExtensionEntryPoints& from)
{
#define GLEXTENSION_PUBLISH_POINTER(row, name, type, apis) p##name = from.name;
    GLEXTENSION_POINTERS(GLEXTENSION_PUBLISH_POINTER)
#undef GLEXTENSION_PUBLISH_POINTER
}

// --- Names -----------------------------------------------------------------------

// Eight bytes at a time with A-Z lowered, every other byte as it is.
std::uint64_t lowerWord(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highBits = ones * 0x80;
    const std::uint64_t low7 = word & ~highBits;
    const std::uint64_t aboveZ = low7 + ones * (0x7f - 'Z');
    const std::uint64_t fromA = low7 + ones * (0x80 - 'A');
    const std::uint64_t upper = ~word & (fromA ^ aboveZ) & highBits;
    return word | (upper >> 2);
}

// A hash of name with its letter case folded, so that any spelling finds its slot.
std::uint32_t foldedHash(std::string_view name)
{
    std::uint64_t hash = 0x9e3779b97f4a7c15u ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + i, 8);
        hash = (hash ^ lowerWord(word)) * 0xff51afd7ed558ccdu;
        hash ^= hash >> 32;
    }
    if (i < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + i, name.size() - i);
        hash = (hash ^ lowerWord(word)) * 0xff51afd7ed558ccdu;
        hash ^= hash >> 32;
    }
    return static_cast<std::uint32_t>(hash);
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (std::memcmp(a.data(), b.data(), a.size()) == 0)
        return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// Appends the space-separated names of text, as views into it. Every space ends a
// name, an empty one too; the text after the last space is a name unless it is empty.
void splitNames(std::string_view text, std::vector<std::string_view>& names)
{
    // Names run about twenty bytes with their space: room for them at once, not by
    // doubling as they come.
    names.reserve(names.size() + text.size() / 16 + 1);
    std::size_t begin = 0;
    for (std::size_t space; (space = text.find(' ', begin)) != std::string_view::npos; begin = space + 1)
        names.push_back(text.substr(begin, space - begin));
    if (begin < text.size())
        names.push_back(text.substr(begin));
}

// Sorts names byte-wise by merging the ascending runs they already hold: a driver
// lists its names in order, or in a few ordered runs (by year, say), so this takes
// far fewer comparisons than sorting from scratch. Equal names are indistinguishable,
// so the order among them does not matter.
void sortByRuns(std::vector<std::string_view>& names)
{
    std::vector<std::size_t> bounds{0};
    for (auto run = names.begin(); run != names.end();) {
        run = std::is_sorted_until(run, names.end());
        bounds.push_back(static_cast<std::size_t>(run - names.begin()));
    }
    if (bounds.size() <= 2)
        return; // one run or none: sorted already
    std::vector<std::string_view> merged(names.size());
    while (bounds.size() > 2) {
        // Merge runs two by two; an odd one out is carried over as it is.
        std::vector<std::size_t> next{0};
        const auto from = names.begin();
        for (std::size_t i = 2; i < bounds.size(); i += 2) {
            const auto mergedAt = static_cast<std::ptrdiff_t>(bounds[i - 2]);
            std::merge(from + mergedAt, from + static_cast<std::ptrdiff_t>(bounds[i - 1]),
                       from + static_cast<std::ptrdiff_t>(bounds[i - 1]), from + static_cast<std::ptrdiff_t>(bounds[i]),
                       merged.begin() + mergedAt);
            next.push_back(bounds[i]);
        }
        if (bounds.size() % 2 == 0) {
            const auto last = static_cast<std::ptrdiff_t>(bounds[bounds.size() - 2]);
            std::copy(from + last, names.end(), merged.begin() + last);
            next.push_back(bounds.back());
        }
        names.swap(merged);
        bounds.swap(next);
    }
}

// The context's version from its GL_VERSION string: "4.5 (Core Profile) Mesa ...",
// "OpenGL ES 3.2 Mesa ...", "OpenGL ES-CM 1.1 ...": the first number is the major
// version, the one after its dot the minor.
glExtensionVersion readVersion(const windowSystem& binding)
{
    glExtensionVersion version{0, 0, false, false};
    const char* text = binding.glString(GL_VERSION);
    if (!text)
        return version;
    version.es = std::strncmp(text, "OpenGL ES", 9) == 0;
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
bool reaches(const glExtensionVersion& context, const versionName& wanted)
{
    if (context.major == 0 || context.es != wanted.es)
        return false;
    return context.major > wanted.major || (context.major == wanted.major && context.minor >= wanted.minor);
}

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
        if (const auto* name = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
            names.emplace_back(name);
    return true;
}

// Looks up the row's entry points for a context of api; with intoPointers, stores
// each into its p pointer as well.
void loadRow(const knownRow& row, std::uint8_t api, const windowSystem& binding, glExtensionEntryPoints& into,
             bool intoPointers)
{
    for (const entryPoint* entry = row.first; entry != row.last; ++entry) {
        if (!(entry->apis & api))
            continue;
        const procAddress address = binding.getProcAddress(entry->name);
        entry->store(into, address);
        if (intoPointers)
            entry->storePointer(address);
    }
}

const glExtensionEntryPoints noEntryPoints{};
const std::vector<std::string> noNames;

} // namespace

// --- One context's answers ---------------------------------------------------------

// Never changed once published. The names are views into one block, each ending in
// a NUL for the C interface; slots is an open-addressed hash index over them.
struct glExtensionCore::snapshot {
    std::unique_ptr<char[]> block;
    std::vector<std::string_view> names;
    struct slot {
        std::uint32_t hash;
        std::uint32_t index; // into names, plus one; 0 marks an empty slot
    };
    std::vector<slot> slots;
    std::uint32_t slotMask = 0;
    glExtensionVersion version{0, 0, false, false};
    glExtensionEntryPoints entryPoints{};
    procAddress extensionStringGetter = nullptr;

    // getExtensions() as strings, made on first ask.
    mutable std::once_flag listMade;
    mutable std::vector<std::string> list;

    void index()
    {
        std::size_t capacity = 16;
        while (capacity < names.size() * 2)
            capacity *= 2;
        slots.assign(capacity, slot{0, 0});
        slotMask = static_cast<std::uint32_t>(capacity - 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::uint32_t hash = foldedHash(names[i]);
            std::uint32_t at = hash & slotMask;
            while (slots[at].index != 0)
                at = (at + 1) & slotMask;
            slots[at] = {hash, static_cast<std::uint32_t>(i + 1)};
        }
    }

    bool holds(std::string_view name) const
    {
        const std::uint32_t hash = foldedHash(name);
        for (std::uint32_t at = hash & slotMask; slots[at].index != 0; at = (at + 1) & slotMask)
            if (slots[at].hash == hash && equalIgnoringCase(names[slots[at].index - 1], name))
                return true;
        return false;
    }
};

glExtensionCore::glExtensionCore(bindingChooser chooser, bool publishes)
    : face(this), chooseBinding(std::move(chooser)), publishPointers(publishes)
{
}

glExtensionCore::~glExtensionCore() = default;

const glExtensionCore::snapshot* glExtensionCore::ensureBuilt() const
{
    if (const snapshot* answers = current.load(std::memory_order_acquire))
        return answers;
    const std::lock_guard<std::mutex> hold(buildLock);
    if (const snapshot* answers = current.load(std::memory_order_relaxed))
        return answers; // another caller built it meanwhile
    const windowSystem* binding = chooseBinding();
    if (!binding)
        return nullptr; // no context yet: nothing to bind to; the next call asks again
    return buildFrom(binding);
}

void glExtensionCore::rebuild()
{
    const std::lock_guard<std::mutex> hold(buildLock);
    if (const windowSystem* binding = chooseBinding()) {
        buildFrom(binding);
        return;
    }
    // No context: empty, with every pointer null, until a call with one builds again.
    if (publishPointers) {
        publish(noEntryPoints);
        pwglGetExtensionsStringARB = nullptr;
        published = true;
    }
    current.store(nullptr, std::memory_order_release);
}

const glExtensionCore::snapshot* glExtensionCore::buildFrom(const windowSystem* binding) const
{
    // Built whole before anything is published: if storage runs out, the exception
    // reaches the caller and the registry stays as it was.
    auto fresh = std::make_unique<snapshot>();
    fresh->version = readVersion(*binding);

    // Split and sorted as views into the driver's strings, which stay valid meanwhile,
    // then copied into one block, in order.
    std::vector<std::string_view>& names = fresh->names;
    bool gathered = true;
    // A core or forward-compatible context is asked by index only: it has no GL
    // string, and a driver that answers one anyway need not answer for this context
    // (Wine's opengl32 gives every context the names of a compatibility one).
    if (const char* glNames = fresh->version.core ? nullptr : binding->glString(GL_EXTENSIONS))
        splitNames(glNames, names);
    else
        gathered = gatherIndexedNames(*binding, fresh->version, names);
    if (gathered) {
        if (const char* bindingNames = binding->extensionString())
            splitNames(bindingNames, names);
        if (publishPointers)
            fresh->extensionStringGetter = binding->extensionStringGetter();
        sortByRuns(names);
        std::size_t bytes = 0;
        for (std::string_view name : names)
            bytes += name.size() + 1;
        fresh->block = std::make_unique<char[]>(bytes);
        char* at = fresh->block.get();
        for (std::string_view& name : names) {
            std::memcpy(at, name.data(), name.size());
            at[name.size()] = '\0';
            name = std::string_view(at, name.size());
            at += name.size() + 1;
        }
    }
    fresh->index();

    // Version rows first, oldest first; then the rows of the listed names, name for
    // name as listed (a name listed twice loads its row twice). The first build stores
    // into the p pointers as it goes, leaving those of other rows as they are; a
    // rebuild sets them all once it is done.
    const bool intoPointers = publishPointers && !published;
    const std::uint8_t api = contextApi(fresh->version);
    for (const knownRow* row : versionRows)
        if (reaches(fresh->version, row->version))
            loadRow(*row, api, *binding, fresh->entryPoints, intoPointers);
    for (std::string_view name : names) {
        const auto found = std::lower_bound(extensionRowsByName.begin(), extensionRowsByName.end(), name,
                                            [](const knownRow* row, std::string_view n) { return row->name < n; });
        if (found != extensionRowsByName.end() && (*found)->name == name)
            loadRow(**found, api, *binding, fresh->entryPoints, intoPointers);
    }

    built.push_back(nullptr); // may throw, before anything changes
    const snapshot* answers = fresh.get();
    built.back() = std::move(fresh);
    if (publishPointers) {
        // The getter is stored once the binding was asked for its names, as the first
        // build leaves it alone when the context gave none; a rebuild always sets it.
        if (published || gathered)
            pwglGetExtensionsStringARB =
                reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(answers->extensionStringGetter);
        if (published)
            publish(answers->entryPoints);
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

bool glExtensionCore::isSupported(std::string_view name) const
{
    const snapshot* answers = ensureBuilt();
    if (!answers || name.empty())
        return false; // a doubled space lists an empty name, which names no extension
    const versionName version = readVersionName(name);
    if (version.valid)
        return reaches(answers->version, version);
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
        return noNames;
    std::call_once(answers->listMade, [answers] { answers->list.assign(answers->names.begin(), answers->names.end()); });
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
    return answers && index < answers->names.size() ? answers->names[index].data() : nullptr;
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
    return answers ? answers->names : std::vector<std::string_view>{};
}
