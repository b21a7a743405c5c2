// Registries over bindings of the benchmarks' own, as the tests build them: a
// binding that passes every call to the real one and writes down the driver calls
// building makes (the plan that the bare programs make again), and one that answers
// the same strings from memory with lookups that cost nothing, which leaves the
// registry's own work.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"
#include "callPlan.h"
#include "contextRegistry.h"
#include "glExtension.h"
#include "pageFaults.h"

// A registry's inside over binding, not built yet; with publishPointers it loads the
// p pointers as the one registry does.
inline std::unique_ptr<contextRegistry> registryOver(const contextBinding& binding, bool publishPointers)
{
    return std::make_unique<contextRegistry>([&binding] { return &binding; }, publishPointers);
}

// Passes every call to the binding it wraps and writes each driver call into plan,
// with what it answered, for replayBinding.
class recordingBinding final : public contextBinding {
public:
    explicit recordingBinding(const contextBinding& wrapped, bool glx) : real(wrapped)
    {
        plan.glx = glx;
        // Choosing the binding is one get-current-context call of its own.
        plan.calls.push_back({plannedCall::currentContext});
    }

    const void* currentContext() const override { return real.currentContext(); }

    const char* glString(unsigned int name) const override
    {
        plan.calls.push_back({plannedCall::glString, name});
        const char* answer = real.glString(name);
        if (answer)
            strings[name] = answer;
        return answer;
    }

    int glInteger(unsigned int name) const override
    {
        plan.calls.push_back({plannedCall::glInteger, name});
        return integers[name] = real.glInteger(name);
    }

    procAddress getProcAddress(const char* name) const override
    {
        plan.calls.push_back({plannedCall::lookup, 0, name});
        const procAddress address = real.getProcAddress(name);
        if (address && std::strcmp(name, "glGetStringi") == 0) {
            // Its calls are the registry's own, straight through the pointer: a
            // stand-in counts them.
            realGetStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(address);
            recording = this;
            return reinterpret_cast<procAddress>(&countedGetStringi);
        }
        return address;
    }

    const char* extensionString() const override
    {
        plan.calls.push_back({plannedCall::bindingString});
        const char* answer = real.extensionString();
        if (answer)
            bindingNames = answer;
        return answer;
    }

    procAddress extensionStringGetter() const override { return real.extensionStringGetter(); }

    mutable callPlan plan;
    mutable std::map<unsigned, std::string> strings;
    mutable std::map<unsigned, int> integers;
    mutable std::vector<std::string> indexedNames; // glGetStringi's, null ones as empty
    mutable std::vector<bool> indexedNull;
    mutable std::string bindingNames;

private:
    static const GLubyte* APIENTRY countedGetStringi(GLenum name, GLuint index)
    {
        const recordingBinding& self = *recording;
        std::vector<plannedCall>& calls = self.plan.calls;
        // Only what a plan can say: GL_EXTENSIONS from index 0 upwards, one by one.
        const bool continues =
            !calls.empty() && calls.back().what == plannedCall::indexedNames && calls.back().value == index;
        if (name != GL_EXTENSIONS || (!continues && index != 0)) {
            std::fprintf(stderr, "glGetStringi(0x%x, %u) out of the order a plan can replay\n", name, index);
            std::abort();
        }
        if (!continues)
            calls.push_back({plannedCall::indexedNames, 0});
        ++calls.back().value;
        const GLubyte* answer = realGetStringi(name, index);
        self.indexedNames.emplace_back(answer ? reinterpret_cast<const char*>(answer) : "");
        self.indexedNull.push_back(answer == nullptr);
        return answer;
    }

    const contextBinding& real;
    inline static PFNGLGETSTRINGIPROC realGetStringi = nullptr;
    inline static const recordingBinding* recording = nullptr;
};

