#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string temporaryFile(const char* kind)
{
    std::string path = std::string(P_tmpdir) + "/cubeview-" + kind + "-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    close(fd);
    return path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

childProcess::childProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment)
    : outPath(temporaryFile("out")), errPath(temporaryFile("err"))
{
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        for (const auto& [key, value] : environment)
            setenv(key.c_str(), value.c_str(), 1);
        int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
}

childProcess::~childProcess()
{
    if (running()) {
        kill(SIGKILL);
        wait(std::chrono::seconds(5));
    }
    unlink(outPath.c_str());
    unlink(errPath.c_str());
}

std::optional<int> childProcess::wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ended) {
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
    return !wait(std::chrono::milliseconds(0)) && !ended;
}

void childProcess::kill(int signal)
{
    if (!ended)
        ::kill(pid, signal);
}

std::string childProcess::standardOutput() const
{
    return readFile(outPath);
}

std::string childProcess::standardError() const
{
    return readFile(errPath);
}
