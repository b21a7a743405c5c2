// WGL: lookups through wglGetProcAddress, and the extension names that
// wglGetExtensionsStringARB gives for the current device context.
#include "binding.h"

#include <windows.h>

#include <cstdint>
#include <new>

#include "glExtensionWGL.h"
#include "registryLock.h"

namespace {

class wglBinding final : public contextBinding {
public:
    const void* currentContext() const override { return wglGetCurrentContext(); }

    procAddress getProcAddress(const char* name) const override
    {
        PROC found = wglGetProcAddress(name);
        // Some drivers answer 1, 2, 3 or -1 instead of null for a name they lack.
        switch (reinterpret_cast<std::intptr_t>(found)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case -1:
            return nullptr;
        default:
            return reinterpret_cast<procAddress>(found);
        }
    }

    // The getter this thread's extensionString() looked up, while its context is still
    // current: the one registry stores it without a second lookup.
    procAddress extensionStringGetter() const override
    {
        if (!lastGetter.context || lastGetter.context != wglGetCurrentContext())
            return getProcAddress("wglGetExtensionsStringARB");
        return lastGetter.getter;
    }

    const char* extensionString() const override
    {
        lastGetter = {wglGetCurrentContext(), getProcAddress("wglGetExtensionsStringARB")};
        const auto getExtensionsString =
            reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(lastGetter.getter);
        HDC deviceContext = wglGetCurrentDC();
        return deviceContext && getExtensionsString ? getExtensionsString(deviceContext) : nullptr;
    }

private:
    struct lookedUpGetter {
        HGLRC context;
        procAddress getter;
    };
    static thread_local lookedUpGetter lastGetter;
};

thread_local wglBinding::lookedUpGetter wglBinding::lastGetter{nullptr, nullptr};

// Initialised before the program runs (its constructor is trivial), so that asking
// for it costs no guard.
const wglBinding binding;

} // namespace

const contextBinding* currentWGLBinding()
{
    return wglGetCurrentContext() ? &binding : nullptr;
}

// The registry's locks, on Windows: a slim reader/writer lock, taken exclusively,
// made in the lock's own storage.
static_assert(sizeof(SRWLOCK) <= sizeof(void*) && alignof(SRWLOCK) <= alignof(void*),
              "an SRWLOCK fits the registry lock's storage");

registryLock::registryLock() noexcept
{
    new (state) SRWLOCK(SRWLOCK_INIT);
}

void registryLock::lock() noexcept
{
    AcquireSRWLockExclusive(std::launder(reinterpret_cast<SRWLOCK*>(state)));
}

void registryLock::unlock() noexcept
{
    ReleaseSRWLockExclusive(std::launder(reinterpret_cast<SRWLOCK*>(state)));
}
