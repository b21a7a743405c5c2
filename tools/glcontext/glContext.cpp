// Picks the binding's maker, and what the makers share.
#include "glContext.h"

#include <cstring>
#include <iterator>

std::unique_ptr<madeContext> makeContext(const contextRequest& request, contextError& error)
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
    return "the driver offers no" + flag + " core profile of " + std::to_string(request.coreVersion.major) + '.' +
           std::to_string(request.coreVersion.minor);
}
