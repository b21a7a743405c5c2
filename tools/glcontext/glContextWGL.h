// The WGL maker's first step on its own, for programs that make more contexts on
// its window (the WGL tests): a hidden window, a pixel format chosen with plain
// Win32 and WGL 1.0 calls, so that nothing depends on the extensions a test asks
// about, and a legacy context on it. makeContext builds on it.
#pragma once

#include <windows.h>

#include "glContext.h"

struct wglWindowContext {
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
};

// Fills made and makes its context current; false with error set, what was made
// so far left in made for destroyWGLWindowContext.
bool makeLegacyWGLContext(wglWindowContext& made, contextError& error);

// Releases made's context where it is current on this thread, deletes it, then the
// window's device context and the window; each only where made holds one.
void destroyWGLWindowContext(wglWindowContext& made);
