// GLEW's side of the comparison.
#include <GL/glew.h>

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
