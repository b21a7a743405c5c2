// The GL extension registry: which extensions and versions a GL context offers, and
// pointers to the entry points of the rows it knows.
//
// What it does:
// - chooses its window-system binding at run time by the context current on the
//   calling thread: GLX or EGL on Linux, WGL on Windows; it never changes which
//   context is current; in a child process after fork it keeps the context the child
//   made, on either API, and the child may make any call whatever the parent's other
//   threads were doing at the fork; but a context that was current in the parent at the fork is
//   dropped by libglvnd at the first call into its library (libEGL or libGLX) in the
//   child, the registry's first call included, as the program's own call would;
// - gathers the GL names from glGetStringi for every index on core and
//   forward-compatible profiles (their GL string only where they give none that way),
//   else from glGetString(GL_EXTENSIONS), or by index where that is null;
//   OpenGL ES 1, 2 and 3 contexts on EGL too, calling nothing ES lacks;
// - adds the window system's own names (GLX's, EGL's, or WGL's through
//   wglGetExtensionsStringARB) and keeps all of them in one byte-wise sorted list,
//   duplicates and the empty names of doubled spaces included;
// - answers whole-name queries ignoring ASCII letter case, in constant time; an
//   empty name is never supported; GL_VERSION_x_y and GL_ES_VERSION_x_y answer
//   whether the context is desktop GL, or ES, of at least that version (none is
//   below 1.0, and ES 1.0 and 1.1 are reached by ES 1 contexts only);
// - loads the entry points of the rows it knows: an extension row when its name is
//   listed (as listed, letter case and all), a version row when the context reaches
//   that version; the commands a core profile removes stay null there; the rest
//   stay null; WGL's bogus answers (1, 2, 3, -1) count as null; a command whose own
//   name finds nothing takes the address of its alias in the Khronos XML
//   (glGenBuffersARB for glGenBuffers, and the other way); each name is looked up
//   once per build, whichever rows hold it;
// - is built by the first call made while a context is current that gives its GL
//   version (a driver between glBegin and glEnd gives none), before which it holds
//   nothing and binds to nothing; gathering and loading are one step under one
//   lock, so concurrent callers wait and then see it whole;
// - is never destroyed: queries from atexit handlers and static destructors answer
//   as they did before exit.
//
// Several contexts: getInstance() and the p pointers serve the context that built
// them, until rebuild(). forCurrentContext() keeps a registry per context, with the
// entry points in entryPoints(); call forgetCurrentContext() before destroying a
// context whose registry was asked for.
//
// What it does not do:
// - reset the p pointers other than through rebuild(): they outlive the registry.
#pragma once

#include <string>
#include <vector>

#include "glExtensionC.h"

// A registry's entry points: one member per known entry point, named as the command
// (entryPoints().glGenBuffers), null until loaded for that registry's context.
struct glExtensionEntryPoints {
#define GLEXTENSION_ENTRY_POINT_MEMBER(row, name, type, apis) type name;
    GLEXTENSION_POINTERS(GLEXTENSION_ENTRY_POINT_MEMBER)
#undef GLEXTENSION_ENTRY_POINT_MEMBER
};

// The version of a registry's context, as its GL_VERSION string and profile say;
// all zero and false before the registry is built.
struct glExtensionVersion {
    int major;
    int minor;
    bool es;   // OpenGL ES (1, 2 or 3) rather than desktop GL
    bool core; // a core profile, or forward-compatible: the deprecated commands are gone
};

class contextRegistry;

// Only the public members are exported; the class itself is not, so that nothing
// private reaches a shared library's symbol table.
class glExtension {
public:
    // The one registry, whose entry points are the p pointers. It is built by the
    // first of its calls made while a GL context is current: this one,
    // isSupported(), getExtensions(), entryPoints(), version() or a call of the C
    // interface; until then it holds nothing and binds to nothing.
    GLEXTENSION_API static glExtension& getInstance();

    // The registry of the context current on the calling thread, built on its first
    // use and kept for that context; with no context current, an empty registry that
    // binds nothing. Any number of threads, each with its own context current, may
    // call this and query at once.
    GLEXTENSION_API static const glExtension& forCurrentContext();

    // Drops the registry of the context current on the calling thread; call it before
    // destroying that context, so that a later context reusing its handle gets a
    // registry of its own. References to the dropped registry dangle. A registry never
    // dropped stays in memory until the process ends, and answers for any later
    // context that reuses the handle.
    GLEXTENSION_API static void forgetCurrentContext();

    // Gathers again from the context current on the calling thread and reloads every
    // entry point (the p pointers too, for the one registry): those of rows no longer
    // loaded go back to null. With no context current it empties the registry, and
    // the next call made with a context current builds it again. Other threads must
    // not query or call through the pointers while it runs. Every build's names are
    // kept as long as the registry (the one registry's until the process ends), so
    // that lists and names taken before stay valid, with the old names; a rebuild that
    // gives the same answers as a kept build serves that one again. To switch between
    // contexts that are alive together, use forCurrentContext().
    GLEXTENSION_API void rebuild();

    // Whether the gathered names hold ext, ignoring ASCII letter case, or ext is a
    // version the context reaches (GL_VERSION_3_3, GL_ES_VERSION_3_0). An empty name
    // is never supported, nor a null one.
    GLEXTENSION_API bool isSupported(const std::string& ext) const;
    GLEXTENSION_API bool isSupported(const char* ext) const;

    // The gathered names, sorted byte-wise; until the registry is built, an empty list
    // of its own. Versions are never among them.
    GLEXTENSION_API const std::vector<std::string>& getExtensions() const;

    // This registry's entry points; for the one registry they equal the p pointers.
    GLEXTENSION_API const glExtensionEntryPoints& entryPoints() const;

    // The version of the context the registry was built on.
    GLEXTENSION_API glExtensionVersion version() const;

    // str with A-Z lowered and every other byte left as it is.
    GLEXTENSION_API static std::string toLower(const std::string& str);

    glExtension(const glExtension&) = delete;
    glExtension& operator=(const glExtension&) = delete;

private:
    explicit glExtension(contextRegistry* registry);
    ~glExtension();

    contextRegistry* const inside;

    friend class contextRegistry;
};
