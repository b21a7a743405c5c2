// A C++ program whose global object, made before the registry's first call, queries
// the one registry and the per-context one from its destructor: both must answer as
// they did before exit. Prints "answered at exit" when every answer held.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "glExtension.h"
#include "surfacelessContext.h"

namespace {

struct answers {
    std::vector<std::string> names;
    bool bufferObjects = false;
    glExtensionVersion version{0, 0, false, false};
    bool genBuffers = false;

    static answers of(const glExtension& registry)
    {
        return {registry.getExtensions(), registry.isSupported("GL_ARB_vertex_buffer_object"),
                registry.version(), registry.entryPoints().glGenBuffers != nullptr};
    }
    bool operator==(const answers& other) const
    {
        return names == other.names && bufferObjects == other.bufferObjects &&
               version.major == other.version.major && version.minor == other.version.minor &&
               genBuffers == other.genBuffers;
    }
};

struct queriesAtExit {
    answers one;
    answers perContext;
    ~queriesAtExit()
    {
        if (!(answers::of(glExtension::getInstance()) == one) ||
            !(answers::of(glExtension::forCurrentContext()) == perContext) || !pglGenBuffers) {
            std::fputs("the registry answered otherwise at exit\n", stderr);
            std::_Exit(1);
        }
        std::puts("answered at exit");
    }
} atExit;

} // namespace

int main()
{
    if (!makeSurfacelessContext()) {
        std::fputs("no surfaceless EGL context\n", stderr);
        std::_Exit(2);
    }
    atExit.one = answers::of(glExtension::getInstance());
    atExit.perContext = answers::of(glExtension::forCurrentContext());
    if (atExit.one.names.empty() || !atExit.one.bufferObjects || !atExit.perContext.genBuffers) {
        std::fputs("no names or no buffer objects before exit\n", stderr);
        std::_Exit(1);
    }
    return 0;
}
