// Picks the binding's maker; a binding this build lacks is refused with a reason.
#include "glContext.h"

#include <cstring>

std::unique_ptr<madeContext> makeContext(const contextRequest& request, std::string& error)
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
    // Reached for a binding whose case is compiled out: egl and glx on Windows, wgl elsewhere.
    default:
        error = "this build has no such binding";
        return nullptr;
    }
}

bool hasExtension(const char* names, const char* name)
{
    if (!names)
        return false;
    const std::size_t length = std::strlen(name);
    // Looking for "GL_a" in "GL_ab GL_a", the first hit is followed by 'b' and passed over, the
    // second ends the list and counts. name must not be empty, since the search moves on by its
    // length.
    for (const char* at = names; (at = std::strstr(at, name)); at += length)
        if ((at == names || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}
