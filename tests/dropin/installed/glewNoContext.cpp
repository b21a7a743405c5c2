// <glExtension/glew.h> from an installed tree: glewInit with no context current
// answers GLEW's code for it, and the flags answer 0.
#include <glExtension/glew.h>

#include <cstdio>

int main()
{
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    std::printf("%u %s %d %d\n", status, reinterpret_cast<const char*>(glewGetErrorString(status)),
                GLEW_VERSION_3_3, GLEW_EXT_texture_filter_anisotropic);
    return status == GLEW_ERROR_NO_GL_VERSION && !GLEW_VERSION_3_3 ? 0 : 1;
}
