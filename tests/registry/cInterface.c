/* The registry as a C program uses it: compiled as C99, through glExtensionC.h
   alone, over the same one registry and p pointers as the C++ side. */
#include "cInterface.h"

#include <string.h>

#include "glExtensionC.h"

size_t cNamesThatAnswerSupported(void)
{
    size_t supported = 0;
    const size_t count = glExtensionCount();
    for (size_t i = 0; i < count; ++i) {
        const char* name = glExtensionName(i);
        if (name && glExtensionIsSupported(name))
            ++supported;
    }
    return supported;
}

int cBufferObjectsUsable(void)
{
    if (!glExtensionIsSupported("GL_ARB_vertex_buffer_object") || !pglGenBuffers || !pglDeleteBuffers)
        return 0;
    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    pglDeleteBuffers(1, &buffer);
    return buffer != 0;
}

const void* cGenBuffersPointer(void)
{
    /* Read through a data pointer: ISO C has no conversion of function pointers. */
    const void* address = 0;
    memcpy(&address, &pglGenBuffers, sizeof address);
    return address;
}
