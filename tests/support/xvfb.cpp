#include "xvfb.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "process.h"

namespace {

using namespace std::chrono_literals;

// Servers that are running, for the crash handler: plain slots it can read safely.
std::atomic<pid_t> liveServers[16];

bool track(pid_t pid)
{
    for (std::atomic<pid_t>& slot : liveServers) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid))
            return true;
    }
    return false;
}

void untrack(pid_t pid)
{
    for (std::atomic<pid_t>& slot : liveServers) {
        pid_t expected = pid;
        slot.compare_exchange_strong(expected, 0);
    }
}

const int fatalSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGTRAP,
                            SIGSYS,  SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(fatalSignals)];

bool isFault(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
           signal == SIGTRAP || signal == SIGSYS;
}

// Stops every server, then hands the signal to whoever had it before (a
// sanitizer's report, or the default action), so that the test still ends by it.
void stopServersAndRedeliver(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    for (std::atomic<pid_t>& slot : liveServers) {
        const pid_t pid = slot.exchange(0);
        if (pid > 0)
            kill(pid, SIGTERM);
    }
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
        if (fatalSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    // A fault comes back by itself when the faulting instruction runs again; a
    // signal that was sent (kill, raise, abort) has to be sent again. It stays
    // pending until this handler returns.
    if (!isFault(signal) || info->si_code <= 0)
        raise(signal);
    errno = savedErrno;
}

void installCrashHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
            struct sigaction action {};
            action.sa_sigaction = stopServersAndRedeliver;
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            if (sigaction(fatalSignals[i], nullptr, &previousActions[i]) == 0 &&
                previousActions[i].sa_handler != SIG_IGN)
                sigaction(fatalSignals[i], &action, nullptr);
        }
    });
}

struct descriptor {
    int fd = -1;
    ~descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

// TERM, and KILL for one that has not gone within five seconds; then reaped.
void stopServer(childProcess& server)
{
    untrack(server.id());
    server.kill(SIGTERM);
    server.wait(5s);
    if (server.running()) {
        server.kill(SIGKILL);
        server.wait(5s);
    }
}

} // namespace

xvfbServer::xvfbServer(int width, int height, const std::vector<std::string>& extraArguments)
{
    installCrashHandler();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    descriptor readEnd{fds[0]}, writeEnd{fds[1]};

    childSetup setup;
    setup.passedFd = writeEnd.fd;
    // TERM, so that it removes its lock file and socket.
    setup.deathSignal = SIGTERM;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> argv = {"Xvfb", "-displayfd", "3",   "-screen", "0",
                                     screen, "-nolisten",  "tcp", "-noreset"};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    // Its messages go to the child's standard error file, never to the test's own
    // output: they matter only when it fails to start.
    process = std::make_unique<childProcess>(argv, std::map<std::string, std::string>{}, setup);
    if (!track(process->id())) {
        stopServer(*process);
        throw std::runtime_error("too many Xvfb servers at once");
    }
    close(writeEnd.fd);
    writeEnd.fd = -1;

    // Xvfb writes its display number and a newline once it accepts connections, and
    // closes the descriptor; end of file with nothing written means that it died first.
    const std::string written = readUntil(readEnd.fd, std::chrono::steady_clock::now() + 10s).text;
    const std::string number = written.substr(0, written.find('\n'));
    if (number.empty()) {
        const std::string message = process->standardError();
        stopServer(*process);
        throw std::runtime_error("Xvfb did not start (is it installed?)" +
                                 (message.empty() ? std::string() : ":\n" + message));
    }
    name = ":" + number;
}

xvfbServer::~xvfbServer()
{
    stopServer(*process);
}

pid_t xvfbServer::id() const
{
    return process->id();
}
