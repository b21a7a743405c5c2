// Function-pointer types of the WGL entry points the registry can load. The table
// is one on every platform, so its WGL pointers (pwglCreateContextAttribsARB and the
// rest) exist everywhere and this header comes with the library everywhere. Off
// Windows it is harmless: the pointers stay null, as nothing lists WGL's rows, and it
// declares only these PFNWGL...PROC types, over handle types of its own names
// (glExtensionHDC, glExtensionHGLRC) rather than Win32's HDC and HGLRC, so that it
// clashes with no other declaration of those. On Windows the handles are Win32's,
// from <windows.h>, and the types are those of <GL/wglext.h>.
#pragma once

#ifdef _WIN32
#include <windows.h>
// WGL entry points use the Win32 calling convention (only 32-bit x86 differs).
#define GLEXTENSION_WINAPI WINAPI
#define GLEXTENSION_HDC HDC
#define GLEXTENSION_HGLRC HGLRC
#else
struct glExtensionHDC__;
struct glExtensionHGLRC__;
typedef struct glExtensionHDC__* glExtensionHDC;
typedef struct glExtensionHGLRC__* glExtensionHGLRC;
#define GLEXTENSION_WINAPI
#define GLEXTENSION_HDC glExtensionHDC
#define GLEXTENSION_HGLRC glExtensionHGLRC
#endif

// Win32's BOOL, INT, UINT and FLOAT are int, int, unsigned int and float.
typedef const char*(GLEXTENSION_WINAPI* PFNWGLGETEXTENSIONSSTRINGARBPROC)(GLEXTENSION_HDC hdc);
typedef int(GLEXTENSION_WINAPI* PFNWGLGETPIXELFORMATATTRIBIVARBPROC)(GLEXTENSION_HDC hdc, int iPixelFormat,
                                                                     int iLayerPlane,
                                                                     unsigned int nAttributes,
                                                                     const int* piAttributes, int* piValues);
typedef int(GLEXTENSION_WINAPI* PFNWGLGETPIXELFORMATATTRIBFVARBPROC)(GLEXTENSION_HDC hdc, int iPixelFormat,
                                                                     int iLayerPlane,
                                                                     unsigned int nAttributes,
                                                                     const int* piAttributes,
                                                                     float* pfValues);
typedef int(GLEXTENSION_WINAPI* PFNWGLCHOOSEPIXELFORMATARBPROC)(GLEXTENSION_HDC hdc, const int* piAttribIList,
                                                                const float* pfAttribFList,
                                                                unsigned int nMaxFormats, int* piFormats,
                                                                unsigned int* nNumFormats);
typedef GLEXTENSION_HGLRC(GLEXTENSION_WINAPI* PFNWGLCREATECONTEXTATTRIBSARBPROC)(
    GLEXTENSION_HDC hDC, GLEXTENSION_HGLRC hShareContext, const int* attribList);
typedef int(GLEXTENSION_WINAPI* PFNWGLSWAPINTERVALEXTPROC)(int interval);
typedef int(GLEXTENSION_WINAPI* PFNWGLGETSWAPINTERVALEXTPROC)(void);
