// Builds and writes glextinfo's report.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "glErrors.h"
#include "glExtension.h"
#include "rowModel.h"

namespace {

using json = nlohmann::ordered_json;

// A row of another binding's names: it can never be listed on this one.
bool ofAnotherBinding(const std::string& row, const std::string& binding)
{
    // A row with none of these prefixes belongs to every binding. Otherwise the prefix is compared
    // with the binding and its underscore: on GLX, EGL_KHR_image differs from "GLX_" in its first
    // four characters and is another binding's.
    for (const char* prefix : {"EGL_", "GLX_", "WGL_"})
        if (row.rfind(prefix, 0) == 0)
            return row.compare(0, binding.size() + 1, binding + '_') != 0;
    return false;
}

// glGetString of a name the context may not know, leaving no error behind.
std::string glString(GLenum name)
{
    clearErrors();
    const auto text = reinterpret_cast<const char*>(glGetString(name));
    clearErrors();
    // glGetString answers null for a name it does not know, and a std::string must not be built
    // from null.
    return text ? text : "";
}

// glGetIntegerv of a name the context may not know, leaving no error behind.
std::optional<GLint> safeInteger(GLenum name)
{
    // An error left by an earlier call would otherwise be taken for a failure of this query.
    clearErrors();
    GLint value = 0;
    glGetIntegerv(name, &value);
    if (queryFailed())
        return std::nullopt;
    return value;
}

// GL's own enums, which an old GL/gl.h may lack.
constexpr GLenum contextFlags = 0x821E, resetNotificationStrategy = 0x8256;
constexpr GLenum loseContextOnReset = 0x8252, noResetNotification = 0x8261;

// Three outcomes are kept apart: nullopt when the flags cannot be known, an empty list when none
// is set, and otherwise the names of the set bits.
std::optional<std::vector<std::string>> flagsOf(const glExtensionVersion& context,
                                                const glExtension& registry)
{
    // GL_CONTEXT_FLAGS exists from desktop 3.0 and ES 3.2, or with GL_KHR_debug.
    const bool asked = context.es ? context.major * 10 + context.minor >= 32 : context.major >= 3;
    // On ES 3.1 (31, below 32) the extension decides. Without it the query is not made at all.
    if (!asked && !registry.isSupported("GL_KHR_debug"))
        return std::nullopt;
    const auto mask = safeInteger(contextFlags);
    if (!mask)
        return std::nullopt;
    std::vector<std::string> flags;
    // The names come out in this order, and a set bit that is not here is passed over.
    const std::pair<GLint, const char*> bits[] = {
        {0x1, "forward-compatible"}, {0x2, "debug"}, {0x4, "robust"}, {0x8, "no-error"}};
    for (const auto& [bit, name] : bits)
        if (*mask & bit)
            flags.emplace_back(name);
    return flags;
}

// An empty result means that the strategy is not known, which humanText writes as "unknown".
std::string resetStrategyOf(const glExtensionVersion& context, const glExtension& registry)
{
    // 4.5 gives 45 and 4.4 gives 44, so below 4.5 one of the robustness extensions has to be
    // listed.
    const bool asked =
        context.es ? context.major * 10 + context.minor >= 32 : context.major * 10 + context.minor >= 45;
    if (!asked && !registry.isSupported("GL_ARB_robustness") && !registry.isSupported("GL_KHR_robustness") &&
        !registry.isSupported("GL_EXT_robustness"))
        return "";
    const auto strategy = safeInteger(resetNotificationStrategy);
    if (!strategy)
        return "";
    if (*strategy == static_cast<GLint>(noResetNotification))
        return "no-reset-notification";
    if (*strategy == static_cast<GLint>(loseContextOnReset))
        return "lose-context-on-reset";
    // An answer other than the two named ones is shown as its number, padded to four hex digits.
    // Eight digits, the longest case, take 11 characters with the prefix and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(*strategy));
    return text;
}

// Splits at runs of whitespace, so a doubled or trailing space gives no empty name and an empty
// text gives an empty list.
std::vector<std::string> splitNames(const std::string& names)
{
    std::vector<std::string> split;
    std::istringstream words(names);
    for (std::string word; words >> word;)
        split.push_back(word);
    return split;
}

// The key "reached" or "listed" tells a version row from an extension row, and "entryPoints" is a
// count, not the names. For a row that is not listed, "missing" is empty even when pointers are
// null, because rowReports fills it for listed rows only.
json rowJson(const rowReport& row)
{
    std::vector<std::string> loaded;
    // loaded runs parallel to entryPoints: rowReports appends to both in the same step, and the
    // two must stay equally long.
    for (std::size_t i = 0; i < row.entryPoints.size(); ++i)
        if (row.loaded[i])
            loaded.push_back(row.entryPoints[i]);
    return {{"name", row.name},
            {row.version ? "reached" : "listed", row.listed},
            {"entryPoints", row.entryPoints.size()},
            {"found", row.found()},
            {"missing", row.missing},
            {"loaded", loaded}};
}

json limitJson(const limitReading& limit)
{
    // Stays null for an unknown limit, which a reader can tell from an array of values.
    json values = nullptr;
    if (limit.values) {
        values = json::array();
        for (const limitNumber& number : *limit.values) {
            // Integers are written as integers, so a large 64-bit limit does not lose digits in a
            // double.
            if (number.real)
                values.push_back(number.value);
            else
                values.push_back(number.integer);
        }
    }
    return {{"name", limit.name},
            {"target", limit.target.empty() ? json(nullptr) : json(limit.target)},
            {"values", values}};
}

// Folds the letters A to Z alone and leaves other bytes as they are, whatever the locale.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The set at pattern[at] (just past '['): whether c is in it, and where it ends;
// npos when it has no closing bracket, so that '[' stands for itself.
std::size_t matchSet(const std::string& pattern, std::size_t at, char c, bool& matched)
{
    const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
    if (negated)
        ++at;
    bool in = false;
    // A ']' in first place, after any negation, is a member and not the end: "[]a]" matches ']' or
    // 'a'.
    for (bool first = true; at < pattern.size(); first = false) {
        if (pattern[at] == ']' && !first) {
            // Negation flips the result: in "[!a]" the character 'a' gives in and negated both
            // true, so matched is false.
            matched = in != negated;
            return at + 1;
        }
        char from = pattern[at];
        // A backslash makes the next character a plain member, so "\]" does not close the set.
        if (from == '\\' && at + 1 < pattern.size())
            from = pattern[++at];
        ++at;
        char to = from;
        // A '-' right before the closing bracket is a member of its own, so "[a-]" holds 'a' and
        // '-'.
        if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
            to = pattern[at + 1];
            // at is on the '-' here. In "[a-\z]" at is 2, moves to the backslash at 3, and the end
            // is read from 4. The step of 2 below then lands on the ']' at 5, just as it lands
            // past the 'z' of "[a-z]".
            if (to == '\\' && at + 2 < pattern.size())
                to = pattern[++at + 1];
            at += 2;
        }
        // The character is tried as it is, in lower case and in upper case, so 'b' is in "[A-C]"
        // through 'B'. The bounds are compared as unsigned bytes, which puts those above 127 after
        // ASCII, and a reversed range holds nothing.
        for (const char each : {c, lower(c), static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)})
            if (static_cast<unsigned char>(each) >= static_cast<unsigned char>(from) &&
                static_cast<unsigned char>(each) <= static_cast<unsigned char>(to))
                in = true;
    }
    // The pattern ended before a ']'. matched is left untouched, so the caller has to look at the
    // returned position first.
    return std::string::npos;
}

