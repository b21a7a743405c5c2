// A test that crashes while its Xvfb runs must fail at once, as a crash, and leave
// nothing running: its output, a pipe as under ctest, closes when it dies, and its
// server and child process are gone right after.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "process.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

// Well under the time-out of a registry test (30 s); a held pipe never closes.
constexpr auto promptly = 10s;

struct endCase {
    const char* how;
    int signal; // the signal the crashing test must be seen to end by
};

void PrintTo(const endCase& c, std::ostream* out)
{
    *out << c.how;
}

struct runResult {
    std::string output;
    bool closed = false; // the output pipe reached its end before the deadline
    int status = 0;
    steady_clock::duration took{};
};

// Runs the crashing test with standard output and error on one pipe, as ctest
// does, and reads until that pipe closes.
runResult runCrashing(const char* how)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    childSetup setup;
    setup.out = setup.err = fds[1];
    // The sanitizers' own fault handling would turn the fault into a report and an
    // exit status; the crash itself is what is checked here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "") + ":handle_segv=0:handle_abort=0";
    const auto start = steady_clock::now();
    const pid_t pid =
        spawnTiedChild({CRASHING_TEST_PATH}, {{"CRASH_HOW", how}, {"ASAN_OPTIONS", asanOptions}}, setup);
    close(fds[1]);

    const readResult output = readUntil(fds[0], start + promptly);
    runResult result;
    result.output = output.text;
    result.closed = output.ended;
    close(fds[0]);
    // The test itself has ended once its output has; a straggler is killed.
    if (waitpid(pid, &result.status, WNOHANG) != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &result.status, 0);
    }
    result.took = steady_clock::now() - start;
    return result;
}

// The process id that follows word at the start of a line of the output, or 0.
pid_t reported(const std::string& output, const std::string& word)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(word + " ", 0) == 0)
            return static_cast<pid_t>(std::atol(line.c_str() + word.size() + 1));
    return 0;
}

// The process's name, or empty when it is gone (or a zombie waiting to be reaped).
std::string runningName(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    if (!(stat >> id >> name >> state) || state == "Z")
        return "";
    return name;
}

// True when the process has gone within a second or two; otherwise kills it (when
// it is still what it was), so that a failing check leaves nothing behind either.
bool goneSoon(pid_t pid, const std::string& name)
{
    for (int i = 0; i < 200; ++i) {
        if (runningName(pid) != name)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    return false;
}

class crashWhileServerRuns : public testing::TestWithParam<endCase> {};

TEST_P(crashWhileServerRuns, failsPromptlyAndLeavesNothingRunning)
{
    const endCase& c = GetParam();
    const runResult run = runCrashing(c.how);
    const double seconds = std::chrono::duration<double>(run.took).count();
    RecordProperty("seconds", std::to_string(seconds));

    EXPECT_TRUE(run.closed) << "its output was still open after " << seconds << " s:\n" << run.output;
    EXPECT_LT(seconds, std::chrono::duration<double>(promptly).count());
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.signal)
        << "ended with status " << run.status << " instead of signal " << c.signal << ":\n"
        << run.output;
    // The crash is reported under the test's name.
    EXPECT_NE(run.output.find("[ RUN      ] crashing.whileItsServerRuns"), std::string::npos) << run.output;

    const pid_t server = reported(run.output, "server"), child = reported(run.output, "child");
    ASSERT_GT(server, 0) << run.output;
    ASSERT_GT(child, 0) << run.output;
    EXPECT_TRUE(goneSoon(server, "(Xvfb)")) << "Xvfb " << server << " outlived the test";
    EXPECT_TRUE(goneSoon(child, "(sleep)")) << "the child " << child << " outlived the test";
}

INSTANTIATE_TEST_SUITE_P(
    ways, crashWhileServerRuns,
    testing::Values(endCase{"segfault", SIGSEGV}, endCase{"abort", SIGABRT},
                    // No handler runs: only the parent-death signal stops them.
                    endCase{"killed", SIGKILL},
                    // The server outlives the thread that started it, and still goes with the process.
                    endCase{"segfaultAfterServerThreadEnded", SIGSEGV}),
    [](const testing::TestParamInfo<endCase>& paramInfo) { return std::string(paramInfo.param.how); });

} // namespace
