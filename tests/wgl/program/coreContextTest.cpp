// The registry on a WGL core-profile context made with wglCreateContextAttribsARB,
// the first context current when it is asked for. The list, the loaded pointers and
// the queries are checked against what the driver answers when asked directly: its
// names by index (glGetStringi), not the GL string that Wine's opengl32 gives here too.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

#include <glExtension.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "wglTestSupport.h"

int main()
{
    wglTest::checker check;
    wglTest::context legacy;
    if (!wglTest::createContext(legacy))
        return 2;
    const auto createContextAttribs = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        wglTest::driverLookup("wglCreateContextAttribsARB"));
    if (!createContextAttribs) {
        std::printf("the driver has no wglCreateContextAttribsARB\n");
        return 2;
    }
    const int attributes[] = {
        WGL_CONTEXT_MAJOR_VERSION_ARB,    4, WGL_CONTEXT_MINOR_VERSION_ARB, 5, WGL_CONTEXT_PROFILE_MASK_ARB,
        WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
    const HGLRC core = createContextAttribs(legacy.deviceContext, nullptr, attributes);
    if (!core || !wglMakeCurrent(legacy.deviceContext, core)) {
        std::printf("no core 4.5 context: %lu\n", GetLastError());
        return 2;
    }
    // Only the core context is left, current on the legacy one's window.
    wglDeleteContext(legacy.glContext);
    legacy.glContext = core;
    std::printf("GL_VERSION: %s\n", glGetString(GL_VERSION));

    // The driver's own answers: the names by index, the only list a core context
    // has, then WGL's. Wine's opengl32 answers the GL string too, with the names of a
    // compatibility context (GL_ARB_compatibility among them), which the registry
    // must not take.
    const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(wglTest::driverLookup("glGetStringi"));
    const auto getExtensionsString = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        wglTest::driverLookup("wglGetExtensionsStringARB"));
    if (!getStringi || !getExtensionsString) {
        std::printf("the driver has no glGetStringi or no wglGetExtensionsStringARB\n");
        return 2;
    }
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    check(count > 0, "GL_NUM_EXTENSIONS is above 0");
    std::vector<std::string> indexed;
    for (GLint i = 0; i < count; ++i)
        if (const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
            indexed.emplace_back(reinterpret_cast<const char*>(name));
    const auto* glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    std::vector<std::string> expected = indexed;
    std::printf("the GL string: %s; glGetStringi: %zu names\n",
                glNames ? (std::to_string(wglTest::splitNames(glNames).size()) + " names").c_str() : "null",
                indexed.size());
    const char* wglNames = getExtensionsString(legacy.deviceContext);
    for (const std::string& name : wglTest::splitNames(wglNames ? wglNames : ""))
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());

    glExtension& registry = glExtension::getInstance();
    const std::vector<std::string>& listed = registry.getExtensions();
    check(listed == expected,
          "the list is glGetStringi's and WGL's names, sorted: " + wglTest::difference(listed, expected));

    const wglTest::listedPointers seen = wglTest::checkListedPointers(check, listed);
    std::printf("core 4.5 under WGL: %zu names, %d known rows listed, %d pointers loaded\n", listed.size(),
                seen.rows, seen.loaded);

    // The first, the last and a middle one of the names that are not empty (a
    // doubled space lists an empty one).
    std::vector<std::string> named;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(named),
                 [](const std::string& name) { return !name.empty(); });
    check(!named.empty(), "some names are listed");
    if (!named.empty()) {
        for (const std::string& name : {named.front(), named.back(), named[named.size() / 2]}) {
            std::string swapped = name;
            for (char& c : swapped)
                if (std::isalpha(static_cast<unsigned char>(c)))
                    c = static_cast<char>(c ^ 0x20);
            check(registry.isSupported(swapped), "isSupported(" + swapped + ")");
            const std::string prefix = name.substr(0, name.size() - 1);
            const bool prefixListed =
                std::any_of(listed.begin(), listed.end(), [&](const std::string& other) {
                    return glExtension::toLower(other) == glExtension::toLower(prefix);
                });
            check(registry.isSupported(prefix) == prefixListed,
                  "isSupported(" + prefix + ") only when listed");
        }
    }
    check(!registry.isSupported(""), "an empty name is not supported");
    check(!registry.isSupported("GL_CUBEVIEW_no_such_extension"), "a made-up name is not supported");
    // What a program asks to tell a core context from a compatibility one.
    check(registry.isSupported("GL_ARB_compatibility") == wglTest::contains(indexed, "GL_ARB_compatibility"),
          "isSupported(GL_ARB_compatibility) as the context's own names say");

    wglTest::destroyContext(legacy);
    return check.finish("wglCoreContextTest");
}
