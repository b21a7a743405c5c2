// What the Khronos XML says of a few commands, written out by hand: the version rows
// that carry them and the contexts on which those rows load them. The tests hold
// the generated rows and the loading to these as well as to the table's own apis
// tokens, which a wrong generator would have written wrong alike.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "glExtension.h"

struct versionFact {
    const char* command;
    std::vector<std::string> rows; // every version row that carries it
    bool (*loads)(const glExtensionVersion& context);
};

namespace versionFacts {
inline bool desktopFrom(const glExtensionVersion& c, int major, int minor)
{
    return !c.es && c.major > 0 && (c.major > major || (c.major == major && c.minor >= minor));
}
inline bool esFrom(const glExtensionVersion& c, int major, int minor)
{
    return c.es && (c.major > major || (c.major == major && c.minor >= minor));
}
} // namespace versionFacts

inline const std::vector<versionFact> versionFactTable = {
    // Removed from the core profile by GL 3.2 (<remove profile="core">).
    {"glLoadTransposeMatrixf",
     {"GL_VERSION_1_3"},
     [](const glExtensionVersion& c) { return versionFacts::desktopFrom(c, 1, 3) && !c.core; }},
    {"glWindowPos2i",
     {"GL_VERSION_1_4"},
     [](const glExtensionVersion& c) { return versionFacts::desktopFrom(c, 1, 4) && !c.core; }},
    // Required by GL 3.3 and 4.5 for the compatibility profile only.
    {"glVertexP2ui",
     {"GL_VERSION_3_3"},
     [](const glExtensionVersion& c) { return versionFacts::desktopFrom(c, 3, 3) && !c.core; }},
    {"glGetnColorTable",
     {"GL_VERSION_4_5"},
     [](const glExtensionVersion& c) { return versionFacts::desktopFrom(c, 4, 5) && !c.core; }},
    // Both APIs, from different versions.
    {"glGenVertexArrays",
     {"GL_VERSION_3_0", "GL_ES_VERSION_3_0"},
     [](const glExtensionVersion& c) {
         return versionFacts::desktopFrom(c, 3, 0) || versionFacts::esFrom(c, 3, 0);
     }},
    {"glDrawRangeElements",
     {"GL_VERSION_1_2", "GL_ES_VERSION_3_0"},
     [](const glExtensionVersion& c) {
         return versionFacts::desktopFrom(c, 1, 2) || versionFacts::esFrom(c, 3, 0);
     }},
    {"glClearDepthf",
     {"GL_VERSION_4_1", "GL_ES_VERSION_2_0"},
     [](const glExtensionVersion& c) {
         return versionFacts::desktopFrom(c, 4, 1) || versionFacts::esFrom(c, 2, 0);
     }},
    {"glDebugMessageControl",
     {"GL_VERSION_4_3", "GL_ES_VERSION_3_2"},
     [](const glExtensionVersion& c) {
         return versionFacts::desktopFrom(c, 4, 3) || versionFacts::esFrom(c, 3, 2);
     }},
    // One API only: GL 1.0 is no row, GL 4.6 above this driver.
    {"glClear",
     {"GL_ES_VERSION_2_0"},
     [](const glExtensionVersion& c) { return versionFacts::esFrom(c, 2, 0); }},
    {"glBlendBarrier",
     {"GL_ES_VERSION_3_2"},
     [](const glExtensionVersion& c) { return versionFacts::esFrom(c, 3, 2); }},
    {"glSpecializeShader",
     {"GL_VERSION_4_6"},
     [](const glExtensionVersion& c) { return versionFacts::desktopFrom(c, 4, 6); }},
};

// Every version name of both APIs, some beyond any context, each with its version.
inline std::vector<std::pair<std::string, glExtensionVersion>> versionNames()
{
    std::vector<std::pair<std::string, glExtensionVersion>> all;
    const int desktop[][2] = {{1, 0}, {1, 1}, {1, 5}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2},
                              {3, 3}, {4, 0}, {4, 5}, {4, 6}, {4, 7}, {5, 0}, {9, 9}};
    for (const auto& [major, minor] : desktop)
        all.push_back({"GL_VERSION_" + std::to_string(major) + "_" + std::to_string(minor),
                       {major, minor, false, false}});
    const int es[][2] = {{1, 0}, {1, 1}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {4, 0}};
    for (const auto& [major, minor] : es)
        all.push_back({"GL_ES_VERSION_" + std::to_string(major) + "_" + std::to_string(minor),
                       {major, minor, true, false}});
    return all;
}
