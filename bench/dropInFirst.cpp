// One loader's start in a fresh process, for dropInBench: makes a context with the
// shared makers, then times one of
//   init    the loader's init call, cold (the first in the process) and warm (again)
//   calls   from "context current" to the end of the first call of each of 50
//           distinct functions, the init call included
// and prints "coldMicroseconds warmMicroseconds" or "microseconds". Built three
// times: with <glExtension/glew.h> and the registry, with GLEW (glewExperimental
// set, as most GLEW programs set it, and again left unset: then GLEW loads only the
// listed extensions' commands), and with libepoxy (calls only: it has no init call).
//   dropInFirst{GlExtension,Glew,GlewPlain,Epoxy} egl|glx compat|core init|calls
#if defined(DROP_IN_WITH_GLEXTENSION)
#include <glExtension/glew.h>
#elif defined(DROP_IN_WITH_EPOXY)
#include <epoxy/gl.h>
#else
#include <GL/glew.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>

#include "benchContext.h"

namespace {

using benchClock = std::chrono::steady_clock;

double microseconds(benchClock::time_point from, benchClock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

bool init()
{
#if defined(DROP_IN_WITH_EPOXY)
    return true;
#else
#if !defined(DROP_IN_GLEW_PLAIN)
    glewExperimental = GL_TRUE;
#endif
    // GLEW's glewInit on an EGL context loads every GL pointer, then answers that
    // GLX has no display: its GL work is done all the same.
    const GLenum status = glewInit();
    return status == GLEW_OK || status == GLEW_ERROR_NO_GLX_DISPLAY;
#endif
}

// 50 distinct functions beyond GL 1.1 that a 3.3 core context takes with these
// arguments, and that change no state a later call depends on.
void firstCalls()
{
    GLint64 big = 0;
    GLint integer = 0;
    GLboolean flag = GL_FALSE;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindSampler(0, 0);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    glBindProgramPipeline(0);
    glBlendEquation(GL_FUNC_ADD);
    glBlendColor(0, 0, 0, 0);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 0, 0xff);
    glStencilMaskSeparate(GL_FRONT, 0xff);
    glSampleCoverage(1.0f, GL_FALSE);
    glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 1.0f);
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
    glPrimitiveRestartIndex(0);
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    glMinSampleShading(1.0f);
    glPatchParameteri(GL_PATCH_VERTICES, 3);
    glClearDepthf(1.0f);
    glDepthRangef(0.0f, 1.0f);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnablei(GL_BLEND, 0);
    glDisablei(GL_BLEND, 0);
    flag = glIsEnabledi(GL_BLEND, 0);
    glGetInteger64v(GL_MAX_ELEMENT_INDEX, &big);
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &integer);
    glGetBooleani_v(GL_COLOR_WRITEMASK, 0, &flag);
    glGetStringi(GL_EXTENSIONS, 0);
    glVertexAttrib1f(0, 0.0f);
    glVertexAttrib4f(0, 0.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttribI4i(0, 0, 0, 0, 0);
    glVertexAttribDivisor(0, 0);
    glClampColor(GL_CLAMP_READ_COLOR, GL_FIXED_ONLY);
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    glReleaseShaderCompiler();
    glDeleteBuffers(0, nullptr);
    glDeleteVertexArrays(0, nullptr);
    glDeleteFramebuffers(0, nullptr);
    glDeleteRenderbuffers(0, nullptr);
    glDeleteQueries(0, nullptr);
    glDeleteSamplers(0, nullptr);
    glDeleteTransformFeedbacks(0, nullptr);
    glDeleteProgramPipelines(0, nullptr);
    flag = glIsBuffer(0);
    flag = glIsVertexArray(0);
    (void)flag;
}

} // namespace

int main(int argc, char** argv)
{
    benchContextKind kind;
    if (argc != 4 || !parseContextKind(argv[1], argv[2], kind)) {
        std::fprintf(stderr, "usage: %s egl|glx compat|core init|calls\n", argv[0]);
        return 2;
    }
    const auto context = makeBenchContext(kind);
    if (!context)
        return 1;
    if (!std::strcmp(argv[3], "init")) {
        const auto start = benchClock::now();
        const bool first = init();
        const auto cold = benchClock::now();
        const bool second = init();
        const auto warm = benchClock::now();
        if (!first || !second)
            return 1;
        std::printf("%.3f %.3f\n", microseconds(start, cold), microseconds(cold, warm));
        return 0;
    }
    const auto start = benchClock::now();
    if (!init())
        return 1;
    firstCalls();
    glFinish();
    const auto end = benchClock::now();
    if (glGetError() == GL_OUT_OF_MEMORY)
        return 1;
    std::printf("%.3f\n", microseconds(start, end));
    return 0;
}
