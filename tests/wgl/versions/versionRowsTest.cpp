// The registry built with version rows, up to GL_VERSION_4_6, on a WGL core 3.2+
// context and on a compatibility one. opengl32.dll exports GL 1.1 and no later
// command, so GL_VERSION_3_0's commands can only come through wglGetProcAddress:
// they are loaded on both contexts, each version answers as the context's version
// says, versions above it stay null, and the commands that the core profile removes
// stay null there though the driver answers for them.
#include <glExtension.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "wglTestSupport.h"

using wglTest::contextDescription;
using wglTest::pointerNamed;
using wglTest::pointersNow;
using wglTest::tablePointers;

namespace {

bool sameVersion(const glExtensionVersion& version, const contextDescription& context)
{
    return version.major == context.major && version.minor == context.minor && version.es == context.es &&
           version.core == context.core;
}

// Every version the Khronos XML names answers whether the context is of its API
// and at least that version, in any letter case, and none is listed.
void checkVersionQueries(wglTest::checker& check, const std::string& what, const glExtension& registry,
                         const contextDescription& context)
{
    struct versionName {
        const char* prefix;
        bool es;
        std::vector<int> versions; // major * 10 + minor
    };
    const versionName versionNames[] = {
        {"GL_VERSION_", false, {10, 11, 12, 13, 14, 15, 20, 21, 30, 31, 32, 33, 40, 41, 42, 43, 44, 45, 46}},
        {"GL_ES_VERSION_", true, {20, 30, 31, 32}},
    };
    const int contextVersion = context.major * 10 + context.minor;
    for (const versionName& names : versionNames)
        for (int version : names.versions) {
            const std::string name =
                names.prefix + std::to_string(version / 10) + "_" + std::to_string(version % 10);
            const bool expected = names.es == context.es && contextVersion >= version;
            std::string lowered = name;
            for (char& c : lowered)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            check(registry.isSupported(name) == expected && registry.isSupported(lowered) == expected,
                  what + ": isSupported(" + name + ") is " + (expected ? "true" : "false") +
                      " in either case");
            check(!wglTest::contains(registry.getExtensions(), name), what + ": " + name + " is not listed");
        }
}

} // namespace

