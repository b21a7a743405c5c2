// The registry across fork. libglvnd drops the calling thread's current context at
// the first call into libGLX or libEGL in a child process when that library was used
// before the fork, whichever API made the context. This process asks the registry
// before any context exists, which calls into both; each child then makes a context
// of its own and asks: it must get its names and keep its context current.
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GL/glx.h>

#include "glContext.h"
#include "glExtension.h"
#include "xvfb.h"

namespace {

// What a child saw, sent back through a pipe.
struct childAnswer {
    bool made = false;           // its own context was made
    bool readableBefore = false; // glGetString(GL_VERSION) answered before the registry was asked
    unsigned names = 0;          // the names the registry gave
    bool bufferObjects = false;  // GL_ARB_vertex_buffer_object supported, pglGenBuffers loaded
    bool sameContext = false;    // the context current before the registry was asked still is
    bool readableAfter = false;  // glGetString(GL_VERSION) answered after it
    bool emptyBefore = false;    // with nothing current yet, the per-context answer was empty
};

// perContextAfterNone: the child asks for the registry of the current context before
// it makes its own, then again with its own.
enum class asking { oneRegistry, perContext, perContextAfterNone, programItself };

// The binding's own get-current, as a handle to compare.
const void* currentContextOf(bindingChoice binding)
{
    if (binding == bindingChoice::egl) {
        const EGLContext context = eglGetCurrentContext();
        return context == EGL_NO_CONTEXT ? nullptr : context;
    }
    return glXGetCurrentContext();
}

bool versionReadable()
{
    return glGetString(GL_VERSION) != nullptr;
}

// In a child: makes a context of the request (unless request is null, when the
// context current at the fork is the one there is), then asks as told.
childAnswer answerInChild(const contextRequest* request, asking how)
{
    childAnswer answer;
    if (how == asking::perContextAfterNone)
        answer.emptyBefore = glExtension::forCurrentContext().getExtensions().empty();
    std::unique_ptr<madeContext> made;
    if (request) {
        contextError error;
        made = makeContext(*request, error);
        if (!made)
            return answer;
    }
    answer.made = true;
    const bindingChoice binding = request ? request->binding : bindingChoice::egl;
    answer.readableBefore = versionReadable();
    // Through the context's own library, which making it has called in this process
    // already, so that no first call is made here.
    const void* before = nullptr;
    if (request)
        before = currentContextOf(binding);
    switch (how) {
    case asking::oneRegistry: {
        glExtension& registry = glExtension::getInstance();
        answer.names = static_cast<unsigned>(registry.getExtensions().size());
        answer.bufferObjects = registry.isSupported("GL_ARB_vertex_buffer_object") && pglGenBuffers;
        break;
    }
    case asking::perContext:
    case asking::perContextAfterNone: {
        const glExtension& registry = glExtension::forCurrentContext();
        answer.names = static_cast<unsigned>(registry.getExtensions().size());
        answer.bufferObjects =
            registry.isSupported("GL_ARB_vertex_buffer_object") && registry.entryPoints().glGenBuffers;
        break;
    }
    case asking::programItself:
        eglGetCurrentContext();
        break;
    }
    answer.sameContext = request && currentContextOf(binding) == before && before;
    answer.readableAfter = versionReadable();
    return answer;
}

// Forks; the child answers and ends at once, past gtest's and the driver's exit code.
childAnswer forkAndAnswer(const contextRequest* request, asking how)
{
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        alarm(20); // a child that hangs is killed, and so fails the case
        const childAnswer answer = answerInChild(request, how);
        const bool sent = write(channel[1], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    childAnswer answer;
    const bool received = child > 0 && read(channel[0], &answer, sizeof answer) == sizeof answer;
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    EXPECT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child gave no answer";
    return answer;
}

class registryAcrossFork : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<xvfbServer>(64, 64);
        // No context yet: the registry stays empty, having asked both libraries.
        EXPECT_TRUE(glExtension::getInstance().getExtensions().empty());
        EXPECT_TRUE(glExtension::forCurrentContext().getExtensions().empty());
    }
    static void TearDownTestSuite() { server.reset(); }

    static contextRequest glxRequest()
    {
        contextRequest request = compatibilityRequest(bindingChoice::glx);
        request.display = server->display();
        return request;
    }

