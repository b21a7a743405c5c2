// LD_PRELOAD library: a driver that does not list GL_ARB_vertex_buffer_object.
// Mesa offers no way to hide the extension, so glGetString(GL_EXTENSIONS) is
// answered with the driver's string less that one name; every other query, and
// the string itself apart from the name, comes from the next library in line
// (the driver, or a tracer preloaded after this one).
//
// Only the classic string is edited: the registry reads no other, and a reader of
// glGetStringi would still see the name.
#include <GL/gl.h>
#include <dlfcn.h>

#include <mutex>
#include <sstream>
#include <string>

namespace {

const std::string hidden = "GL_ARB_vertex_buffer_object";

using getStringProc = const GLubyte* (*)(GLenum);

getStringProc nextGetString()
{
    static const auto next = reinterpret_cast<getStringProc>(dlsym(RTLD_NEXT, "glGetString"));
    return next;
}

// The driver's names in their order, single-spaced, without the hidden one.
std::string withoutHidden(const char* names)
{
    std::istringstream in(names);
    std::string name, result;
    while (in >> name)
        if (name != hidden)
            result += (result.empty() ? "" : " ") + name;
    return result;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const GLubyte* glGetString(GLenum name)
{
    const GLubyte* answer = nextGetString() ? nextGetString()(name) : nullptr;
    if (name != GL_EXTENSIONS || !answer)
        return answer;
    // One context per process in the viewer; the string stays valid until the next call.
    static std::mutex lock;
    static std::string edited;
    std::lock_guard<std::mutex> guard(lock);
    edited = withoutHidden(reinterpret_cast<const char*>(answer));
    return reinterpret_cast<const GLubyte*>(edited.c_str());
}
