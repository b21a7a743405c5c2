/* The GL extension registry for C programs and other languages' foreign-function
   interfaces: queries of the one process-wide registry, and the entry-point
   pointers it loads. C99; the C++ header glExtension.h includes this one, so C and
   C++ parts of one program share the same pointers.

   The registry is built by the first call made while a GL context is current; until
   then it holds nothing. See glExtension.h for what it does and does not do. */
#ifndef GLEXTENSION_C_H
#define GLEXTENSION_C_H

#ifdef _WIN32
#include <windows.h> /* <GL/gl.h> needs the Win32 declarations first */
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <stddef.h>

#include "glExtensionExport.h"
#include "glExtensionTable.h"
#include "glExtensionVersion.h"
#include "glExtensionWGL.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One pointer per known entry point, named p + its name, null until the one
   registry loads it; they are its first context's, and outlive it. */
#define GLEXTENSION_DECLARE_POINTER(row, name, type, apis) extern GLEXTENSION_API type p##name;
GLEXTENSION_POINTERS(GLEXTENSION_DECLARE_POINTER)
#undef GLEXTENSION_DECLARE_POINTER
extern GLEXTENSION_API PFNWGLGETEXTENSIONSSTRINGARBPROC pwglGetExtensionsStringARB;

/* 1 when the one registry lists name, ignoring ASCII letter case, or name is a GL
   or ES version (GL_VERSION_3_3, GL_ES_VERSION_3_0) that its context reaches; else
   0, also for a null or empty name. */
GLEXTENSION_API int glExtensionIsSupported(const char* name);

/* How many names the one registry lists, and the one at index in byte-wise order
   (NULL past the end). The strings live as long as the registry's names do. */
GLEXTENSION_API size_t glExtensionCount(void);
GLEXTENSION_API const char* glExtensionName(size_t index);

#ifdef __cplusplus
}
#endif

#endif /* GLEXTENSION_C_H */
