// GLEW's side of the comparison.
#include <GL/glew.h>

#include "peerQueries.h"

bool glewInitOnce()
{
    return glewInit() == GLEW_OK;
}

bool glewHasExtension(const char* name)
{
    return glewIsSupported(name) == GL_TRUE;
}
