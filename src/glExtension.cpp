// The registry: gathers the driver's and the binding's extension names, answers
// queries about them and loads the entry points of the known extensions.
#include "glExtension.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "windowSystem.h"

#define GLEXTENSION_DEFINE_POINTER(extension, name, type) type p##name = nullptr;
GLEXTENSION_TABLE(GLEXTENSION_DEFINE_POINTER)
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

// Appends the space-separated names of str. Every space ends a name, an empty one
// too; the text after the last space is a name unless it is empty.
void appendNames(const char* str, std::vector<std::string>& names)
{
    const std::string_view text(str);
    if (text.empty())
        return;
    names.reserve(names.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1);
    std::size_t begin = 0;
    for (std::size_t space; (space = text.find(' ', begin)) != std::string_view::npos; begin = space + 1)
        names.emplace_back(text.substr(begin, space - begin));
    if (begin < text.size())
        names.emplace_back(text.substr(begin));
}

// Sorts [first, last) byte-wise, given that it is made of a few runs that are
// often sorted already (a driver tends to list its names in order).
using nameIterator = std::vector<std::string>::iterator;
void sortRuns(nameIterator first, nameIterator middle, nameIterator last)
{
    if (!std::is_sorted(first, middle))
        std::sort(first, middle);
    if (!std::is_sorted(middle, last))
        std::sort(middle, last);
    std::inplace_merge(first, middle, last);
}

} // namespace

glExtension& glExtension::getInstance()
{
    // A local static: built once, safely against concurrent first calls, and built
    // again on the next call when the constructor throws.
    static glExtension self(windowSystem::current());
    return self;
}

glExtension::glExtension(const windowSystem& binding) : binding(binding)
{
    getExtensionStrings();
    getFunctionPointers();
}

void glExtension::getExtensionStrings()
{
    const char* glNames = binding.glExtensionString();
    if (!glNames)
        return;
    const auto oldCount = static_cast<std::ptrdiff_t>(extensions.size());
    appendNames(glNames, extensions);
    const auto glCount = static_cast<std::ptrdiff_t>(extensions.size());

    pwglGetExtensionsStringARB = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        binding.getProcAddress("wglGetExtensionsStringARB"));
    if (const char* bindingNames = binding.extensionString(pwglGetExtensionsStringARB))
        appendNames(bindingNames, extensions);

    const auto begin = extensions.begin();
    sortRuns(begin + oldCount, begin + glCount, extensions.end());
    std::inplace_merge(begin, begin + oldCount, extensions.end());
}

void glExtension::getFunctionPointers()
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
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& name) { return equalIgnoringCase(name, ext); });
}

const std::vector<std::string>& glExtension::getExtensions()
{
    if (extensions.empty())
        getExtensionStrings();
    return extensions;
}

std::string glExtension::toLower(const std::string& str)
{
    std::string lowered(str);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lowerAscii);
    return lowered;
}
