// What glextinfo reports: the context, the window system, the registry's names and,
// for each version row of the context's API and each known extension of the
// registry's table, whether the context reaches or lists it and which of its entry
// points were found; with --limits, the implementation limits; written as lines or
// as one JSON object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "glContext.h"
#include "implementationLimits.h"

// The JSON's "schema": raised whenever a key is added, removed or changes meaning.
// The reports before it had no "schema" key; they count as schema 1.
inline constexpr int reportSchema = 2;

struct contextInfo {
    std::string binding; // EGL, GLX or WGL
    std::string vendor, renderer, version;
    std::string glslVersion; // GL_SHADING_LANGUAGE_VERSION; empty where the context has none
    std::string profile;     // core (forward-compatible included), compatibility or es
    // forward-compatible, debug, robust, no-error, as GL_CONTEXT_FLAGS has them; none
    // where the context cannot be asked.
    std::optional<std::vector<std::string>> flags;
    // no-reset-notification or lose-context-on-reset; empty where it cannot be asked.
    std::string resetStrategy;
};

struct windowSystemInfo {
    std::string version, vendor, clientApis;
    std::vector<std::string> clientExtensions; // EGL's, apart from the display's
    std::string serverVendor, serverVersion;   // GLX's X server
};

struct rowReport {
    std::string name;
    bool version = false; // a version row (GL_VERSION_3_0), else an extension row
    // An extension row: gathered exactly as the table spells it; a version row: the
    // context's version reaches it. Either is what loads the row.
    bool listed = false;
    std::vector<std::string> entryPoints; // those looked up on a context of this API
    std::vector<bool> loaded;             // per entry point: its pointer holds an address
    std::vector<std::string> missing;     // looked up and not found; empty for a row not listed
    std::size_t found() const { return listed ? entryPoints.size() - missing.size() : 0; }
};

struct report {
    contextInfo context;
    windowSystemInfo windowSystem;
    std::vector<std::string> extensions;
    std::vector<rowReport> known;
    std::optional<std::vector<limitReading>> limits; // with --limits
};

// The current context's strings, flags and reset strategy, read from GL, and its
// profile as the one registry (built on it) reads it.
contextInfo currentContextInfo(const std::string& binding);

windowSystemInfo windowSystemOf(const windowSystemFacts& facts);

// The known rows in table order, from the names gathered, the one registry's version
// and the program-wide pointers as loading left them: each version row of the
// context's API (desktop GL, or ES 2 and later), then each extension row, less the
// rows of another binding's names (WGL_ on EGL or GLX, and so on).
std::vector<rowReport> rowReports(const std::vector<std::string>& extensions, const std::string& binding);

struct textChoices {
    bool all = false;         // every gathered name too
    bool entryPoints = false; // each row's entry points, OK or MISSING
};
std::string humanText(const report& shown, const textChoices& choices);
std::string jsonText(const report& shown);

// text with each control byte (below 0x20, and 0x7F) and the backslash written as
// \xHH, so that a driver's string cannot move the terminal's cursor or colour.
std::string escapedText(const std::string& text);

// Whether name matches the shell-style pattern (*, ?, [set], [!set], \ quoting),
// ignoring the letter case of A-Z.
bool matchesPattern(const std::string& pattern, const std::string& name);