// Answers what a recordingBinding recorded, from memory, and every lookup with null
// at no cost but glGetStringi's, which answers the recorded names: building over it
// is the registry's own work alone.
class replayBinding final : public contextBinding {
public:
    explicit replayBinding(const recordingBinding& recorded)
        : strings(recorded.strings), integers(recorded.integers), bindingNames(recorded.bindingNames),
          hasBindingNames(!recorded.bindingNames.empty())
    {
        for (std::size_t i = 0; i < recorded.indexedNames.size(); ++i)
            indexed.push_back(recorded.indexedNull[i] ? nullptr : recorded.indexedNames[i].c_str());
    }
    replayBinding(const replayBinding&) = delete;

    const void* currentContext() const override { return this; }

    const char* glString(unsigned int name) const override
    {
        const auto found = strings.find(name);
        return found == strings.end() ? nullptr : found->second.c_str();
    }

    int glInteger(unsigned int name) const override
    {
        const auto found = integers.find(name);
        return found == integers.end() ? 0 : found->second;
    }

    procAddress getProcAddress(const char* name) const override
    {
        // Most names differ by their sixth byte; a lookup should cost next to nothing.
        if (name[2] == 'G' && name[3] == 'e' && name[4] == 't' && name[5] == 'S' &&
            std::strcmp(name, "glGetStringi") == 0) {
            answering = this;
            return reinterpret_cast<procAddress>(&replayedGetStringi);
        }
        return nullptr;
    }

    const char* extensionString() const override { return hasBindingNames ? bindingNames.c_str() : nullptr; }

private:
    static const GLubyte* APIENTRY replayedGetStringi(GLenum, GLuint index)
    {
        return index < answering->indexed.size() ? reinterpret_cast<const GLubyte*>(answering->indexed[index])
                                                 : nullptr;
    }

    std::map<unsigned, std::string> strings;
    std::map<unsigned, int> integers;
    std::string bindingNames;
    bool hasBindingNames;
    std::vector<const char*> indexed;
    inline static const replayBinding* answering = nullptr;
};

// Builds a registry over the real binding through a recordingBinding: the driver
// calls building makes, and their answers.
inline std::unique_ptr<recordingBinding> recordBuild(const contextBinding& real, bool glx)
{
    auto recorder = std::make_unique<recordingBinding>(real, glx);
    registryOver(*recorder, false)->build();
    return recorder;
}

// Rebuilds of a registry, each timed alone in nanoseconds. A registry keeps every
// answer it built until it goes, so a fresh one replaces it, untimed, every so many
// rebuilds: memory stays bounded, and each rebuild still gets storage of its own as
// it would in a program.
class timedRebuilds {
public:
    using maker = std::function<std::unique_ptr<contextRegistry>()>;
    explicit timedRebuilds(maker makeRegistry) : make(std::move(makeRegistry)) {}

    double operator()()
    {
        if (!inside || rebuilds == rebuildsPerRegistry) {
            inside.reset();
            inside = make();
            inside->build();
            rebuilds = 0;
        }
        const auto start = std::chrono::steady_clock::now();
        inside->registry().rebuild();
        const auto end = std::chrono::steady_clock::now();
        ++rebuilds;
        return std::chrono::duration<double, std::nano>(end - start).count();
    }

private:
    static constexpr int rebuildsPerRegistry = 32;
    maker make;
    std::unique_ptr<contextRegistry> inside;
    int rebuilds = 0;
};

// Minor page faults per rebuild, over a registry's whole life of rebuilds (a rebuild
// whose answers equal a kept build's frees its fresh ones again).
inline double faultsPerRebuild(const timedRebuilds::maker& make, int rebuilds)
{
    std::unique_ptr<contextRegistry> inside = make();
    inside->build();
    const long before = minorFaults();
    for (int i = 0; i < rebuilds; ++i)
        inside->registry().rebuild();
    return static_cast<double>(minorFaults() - before) / rebuilds;
}

// How many ascending runs a driver's list of names comes in: what sorting it costs.
inline std::size_t ascendingRuns(const std::string& names)
{
    std::size_t runs = 0;
    std::string previous;
    std::size_t begin = 0;
    while (begin <= names.size()) {
        std::size_t end = names.find(' ', begin);
        if (end == std::string::npos)
            end = names.size();
        const std::string name = names.substr(begin, end - begin);
        if (runs == 0 || name < previous)
            ++runs;
        previous = name;
        begin = end + 1;
    }
    return runs;
}
