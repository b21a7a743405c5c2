// What glextinfo reports: the context, the registry's names and, for each known
// extension of the registry's table, whether it is listed and which of its entry
// points were found; written as lines or as one JSON object.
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
    bool listed = false; // gathered exactly as the table spells it, which is what loads its row
    std::vector<std::string> entryPoints;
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

// The known rows, one per extension of the registry's table in table order, from the
// names gathered and the program-wide pointers as loading left them.
std::vector<knownRow> knownRows(const std::vector<std::string>& extensions);

std::string humanText(const report& shown, bool all);
std::string jsonText(const report& shown);
