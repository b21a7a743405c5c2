// What glextinfo reports: the context, the registry's names and, for each version
// row of the context's API and each known extension of the registry's table,
// whether the context reaches or lists it and which of its entry points were found;
// written as lines or as one JSON object.
#pragma once

#include <string>
#include <vector>

struct contextInfo {
    std::string binding; // EGL, GLX or WGL
    std::string vendor, renderer, version;
    std::string profile; // core, compatibility or es
};

struct knownRow {
    std::string name;
    bool version = false; // a version row (GL_VERSION_3_0), else an extension row
    // An extension row: gathered exactly as the table spells it; a version row: the
    // context's version reaches it. Either is what loads the row.
    bool listed = false;
    std::vector<std::string> entryPoints; // those looked up on a context of this API
    std::vector<std::string> missing; // looked up and not found; empty for a row not listed
    std::size_t found() const { return listed ? entryPoints.size() - missing.size() : 0; }
};

struct report {
    contextInfo context;
    std::vector<std::string> extensions;
    std::vector<knownRow> known;
};

// The current context's strings and profile, read from GL.
contextInfo currentContextInfo(const std::string& binding);

// The known rows in table order, from the names gathered, the one registry's version
// and the program-wide pointers as loading left them: each version row of the
// context's API (desktop GL, or ES 2 and later), then each extension row.
std::vector<knownRow> knownRows(const std::vector<std::string>& extensions);

std::string humanText(const report& shown, bool all);
std::string jsonText(const report& shown);
