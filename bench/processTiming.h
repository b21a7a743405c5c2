// Shared by the benchmarks that time whole processes: starting a program with its
// output set aside or read, and the median of the figures of several runs.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// In a forked child: becomes argv[0] with the arguments that follow, or ends with
// 127 when it cannot be run.
[[noreturn]] inline void execOrExit(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
}

// Starts argv[0] with the arguments that follow, its stdout on /dev/null; returns
// the child's pid, or -1 when fork failed. A program that cannot be run ends with 127.
inline pid_t spawnQuiet(const std::vector<std::string>& argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execOrExit(argv);
    }
    return pid;
}

// Runs argv[0] with the arguments that follow to its end and answers what it wrote
// on stdout; false when it could not be run or did not exit with 0.
inline bool runCapturing(const std::vector<std::string>& argv, std::string& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execOrExit(argv);
    }
    close(pipeEnds[1]);
    output.clear();
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
