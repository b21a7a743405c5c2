// A private X server for one test: Xvfb on a display number it picks itself.
//
// The server never outlives the test process, however that ends: it gets SIGTERM
// when the process ends (even by SIGKILL), a crash stops it at once from a handler
// of the fatal signals, and it holds none of the process's descriptors, so that a
// caller waiting for the test's output to close (ctest) is not kept waiting.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class childProcess;

class xvfbServer {
public:
    // extraArguments go to Xvfb after the project's own ("+iglx").
    explicit xvfbServer(int width = 1024, int height = 768,
                        const std::vector<std::string>& extraArguments = {});
    ~xvfbServer();
    xvfbServer(const xvfbServer&) = delete;
    xvfbServer& operator=(const xvfbServer&) = delete;

    // The display name, such as ":3".
    const std::string& display() const { return name; }
    pid_t id() const;

private:
    std::unique_ptr<childProcess> process;
    std::string name;
};
