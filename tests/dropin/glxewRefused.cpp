// Compiled by the test dropin.glxewRefused, which expects the build to stop with
// the header's message: GLEW's GLX flags are not provided.
#include <glExtension/glew.h>

int main()
{
    return GLXEW_ARB_create_context ? 0 : 1;
}
