// A program built on the registry with whatever rows its build has, run by the
// extra-rows tests:
//   probe table ROWS ENTRIES   the table has that many rows and entry points
//   probe compat|core NAME...  on a surfaceless EGL context of that profile, every
//                              pointer is what its rows say (an extension row listed,
//                              a version row reached, each entry of the profile's
//                              apis), the named rows are listed and loaded, and calls
//                              through them work
// It prints what it finds and exits with 1 after the first failed check.
#include <EGL/egl.h>
#include <glExtension.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "surfacelessContext.h"
#include "tableOracle.h"

namespace {

int failures = 0;

void check(bool ok, const std::string& what)
{
    if (!ok) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    }
}

int checkTable(int rows, int entries)
{
    const std::vector<std::string> names = tableRows();
    const std::set<std::string> distinct(names.begin(), names.end());
    std::printf("table: %zu rows, %zu entry points\n", names.size(), knownEntryPoints.size());
    check(static_cast<int>(names.size()) == rows, "rows: expected " + std::to_string(rows));
    check(static_cast<int>(knownEntryPoints.size()) == entries,
          "entry points: expected " + std::to_string(entries));
    check(distinct.size() == names.size(), "each extension is one run of the table");
    return failures ? 1 : 0;
}

bool makeContext(bool core)
{
    // The context is surfaceless: no X server is needed, and none is reached for.
    unsetenv("DISPLAY");
    const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     4,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     5,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    return makeSurfacelessContext(core ? coreAttributes : nullptr);
}

// The desktop context's version as GL_VERSION says it, of the profile asked for.
glExtensionVersion contextVersion(bool core)
{
    glExtensionVersion version{0, 0, false, core};
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text || std::sscanf(text, "%d.%d", &version.major, &version.minor) != 2)
        return {0, 0, false, core};
    return version;
}

// The context's GL extension names, asked the way its profile answers.
std::vector<std::string> contextNames(bool core)
{
    std::set<std::string> names;
    if (core) {
        const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(eglGetProcAddress("glGetStringi"));
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i)
            names.insert(reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i))));
    } else if (const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) {
        std::string all(text);
        for (std::size_t begin = 0, space; begin < all.size(); begin = space + 1) {
            space = all.find(' ', begin);
            if (space == std::string::npos)
                space = all.size();
            if (space > begin)
                names.insert(all.substr(begin, space - begin));
        }
    }
    return {names.begin(), names.end()};
}

#ifdef PROBE_CALLS
std::vector<std::string> messages;

void GLAPIENTRY debugCB(GLenum, GLenum type, GLuint id, GLenum, GLsizei, const GLchar* message, const void*)
{
    messages.push_back(std::to_string(type) + ":" + std::to_string(id) + ":" + message);
}

// Calls through extra rows' pointers: debug output, object labels, immutable storage.
void checkCalls()
{
    check(pglDebugMessageCallback && pglDebugMessageInsert && pglPushDebugGroup && pglPopDebugGroup &&
              pglObjectLabel && pglGetObjectLabel && pglBufferStorage && pglTexStorage2D,
          "the pointers the calls need are loaded");
    if (failures)
        return;
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    pglDebugMessageCallback(debugCB, nullptr);
    pglDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 4711,
                          GL_DEBUG_SEVERITY_NOTIFICATION, -1, "extra rows work");
    pglPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 12, -1, "a group");
    pglPopDebugGroup();
    const std::vector<std::string> expected = {std::to_string(GL_DEBUG_TYPE_MARKER) + ":4711:extra rows work",
                                               std::to_string(GL_DEBUG_TYPE_PUSH_GROUP) + ":12:a group",
                                               std::to_string(GL_DEBUG_TYPE_POP_GROUP) + ":12:a group"};
    check(messages == expected, "the debug callback receives the inserted message and the group's two");

    const auto genBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(eglGetProcAddress("glGenBuffers"));
    const auto bindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(eglGetProcAddress("glBindBuffer"));
    const auto bufferParameter =
        reinterpret_cast<PFNGLGETBUFFERPARAMETERIVPROC>(eglGetProcAddress("glGetBufferParameteriv"));
    GLuint buffer = 0;
    genBuffers(1, &buffer);
    bindBuffer(GL_ARRAY_BUFFER, buffer);
    pglBufferStorage(GL_ARRAY_BUFFER, 64, nullptr, GL_DYNAMIC_STORAGE_BIT);
    GLint immutable = 0;
    bufferParameter(GL_ARRAY_BUFFER, GL_BUFFER_IMMUTABLE_STORAGE, &immutable);
    check(immutable == GL_TRUE, "glBufferStorage made the buffer's storage immutable");
    pglObjectLabel(GL_BUFFER, buffer, -1, "cube vertices");
    char label[32] = {};
    GLsizei length = 0;
    pglGetObjectLabel(GL_BUFFER, buffer, sizeof label, &length, label);
    check(std::string(label, static_cast<std::size_t>(length)) == "cube vertices",
          "the buffer's label reads back");

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    pglTexStorage2D(GL_TEXTURE_2D, 3, GL_RGBA8, 16, 16);
    GLint immutableFormat = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_FORMAT, &immutableFormat);
    check(immutableFormat == GL_TRUE, "glTexStorage2D made the texture immutable");
    check(glGetError() == GL_NO_ERROR, "no GL error");
}
#else
void checkCalls()
{
    std::printf("no calls: built without PROBE_CALLS\n");
}
#endif

