// Forks while another thread loops one kind of registry call on its own EGL context:
// builds, rebuilds, forgets or queries, on the one registry, the per-context ones and
// a registry over a fake binding. Each child makes an EGL context of its own and does
// every kind of call itself; it must finish within its deadline, whatever registry
// lock the other thread held when the process forked.
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fakeBinding.h"
#include "glContext.h"
#include "glExtension.h"

namespace {

using access = glExtensionTestAccess;

enum class busyCall { build, rebuild, forget, query };

const char* nameOf(busyCall call)
{
    switch (call) {
    case busyCall::build:
        return "build";
    case busyCall::rebuild:
        return "rebuild";
    case busyCall::forget:
        return "forget";
    case busyCall::query:
        return "query";
    }
    return "?";
}

// What a child managed, sent back through a pipe.
struct childAnswer {
    bool made = false;        // its own context was made
    bool oneRegistry = false; // the one registry rebuilt on it, buffer objects and pglGenBuffers
    bool cInterface = false;  // glExtensionCount() and glExtensionName() answer from it
    bool perContext = false;  // its per-context registry, forgotten and asked again
    bool fakeRebuilt = false; // the busy thread's fake registry rebuilt and listed
    bool fakeBuilt = false;   // a new fake registry built
};

// A fake whose names change with every rebuild, so that each rebuild's list is sorted
// anew on its first ask.
const std::string fakeNames[] = {"GL_ARB_sync GL_b GL_a", "GL_c GL_ARB_sync", "GL_d GL_e GL_ARB_sync"};

bool fakeListed(const access::registry& registry)
{
    return registry->isSupported("gl_arb_sync") && !registry->getExtensions().empty();
}

// One round of a kind of call, on the thread's own context and on the fake.
void callOnce(busyCall call, fakeBinding& fake, const access::registry& shared, unsigned round)
{
    switch (call) {
    case busyCall::build: {
        const fakeBinding fresh = fakeBinding::withAllEntryPoints(fakeNames[round % 3]);
        const auto built = access::make(fresh, false);
        glExtension::forgetCurrentContext();
        glExtension::forCurrentContext().isSupported("GL_ARB_vertex_buffer_object");
        break;
    }
    case busyCall::rebuild:
        glExtension::getInstance().rebuild();
        fake.glNames = fakeNames[round % 3];
        shared->rebuild();
        break;
    case busyCall::forget:
        glExtension::forCurrentContext().getExtensions();
        glExtension::forgetCurrentContext();
        break;
    case busyCall::query:
        glExtension::getInstance().isSupported("GL_ARB_vertex_buffer_object");
        glExtension::getInstance().getExtensions();
        glExtensionName(glExtensionCount() / 2);
        glExtension::forCurrentContext().isSupported("GL_ARB_sync");
        shared->getExtensions();
        break;
    }
}

childAnswer answerInChild(fakeBinding& fake, const access::registry& shared)
{
    childAnswer answer;
    contextError error;
    const std::unique_ptr<madeContext> context = makeContext(compatibilityRequest(bindingChoice::egl), error);
    if (!context)
        return answer;
    answer.made = true;
    glExtension& one = glExtension::getInstance();
    one.rebuild();
    answer.oneRegistry = one.isSupported("GL_ARB_vertex_buffer_object") && pglGenBuffers;
    answer.cInterface = glExtensionCount() == one.getExtensions().size() && glExtensionCount() > 0 &&
                        glExtensionName(0) && one.getExtensions()[0] == glExtensionName(0);
    const bool asked = glExtension::forCurrentContext().isSupported("GL_ARB_vertex_buffer_object");
    glExtension::forgetCurrentContext();
    answer.perContext = asked && glExtension::forCurrentContext().entryPoints().glGenBuffers;
    fake.glNames = fakeNames[0];
    shared->rebuild();
    answer.fakeRebuilt = fakeListed(shared);
    const fakeBinding fresh = fakeBinding::withAllEntryPoints(fakeNames[1]);
    answer.fakeBuilt = fakeListed(access::make(fresh, false));
    return answer;
}

TEST(registryForkWhileBusy, childrenFinishWhateverCallAnotherThreadWasMaking)
{
    constexpr int childrenPerCall = 6;
    for (const busyCall call : {busyCall::build, busyCall::rebuild, busyCall::forget, busyCall::query}) {
        SCOPED_TRACE(nameOf(call));
        fakeBinding fake = fakeBinding::withAllEntryPoints(fakeNames[0]);
        const auto shared = access::make(fake, false);
        std::atomic<bool> ready{false};
        std::atomic<bool> stop{false};
        std::atomic<bool> busyContext{false};
        // Stopped and joined however the case ends.
        struct joined {
            std::atomic<bool>& stop;
            std::thread thread;
            ~joined()
            {
                stop = true;
                thread.join();
            }
        } busy{stop, std::thread([&] {
                   contextError error;
                   const std::unique_ptr<madeContext> context =
                       makeContext(compatibilityRequest(bindingChoice::egl), error);
                   busyContext = context != nullptr;
                   ready = true;
                   for (unsigned round = 0; context && !stop; ++round)
                       callOnce(call, fake, shared, round);
                   glExtension::forgetCurrentContext();
               })};
        while (!ready)
            std::this_thread::yield();
        ASSERT_TRUE(busyContext) << "no EGL context for the busy thread";

        for (int child = 0; child < childrenPerCall; ++child) {
            // Let the busy thread get going again between forks.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            int channel[2];
            ASSERT_EQ(pipe(channel), 0);
            const pid_t pid = fork();
            if (pid == 0) {
                close(channel[0]);
                alarm(10); // the deadline: a child that hangs is killed, and so fails
                const childAnswer answer = answerInChild(fake, shared);
                const bool sent =
                    write(channel[1], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
                _exit(sent ? 0 : 1);
            }
            close(channel[1]);
            ASSERT_GT(pid, 0);
            childAnswer answer;
            const bool received = read(channel[0], &answer, sizeof answer) == sizeof answer;
            close(channel[0]);
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "child " << child << " gave no answer"
                << (WIFSIGNALED(status) ? std::string(", killed by signal ") + strsignal(WTERMSIG(status))
                                        : "");
            EXPECT_TRUE(answer.made) << "child " << child;
            EXPECT_TRUE(answer.oneRegistry) << "child " << child;
            EXPECT_TRUE(answer.cInterface) << "child " << child;
            EXPECT_TRUE(answer.perContext) << "child " << child;
            EXPECT_TRUE(answer.fakeRebuilt) << "child " << child;
            EXPECT_TRUE(answer.fakeBuilt) << "child " << child;
        }
    }
}

} // namespace
