// The registry's public face: the one registry and its p pointers, the registries
// kept per context, and the C interface. The work is contextRegistry's.
#include "glExtension.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "contextRegistry.h"

// Each pointer once, also where two rows hold its name.
extern "C" {
#define GLEXTENSION_DEFINE_POINTER(row, name, type, apis) type p##name = nullptr;
GLEXTENSION_POINTERS(GLEXTENSION_DEFINE_POINTER)
#undef GLEXTENSION_DEFINE_POINTER
PFNWGLGETEXTENSIONSSTRINGARBPROC pwglGetExtensionsStringARB = nullptr;
}

namespace {

// The one registry once made, for the C interface's queries: zero before any of the
// library's initialisers runs, so that reading it takes no guard of a static.
std::atomic<contextRegistry*> madeRegistry{nullptr};

// The registries are made on the heap and not destroyed with the library's statics:
// a C atexit handler or a C++ static destructor that runs after them still queries
// a live registry. They go last of all (releaseRegistries, below).
contextRegistry& theRegistry()
{
    // Constructing binds to nothing yet: the first query with a context current builds.
    static contextRegistry* const self = [] {
        auto* made = new contextRegistry(&contextBinding::current, true);
        madeRegistry.store(made, std::memory_order_release);
        return made;
    }();
    return *self;
}

// --- Registries per context ----------------------------------------------------

// A context handle names its context while it lives, whatever display or device
// context it is made current with (drivers give each context an address of its own),
// so one get-current call finds its registry; a handle freed and given to a new
// context is told apart only by forgetCurrentContext().
struct contextKey {
    const contextBinding* binding;
    const void* context;
    bool operator<(const contextKey& other) const
    {
        return std::tie(binding, context) < std::tie(other.binding, other.context);
    }
};

class contextRegistries;
contextRegistries& perContext();

class contextRegistries {
public:
    contextRegistries()
    {
#ifndef _WIN32
        // Every registry lock is held across fork, so that the child finds none held
        // by a thread it does not have: it can build, rebuild, forget and query
        // whatever the parent's other threads were doing. The map's lock comes first,
        // as making a registry under it takes the list of registries' lock.
        // A forked child also checks its contexts again: a first call into the
        // library of the parent's last-asked binding could drop the child's own
        // context of the other API (libglvnd's fork handling), so the choice goes
        // through current().
        pthread_atfork(
            [] {
                perContext().lock.lock();
                contextRegistry::holdEveryLock();
            },
            [] {
                contextRegistry::releaseEveryLock();
                perContext().lock.unlock();
            },
            [] {
                contextRegistry::releaseEveryLock();
                perContext().lock.unlock();
                perContext().generation.fetch_add(1, std::memory_order_relaxed);
            });
#endif
    }

    const glExtension& forCurrent()
    {
        // Once this thread has asked since the last fork and the last dropped registry,
        // one get-current call says which context is current: libglvnd's dispatch
        // library names the one API whose context can be current on the thread, without
        // a call. A thread that has had contexts of one window system only asks its
        // binding first, so that the same context costs that one call and a compare.
        // Without libglvnd the binding asked last is asked whether its context holds.
        const std::uint64_t generationNow = generation.load(std::memory_order_acquire);
        const lastContext last = lastAsked;
        if (last.generation == generationNow) {
            const void* context = nullptr;
            const bool asked = last.registry && !last.severalApis;
            if (asked) {
                context = last.binding->currentContext();
                if (context == last.context)
                    return last.registry->registry();
            }
            bool known = false;
            const contextBinding* binding = contextBinding::currentWithoutAsking(known);
            if (known) {
                if (!binding)
                    return none.registry();
                if (!asked || binding != last.binding)
                    context = binding->currentContext();
                if (context == last.context && binding == last.binding)
                    return last.registry->registry();
                if (context)
                    return registryOf({binding, context}, generationNow, last);
            } else if (!asked && last.registry && last.binding->currentContext() == last.context) {
                return last.registry->registry();
            }
        }

        // The first question on this thread, or after a fork: the child's dispatch
        // library may still name the parent's API, so the choice asks the bindings.
        const contextBinding* binding = contextBinding::current();
        const void* context = binding ? binding->currentContext() : nullptr;
        if (!context) {
            lastAsked = {nullptr, nullptr, generationNow, nullptr, last.severalApis};
            return none.registry();
        }
        return registryOf({binding, context}, generationNow, last);
    }

