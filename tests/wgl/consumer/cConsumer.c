/* A C99 program on Windows over the registry's C interface, on a WGL context. */
#include <glExtensionC.h>

#include <stdio.h>
#include <string.h>

#include "wglContext.h"

static int failures = 0;

/* Counts a failure and goes on, so one run can report several. */
static void check(int holds, const char* what)
{
    if (!holds) {
        printf("c consumer: FAILED: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    size_t count, i;
    int named = 1, sorted = 1;
    GLuint buffer = 0;
    GLint size = 0;
    const float data[2] = {1, 2};

    if (!makeWglContext())
        return 1;
    count = glExtensionCount();
    check(count > 0, "glExtensionCount() gives the gathered names");
    for (i = 0; i < count; ++i) {
        const char* name = glExtensionName(i);
        if (!name) {
            named = 0;
            /* Stops before the next round, which would hand this null to strcmp as the previous
               name. */
            break;
        }
        /* Only a strictly greater predecessor breaks the order, so equal neighbours pass. */
        if (i > 0 && strcmp(glExtensionName(i - 1), name) > 0)
            sorted = 0;
    }
    check(named, "every index below the count has a name");
    check(sorted, "the names come sorted byte-wise");
    check(glExtensionName(count) == NULL, "glExtensionName(count) is NULL");
    check(glExtensionIsSupported("wgl_arb_extensions_string") == 1,
          "the WGL names are there, in any letter case");
    check(glExtensionIsSupported(NULL) == 0, "a null name is not supported");
    check(glExtensionIsSupported("") == 0, "the empty name is not supported");
    /* Through void (*)(void), the type every function pointer converts to quietly. */
    check(pglGenBuffers && (void (*)(void))pglGenBuffers == (void (*)(void))wglGetProcAddress("glGenBuffers"),
          "pglGenBuffers is wglGetProcAddress's");
    check(pwglGetExtensionsStringARB != NULL, "pwglGetExtensionsStringARB is loaded");
    /* Ends here because the calls below go through the loaded pointers, and pglGenBuffers may be
       null if a check failed. */
    if (failures)
        return 1;

    /* A round trip through the driver: two floats go in, so the size asked back must be 8 bytes.
       Both buffer and size start at 0, so calls that did nothing would fail the check. */
    pglGenBuffers(1, &buffer);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    pglDeleteBuffers(1, &buffer);
    /* Deleting the buffer leaves the variable holding its old name, so it can still be tested
       here. */
    check(buffer != 0 && size == (GLint)sizeof data, "a buffer through the pointers has its size");
    if (failures == 0)
        printf("c consumer: registry %d.%d.%d, %u names: all checks passed\n", GLEXTENSION_VERSION_MAJOR,
               GLEXTENSION_VERSION_MINOR, GLEXTENSION_VERSION_PATCH, (unsigned)count);
    return failures == 0 ? 0 : 1;
}
