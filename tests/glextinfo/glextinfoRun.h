// Runs the built glextinfo as a child process and hands back what it did.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "glExtension.h"
#include "process.h"

struct glextinfoRun {
    int status = -1; // -1: still running at the deadline, or killed by a signal
    std::string out, err;
};

inline glextinfoRun runGlextinfo(const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& environment = {})
{
    std::vector<std::string> argv{GLEXTINFO_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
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

inline std::string joined(const std::vector<std::string>& args)
{
    std::string text = "glextinfo";
    for (const std::string& arg : args)
        text += ' ' + arg;
    return text;
}
