// A line at which threads wait until every one of them has reached it, so that their
// calls after it overlap as much as threads can.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

class startLine {
public:
    explicit startLine(std::size_t threadCount) : threads(threadCount) {}

    // On each thread: arrives, and waits until the line opens.
    void wait()
    {
        ++arrived;
        while (!isOpen)
            std::this_thread::yield();
    }

    // On the thread that started them: waits until every thread waits at the line.
    void awaitAll() const
    {
        while (arrived < threads)
            std::this_thread::yield();
    }

    void open() { isOpen = true; }

    void openWhenAllWait()
    {
        awaitAll();
        open();
    }

private:
    const std::size_t threads;
    std::atomic<std::size_t> arrived{0};
    std::atomic<bool> isOpen{false};
};
