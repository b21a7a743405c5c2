// Builds and writes glextinfo's report.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "glExtension.h"

namespace {

// One entry of the registry's table: its extension, its name and whether its
// program-wide pointer holds an address.
struct tableEntry {
    const char* extension;
    const char* name;
    bool (*loaded)();
};

#define GLEXTINFO_ENTRY(extension, name, type, apis) {#extension, #name, [] { return p##name != nullptr; }},
const tableEntry table[] = {GLEXTENSION_TABLE(GLEXTINFO_ENTRY)};
#undef GLEXTINFO_ENTRY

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
    std::vector<knownRow> rows;
    for (const tableEntry& entry : table) {
        if (rows.empty() || rows.back().name != entry.extension) {
            rows.emplace_back();
            rows.back().name = entry.extension;
            rows.back().listed = std::find(extensions.begin(), extensions.end(), entry.extension) != extensions.end();
        }
        knownRow& row = rows.back();
        row.entryPoints.emplace_back(entry.name);
        if (row.listed && !entry.loaded())
            row.missing.emplace_back(entry.name);
    }
    return rows;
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

    std::size_t width = 0;
    for (const knownRow& row : shown.known)
        width = std::max(width, row.name.size());
    out << "known: " << shown.known.size() << '\n';
    for (const knownRow& row : shown.known) {
        out << "  " << std::left << std::setw(static_cast<int>(width)) << row.name << "  "
            << std::setw(10) << (row.listed ? "listed" : "not listed") << std::right << ' ' << std::setw(3)
            << row.found() << '/' << row.entryPoints.size();
        if (!row.missing.empty()) {
            out << "  missing:";
            for (const std::string& name : row.missing)
                out << ' ' << name;
        }
        out << '\n';
    }
    if (all) {
        out << "all:\n";
        for (const std::string& name : shown.extensions)
            out << "  " << name << '\n';
    }
    return out.str();
}

std::string jsonText(const report& shown)
{
    nlohmann::ordered_json known = nlohmann::ordered_json::array();
    for (const knownRow& row : shown.known)
        known.push_back({{"name", row.name},
                         {"listed", row.listed},
                         {"entryPoints", row.entryPoints.size()},
                         {"found", row.found()},
                         {"missing", row.missing}});
    const contextInfo& context = shown.context;
    const nlohmann::ordered_json object = {{"binding", context.binding},   {"vendor", context.vendor},
                                           {"renderer", context.renderer}, {"version", context.version},
                                           {"profile", context.profile},   {"extensions", shown.extensions},
                                           {"known", known}};
    // A driver's strings are bytes, not promised UTF-8: a byte that is not valid UTF-8
    // becomes U+FFFD instead of making the writer throw.
    return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}
