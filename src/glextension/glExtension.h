// The GL extension registry: which extensions the current context offers, and
// program-wide pointers to the entry points of the extensions it knows.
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

    // The gathered names, sorted byte-wise.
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
    // under the lock, the first time it is called with a context current.
    void build() const;
    void getExtensionStrings(const windowSystem& binding) const;
    void getFunctionPointers(const windowSystem& binding) const;

    const bindingChooser chooseBinding;
    // Built on first use, which may be a const query; written only under buildLock,
    // before built is set, and read only after built is seen set.
    mutable std::vector<std::string> extensions;
    mutable std::mutex buildLock;
    mutable std::atomic<bool> built{false};

    // Tests and benchmarks build registries over bindings of their own.
    friend struct glExtensionTestAccess;
};
