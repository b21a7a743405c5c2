// Builds and writes glextinfo's report.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "glExtension.h"

namespace {

// One entry of the registry's table: its row, its name, the contexts it is looked up
// on and whether its program-wide pointer holds an address.
// Where the pointer lives, not a reader function each: thousands of those take the
// compiler long.
struct tableEntry {
    const char* extension;
    const char* name;
    const char* apis;
    const void* home;
    bool loaded() const
    {
        void (*value)();
        std::memcpy(&value, home, sizeof value);
        return value != nullptr;
    }
};

#define GLEXTINFO_ENTRY(extension, name, type, apis) {#extension, #name, #apis, &p##name},
const tableEntry table[] = {GLEXTENSION_TABLE(GLEXTINFO_ENTRY)};
#undef GLEXTINFO_ENTRY

// Whether a row is a version row, and of which API: GL_VERSION_x_y or GL_ES_VERSION_x_y.
enum class rowKind { extension, desktopVersion, esVersion };

rowKind kindOf(const std::string& row)
{
    int major = 0, minor = 0;
    char rest = 0;
    if (std::sscanf(row.c_str(), "GL_VERSION_%1d_%1d%c", &major, &minor, &rest) == 2)
        return rowKind::desktopVersion;
    if (std::sscanf(row.c_str(), "GL_ES_VERSION_%1d_%1d%c", &major, &minor, &rest) == 2)
        return rowKind::esVersion;
    return rowKind::extension;
}

// Whether an entry of this apis token is looked up on a context of this version.
bool looksUpOn(const std::string& apis, const glExtensionVersion& context)
{
    if (apis == "any")
        return true;
    if (context.es)
        return apis == (context.major >= 2 ? "gles2" : "gles1");
    return apis == "gl" || (apis == "compatibility" && !context.core);
}

std::string glString(GLenum name)
{
    const auto text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

std::string profileOf(const std::string& version)
{
    // ES contexts say so at the start of their version: "OpenGL ES 3.2 ...", "OpenGL ES-CM 1.1 ...".
    if (version.rfind("OpenGL ES", 0) == 0)
        return "es";
    int major = 0, minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2 || major * 10 + minor < 32)
        return "compatibility"; // profiles begin with 3.2; every earlier context has it all
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    return (mask & GL_CONTEXT_CORE_PROFILE_BIT) ? "core" : "compatibility";
}

} // namespace

contextInfo currentContextInfo(const std::string& binding)
{
    contextInfo info;
    info.binding = binding;
    info.vendor = glString(GL_VENDOR);
    info.renderer = glString(GL_RENDERER);
    info.version = glString(GL_VERSION);
    info.profile = profileOf(info.version);
    return info;
}

std::vector<knownRow> knownRows(const std::vector<std::string>& extensions)
{
    const glExtension& registry = glExtension::getInstance();
    const glExtensionVersion context = registry.version();
    const rowKind versionsShown = context.es ? rowKind::esVersion : rowKind::desktopVersion;
    std::vector<knownRow> versions, rows;
    std::string previous;
    knownRow* row = nullptr;
    for (const tableEntry& entry : table) {
        if (entry.extension != previous) {
            previous = entry.extension;
            const rowKind kind = kindOf(entry.extension);
            row = nullptr;
            if (kind == rowKind::extension) {
                row = &rows.emplace_back();
                row->listed =
                    std::find(extensions.begin(), extensions.end(), entry.extension) != extensions.end();
            } else if (kind == versionsShown && !(context.es && context.major < 2)) {
                row = &versions.emplace_back();
                row->version = true;
                row->listed = registry.isSupported(entry.extension);
            }
            if (row)
                row->name = entry.extension;
        }
        if (!row || !looksUpOn(entry.apis, context))
            continue;
        row->entryPoints.emplace_back(entry.name);
        if (row->listed && !entry.loaded())
            row->missing.emplace_back(entry.name);
    }
    versions.insert(versions.end(), rows.begin(), rows.end());
    return versions;
}

std::string humanText(const report& shown, bool all)
{
    std::ostringstream out;
    const contextInfo& context = shown.context;
    out << "binding: " << context.binding << '\n'
        << "vendor: " << context.vendor << '\n'
        << "renderer: " << context.renderer << '\n'
        << "version: " << context.version << '\n'
        << "profile: " << context.profile << '\n';
    // The driver's names all begin with GL_; the binding's with its own prefix.
    const auto glCount = std::count_if(shown.extensions.begin(), shown.extensions.end(),
                                       [](const std::string& name) { return name.rfind("GL_", 0) == 0; });
    out << "extensions: " << shown.extensions.size() << " (GL " << glCount << ", " << context.binding << ' '
        << static_cast<std::ptrdiff_t>(shown.extensions.size()) - glCount << ")\n";

    std::size_t width = 0, versionCount = 0;
    for (const knownRow& row : shown.known) {
        width = std::max(width, row.name.size());
        versionCount += row.version;
    }
    const auto writeRow = [&](const knownRow& row) {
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
    };
    out << "versions: " << versionCount << '\n';
    for (const knownRow& row : shown.known)
        if (row.version)
            writeRow(row);
    out << "known: " << shown.known.size() - versionCount << '\n';
    for (const knownRow& row : shown.known)
        if (!row.version)
            writeRow(row);
    if (all) {
        out << "all:\n";
        for (const std::string& name : shown.extensions)
            out << "  " << name << '\n';
    }
    return out.str();
}

std::string jsonText(const report& shown)
{
    nlohmann::ordered_json versions = nlohmann::ordered_json::array();
    nlohmann::ordered_json known = nlohmann::ordered_json::array();
    for (const knownRow& row : shown.known)
        (row.version ? versions : known)
            .push_back({{"name", row.name},
                        {row.version ? "reached" : "listed", row.listed},
                        {"entryPoints", row.entryPoints.size()},
                        {"found", row.found()},
                        {"missing", row.missing}});
    const contextInfo& context = shown.context;
    const nlohmann::ordered_json object = {{"binding", context.binding},   {"vendor", context.vendor},
                                           {"renderer", context.renderer}, {"version", context.version},
                                           {"profile", context.profile},   {"extensions", shown.extensions},
                                           {"versions", versions},         {"known", known}};
    // A driver's strings are bytes, not promised UTF-8: a byte that is not valid UTF-8
    // becomes U+FFFD instead of making the writer throw.
    return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}
