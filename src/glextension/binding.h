// The window-system binding behind the current GL context, as the registry sees it:
// which context is current, an entry-point lookup by name, the binding's own
// extension names, and the few GL queries that gathering makes.
#pragma once

class contextBinding {
public:
    using procAddress = void (*)();

    // The context current on this thread, or null when no context of this binding is.
    virtual const void* currentContext() const = 0;

    // glGetString(name) of the current context, or null.
    virtual const char* glString(unsigned int name) const;

    // glGetIntegerv(name) of the current context, 0 where it sets nothing.
    virtual int glInteger(unsigned int name) const;

    // The entry point of this name for the current context, or null.
    virtual procAddress getProcAddress(const char* name) const = 0;

    // The binding's own space-separated extension names, or null when it has none.
    virtual const char* extensionString() const = 0;

    // The binding's getter of those names where it is an entry point looked up by
    // name (WGL's wglGetExtensionsStringARB), found or not; null on every other
    // binding, which never looks it up: GLX answers a callable-looking stub for any
    // name.
    virtual procAddress extensionStringGetter() const { return nullptr; }

    // The binding of the context current on this thread, or null when no context is.
    static const contextBinding* current();

    // The same without a call into the bindings, where the window system keeps one
    // API's context at a time current on a thread and says which (libglvnd's dispatch
    // library): known is set, and the answer is that API's binding, whose
    // currentContext() then gives the context, or null when no context is current.
    // Elsewhere known is false, and current() is the way to ask. In a child process
    // after fork the dispatch library may still name the parent's API, until the first
    // call into libGLX or libEGL: ask current() first there.
    static const contextBinding* currentWithoutAsking(bool& known);

protected:
    // Trivial and not virtual: no binding is destroyed through this class, and the
    // library's own, with nothing to destroy, are never destroyed at all, so that a
    // registry queried from an exit handler still finds them whole.
    ~contextBinding() = default;
};

// Each binding answers itself when a context of its kind is current, else null.
const contextBinding* currentGLXBinding();
const contextBinding* currentEGLBinding();
const contextBinding* currentWGLBinding();
// The GLX and EGL bindings themselves, current or not.
const contextBinding& theGLXBinding();
const contextBinding& theEGLBinding();
