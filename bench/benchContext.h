// The contexts the build benchmarks run on, made by glextinfo's own context makers
// so that the registry's programs and the bare ones start from the same state:
//   egl compat | egl core | glx compat | glx core
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "glContext.h"

struct benchContextKind {
    bool glx = false;
    bool core = false;

    std::string label() const
    {
        return std::string(glx ? "GLX" : "EGL") + (core ? " core" : " compatibility");
    }
};

// Reads "egl|glx" and "compat|core"; false on anything else.
inline bool parseContextKind(const char* binding, const char* kind, benchContextKind& into)
{
    const bool bindingKnown = !std::strcmp(binding, "egl") || !std::strcmp(binding, "glx");
    const bool kindKnown = !std::strcmp(kind, "compat") || !std::strcmp(kind, "core");
    into.glx = !std::strcmp(binding, "glx");
    into.core = !std::strcmp(kind, "core");
    return bindingKnown && kindKnown;
}

// The context made current on this thread, or null with the reason printed.
inline std::unique_ptr<madeContext> makeBenchContext(const benchContextKind& kind)
{
    contextRequest request;
    request.binding = kind.glx ? bindingChoice::glx : bindingChoice::egl;
    request.kind = kind.core ? contextKind::core : contextKind::compatibility;
    contextError error;
    std::unique_ptr<madeContext> made = makeContext(request, error);
    if (!made)
        std::fprintf(stderr, "%s: %s\n", kind.label().c_str(), error.reason.c_str());
    return made;
}
