// Picks the binding's maker, and what the makers share.
#include "glContext.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include <cstring>
#include <iterator>

namespace {

std::unique_ptr<madeContext> makeBindingContext(const contextRequest& request, contextError& error)
{
    switch (request.binding) {
#ifdef _WIN32
    case bindingChoice::wgl:
        return makeWGLContext(request, error);
#else
    case bindingChoice::egl:
        return makeEGLContext(request, error);
    case bindingChoice::glx:
        return makeGLXContext(request, error);
#endif
    default:
        error = {contextError::binding, "this build has no such binding"};
        return nullptr;
    }
}

} // namespace

std::unique_ptr<madeContext> makeContext(const contextRequest& request, contextError& error)
{
    std::unique_ptr<madeContext> made = makeBindingContext(request, error);
    // A context that answers no version serves nothing: with no driver to load, GLX
    // falls back to an indirect context, which an X server that takes those (+iglx)
    // makes but cannot render for. It counts as none.
    const auto* version = made ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
    if (made && (!version || !*version)) {
        error = {contextError::binding, "the context answers no OpenGL version"};
        return nullptr;
    }
    return made;
}

bool hasExtension(const char* names, const char* name)
{
    if (!names)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = names; (at = std::strstr(at, name)); at += length)
        if ((at == names || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

std::vector<glVersion> coreVersionsToAsk(const contextRequest& request)
{
    if (request.coreVersion.major == 0)
        return {std::begin(coreVersions), std::end(coreVersions)};
    return {request.coreVersion};
}

std::string noCoreProfile(const contextRequest& request)
{
    const std::string flag = request.forwardCompatible ? " forward-compatible" : "";
    if (request.coreVersion.major == 0)
        return "the driver offers no" + flag + " core profile of 3.2 or later";
    return "the driver offers no" + flag + " core profile of " + std::to_string(request.coreVersion.major) +
           '.' + std::to_string(request.coreVersion.minor);
}
