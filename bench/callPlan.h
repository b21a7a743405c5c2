// The driver calls that building the registry makes on one context, as a plan that
// a program without the registry can make again, call for call, straight into EGL,
// GLX and GL, the binding found and its own names asked through the library's
// bindings as building asks them: the bare cost that building is held against. firstBuild records the
// plan from a real build (registryAccess.h's recordingBinding); bareCalls and
// registryBench replay it.
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"

struct plannedCall {
    enum kind {
        currentContext, // the binding's get-current-context call, which finds the binding
        glString,       // glGetString(value)
        glInteger,      // glGetIntegerv(value)
        lookup,         // the binding's getProcAddress(name)
        indexedNames, // glGetStringi(GL_EXTENSIONS, i) for i < value, through the last glGetStringi looked up
        bindingString, // the binding's own extension string, asked as the binding asks it
    };
    plannedCall(kind call, unsigned callValue = 0, std::string callName = {})
        : what(call), value(callValue), name(std::move(callName))
    {
    }

    kind what;
    unsigned value;
    std::string name;
};

struct callPlan {
    bool glx = false;
    std::vector<plannedCall> calls;

    std::size_t lookups() const
    {
        std::size_t count = 0;
        for (const plannedCall& call : calls)
            count += call.what == plannedCall::lookup;
        return count;
    }

    // Lookups of a name looked up before: a command that two loaded rows hold.
    std::size_t repeatedLookups() const
    {
        std::set<std::string> seen;
        std::size_t repeated = 0;
        for (const plannedCall& call : calls)
            if (call.what == plannedCall::lookup)
                repeated += !seen.insert(call.name).second;
        return repeated;
    }
};

inline const char* const plannedCallWords[] = {"current", "string",  "integer",
                                               "lookup",  "indexed", "bindingString"};

// One call a line: "string 0x1F02", "lookup glGenBuffers", "indexed 220".
inline std::string writePlan(const callPlan& plan)
{
    std::ostringstream out;
    out << (plan.glx ? "glx" : "egl") << '\n';
    for (const plannedCall& call : plan.calls) {
        out << plannedCallWords[call.what];
        if (call.what == plannedCall::lookup)
            out << ' ' << call.name;
        else if (call.what == plannedCall::glString || call.what == plannedCall::glInteger ||
                 call.what == plannedCall::indexedNames)
            out << ' ' << call.value;
        out << '\n';
    }
    return out.str();
}

// The plan in a file that writePlan wrote; false when it cannot be read.
inline bool readPlan(const char* path, callPlan& plan)
{
    std::ifstream in(path);
    std::string binding;
    if (!(in >> binding) || (binding != "glx" && binding != "egl"))
        return false;
    plan.glx = binding == "glx";
    for (std::string word; in >> word;) {
        plannedCall call{plannedCall::currentContext};
        bool known = false;
        for (int what = 0; what < static_cast<int>(std::size(plannedCallWords)); ++what)
            if (word == plannedCallWords[what]) {
                call.what = static_cast<plannedCall::kind>(what);
                known = true;
            }
        if (!known)
            return false;
        if (call.what == plannedCall::lookup && !(in >> call.name))
            return false;
        if ((call.what == plannedCall::glString || call.what == plannedCall::glInteger ||
             call.what == plannedCall::indexedNames) &&
            !(in >> call.value))
            return false;
        plan.calls.push_back(call);
    }
    return true;
}

// What the replayed calls answered, kept so that nothing is thrown away unseen.
struct replaySink {
    std::vector<const void*> answers;
    explicit replaySink(const callPlan& plan)
    {
        std::size_t count = 0;
        for (const plannedCall& call : plan.calls)
            count += call.what == plannedCall::indexedNames ? call.value : 1;
        answers.reserve(count);
    }
};

// Makes the plan's calls in order, straight into the driver. The names to look up are
// prepared beforehand (the plan's strings), so that only the calls remain.
inline void replayPlan(const callPlan& plan, replaySink& sink)
{
    sink.answers.clear();
    PFNGLGETSTRINGIPROC getStringi = nullptr;
    const contextBinding* binding = nullptr;
    for (const plannedCall& call : plan.calls) {
        switch (call.what) {
        case plannedCall::currentContext:
            // The binding's own get-current-context call, which finds the binding.
            binding = plan.glx ? currentGLXBinding() : currentEGLBinding();
            sink.answers.push_back(binding);
            break;
        case plannedCall::glString:
            sink.answers.push_back(glGetString(call.value));
            break;
        case plannedCall::glInteger: {
            GLint value = 0;
            glGetIntegerv(call.value, &value);
            sink.answers.push_back(reinterpret_cast<const void*>(static_cast<std::intptr_t>(value)));
            break;
        }
        case plannedCall::lookup: {
            const auto address =
                plan.glx ? glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(call.name.c_str()))
                         : eglGetProcAddress(call.name.c_str());
            if (call.name == "glGetStringi")
                getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(address);
            sink.answers.push_back(reinterpret_cast<const void*>(address));
            break;
        }
        case plannedCall::indexedNames:
            for (GLuint i = 0; getStringi && i < call.value; ++i)
                sink.answers.push_back(getStringi(GL_EXTENSIONS, i));
            break;
        case plannedCall::bindingString:
            sink.answers.push_back(binding ? binding->extensionString() : nullptr);
            break;
        }
    }
}
