// Runs the built glextinfo as a child process and hands back what it did; the one
// private X server that its GLX cases share.
#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "glExtension.h"
#include "process.h"
#include "xvfb.h"

struct glextinfoRun {
    int status = -1; // -1: still running at the deadline, or killed by a signal
    std::string out, err;
};

inline std::vector<std::string> glextinfoArgv(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{GLEXTINFO_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

inline glextinfoRun runGlextinfo(const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& environment = {},
                                 const std::vector<std::string>& launcher = {})
{
    std::vector<std::string> argv = launcher;
    const std::vector<std::string> command = glextinfoArgv(args);
    argv.insert(argv.end(), command.begin(), command.end());
    childProcess child(argv, environment);
    glextinfoRun run;
    const auto status = child.wait(std::chrono::seconds(20));
    if (!status)
        child.kill(9);
    run.status = status.value_or(-1);
    run.out = child.standardOutput();
    run.err = child.standardError();
    return run;
}

// The context a report describes: the numbers of its version string (past an
// "OpenGL ES" prefix) and its profile.
inline glExtensionVersion reportedContext(const std::string& version, const std::string& profile)
{
    glExtensionVersion context{0, 0, profile == "es", profile == "core"};
    const std::size_t digit = version.find_first_of("0123456789");
    if (digit != std::string::npos)
        std::sscanf(version.c_str() + digit, "%d.%d", &context.major, &context.minor);
    return context;
}

// Runs glextinfo with its standard output on outFd (which it shares with this
// process), so that out stays empty.
inline glextinfoRun runGlextinfoWritingTo(int outFd, const std::vector<std::string>& args)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> errFile(std::tmpfile(), std::fclose);
    glextinfoRun run;
    if (!errFile) {
        ADD_FAILURE() << "no temporary file";
        return run;
    }
    childSetup setup;
    setup.out = outFd;
    setup.err = fileno(errFile.get());
    const pid_t pid = spawnTiedChild(glextinfoArgv(args), {}, setup);
    int status = 0;
    pid_t ended = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         (ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (ended == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.err = readFile("/proc/self/fd/" + std::to_string(fileno(errFile.get())));
    return run;
}

inline std::string joined(const std::vector<std::string>& args)
{
    std::string text = "glextinfo";
    for (const std::string& arg : args)
        text += ' ' + arg;
    return text;
}

// One private X server for every GLX case of the process, started by the first.
inline const std::string& xDisplay()
{
    static const auto server = std::make_unique<xvfbServer>(64, 64);
    return server->display();
}