// Walks pattern and name side by side from p and n, and calls itself only at a '*', where the
// length of the match is open.
bool matchFrom(const std::string& pattern, std::size_t p, const std::string& name, std::size_t n)
{
    while (p < pattern.size()) {
        const char token = pattern[p];
        if (token == '*') {
            // A run of stars means the same as one, and skipping it here spares a level of
            // recursion for each further star.
            while (p < pattern.size() && pattern[p] == '*')
                ++p;
            // A star at the end takes whatever is left, even nothing.
            if (p == pattern.size())
                return true;
            // Tries the rest of the pattern at each later position, the end of the name included.
            // For "*b" on "ab", position 0 fails on 'a', and position 1 matches and uses up the
            // name.
            for (std::size_t from = n; from <= name.size(); ++from)
                if (matchFrom(pattern, p, name, from))
                    return true;
            return false;
        }
        // Each token but the star needs a character. This stands after the star's branch, because
        // a star may still match at the end of the name.
        if (n == name.size())
            return false;
        if (token == '?') {
            ++p;
        } else if (token == '[') {
            bool matched = false;
            const std::size_t end = matchSet(pattern, p + 1, name[n], matched);
            // With no closing bracket the '[' is an ordinary character, and only that one pattern
            // character is used up.
            if (end == std::string::npos) {
                if (name[n] != '[')
                    return false;
                ++p;
            } else {
                if (!matched)
                    return false;
                p = end;
            }
        } else {
            // A backslash makes the next character literal, so "\*" matches a star; as the last
            // character of the pattern it stands for itself.
            const char literal = token == '\\' && p + 1 < pattern.size() ? pattern[++p] : token;
            if (lower(literal) != lower(name[n]))
                return false;
            ++p;
        }
        ++n;
    }
    // The name must be used up as well: GL_ARB does not match GL_ARB_sync, but GL_ARB* does.
    return n == name.size();
}

} // namespace

