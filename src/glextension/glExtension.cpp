// The registry's public face: the one registry and its p pointers, the registries
// kept per context, and the C interface. The work is glExtensionCore's.
#include "glExtension.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "glExtensionCore.h"

// Each pointer once, also where two rows hold its name.
extern "C" {
#define GLEXTENSION_DEFINE_POINTER(row, name, type, apis) type p##name = nullptr;
GLEXTENSION_POINTERS(GLEXTENSION_DEFINE_POINTER)
#undef GLEXTENSION_DEFINE_POINTER
PFNWGLGETEXTENSIONSSTRINGARBPROC pwglGetExtensionsStringARB = nullptr;
}

namespace {

glExtensionCore& theRegistry()
{
    // Constructing binds to nothing yet: the first query with a context current builds.
    static glExtensionCore self(&windowSystem::current, true);
    return self;
}

// --- Registries per context ----------------------------------------------------

struct contextKey {
    const windowSystem* binding;
    const void* context;
    const void* display;
    bool operator<(const contextKey& other) const
    {
        return std::tie(binding, context, display) < std::tie(other.binding, other.context, other.display);
    }
};

class contextRegistries;
contextRegistries& perContext();

class contextRegistries {
public:
    contextRegistries()
    {
#ifndef _WIN32
        // A forked child checks its contexts again: a first call into the library of
        // the parent's last-asked binding could drop the child's own context of the
        // other API (libglvnd's fork handling), so the choice goes through current().
        pthread_atfork(nullptr, nullptr,
                       [] { perContext().generation.fetch_add(1, std::memory_order_relaxed); });
#endif
    }

    const glExtension& forCurrent()
    {
        // The last context this thread asked for, while no registry has been dropped
        // since: one get-current call of its binding tells whether it still holds.
        const std::uint64_t generationNow = generation.load(std::memory_order_acquire);
        if (lastAsked.core && lastAsked.generation == generationNow &&
            lastAsked.binding->currentContext() == lastAsked.context)
            return lastAsked.core->registry();

        const windowSystem* binding = windowSystem::current();
        if (!binding)
            return none.registry();
        const contextKey key{binding, binding->currentContext(), binding->currentDisplay()};
        glExtensionCore* core;
        {
            const registryLock::hold holding(lock);
            auto& slot = byContext[key];
            if (!slot)
                slot = std::make_unique<glExtensionCore>([binding] { return binding; });
            core = slot.get();
        }
        // Built outside the map's lock, so that threads on other contexts go on.
        core->build();
        lastAsked = {binding, key.context, generationNow, core};
        return core->registry();
    }

    void forgetCurrent()
    {
        const windowSystem* binding = windowSystem::current();
        if (!binding)
            return;
        const contextKey key{binding, binding->currentContext(), binding->currentDisplay()};
        std::unique_ptr<glExtensionCore> dropped;
        {
            const registryLock::hold holding(lock);
            const auto found = byContext.find(key);
            if (found == byContext.end())
                return;
            dropped = std::move(found->second);
            byContext.erase(found);
            // Every thread's last-asked registry is checked again.
            generation.fetch_add(1, std::memory_order_acq_rel);
        }
        lastAsked = {};
    }

private:
    struct lastContext {
        const windowSystem* binding = nullptr;
        const void* context = nullptr;
        std::uint64_t generation = 0;
        glExtensionCore* core = nullptr;
    };
    static thread_local lastContext lastAsked;

    registryLock lock;
    std::map<contextKey, std::unique_ptr<glExtensionCore>> byContext;
    std::atomic<std::uint64_t> generation{1};
    // The registry of no context: never built.
    glExtensionCore none{[] { return static_cast<const windowSystem*>(nullptr); }};
};

thread_local contextRegistries::lastContext contextRegistries::lastAsked;

contextRegistries& perContext()
{
    static contextRegistries registries;
    return registries;
}

} // namespace

// --- glExtension -------------------------------------------------------------------

glExtension::glExtension(glExtensionCore* inside) : core(inside) {}

glExtension::~glExtension() = default;

glExtension& glExtension::getInstance()
{
    glExtensionCore& self = theRegistry();
    self.build();
    return self.registry();
}

const glExtension& glExtension::forCurrentContext()
{
    return perContext().forCurrent();
}

void glExtension::forgetCurrentContext()
{
    perContext().forgetCurrent();
}

void glExtension::rebuild()
{
    core->rebuild();
}

bool glExtension::isSupported(const std::string& ext) const
{
    return core->isSupported(std::string_view(ext));
}

bool glExtension::isSupported(const char* ext) const
{
    return core->isSupported(ext);
}

const std::vector<std::string>& glExtension::getExtensions() const
{
    return core->extensions();
}

const glExtensionEntryPoints& glExtension::entryPoints() const
{
    return core->entryPoints();
}

glExtensionVersion glExtension::version() const
{
    return core->version();
}

// --- The C interface ---------------------------------------------------------------

extern "C" int glExtensionIsSupported(const char* name)
{
    return theRegistry().isSupported(name) ? 1 : 0;
}

extern "C" size_t glExtensionCount(void)
{
    return theRegistry().count();
}

extern "C" const char* glExtensionName(size_t index)
{
    return theRegistry().name(index);
}
