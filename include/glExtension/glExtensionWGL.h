// Function-pointer types of the WGL entry points the registry can load. They are
// declared here on every platform so that the one table compiles everywhere; on
// Windows the handle types come from <windows.h>, elsewhere they are opaque.
#pragma once

#ifdef _WIN32
#include <windows.h>
// WGL entry points use the Win32 calling convention (only 32-bit x86 differs).
#define GLEXTENSION_WINAPI WINAPI
#else
struct HDC__;
struct HGLRC__;
typedef struct HDC__* HDC;
typedef struct HGLRC__* HGLRC;
#define GLEXTENSION_WINAPI
#endif

// Win32's BOOL, INT, UINT and FLOAT are int, int, unsigned int and float.
typedef const char*(GLEXTENSION_WINAPI* PFNWGLGETEXTENSIONSSTRINGARBPROC)(HDC hdc);
typedef int(GLEXTENSION_WINAPI* PFNWGLGETPIXELFORMATATTRIBIVARBPROC)(HDC hdc, int iPixelFormat,
                                                                     int iLayerPlane,
                                                                     unsigned int nAttributes,
                                                                     const int* piAttributes, int* piValues);
typedef int(GLEXTENSION_WINAPI* PFNWGLGETPIXELFORMATATTRIBFVARBPROC)(HDC hdc, int iPixelFormat,
                                                                     int iLayerPlane,
                                                                     unsigned int nAttributes,
                                                                     const int* piAttributes,
                                                                     float* pfValues);
typedef int(GLEXTENSION_WINAPI* PFNWGLCHOOSEPIXELFORMATARBPROC)(HDC hdc, const int* piAttribIList,
                                                                const float* pfAttribFList,
                                                                unsigned int nMaxFormats, int* piFormats,
                                                                unsigned int* nNumFormats);
typedef HGLRC(GLEXTENSION_WINAPI* PFNWGLCREATECONTEXTATTRIBSARBPROC)(HDC hDC, HGLRC hShareContext,
                                                                     const int* attribList);
typedef int(GLEXTENSION_WINAPI* PFNWGLSWAPINTERVALEXTPROC)(int interval);
typedef int(GLEXTENSION_WINAPI* PFNWGLGETSWAPINTERVALEXTPROC)(void);
