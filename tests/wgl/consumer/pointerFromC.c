/* A C file in a C++ program: the pointer it sees must be the one the C++ code sees. */
#include <glExtensionC.h>

const void* pglGenBuffersAsCSeesIt(void);

const void* pglGenBuffersAsCSeesIt(void)
{
    return (const void*)&pglGenBuffers;
}
