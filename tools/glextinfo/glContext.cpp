// Picks the binding's maker; a binding this build lacks is refused with a reason.
#include "glContext.h"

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
    default:
        error = "this build has no such binding";
        return nullptr;
    }
}
