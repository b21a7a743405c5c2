// The registry's inside, behind the public glExtension: one context's names, version
// and entry points, gathered through a window-system binding. The one registry, each
// per-context registry, and the tests and benchmarks (over bindings of their own)
// all build one of these.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binding.h"
#include "glExtension.h"
#include "registryLock.h"

class contextRegistry {
public:
    // Answers the binding of the context to build from, or null when none is current.
    using bindingChooser = std::function<const contextBinding*()>;

    // Binds to nothing yet: the first query made while chooseBinding answers a binding
    // builds it. With publishPointers, building and rebuilding also set the program-
    // wide p pointers (the one registry).
    explicit contextRegistry(bindingChooser chooseBinding, bool publishPointers = false);
    ~contextRegistry();

    contextRegistry(const contextRegistry&) = delete;
    contextRegistry& operator=(const contextRegistry&) = delete;

    // The public face of this registry.
    glExtension& registry() { return face; }
    const glExtension& registry() const { return face; }

    // Builds once a binding is chosen; true when built.
    bool build() const;
    void rebuild();

    bool isSupported(std::string_view name) const;
    bool isSupported(const char* name) const;
    const std::vector<std::string>& extensions() const;
    std::size_t count() const;
    const char* name(std::size_t index) const;
    const glExtensionEntryPoints& entryPoints() const;
    glExtensionVersion version() const;

    // The names as they stand, in order, without building (empty when not built).
    std::vector<std::string_view> sortedNames() const;

    // Around fork: takes the locks of every registry alive, so that no other thread
    // holds one midway through its work, and releases them after, in the parent and
    // in the child alike. Called from the process's fork handlers.
    static void holdEveryLock();
    static void releaseEveryLock();

    // Frees what every registry's later builds share (the names decoded once a
    // process), when the library's code goes and no registry builds again.
    static void releaseSharedNames();

private:
    struct snapshot;

    // A query's answer from answers: the version's for a version name, else the
    // names'.
    static bool versionOrName(const snapshot& answers, std::string_view name);
    bool isSupportedBuildingFirst(std::string_view name) const;

    // The answers in force, built first if need be (buildFirst, under buildLock).
    const snapshot* ensureBuilt() const;
    const snapshot* buildFirst() const;
    // Gathers and loads from binding into a new snapshot, keeps it and publishes it;
    // null, changing nothing, when the binding's context gives no GL version. Called
    // with buildLock held.
    const snapshot* buildFrom(const contextBinding* binding) const;

    glExtension face;
    const bindingChooser chooseBinding;
    const bool publishPointers;
    mutable registryLock buildLock;
    // Held while a snapshot's sorted names and its whole entry points are made, on
    // their first ask.
    mutable registryLock listLock;
    // The answers in force; null until built, and after a rebuild with no context.
    mutable std::atomic<const snapshot*> current{nullptr};
    // Every snapshot built, kept until the registry goes: a query that races a
    // rebuild reads one that is still alive, and getExtensions() references stay
    // valid.
    mutable std::vector<std::unique_ptr<snapshot>> built;
    // Whether the p pointers were ever set (under buildLock).
    mutable bool published = false;
    // The registries alive, linked under a process-wide lock, for holdEveryLock().
    contextRegistry* previousAlive = nullptr;
    contextRegistry* nextAlive = nullptr;
};