int checkContext(bool core, const std::vector<std::string>& required)
{
    if (!makeContext(core)) {
        std::printf("FAIL: no surfaceless EGL %s context\n", core ? "core" : "compatibility");
        return 1;
    }
    glExtension::getInstance();
    // Building asks each context only what it has: a core one is never asked for the
    // GL string, which it would refuse with GL_INVALID_ENUM.
    const GLenum buildError = glGetError();
    check(buildError == GL_NO_ERROR, "building the registry left GL error " + std::to_string(buildError));
    const std::vector<std::string> listedNames = contextNames(core);
    const std::set<std::string> listed(listedNames.begin(), listedNames.end());

    // A pointer is what a build by the table's rules sets it to: the binding's
    // lookup (or its alias's) where a version row the context reaches or an
    // extension row it lists holds the name by an entry of its profile, else null.
    const glExtensionVersion version = contextVersion(core);
    check(version.major >= 3, "the context is GL 3.0 or later");
    const modelBuild build = modelLoad(listedNames, version, [](const std::string& name) {
        return reinterpret_cast<tableAddress>(eglGetProcAddress(name.c_str()));
    });
    for (std::size_t i = 0; i < knownEntryPoints.size(); ++i) {
        const tableEntry& e = knownEntryPoints[i];
        check(e.pointer() == build.pointerOf(i),
              e.name + " of " + e.extension +
                  (build.pointers[pointerIndices[i]] ? ": not the binding's lookup" : ": not null"));
    }

    const std::vector<std::string> rows = tableRows();
    std::set<std::string> builtin;
    for (const tableEntry& e : builtinEntryPoints)
        builtin.insert(e.extension);
    const std::size_t builtinRows = builtin.size();
    std::size_t listedRows = 0, listedExtra = 0, loadedEntryPoints = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (listed.count(rows[i])) {
            ++listedRows;
            listedExtra += i >= builtinRows;
        }
    for (const tableEntry& e : knownEntryPoints)
        loadedEntryPoints += e.pointer() != nullptr;
    std::printf(
        "%s: %zu rows (%zu extra), %zu entry points; listed and loaded: %zu rows (%zu extra), %zu entry "
        "points non-null\n",
        core ? "core" : "compatibility", rows.size(), rows.size() - builtinRows, knownEntryPoints.size(),
        listedRows, listedExtra, loadedEntryPoints);
    check(listedExtra < rows.size() - builtinRows, "at least one extra row is not listed, and so stays null");

    for (const std::string& name : required) {
        check(std::find(rows.begin(), rows.end(), name) != rows.end(), name + " is a row of the table");
        check(listed.count(name) > 0, name + " is listed by the context");
        check(glExtension::getInstance().isSupported(name), name + " is supported by the registry");
    }
    if (!failures)
        checkCalls();
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "table" && argc == 4)
        return checkTable(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "compat" || mode == "core")
        return checkContext(mode == "core", std::vector<std::string>(argv + 2, argv + argc));
    std::printf("usage: probe table ROWS ENTRIES | probe compat|core EXTENSION...\n");
    return 2;
}
