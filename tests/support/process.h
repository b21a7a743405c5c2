// Runs a program as a child process with its standard output and error captured.
#pragma once

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// What a tied child gets besides its arguments and environment.
struct childSetup {
    int out = -1, err = -1; // its standard output and error; /dev/null for -1
    int passedFd = -1;      // handed over as its descriptor 3, when not -1
    int deathSignal = SIGKILL;
    std::string workingDirectory; // where it starts; the caller's when empty
};

// Starts argv[0] (looked up on the PATH of the child's environment when it has no
// slash) with extra environment variables on top of this process's own, as a child
// that cannot outlive this process: it gets setup.deathSignal when this process
// ends, however it ends. It holds nothing of its caller's: standard input from
// /dev/null, and no descriptor besides the three and the passed one, so that a pipe
// of the caller's (ctest's output) closes when the caller ends. Throws when it
// cannot fork; a program that cannot be run, or cannot enter its working directory,
// exits with status 127.
pid_t spawnTiedChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& environment, const childSetup& setup);

// What fd yields until its end or the deadline, whichever comes first; ended says
// whether its end was reached.
struct readResult {
    std::string text;
    bool ended = false;
};
readResult readUntil(int fd, std::chrono::steady_clock::time_point deadline);

// Everything in the file; empty when it cannot be read.
std::string readFile(const std::string& path);

class childProcess {
public:
    // Starts argv as a tied child (above); setup's out and err are replaced by the
    // files that standardOutput() and standardError() read.
    explicit childProcess(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& environment = {}, childSetup setup = {});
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
    int outFile = -1, errFile = -1;

    void closeFiles();
};
