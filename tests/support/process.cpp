/*
 * Starts programs as child processes tied to this one and collects what they write. A childProcess
 * makes two temporary files and hands their descriptors to spawnTiedChild, which prepares
 * arguments, environment and program path before the fork, has forkingThread do the fork, and
 * leaves the child's side to becomeChild. The child writes straight into the files, so no pipe has
 * to be drained while it runs, and its output stays readable after it ends. The exit is noticed
 * only in wait(), which reaps the child and sets ended; running(), kill() and the destructor rely
 * on that flag.
 */
#include "process.h"

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Unlinked at once, so that nothing of it is left behind however this process ends.
int temporaryFile(const char* kind)
{
    // Not const: mkostemp writes the chosen name over the six X's.
    std::string path = std::string(P_tmpdir) + "/cubeview-" + kind + "-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    unlink(path.c_str());
    return fd;
}

// The whole file from its start; the offset, which the child writes at, is left alone.
std::string readFrom(int fd)
{
    std::string text;
    char buffer[4096];
    off_t at = 0;
    // A read error ends the loop as the end of the file does, so the text may then be partial.
    for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// PR_SET_PDEATHSIG fires when the thread that forked the child ends, not when the
// process does. So every child is forked by this one thread, which lives as long
// as the process: a server started from a short-lived thread outlives the thread.
class forkingThread {
public:
    static pid_t run(std::function<pid_t()> job)
    {
        // Never destroyed: the thread waits on it until the process ends.
        static forkingThread* const instance = new forkingThread;
        // An exception thrown by the job is kept in the task and rethrown to the caller by get().
        std::packaged_task<pid_t()> task(std::move(job));
        std::future<pid_t> result = task.get_future();
        {
            const std::lock_guard<std::mutex> lock(instance->mutex);
            instance->jobs.push_back(std::move(task));
        }
        instance->wake.notify_one();
        // Blocks until the job has run, so a job may hold references to its caller's locals.
        return result.get();
    }

private:
    forkingThread()
    {
        // Started in the constructor's body, when the mutex, condition and queue it uses are
        // already initialised.
        std::thread([this] {
            for (;;) {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return !jobs.empty(); });
                std::packaged_task<pid_t()> task = std::move(jobs.front());
                jobs.pop_front();
                // Released before the job runs, so that other callers can queue theirs meanwhile.
                lock.unlock();
                task();
            }
        }).detach();
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::packaged_task<pid_t()>> jobs;
};

std::string findProgram(const std::string& name, const std::vector<std::string>& environment)
{
    if (name.find('/') != std::string::npos)
        return name;
    std::string path = "/usr/local/bin:/usr/bin:/bin";
    // The last PATH entry wins. With PATH=/a::/b the candidates for x are /a/x, ./x and /b/x, as
    // an empty element means the current directory.
    for (const std::string& entry : environment)
        if (entry.rfind("PATH=", 0) == 0)
            path = entry.substr(5);
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    // Nothing matched: the bare name goes on to execve, whose failure shows as status 127.
    return name;
}

// Only async-signal-safe calls between fork and exec: other threads may have held
// any lock at the moment of the fork.
[[noreturn]] void becomeChild(pid_t parent, const childSetup& setup, int devNull, const char* program,
                              char* const* argv, char* const* envp)
{
    // The order matters: a parent that ended before prctl sends no signal, but by then getppid()
    // gives another process, so the check afterwards catches that case.
    if (prctl(PR_SET_PDEATHSIG, setup.deathSignal) != 0 || getppid() != parent)
        _exit(127); // the parent is gone already
    // Neither blocked nor ignored (both would pass through exec), whatever the
    // forking thread had.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(setup.deathSignal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Out of the way of the targets first, so that each dup2 below clears close-on-exec.
    const int sources[4] = {devNull, setup.out >= 0 ? setup.out : devNull,
                            setup.err >= 0 ? setup.err : devNull, setup.passedFd};
    int high[4];
    // Copies at 10 or above can't be overwritten by the dup2 calls onto 0 to 3. Without them, a
    // passedFd of 1 would be replaced by the output file before it was copied to 3. An absent
    // passedFd stays -1 and is skipped.
    for (int i = 0; i < 4; ++i)
        high[i] = sources[i] >= 0 ? fcntl(sources[i], F_DUPFD, 10) : -1;
    for (int i = 0; i < 4; ++i)
        if (high[i] >= 0 && dup2(high[i], i) != i)
            _exit(127);
    const unsigned firstToClose = setup.passedFd >= 0 ? 4 : 3;
    // Also closes the high copies made above. The loop stands in where close_range fails, for
    // instance on a kernel without it.
    if (close_range(firstToClose, ~0U, 0) != 0)
        for (int fd = static_cast<int>(firstToClose); fd < 65536; ++fd)
            close(fd);
    if (!setup.workingDirectory.empty() && chdir(setup.workingDirectory.c_str()) != 0)
        _exit(127);
    // Returns only on failure.
    execve(program, argv, envp);
    _exit(127);
}

} // namespace

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