    static inline std::unique_ptr<xvfbServer> server;
};

void expectNamesAndTheContextKept(const childAnswer& answer)
{
    ASSERT_TRUE(answer.made) << "the child's own context";
    EXPECT_TRUE(answer.readableBefore);
    EXPECT_GT(answer.names, 0u);
    EXPECT_TRUE(answer.bufferObjects);
    EXPECT_TRUE(answer.sameContext);
    EXPECT_TRUE(answer.readableAfter);
}

TEST_F(registryAcrossFork, aChildOnItsOwnEglContextGetsItsNamesAndKeepsItCurrent)
{
    const contextRequest egl = compatibilityRequest(bindingChoice::egl);
    SCOPED_TRACE("getInstance");
    expectNamesAndTheContextKept(forkAndAnswer(&egl, asking::oneRegistry));
    SCOPED_TRACE("forCurrentContext");
    expectNamesAndTheContextKept(forkAndAnswer(&egl, asking::perContext));
}

TEST_F(registryAcrossFork, aChildOnItsOwnGlxContextGetsItsNamesAndKeepsItCurrent)
{
    const contextRequest glx = glxRequest();
    SCOPED_TRACE("getInstance");
    expectNamesAndTheContextKept(forkAndAnswer(&glx, asking::oneRegistry));
    SCOPED_TRACE("forCurrentContext");
    expectNamesAndTheContextKept(forkAndAnswer(&glx, asking::perContext));
}

// The parent's last-asked context is GLX's; the child's first per-context question
// must not go through that binding, whose first call would drop the child's EGL
// context.
TEST_F(registryAcrossFork, aChildOnEglAfterTheParentAskedOnGlxGetsItsNamesAndKeepsItCurrent)
{
    {
        contextError error;
        const auto parentContext = makeContext(glxRequest(), error);
        ASSERT_TRUE(parentContext) << error.reason;
        ASSERT_FALSE(glExtension::forCurrentContext().getExtensions().empty());
    }
    const contextRequest egl = compatibilityRequest(bindingChoice::egl);
    expectNamesAndTheContextKept(forkAndAnswer(&egl, asking::perContext));
}

// The child's first question finds no context; its next, once it made its own, must
// find that one and keep it, on either window system, whichever the parent asked
// last.
TEST_F(registryAcrossFork, aChildThatAskedBeforeItHadAContextGetsItsOwnOnceItHasOne)
{
    {
        contextError error;
        const auto parentContext = makeContext(glxRequest(), error);
        ASSERT_TRUE(parentContext) << error.reason;
        ASSERT_FALSE(glExtension::forCurrentContext().getExtensions().empty());
    }
    for (const contextRequest& request : {compatibilityRequest(bindingChoice::egl), glxRequest()}) {
        SCOPED_TRACE(request.binding == bindingChoice::egl ? "EGL" : "GLX");
        const childAnswer answer = forkAndAnswer(&request, asking::perContextAfterNone);
        EXPECT_TRUE(answer.emptyBefore);
        expectNamesAndTheContextKept(answer);
    }
}

// The one case the registry cannot help: a context current in the parent at the
// fork still answers GL calls in the child until the first call into its library,
// where libglvnd drops it. The registry has to ask that library which context is
// current, so its first call drops it too, as the program's own call would.
TEST_F(registryAcrossFork, aContextCurrentAtTheForkIsDroppedAtTheFirstCallIntoItsLibraryTheRegistrysToo)
{
    contextError error;
    auto inherited = makeContext(compatibilityRequest(bindingChoice::egl), error);
    ASSERT_TRUE(inherited) << error.reason;
    for (const asking how : {asking::oneRegistry, asking::programItself}) {
        SCOPED_TRACE(how == asking::oneRegistry ? "the registry" : "the program's eglGetCurrentContext");
        const childAnswer answer = forkAndAnswer(nullptr, how);
        EXPECT_TRUE(answer.readableBefore);
        EXPECT_EQ(answer.names, 0u);
        EXPECT_FALSE(answer.readableAfter);
    }
    inherited.reset();
    // The parent's registry was never asked with the context current.
    EXPECT_TRUE(glExtension::getInstance().getExtensions().empty());
}

} // namespace