int main()
{
    wglTest::checker check;
    wglTest::context window;
    if (!wglTest::createContext(window))
        return 2;
    const HGLRC compatibility = window.glContext;
    const contextDescription compatibilityContext = wglTest::describeCurrentContext();
    const HGLRC core = wglTest::createCoreContext(window.deviceContext, 3, 2);
    if (!core || !wglMakeCurrent(window.deviceContext, core)) {
        std::printf("no core 3.2 context: %lu\n", GetLastError());
        return 2;
    }
    const contextDescription coreContext = wglTest::describeCurrentContext();
    std::printf("GL_VERSION: %s\n", glGetString(GL_VERSION));
    if (!coreContext.core || coreContext.major * 10 + coreContext.minor < 32 || compatibilityContext.core) {
        std::printf("the driver did not make a 3.2+ core and a compatibility context\n");
        return 2;
    }

    // GL_VERSION_3_0's commands: none of them is in opengl32.dll's export table,
    // where GL 1.1's are.
    std::vector<const char*> version30;
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension == "GL_VERSION_3_0")
            version30.push_back(entry.name.c_str());
    check(!version30.empty(), "the build has a GL_VERSION_3_0 row");
    const HMODULE opengl = GetModuleHandleA("opengl32.dll");
    check(opengl && GetProcAddress(opengl, "glBindTexture") && GetProcAddress(opengl, "glDrawArrays"),
          "opengl32.dll exports GL 1.1's glBindTexture and glDrawArrays");
    int exported = 0;
    for (const char* name : version30)
        if (opengl && GetProcAddress(opengl, name)) {
            ++exported;
            std::printf("FAIL: opengl32.dll exports %s\n", name);
        }
    check(exported == 0, "opengl32.dll exports none of GL_VERSION_3_0's commands");

    // The one registry, built on the core context.
    glExtension& one = glExtension::getInstance();
    check(sameVersion(one.version(), coreContext), "version() is the core context's");
    checkVersionQueries(check, "core", one, coreContext);
    const tablePointers pointers = pointersNow();
    const int loaded = wglTest::checkEntryPoints(check, "core p pointer", pointers, coreContext);
    wglTest::checkEntryPoints(check, "core entryPoints()", wglTest::entryPointsOf(one), coreContext);
    int version30Loaded = 0;
    for (const char* name : version30)
        version30Loaded += pointerNamed(pointers, name) != nullptr;
    check(version30Loaded == static_cast<int>(version30.size()),
          "every GL_VERSION_3_0 command is loaded: " + std::to_string(version30Loaded) + " of " +
              std::to_string(version30.size()));
    std::printf("core %d.%d: %d pointers loaded, GL_VERSION_3_0's %zu among them\n", coreContext.major,
                coreContext.minor, loaded, version30.size());
    // GL_VERSION_4_6, above a 4.5 context: null (checked above), though the driver
    // answers for some of its commands.
    int above = 0, answered = 0;
    for (const tableEntry& entry : knownEntryPoints)
        if (entry.extension == "GL_VERSION_4_6") {
            ++above;
            answered += wglTest::driverLookup(entry.name.c_str()) != nullptr;
        }
    check(above > 0, "the build has a GL_VERSION_4_6 row");
    std::printf("GL_VERSION_4_6: %d entries, %d of them answered by the driver\n", above, answered);

    // Removed from the core profile, yet the driver answers for them.
    const char* const removedFromCore[] = {"glLoadTransposeMatrixf", "glWindowPos2i"};
    for (const char* name : removedFromCore) {
        if (!wglTest::driverLookup(name))
            std::printf("note: the driver has no %s on the core context\n", name);
        check(pointerNamed(pointers, name) == nullptr,
              std::string("p") + name + " is null on the core context");
    }

    // Called through the 3.0 pointers.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    int listed = 0;
    for (GLint i = 0; i < count; ++i)
        if (const GLubyte* name = pglGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
            listed += wglTest::contains(one.getExtensions(), reinterpret_cast<const char*>(name));
    check(count > 0 && listed == count, "every name pglGetStringi gives is listed");
    GLuint vertexArray = 0;
    pglGenVertexArrays(1, &vertexArray);
    pglBindVertexArray(vertexArray);
    check(vertexArray != 0 && pglIsVertexArray(vertexArray) == GL_TRUE,
          "a vertex array made and bound through the pointers");
    pglBindVertexArray(0);
    pglDeleteVertexArrays(1, &vertexArray);

    // The compatibility context's own registry: the same versions, the removed
    // commands too.
    if (!wglMakeCurrent(window.deviceContext, compatibility))
        return 2;
    const glExtension& onCompatibility = glExtension::forCurrentContext();
    check(sameVersion(onCompatibility.version(), compatibilityContext),
          "the compatibility registry's version() is its context's");
    checkVersionQueries(check, "compatibility", onCompatibility, compatibilityContext);
    const tablePointers compatibilityEntries = wglTest::entryPointsOf(onCompatibility);
    wglTest::checkEntryPoints(check, "compatibility entryPoints()", compatibilityEntries,
                              compatibilityContext);
    for (const char* name : removedFromCore)
        check(pointerNamed(compatibilityEntries, name) != nullptr || !wglTest::driverLookup(name),
              std::string(name) + " is loaded on the compatibility context");
    for (const char* name : version30)
        check(pointerNamed(compatibilityEntries, name) != nullptr,
              std::string(name) + " is loaded on the compatibility context");

    glExtension::forgetCurrentContext();
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(core);
    wglTest::destroyContext(window);
    return check.finish("wglVersionRowsTest");
}
