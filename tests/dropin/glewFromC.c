/* <glExtension/glew.h> from C99 with no context current: glewInit's code and words
   for it, the flags all 0, glewIsSupported of an empty and a null list, and the
   library's version as glewGetString gives it. */
#include <glExtension/glew.h>

#include <stdio.h>
#include <string.h>

int main(void)
{
    char version[32];
    GLenum status;
    int failures = 0;
    glewExperimental = GL_TRUE;
    status = glewInit();
    snprintf(version, sizeof version, "%d.%d.%d", GLEXTENSION_VERSION_MAJOR, GLEXTENSION_VERSION_MINOR,
             GLEXTENSION_VERSION_PATCH);
    failures += status != GLEW_ERROR_NO_GL_VERSION;
    failures += strcmp((const char*)glewGetErrorString(status), "No GL version: no context is current") != 0;
    failures += strcmp((const char*)glewGetErrorString(GLEW_OK), "No error") != 0;
    failures += GLEW_VERSION_1_1 != GL_FALSE || GLEW_EXT_texture_filter_anisotropic != GL_FALSE;
    failures += glewIsSupported("") != GL_TRUE || glewIsSupported(NULL) != GL_FALSE ||
                glewIsExtensionSupported("") != GL_TRUE;
    failures +=
        glewIsSupported("GL_VERSION_1_1") != GL_FALSE || glewGetExtension("GL_VERSION_1_1") != GL_FALSE;
    failures += strcmp((const char*)glewGetString(GLEW_VERSION), version) != 0;
    failures += glewGetString(GLEW_VERSION_MAJOR)[0] != version[0] || glewGetString(99) != NULL;
    failures += glewExperimental != GL_TRUE;
    printf("%s: glewInit %u, version %s\n", failures ? "FAILED" : "ok", status, glewGetString(GLEW_VERSION));
    return failures ? 1 : 0;
}
