// GLEW's side of the comparison.
#include <GL/glew.h>
#include <GL/glxew.h>

#include "peerQueries.h"

bool glewInitOnce()
{
    return glewInit() == GLEW_OK;
}

void timeGlewInit(benchmark::State& state)
{
    for (auto _ : state)
        if (!glewInitOnce()) {
            state.SkipWithError("glewInit failed");
            break;
        }
}

bool glewHasExtension(const char* name)
{
    return glewIsSupported(name) == GL_TRUE;
}

bool glewInitForQueries()
{
    // On an EGL context GLEW loads GL and then finds no GLX display: its GL answers stand.
    const GLenum result = glewInit();
    return result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY;
}

bool glewPeerHasExtension(const char* name)
{
    return (name[0] == 'G' && name[1] == 'L' && name[2] == 'X' ? glxewIsSupported(name)
                                                               : glewIsSupported(name)) == GL_TRUE;
}
