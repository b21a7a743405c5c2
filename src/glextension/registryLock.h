// The registry's locks and once-only steps. On Windows a slim reader/writer lock of
// the system's own, so that the library needs no thread support from the compiler's
// runtime: mingw-w64's win32-threads flavour has no std::mutex or std::call_once.
// Elsewhere a std::mutex.
#pragma once

#include <atomic>

#ifndef _WIN32
#include <mutex>
#endif

class registryLock {
public:
    registryLock() noexcept;
    registryLock(const registryLock&) = delete;
    registryLock& operator=(const registryLock&) = delete;

    void lock() noexcept;
    void unlock() noexcept;

    // Holds the lock for its scope.
    class hold {
    public:
        explicit hold(registryLock& held) noexcept : lock(held) { lock.lock(); }
        ~hold() { lock.unlock(); }
        hold(const hold&) = delete;
        hold& operator=(const hold&) = delete;

    private:
        registryLock& lock;
    };

private:
#ifdef _WIN32
    // An SRWLOCK, made in place by the constructor (bindingWGL.cpp), so that
    // this header needs no system header.
    alignas(void*) unsigned char state[sizeof(void*)];
#else
    std::mutex held;
#endif
};

#ifndef _WIN32
inline registryLock::registryLock() noexcept = default;

inline void registryLock::lock() noexcept
{
    // Only a thread that would deadlock on itself sees an exception here, and none
    // does: no step under a registry lock takes the same lock again.
    held.lock();
}

inline void registryLock::unlock() noexcept
{
    held.unlock();
}
#endif

// A step run once, by the first caller, under a lock that callers share; the others
// wait for it to end. A step that throws has not run: the next caller tries again.
class registryOnce {
public:
    template <typename step> void call(registryLock& lock, step make)
    {
        if (done.load(std::memory_order_acquire))
            return;
        const registryLock::hold holding(lock);
        if (done.load(std::memory_order_relaxed))
            return;
        make();
        done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> done{false};
};
