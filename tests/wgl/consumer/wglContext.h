/* A hidden window with a legacy WGL context made current, in plain Win32 and WGL 1.0
   calls; C99 and C++ alike. */
#ifndef WGL_CONTEXT_H
#define WGL_CONTEXT_H

#include <windows.h>

#include <stdio.h>
#include <string.h>

/* 1 once the context is current; 0, with a line saying why, when it cannot be. */
static int makeWglContext(void)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA windowClass;
    PIXELFORMATDESCRIPTOR format;
    HWND window;
    HDC deviceContext;
    HGLRC context;
    int chosen;

    memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "glExtensionConsumer";
    window = RegisterClassA(&windowClass)
                 ? CreateWindowA("glExtensionConsumer", "consumer", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, NULL,
                                 NULL, instance, NULL)
                 : NULL;
    if (!window) {
        printf("no window: %lu\n", GetLastError());
        return 0;
    }
    deviceContext = GetDC(window);
    memset(&format, 0, sizeof format);
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    chosen = ChoosePixelFormat(deviceContext, &format);
    if (!chosen || !SetPixelFormat(deviceContext, chosen, &format)) {
        printf("no pixel format: %lu\n", GetLastError());
        return 0;
    }
    context = wglCreateContext(deviceContext);
    if (!context || !wglMakeCurrent(deviceContext, context)) {
        printf("no current WGL context: %lu\n", GetLastError());
        return 0;
    }
    return 1;
}

#endif /* WGL_CONTEXT_H */
