// What the tests of several contexts hold a registry to: the entry points of the
// rows its names list are the driver's own lookups, every other one null; and a
// thread that runs the steps a test hands it, one at a time, with its own current
// context.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "binding.h"
#include "fakeBinding.h"
#include "glExtension.h"

// Each entry point as read holds lookup(its name) when a row listed in names holds
// it, else null (a name that rows share has one pointer, loaded when any is listed).
inline void expectLoadedFor(const std::vector<std::string>& listed, const glExtensionVersion& context,
                            contextBinding::procAddress (*lookup)(const char*),
                            const std::function<contextBinding::procAddress(const tableEntry&)>& read)
{
    const std::set<std::string> loaded = loadedNames(listed, context);
    for (const tableEntry& entry : knownEntryPoints)
        EXPECT_EQ(read(entry), loaded.count(entry.name) ? lookup(entry.name.c_str()) : nullptr) << entry.name;
}

// A registry's entryPoints() against the rows its names list.
inline void expectEntryPointsFor(const glExtension& registry,
                                 contextBinding::procAddress (*lookup)(const char*))
{
    const glExtensionEntryPoints& entryPoints = registry.entryPoints();
    expectLoadedFor(registry.getExtensions(), registry.version(), lookup,
                    [&](const tableEntry& entry) { return entry.member(entryPoints); });
}

// The p pointers against the rows listed names hold on a context of this version.
inline void expectPointersFor(const std::vector<std::string>& listed,
                              contextBinding::procAddress (*lookup)(const char*),
                              const glExtensionVersion& context = glExtension::getInstance().version())
{
    expectLoadedFor(listed, context, lookup, [](const tableEntry& entry) { return entry.pointer(); });
}

inline void expectEveryPointerNull()
{
    expectLoadedFor({}, glExtensionVersion{0, 0, false, false}, nullptr,
                    [](const tableEntry& entry) { return entry.pointer(); });
}

// A thread that runs each step given to run() and returns when it is done; a failed
// expectation is reported as usual, an exception comes back to the caller.
class stepThread {
public:
    stepThread() : thread([this] { loop(); }) {}
    ~stepThread()
    {
        run({});
        thread.join();
    }
    stepThread(const stepThread&) = delete;
    stepThread& operator=(const stepThread&) = delete;

    void run(std::function<void()> step)
    {
        std::unique_lock<std::mutex> hold(lock);
        const bool last = !step;
        next = std::move(step);
        pending = true;
        changed.notify_all();
        if (last)
            return;
        changed.wait(hold, [this] { return !pending; });
        if (failure)
            std::rethrow_exception(std::exchange(failure, nullptr));
    }

private:
    void loop()
    {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [this] { return pending; });
            if (!next)
                return;
            try {
                next();
            } catch (...) {
                failure = std::current_exception();
            }
            pending = false;
            changed.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::function<void()> next;
    bool pending = false;
    std::exception_ptr failure;
    std::thread thread;
};
