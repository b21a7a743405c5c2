/* What the standard-name header <glExtension/gl.h> and the GLEW-style header
   <glExtension/glew.h> call in the library: the one call that builds the one
   registry for the current context, and the answers GLEW's functions give. C99 and
   C++; the generated headers map GLEW's names onto these. */
#ifndef GLEXTENSION_DROP_IN_H
#define GLEXTENSION_DROP_IN_H

#include "glExtensionC.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the one registry and its p pointers for the context current on the
   calling thread, and answers 1; answers 0 when no context is current or it gives
   no version. The first call keeps a registry built before on a context of the
   same version; every later call gathers and loads again, so call it once after
   making a context current, and again after making another one current. No other
   thread may query the registry or call through its pointers meanwhile. */
GLEXTENSION_API int glExtensionInit(void);

/* GLEW's glewInit: glExtensionInit, answered as GLEW's codes (0, or 1 when no
   context is current or it gives no version, 2 on a GL 1.0 context). */
GLEXTENSION_API GLenum glExtensionGlewInit(void);

/* Where GLEW's glewExperimental is kept: accepted and never read, as every command
   the context offers is loaded anyway. */
GLEXTENSION_API GLboolean* glExtensionGlewExperimental(void);

/* GL_TRUE when every name of the space-separated list is supported by the one
   registry's context (extensions as listed, versions as reached); an empty list is
   true, a null one false. */
GLEXTENSION_API GLboolean glExtensionGlewIsSupported(const char* names);

/* GL_TRUE when the one registry lists name; a version is never listed. */
GLEXTENSION_API GLboolean glExtensionGlewGetExtension(const char* name);

/* The words of a glewInit code, and the library's version as GLEW's glewGetString
   gives its own (1: "major.minor.patch", 2, 3, 4: each number); NULL for any other. */
GLEXTENSION_API const GLubyte* glExtensionGlewGetErrorString(GLenum error);
GLEXTENSION_API const GLubyte* glExtensionGlewGetString(GLenum name);

#ifdef __cplusplus
}
#endif

#endif /* GLEXTENSION_DROP_IN_H */
