// The registry: gathers the driver's and the binding's extension names, answers
// queries about them and loads the entry points of the known extensions.
#include "glExtension.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "windowSystem.h"

// Each pointer once, also where two rows hold its name.
#define GLEXTENSION_DEFINE_POINTER(extension, name, type) type p##name = nullptr;
GLEXTENSION_POINTERS(GLEXTENSION_DEFINE_POINTER)
#undef GLEXTENSION_DEFINE_POINTER
PFNWGLGETEXTENSIONSSTRINGARBPROC pwglGetExtensionsStringARB = nullptr;

namespace {

using procAddress = windowSystem::procAddress;

template <auto& pointer> void storeEntryPoint(procAddress address)
{
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(address);
}

struct entryPoint {
    std::string_view extension;
    const char* name;
    void (*store)(procAddress);
};

#define GLEXTENSION_ENTRY_POINT(extension, name, type) {#extension, #name, &storeEntryPoint<p##name>},
constexpr entryPoint entryPoints[] = {GLEXTENSION_TABLE(GLEXTENSION_ENTRY_POINT)};
#undef GLEXTENSION_ENTRY_POINT

// A known extension: its name and its run of entry points in the table.
struct knownExtension {
    std::string_view name;
    const entryPoint* first = nullptr;
    const entryPoint* last = nullptr;
};

constexpr std::size_t countExtensions()
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::size(entryPoints); ++i)
        if (i == 0 || entryPoints[i].extension != entryPoints[i - 1].extension)
            ++count;
    return count;
}

// The table's rows, in table order, derived from the runs of equal extension names.
constexpr auto knownExtensions = [] {
    std::array<knownExtension, countExtensions()> rows{};
    std::size_t row = 0;
    for (const entryPoint& entry : entryPoints) {
        if (rows[row].first && rows[row].name != entry.extension)
            ++row;
        if (!rows[row].first)
            rows[row] = {entry.extension, &entry, &entry};
        rows[row].last = &entry + 1;
    }
    return rows;
}();

constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// Appends the space-separated names of text, as views into it. Every space ends a
// name, an empty one too; the text after the last space is a name unless it is empty.
void splitNames(std::string_view text, std::vector<std::string_view>& names)
{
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
            std::merge(from + bounds[i - 2], from + bounds[i - 1], from + bounds[i - 1], from + bounds[i],
                       merged.begin() + bounds[i - 2]);
            next.push_back(bounds[i]);
        }
        if (bounds.size() % 2 == 0) {
            const std::size_t last = bounds[bounds.size() - 2];
            std::copy(from + last, names.end(), merged.begin() + last);
            next.push_back(bounds.back());
        }
        names.swap(merged);
        bounds.swap(next);
    }
}

// Appends the names glGetStringi gives, skipping null ones. False when the context
// has none to give (older than GL 3.0 or ES 3.0, or no glGetStringi).
bool gatherIndexedNames(const windowSystem& binding, std::vector<std::string_view>& names)
{
    const int count = binding.glExtensionCount();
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

} // namespace

glExtension& glExtension::getInstance()
{
    // Constructing binds to nothing yet; build() does the work once a context is current.
    static glExtension self(&windowSystem::current);
    self.build();
    return self;
}

glExtension::glExtension(bindingChooser chooseBinding) : chooseBinding(std::move(chooseBinding)) {}

bool glExtension::build() const
{
    if (built.load(std::memory_order_acquire))
        return true;
    const std::lock_guard<std::mutex> hold(buildLock);
    if (built.load(std::memory_order_relaxed))
        return true; // another caller built it meanwhile
    const windowSystem* binding = chooseBinding();
    if (!binding)
        return false; // no context yet: nothing to bind to; the next call asks again
    try {
        getExtensionStrings(*binding);
        getFunctionPointers(*binding);
    } catch (...) {
        // Only storage can run out; the next call tries again from nothing.
        std::vector<std::string>().swap(extensions);
        throw;
    }
    built.store(true, std::memory_order_release);
    return true;
}

void glExtension::getExtensionStrings(const windowSystem& binding) const
{
    // Split and sorted as views into the driver's strings, which stay valid meanwhile,
    // then copied into the list once, in order: a view moves for less than a string.
    std::vector<std::string_view> names;
    if (const char* glNames = binding.glExtensionString())
        splitNames(glNames, names);
    else if (!gatherIndexedNames(binding, names))
        return;

    pwglGetExtensionsStringARB =
        reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(binding.extensionStringGetter());
    if (const char* bindingNames = binding.extensionString(pwglGetExtensionsStringARB))
        splitNames(bindingNames, names);
    sortByRuns(names);
    extensions.assign(names.begin(), names.end());
}

void glExtension::getFunctionPointers(const windowSystem& binding) const
{
    for (const std::string& name : extensions) {
        const auto known = std::find_if(knownExtensions.begin(), knownExtensions.end(),
                                        [&](const knownExtension& row) { return row.name == name; });
        if (known == knownExtensions.end())
            continue;
        for (const entryPoint* entry = known->first; entry != known->last; ++entry)
            entry->store(binding.getProcAddress(entry->name));
    }
}

bool glExtension::isSupported(const std::string& ext) const
{
    // Not built: the list may be being built by another caller, so it is not read.
    if (!build())
        return false;
    if (ext.empty())
        return false; // a doubled space lists an empty name, which names no extension
    // The list is kept sorted, so bisection finds a name listed exactly as asked (and
    // never claims one that is not there). Any other answer needs the whole walk:
    // letter case does not follow byte order.
    if (std::binary_search(extensions.begin(), extensions.end(), ext))
        return true;
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& name) { return equalIgnoringCase(name, ext); });
}

const std::vector<std::string>& glExtension::getExtensions()
{
    if (!build()) {
        // Another caller may be building the list meanwhile: hand out one never written.
        static const std::vector<std::string> none;
        return none;
    }
    return extensions;
}

std::string glExtension::toLower(const std::string& str)
{
    std::string lowered(str);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lowerAscii);
    return lowered;
}
