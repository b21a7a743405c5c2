// The calls behind <glExtension/gl.h> and <glExtension/glew.h>: building the one
// registry for the current context on request, and GLEW's answers over it. Every
// answer comes from the registry, that is from the context's version and its list
// of names, never from whether a lookup returned something.
#include "glExtensionDropIn.h"

#include <atomic>
#include <cstring>
#include <string>

#include "binding.h"
#include "glExtension.h"

#ifndef GL_CONTEXT_FLAGS
#define GL_CONTEXT_FLAGS 0x821E
#endif
#ifndef GL_CONTEXT_PROFILE_MASK
#define GL_CONTEXT_PROFILE_MASK 0x9126
#endif

namespace {

// The version of the current context as its own strings give it, in the registry's
// terms, to tell whether a registry built before glExtensionInit's first call was
// built on a context like this one.
glExtensionVersion currentVersion(const contextBinding& binding)
{
    glExtensionVersion found{0, 0, false, false};
    const char* text = binding.glString(GL_VERSION);
    if (!text)
        return found;
    if (std::strncmp(text, "OpenGL ES", 9) == 0) {
        found.es = true;
        text += 9;
    }
    while (*text && (*text < '0' || *text > '9'))
        ++text;
    for (; *text >= '0' && *text <= '9'; ++text)
        found.major = found.major * 10 + (*text - '0');
    if (*text == '.')
        for (++text; *text >= '0' && *text <= '9'; ++text)
            found.minor = found.minor * 10 + (*text - '0');
    if (!found.es && found.major >= 3) {
        const int flags = binding.glInteger(GL_CONTEXT_FLAGS);
        const int profile =
            (found.major > 3 || found.minor >= 2) ? binding.glInteger(GL_CONTEXT_PROFILE_MASK) : 0;
        found.core =
            (flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) || (profile & GL_CONTEXT_CORE_PROFILE_BIT);
    }
    return found;
}

bool sameVersion(const glExtensionVersion& a, const glExtensionVersion& b)
{
    return a.major == b.major && a.minor == b.minor && a.es == b.es && a.core == b.core;
}

// No lock of its own: the registry's build is locked already, and one held here
// across it would be one more for a fork to leave held.
std::atomic<bool> initialisedBefore{false};

// GLEW's name of GL 1.2.1 is GL 1.2's.
std::string registryName(std::string name)
{
    if (name == "GL_VERSION_1_2_1")
        name.resize(14);
    return name;
}

bool isVersionName(const char* name)
{
    return std::strncmp(name, "GL_VERSION_", 11) == 0 || std::strncmp(name, "GL_ES_VERSION_", 14) == 0;
}

const GLubyte* bytes(const char* text)
{
    return reinterpret_cast<const GLubyte*>(text);
}

#define GLEXTENSION_TEXT(x) #x
#define GLEXTENSION_NUMBER(x) GLEXTENSION_TEXT(x)

} // namespace

extern "C" int glExtensionInit(void)
{
    const contextBinding* binding = contextBinding::current();
    if (!binding)
        return 0;
    glExtension& registry = glExtension::getInstance(); // builds it when it was never built
    // Later calls follow the program onto another context, as GLEW's do; so does the
    // first where the registry was built before on a context of another kind.
    if (initialisedBefore.exchange(true, std::memory_order_acq_rel) ||
        !sameVersion(registry.version(), currentVersion(*binding)))
        registry.rebuild();
    return registry.version().major > 0 ? 1 : 0;
}

extern "C" GLenum glExtensionGlewInit(void)
{
    if (!glExtensionInit())
        return 1; // GLEW_ERROR_NO_GL_VERSION
    const glExtensionVersion version = glExtension::getInstance().version();
    if (!version.es && version.major == 1 && version.minor == 0)
        return 2; // GLEW_ERROR_GL_VERSION_10_ONLY
    return 0;
}

extern "C" GLboolean* glExtensionGlewExperimental(void)
{
    static GLboolean experimental = GL_FALSE;
    return &experimental;
}

extern "C" GLboolean glExtensionGlewIsSupported(const char* names)
{
    if (!names)
        return GL_FALSE;
    const glExtension& registry = glExtension::getInstance();
    const char* at = names;
    while (*at) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        const char* end = std::strchr(at, ' ');
        const std::size_t length = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (!registry.isSupported(registryName(std::string(at, length))))
            return GL_FALSE;
        at += length;
    }
    return GL_TRUE;
}

extern "C" GLboolean glExtensionGlewGetExtension(const char* name)
{
    if (!name || isVersionName(name))
        return GL_FALSE;
    return glExtensionIsSupported(name) ? GL_TRUE : GL_FALSE;
}

extern "C" const GLubyte* glExtensionGlewGetErrorString(GLenum error)
{
    switch (error) {
    case 0:
        return bytes("No error");
    case 1:
        return bytes("No GL version: no context is current");
    case 2:
        return bytes("OpenGL 1.1 or later is needed");
    case 3:
        return bytes("GLX 1.2 or later is needed");
    case 4:
        return bytes("GLX extensions need a GLX display");
    default:
        return bytes("Unknown error");
    }
}

extern "C" const GLubyte* glExtensionGlewGetString(GLenum name)
{
    switch (name) {
    case 1:
        return bytes(GLEXTENSION_NUMBER(GLEXTENSION_VERSION_MAJOR) "." GLEXTENSION_NUMBER(
            GLEXTENSION_VERSION_MINOR) "." GLEXTENSION_NUMBER(GLEXTENSION_VERSION_PATCH));
    case 2:
        return bytes(GLEXTENSION_NUMBER(GLEXTENSION_VERSION_MAJOR));
    case 3:
        return bytes(GLEXTENSION_NUMBER(GLEXTENSION_VERSION_MINOR));
    case 4:
        return bytes(GLEXTENSION_NUMBER(GLEXTENSION_VERSION_PATCH));
    default:
        return nullptr;
    }
}
