// The GL extension registry: which extensions the current context offers, and
// program-wide pointers to the entry points of the extensions it knows.
//
// What it does:
// - chooses its window-system binding at run time by the context current on the
//   calling thread: GLX or EGL on Linux, WGL on Windows;
// - gathers the GL names from glGetString(GL_EXTENSIONS), or, where that is null
//   (core and forward-compatible profiles), from glGetStringi for every index;
//   OpenGL ES 1, 2 and 3 contexts on EGL too, calling nothing ES lacks;
// - adds the window system's own names (GLX's, EGL's, or WGL's through
//   wglGetExtensionsStringARB) and keeps all of them in one byte-wise sorted list,
//   duplicates and the empty names of doubled spaces included;
// - answers whole-name queries ignoring ASCII letter case; an empty name is never
//   supported;
// - loads the entry points of the known extensions it lists, name for name as
//   listed, and leaves the rest null; WGL's bogus answers (1, 2, 3, -1) count as
//   null; wglGetExtensionsStringARB is looked up on WGL only;
// - is built by the first call made while a context is current, before which it
//   holds nothing and binds to nothing; built once, gathering and loading in one
//   step under one lock, so concurrent callers wait and then see it whole.
//
// What it does not do:
// - keep apart several contexts: the list and the pointers are those of the context
//   it was built on, for the whole process, whichever context is current later (on
//   WGL, pointers of one context need not work in another);
// - gather again: names a later context offers are never seen;
// - load by GL version: a core function is loaded only when an extension of the
//   table that carries it is listed (no row of the table is an ES extension, so ES
//   contexts load none);
// - handle GL errors: on a core context glGetString(GL_EXTENSIONS) leaves its
//   GL_INVALID_ENUM for the caller's next glGetError;
// - reset the pointers: they outlive the registry.
#pragma once

#ifdef _WIN32
#include <windows.h> // <GL/gl.h> needs the Win32 declarations first
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "glExtensionExport.h"
#include "glExtensionTable.h"
#include "glExtensionWGL.h"

class windowSystem;

// One pointer per known entry point, named p + its name, null until loaded and
// never reset, so it outlives the registry.
#define GLEXTENSION_DECLARE_POINTER(extension, name, type) extern GLEXTENSION_API type p##name;
GLEXTENSION_TABLE(GLEXTENSION_DECLARE_POINTER)
#undef GLEXTENSION_DECLARE_POINTER
extern GLEXTENSION_API PFNWGLGETEXTENSIONSSTRINGARBPROC pwglGetExtensionsStringARB;

class GLEXTENSION_API glExtension {
public:
    // The one registry. It is built by the first call to this, getExtensions() or
    // isSupported() made while a GL context is current; until then it holds nothing
    // and binds to nothing.
    static glExtension& getInstance();

    // Whether the gathered names hold ext, ignoring ASCII letter case. An empty name
    // is never supported.
    bool isSupported(const std::string& ext) const;

    // The gathered names, sorted byte-wise; until the registry is built, an empty
    // list of its own, which building leaves empty.
    const std::vector<std::string>& getExtensions();

    // str with A-Z lowered and every other byte left as it is.
    static std::string toLower(const std::string& str);

    glExtension(const glExtension&) = delete;
    glExtension& operator=(const glExtension&) = delete;

private:
    // Answers the binding of the current context, or null when none is current.
    using bindingChooser = std::function<const windowSystem*()>;

    explicit glExtension(bindingChooser chooseBinding);
    ~glExtension() = default;

    // Chooses the binding, gathers the names and loads their rows, all in one step
    // under the lock, the first time it is called with a context current. True once
    // built.
    bool build() const;
    void getExtensionStrings(const windowSystem& binding) const;
    void getFunctionPointers(const windowSystem& binding) const;

    const bindingChooser chooseBinding;
    // Built on first use, which may be a const query; written only under buildLock,
    // before built is set, and read only once built is seen set.
    mutable std::vector<std::string> extensions;
    mutable std::mutex buildLock;
    mutable std::atomic<bool> built{false};

    // Tests and benchmarks build registries over bindings of their own.
    friend struct glExtensionTestAccess;
};