// The strings are asked of the context that is current at the call, while version and profile
// rules come from the registry, so both must be about the same context.
contextInfo currentContextInfo(const std::string& binding)
{
    const glExtension& registry = glExtension::getInstance();
    const glExtensionVersion context = registry.version();
    contextInfo info;
    info.binding = binding;
    info.vendor = glString(GL_VENDOR);
    info.renderer = glString(GL_RENDERER);
    info.version = glString(GL_VERSION);
    // From desktop 2.0 and ES 2.0; asking an older context is an error, which glString takes.
    info.glslVersion = context.major >= 2 ? glString(0x8B8C) : "";
    // The registry's reading, which counts a forward-compatible context as core: it
    // is what decides which commands the registry looks up.
    info.profile = context.es ? "es" : context.core ? "core" : "compatibility";
    info.flags = flagsOf(context, registry);
    info.resetStrategy = resetStrategyOf(context, registry);
    return info;
}

windowSystemInfo windowSystemOf(const windowSystemFacts& facts)
{
    windowSystemInfo info;
    info.version = facts.version;
    info.vendor = facts.vendor;
    info.clientApis = facts.clientApis;
    info.clientExtensions = splitNames(facts.clientExtensions);
    info.serverVendor = facts.serverVendor;
    info.serverVersion = facts.serverVersion;
    return info;
}

std::vector<rowReport> rowReports(const std::vector<std::string>& extensions, const std::string& binding)
{
    const glExtension& registry = glExtension::getInstance();
    const glExtensionVersion context = registry.version();
    // Kept apart while the table is read, so that version rows come first in the result wherever
    // the table has them.
    std::vector<rowReport> versions, rows;
    // The table as the registry models it: its rows in order, each a run of entries.
    namespace table = glExtensionInternal;
    for (const table::knownRow& tableRow : table::knownRows) {
        const std::string name(table::rowName(tableRow).view());
        const table::versionName rowVersion = tableRow.version();
        // Points into one of the two vectors. It holds only until the next emplace_back, which may
        // move the elements, and that comes no sooner than the next table row.
        rowReport* row = nullptr;
        if (!rowVersion.valid) {
            if (ofAnotherBinding(name, binding))
                continue;
            row = &rows.emplace_back();
            row->listed = std::find(extensions.begin(), extensions.end(), name) != extensions.end();
        } else if (rowVersion.es == context.es && !(context.es && context.major < 2)) {
            row = &versions.emplace_back();
            row->version = true;
            row->listed = registry.isSupported(name);
        } else {
            continue;
        }
        row->name = name;
        // first to last is half open, so a row with equal bounds has no entry points.
        for (std::uint32_t e = tableRow.first; e != tableRow.last; ++e) {
            const table::entryPoint entry = table::knownEntries[e];
            // An entry that is not loaded on this context is left out of the row altogether, so it
            // counts neither as an entry point nor as missing.
            if (!table::loadsOn(entry.apis(), context))
                continue;
            // Where the pointer lives, not a reader function each: thousands of those
            // take the compiler long.
            void (*value)();
            // Copies the stored bytes of the pointer into a generic function pointer. It is only
            // compared with null and must not be called through this type.
            std::memcpy(&value, table::pointerHomes[entry.pointer()], sizeof value);
            const std::string entryName(table::pointerName(entry.pointer()).view());
            row->entryPoints.push_back(entryName);
            row->loaded.push_back(value != nullptr);
            // A null pointer is expected where the row is not listed, so it is missing only when
            // the context claims the row.
            if (row->listed && !value)
                row->missing.push_back(entryName);
        }
    }
    versions.insert(versions.end(), rows.begin(), rows.end());
    return versions;
}

