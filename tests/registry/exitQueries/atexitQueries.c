/* A C99 program whose atexit handler, registered before the registry's first call,
   queries the registry: it must answer as it did before exit. The first call is a
   C one, glExtensionCount(), with a context current: it builds the registry. Prints
   "answered at exit" when every answer held. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "glExtensionC.h"
#include "surfacelessContext.h"

static size_t countBefore;
static int bufferObjectsBefore;
static char lastNameBefore[256];

static int sameAnswers(void)
{
    const size_t count = glExtensionCount();
    const char* last = count ? glExtensionName(count - 1) : NULL;
    return count == countBefore &&
           glExtensionIsSupported("GL_ARB_vertex_buffer_object") == bufferObjectsBefore && last &&
           strcmp(last, lastNameBefore) == 0 && pglGenBuffers && pglDeleteBuffers;
}

static void queryAtExit(void)
{
    if (!sameAnswers()) {
        fputs("the registry answered otherwise at exit\n", stderr);
        _Exit(1);
    }
    puts("answered at exit");
}

int main(void)
{
    const char* last;
    if (atexit(queryAtExit) != 0)
        return 2;
    if (!makeSurfacelessContext()) {
        fputs("no surfaceless EGL context\n", stderr);
        _Exit(2);
    }
    countBefore = glExtensionCount();
    bufferObjectsBefore = glExtensionIsSupported("GL_ARB_vertex_buffer_object");
    last = countBefore ? glExtensionName(countBefore - 1) : NULL;
    if (!last || strlen(last) >= sizeof lastNameBefore || !bufferObjectsBefore || !pglGenBuffers) {
        fputs("the first C call built nothing usable\n", stderr);
        _Exit(1);
    }
    strcpy(lastNameBefore, last);
    return 0;
}