readResult readUntil(int fd, std::chrono::steady_clock::time_point deadline)
{
    readResult result;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        // Once less than a whole millisecond is left, this counts as a timeout without polling, so
        // data still waiting then is not read.
        const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return result;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Only a read of 0 bytes is the end; a read error returns the text so far with ended
            // false.
            result.ended = n == 0;
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
}

pid_t spawnTiedChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& environment, const childSetup& setup)
{
    if (argv.empty())
        throw std::invalid_argument("spawnTiedChild: no program");
    // Everything the child needs is made here: it may not allocate after the fork.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        // Inherited variables that the caller overrides are dropped, so no key appears twice: with
        // A=1 here and A set to 2 by the caller, the child gets only A=2.
        if (!environment.count(variable.substr(0, variable.find('='))))
            variables.push_back(variable);
    }
    for (const auto& [key, value] : environment)
        variables.push_back(key + "=" + value);
    const std::string program = findProgram(argv[0], variables);
    // These point into argv's and variables' strings, which must not change or go away before the
    // fork.
    std::vector<char*> args, envp;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        throw std::runtime_error("cannot open /dev/null");
    // Taken before the fork, for the child to compare with getppid().
    const pid_t parent = getpid();
    const pid_t pid = forkingThread::run([&] {
        const pid_t child = fork();
        // Never returns, so the child can't fall back into the forking thread's loop.
        if (child == 0)
            becomeChild(parent, setup, devNull, program.c_str(), args.data(), envp.data());
        return child;
    });
    close(devNull);
    if (pid < 0)
        throw std::runtime_error("fork failed");
    return pid;
}

childProcess::childProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment, childSetup setup)
{
    try {
        outFile = temporaryFile("out");
        errFile = temporaryFile("err");
        setup.out = outFile;
        setup.err = errFile;
        pid = spawnTiedChild(argv, environment, setup);
    } catch (...) {
        // The destructor doesn't run when the constructor throws, so whatever was opened is closed
        // here.
        closeFiles();
        throw;
    }
}

childProcess::~childProcess()
{
    // Killing alone would leave a zombie; the wait after it reaps the child, for at most five
    // seconds.
    if (running()) {
        kill(SIGKILL);
        wait(std::chrono::seconds(5));
    }
    closeFiles();
}

void childProcess::closeFiles()
{
    for (int fd : {outFile, errFile})
        if (fd >= 0)
            close(fd);
}

std::optional<int> childProcess::wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ended) {
        // Gives 0 while the child still runs. Once it has been reaped, the loop is skipped and
        // later calls answer from the stored status.
        int result = waitpid(pid, &status, WNOHANG);
        if (result == pid) {
            ended = true;
            killedBySignal = WIFSIGNALED(status);
            break;
        }
        if (result < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return std::nullopt;
}

bool childProcess::running()
{
    // An empty result from wait() may also mean death by a signal; ended tells the two apart.
    return !wait(std::chrono::milliseconds(0)) && !ended;
}

void childProcess::kill(int signal)
{
    // After reaping, the system may give the same pid to an unrelated process, which must not get
    // the signal.
    if (!ended)
        ::kill(pid, signal);
}

std::string childProcess::standardOutput() const
{
    return readFrom(outFile);
}

std::string childProcess::standardError() const
{
    return readFrom(errFile);
}
