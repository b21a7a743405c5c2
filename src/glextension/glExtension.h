// The GL extension registry: which extensions the current context offers, and
// program-wide pointers to the entry points of the extensions it knows.
#pragma once

#ifdef _WIN32
#include <windows.h> // <GL/gl.h> needs the Win32 declarations first
#endif
#include <GL/gl.h>
#include <GL/glext.h>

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
    // The one registry, built on the first call; a GL context must be current then.
    static glExtension& getInstance();

    // Whether the gathered names hold ext, ignoring ASCII letter case.
    bool isSupported(const std::string& ext) const;

    // The gathered names, sorted byte-wise; gathered again first when empty.
    const std::vector<std::string>& getExtensions();

    // str with A-Z lowered and every other byte left as it is.
    static std::string toLower(const std::string& str);

    glExtension(const glExtension&) = delete;
    glExtension& operator=(const glExtension&) = delete;

private:
    explicit glExtension(const windowSystem& binding);
    ~glExtension() = default;

    void getExtensionStrings();
    void getFunctionPointers();

    const windowSystem& binding;
    std::vector<std::string> extensions;

    // Tests and benchmarks build registries over bindings of their own.
    friend struct glExtensionTestAccess;
};
