// Runs a program as a child process with its standard output and error captured.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class childProcess {
public:
    // Starts argv[0] (looked up on PATH when it has no slash) with extra
    // environment variables on top of this process's own.
    explicit childProcess(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& environment = {});
    ~childProcess();
    childProcess(const childProcess&) = delete;
    childProcess& operator=(const childProcess&) = delete;

    pid_t id() const { return pid; }

    // Waits for the child to end; its exit status, or nullopt when it was still
    // running at the deadline or died by a signal (then see signalled()).
    std::optional<int> wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool running();
    bool signalled() const { return killedBySignal; }
    void kill(int signal = 15);

    // Everything the child has written so far.
    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t pid = -1;
    bool ended = false;
    bool killedBySignal = false;
    int status = 0;
    std::string outPath, errPath;
};
