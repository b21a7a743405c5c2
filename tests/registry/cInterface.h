/* Functions of cInterface.c, a C99 user of the registry, for the C++ test. */
#ifndef CUBEVIEW_TEST_C_INTERFACE_H
#define CUBEVIEW_TEST_C_INTERFACE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How many of the names glExtensionName gives glExtensionIsSupported accepts. */
size_t cNamesThatAnswerSupported(void);
/* 1 when the registry lists buffer objects and a buffer made through the p
   pointers gets a name. */
int cBufferObjectsUsable(void);
/* pglGenBuffers as C sees it. */
const void* cGenBuffersPointer(void);

#ifdef __cplusplus
}
#endif

#endif