// Control bytes, DEL and the backslash become \x and two hex digits: a newline gives \x0A. The
// backslash is escaped too, so a driver's own "\x0A" cannot be mistaken for one. Bytes from 0x80
// up pass unchanged.
std::string escapedText(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and fall below 0x20.
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7f || c == '\\') {
            // Four characters and the terminator.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

bool matchesPattern(const std::string& pattern, const std::string& name)
{
    return matchFrom(pattern, 0, name, 0);
}

std::string humanText(const report& shown, const textChoices& choices)
{
    std::ostringstream out;
    const contextInfo& context = shown.context;
    // Values go through escapedText here, so a newline in a driver's string cannot start a line of
    // its own.
    const auto line = [&](const std::string& key, const std::string& value) {
        out << key << ": " << escapedText(value) << '\n';
    };
    line("binding", context.binding);
    line("vendor", context.vendor);
    line("renderer", context.renderer);
    line("version", context.version);
    line("shading language", context.glslVersion.empty() ? "none" : context.glslVersion);
    line("profile", context.profile);
    // "unknown" stands when the flags could not be read, and "none" when they were read and no
    // known bit is set.
    std::string flags = "unknown";
    if (context.flags) {
        flags.clear();
        for (const std::string& flag : *context.flags)
            flags += (flags.empty() ? "" : ", ") + flag;
        if (flags.empty())
            flags = "none";
    }
    line("flags", flags);
    line("reset strategy", context.resetStrategy.empty() ? "unknown" : context.resetStrategy);

    // The window system's own facts, under its name; those it does not have are left out.
    const windowSystemInfo& system = shown.windowSystem;
    // Pointers to the strings in shown, so nothing is copied; shown outlives them.
    const std::pair<const char*, const std::string*> facts[] = {{"version", &system.version},
                                                                {"vendor", &system.vendor},
                                                                {"client APIs", &system.clientApis},
                                                                {"server vendor", &system.serverVendor},
                                                                {"server version", &system.serverVersion}};
    for (const auto& [key, value] : facts)
        if (!value->empty())
            line(context.binding + ' ' + key, *value);
    if (!system.clientExtensions.empty()) {
        out << context.binding << " client extensions: " << system.clientExtensions.size() << '\n';
        for (const std::string& name : system.clientExtensions)
            out << "  " << escapedText(name) << '\n';
    }

    // The driver's names all begin with GL_; the binding's with its own prefix.
    const auto glCount = std::count_if(shown.extensions.begin(), shown.extensions.end(),
                                       [](const std::string& name) { return name.rfind("GL_", 0) == 0; });
    // Names that do not begin with GL_ are all put down to the binding: 300 names with 280 of GL
    // leave 20. The count from count_if is signed, hence the cast of the size.
    out << "extensions: " << shown.extensions.size() << " (GL " << glCount << ", " << context.binding << ' '
        << static_cast<std::ptrdiff_t>(shown.extensions.size()) - glCount << ")\n";

    // Measured over version and extension rows together, so that the columns line up across both
    // sections.
    std::size_t width = 0, entryWidth = 0, versionCount = 0;
    for (const rowReport& row : shown.known) {
        width = std::max(width, row.name.size());
        versionCount += row.version;
        for (const std::string& name : row.entryPoints)
            entryWidth = std::max(entryWidth, name.size());
    }
    // The state column is as wide as its longest text: 11 for "not reached", 10 for "not listed".
    // std::left stays in force until changed, so std::right is set again before the numbers, while
    // setw holds for one item only.
    const auto writeRow = [&](const rowReport& row) {
        const char* state =
            row.version ? (row.listed ? "reached" : "not reached") : (row.listed ? "listed" : "not listed");
        out << "  " << std::left << std::setw(static_cast<int>(width)) << row.name << "  "
            << std::setw(row.version ? 11 : 10) << state << std::right << ' ' << std::setw(3) << row.found()
            << '/' << row.entryPoints.size();
        if (!row.missing.empty()) {
            out << "  missing:";
            for (const std::string& name : row.missing)
                out << ' ' << name;
        }
        out << '\n';
        if (choices.entryPoints)
            for (std::size_t i = 0; i < row.entryPoints.size(); ++i)
                out << "    " << std::left << std::setw(static_cast<int>(entryWidth)) << row.entryPoints[i]
                    << "  " << (row.loaded[i] ? "OK" : "MISSING") << std::right << '\n';
    };
    // A build without version rows has no versions section.
    if (versionCount > 0) {
        out << "versions: " << versionCount << '\n';
        for (const rowReport& row : shown.known)
            if (row.version)
                writeRow(row);
    }
    out << "known: " << shown.known.size() - versionCount << '\n';
    for (const rowReport& row : shown.known)
        if (!row.version)
            writeRow(row);
    if (shown.limits) {
        std::size_t unknown = 0, limitWidth = 0;
        std::vector<std::string> names;
        for (const limitReading& limit : *shown.limits) {
            unknown += !limit.values;
            // The target is added in brackets, as the readings of both program targets have the
            // same name.
            names.push_back(limit.target.empty() ? limit.name : limit.name + " (" + limit.target + ')');
            limitWidth = std::max(limitWidth, names.back().size());
        }
        out << "limits: " << shown.limits->size() << " (unknown " << unknown << ")\n";
        // names has one element for each limit, in the same order, so one index serves both.
        for (std::size_t i = 0; i < names.size(); ++i)
            out << "  " << std::left << std::setw(static_cast<int>(limitWidth)) << names[i] << std::right
                << "  " << limitText((*shown.limits)[i].values) << '\n';
    }
    if (choices.all) {
        out << "all:\n";
        for (const std::string& name : shown.extensions)
            out << "  " << escapedText(name) << '\n';
    }
    return out.str();
}

std::string jsonText(const report& shown)
{
    // Made as arrays from the start, so that a section without rows is written as [] and not as
    // null.
    json versions = json::array();
    json known = json::array();
    // Both sides of the choice are variables of one type, so it yields the array itself and the
    // row goes into that, not into a copy.
    for (const rowReport& row : shown.known)
        (row.version ? versions : known).push_back(rowJson(row));
    const contextInfo& context = shown.context;
    const windowSystemInfo& system = shown.windowSystem;
    // The ordered json type writes the keys in the order given here. Unknown flags are null, while
    // flags that were read with none set are an empty array.
    json object = {{"schema", reportSchema},
                   {"binding", context.binding},
                   {"vendor", context.vendor},
                   {"renderer", context.renderer},
                   {"version", context.version},
                   {"glslVersion", context.glslVersion},
                   {"profile", context.profile},
                   {"flags", context.flags ? json(*context.flags) : json(nullptr)},
                   {"resetStrategy", context.resetStrategy},
                   {"windowSystem",
                    {{"version", system.version},
                     {"vendor", system.vendor},
                     {"clientApis", system.clientApis},
                     {"clientExtensions", system.clientExtensions},
                     {"serverVendor", system.serverVendor},
                     {"serverVersion", system.serverVersion}}},
                   {"extensions", shown.extensions},
                   {"versions", versions},
                   {"known", known}};
    // The key is present only when limits were read, so its absence differs from an empty array.
    if (shown.limits) {
        json limits = json::array();
        for (const limitReading& limit : *shown.limits)
            limits.push_back(limitJson(limit));
        object["limits"] = limits;
    }
    // A driver's strings are bytes, not promised UTF-8: a byte that is not valid UTF-8
    // becomes U+FFFD instead of making the writer throw.
    return object.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}
