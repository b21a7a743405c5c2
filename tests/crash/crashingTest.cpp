// Crashes on purpose while its Xvfb and a child process run, in the way that
// CRASH_HOW names; crashCheckTest runs it and looks at what is left. Not a test of
// its own: ctest never runs it directly.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>

#include "process.h"
#include "xclient.h"
#include "xvfb.h"

namespace {

// A real fault, but none that the undefined-behaviour sanitizer reports first: a
// store to a page that may not be written.
[[noreturn]] void segfault()
{
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
    std::abort();
}

TEST(crashing, whileItsServerRuns)
{
    const char* how = std::getenv("CRASH_HOW");
    ASSERT_NE(how, nullptr);
    // A crash on purpose leaves no core file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string way = how;

    std::unique_ptr<xvfbServer> server;
    if (way == "segfaultAfterServerThreadEnded") {
        // The thread that asked for the server ends before the server is used.
        std::thread([&] { server = std::make_unique<xvfbServer>(64, 64); }).join();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        xClient stillServing(server->display());
    } else {
        server = std::make_unique<xvfbServer>(64, 64);
    }
    childProcess child({"sleep", "600"});
    std::cout << "server " << server->id() << " " << server->display() << "\nchild " << child.id()
              << std::endl;

    if (way == "abort")
        std::abort();
    if (way == "killed")
        raise(SIGKILL);
    segfault();
}

} // namespace
