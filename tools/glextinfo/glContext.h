// Making the GL context that glextinfo reports on: which binding, which kind, and
// the context itself, current on this thread for as long as it lives.
#pragma once

#include <memory>
#include <string>

enum class bindingChoice { egl, glx, wgl };
enum class contextKind { compatibility, core, es };

struct contextRequest {
#ifdef _WIN32
    bindingChoice binding = bindingChoice::wgl;
#else
    bindingChoice binding = bindingChoice::egl;
#endif
    contextKind kind = contextKind::compatibility;
    int esVersion = 0; // 1, 2 or 3 with contextKind::es
};

// A context made current by makeContext; destroying it releases the context and
// whatever was opened for it (display, surface, window).
class madeContext {
public:
    virtual ~madeContext() = default;
};

// Makes the context asked for current, or answers null with error saying, in one
// line, what failed.
std::unique_ptr<madeContext> makeContext(const contextRequest& request, std::string& error);

// The first core versions to ask for, highest first: a driver may give exactly the
// version asked, so the highest it offers is found by asking down to 3.2.
struct glVersion {
    int major, minor;
};
inline constexpr glVersion coreVersions[] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1},
                                             {4, 0}, {3, 3}, {3, 2}};

// Whether the space-separated list names (null for none) holds name as a whole word.
bool hasExtension(const char* names, const char* name);

// One per binding, each in a file of its own; makeContext picks by request.binding.
std::unique_ptr<madeContext> makeEGLContext(const contextRequest& request, std::string& error);
std::unique_ptr<madeContext> makeGLXContext(const contextRequest& request, std::string& error);
std::unique_ptr<madeContext> makeWGLContext(const contextRequest& request, std::string& error);