    void forgetCurrent()
    {
        const contextBinding* binding = contextBinding::current();
        if (!binding)
            return;
        const contextKey key{binding, binding->currentContext()};
        std::unique_ptr<contextRegistry> dropped;
        {
            const registryLock::hold holding(lock);
            const auto found = registriesByContext.find(key);
            if (found == registriesByContext.end())
                return;
            dropped = std::move(found->second);
            registriesByContext.erase(found);
            // Every thread's last-asked registry is checked again.
            generation.fetch_add(1, std::memory_order_acq_rel);
        }
        lastAsked = {};
    }

private:
    // This thread's last answer, while generation holds: a context's registry, or
    // none (a null registry) when no context was current.
    struct lastContext {
        const contextBinding* binding = nullptr;
        const void* context = nullptr;
        std::uint64_t generation = 0;
        contextRegistry* registry = nullptr;
        bool severalApis = false; // this thread has had contexts of two bindings
    };
    static thread_local lastContext lastAsked;

    // The registry of key, made on its first use and built, and kept as this thread's
    // last answer in place of last.
    const glExtension& registryOf(const contextKey& key, std::uint64_t generationNow, const lastContext& last)
    {
        contextRegistry* registry;
        {
            const registryLock::hold holding(lock);
            auto& slot = registriesByContext[key];
            if (!slot) {
                const contextBinding* binding = key.binding;
                slot = std::make_unique<contextRegistry>([binding] { return binding; });
            }
            registry = slot.get();
        }
        // Built outside the map's lock, so that threads on other contexts go on.
        registry->build();
        lastAsked = {key.binding, key.context, generationNow, registry,
                     last.severalApis || (last.binding && last.binding != key.binding)};
        return registry->registry();
    }

    registryLock lock;
    std::map<contextKey, std::unique_ptr<contextRegistry>> registriesByContext;
    std::atomic<std::uint64_t> generation{1};
    // The registry of no context: never built.
    contextRegistry none{[] { return static_cast<const contextBinding*>(nullptr); }};
};

thread_local contextRegistries::lastContext contextRegistries::lastAsked;

contextRegistries& perContext()
{
    static contextRegistries* const registries = new contextRegistries();
    return *registries;
}

// Both made as the library loads, so that no thread is midway through making one
// when another forks.
[[maybe_unused]] const bool madeAtLoad = (theRegistry(), perContext(), true);

#if defined(__GNUC__) && !defined(_WIN32)
// The registries go when the library's code does, so that a plugin that took the
// library in and is unloaded leaves no memory behind. A destructor function of
// priority 101 (a GCC and Clang attribute) runs after every exit handler, static
// destructor and destructor function of default priority, in this library and in
// a program linked with it: queries made from those at exit still find the
// registries. On Windows they are kept to the end.
__attribute__((destructor(101))) void releaseRegistries()
{
    delete &perContext();
    delete &theRegistry();
    contextRegistry::releaseSharedNames();
}
#endif

} // namespace

// --- glExtension -------------------------------------------------------------------

glExtension::glExtension(contextRegistry* registry) : inside(registry) {}

glExtension::~glExtension() = default;

glExtension& glExtension::getInstance()
{
    contextRegistry& self = theRegistry();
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
    inside->rebuild();
}

bool glExtension::isSupported(const std::string& ext) const
{
    return inside->isSupported(std::string_view(ext));
}

bool glExtension::isSupported(const char* ext) const
{
    return inside->isSupported(ext);
}

const std::vector<std::string>& glExtension::getExtensions() const
{
    return inside->extensions();
}

const glExtensionEntryPoints& glExtension::entryPoints() const
{
    return inside->entryPoints();
}

glExtensionVersion glExtension::version() const
{
    return inside->version();
}

// --- The C interface ---------------------------------------------------------------

extern "C" int glExtensionIsSupported(const char* name)
{
    const contextRegistry* made = madeRegistry.load(std::memory_order_acquire);
    return (made ? *made : theRegistry()).isSupported(name) ? 1 : 0;
}

extern "C" size_t glExtensionCount(void)
{
    return theRegistry().count();
}

extern "C" const char* glExtensionName(size_t index)
{
    return theRegistry().name(index);
}
