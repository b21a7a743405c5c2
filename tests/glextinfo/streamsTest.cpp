// glextinfo's standard output and error stay apart whichever of descriptors 0, 1 and
// 2 are closed when it starts, and standard output stays glextinfo's own after the
// context is made: a driver that writes to descriptor 1 while it destroys the context
// (a preload) lands on standard error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "glextinfoRun.h"

namespace {

using json = nlohmann::json;

// Runs glextinfo through a shell that closes the chosen descriptors first.
glextinfoRun runWithClosed(bool in, bool out, bool err, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& environment)
{
    std::string script = "exec \"$0\" \"$@\"";
    if (in)
        script += " <&-";
    if (out)
        script += " >&-";
    if (err)
        script += " 2>&-";
    return runGlextinfo(args, environment, {"/bin/sh", "-c", script});
}

TEST(glextinfoStreams, stayApartWhicheverStandardDescriptorsAreClosedAtStart)
{
    // The driver writes to standard output while the context is made.
    const std::map<std::string, std::string> overriding = {
        {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_buffer_object"}};
    const glextinfoRun clean = runGlextinfo({"--json"}, overriding);
    ASSERT_EQ(clean.status, 0) << clean.err;
    ASSERT_TRUE(json::accept(clean.out));
    for (int closed = 0; closed < 8; ++closed) {
        const bool in = closed & 1, out = closed & 2, err = closed & 4;
        const std::string label =
            std::string("closed:") + (in ? " 0" : "") + (out ? " 1" : "") + (err ? " 2" : "");
        SCOPED_TRACE(label);

        const glextinfoRun report = runWithClosed(in, out, err, {"--json"}, overriding);
        if (out) {
            // Writing to a closed standard output fails, as it would without the driver.
            EXPECT_EQ(report.status, 1);
            if (!err) {
                EXPECT_NE(report.err.find("glextinfo: cannot write the output: Bad file descriptor\n"),
                          std::string::npos)
                    << report.err;
            }
        } else {
            EXPECT_EQ(report.status, 0) << report.err;
            EXPECT_EQ(report.out, clean.out);
        }
        if (!err) {
            EXPECT_NE(report.err.find("cannot be disabled"), std::string::npos) << report.err;
        }

        // No context: the one line goes to standard error, or nowhere, never to standard output.
        const glextinfoRun none =
            runWithClosed(in, out, err, {"--json"}, {{"GALLIUM_DRIVER", "nonexistent"}});
        EXPECT_EQ(none.status, 3);
        EXPECT_EQ(none.out, "");
        if (!err) {
            EXPECT_EQ(none.err.rfind("glextinfo: --egl: eglInitialize failed", 0), 0u) << none.err;
            EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;
        }

        // Usage, which is written before any context.
        const glextinfoRun help = runWithClosed(in, out, err, {"--help"}, {});
        EXPECT_EQ(help.status, out ? 1 : 0);
        if (!out) {
            EXPECT_EQ(help.out.rfind("usage: glextinfo ", 0), 0u) << help.out;
        }
        EXPECT_EQ(help.err.find("usage"), std::string::npos) << help.err;
    }
}

TEST(glextinfoStreams, standardOutputStaysGlextinfosWhenTheDriverWritesWhileDestroyingTheContext)
{
    const std::map<std::string, std::string> plain = {{"DISPLAY", xDisplay()}};
    std::map<std::string, std::string> writing = plain;
    writing["LD_PRELOAD"] = WRITE_WHEN_DESTROYED_PATH;
    const std::vector<std::string> outputs[] = {
        {"--json"}, {}, {"--list", "GL_ARB_*"}, {"--has", "GL_ARB_sync"}};
    const std::pair<const char*, const char*> bindings[] = {{"--egl", "eglTerminate"},
                                                            {"--glx", "glXDestroyContext"}};
    for (const auto& [binding, call] : bindings)
        for (const auto& output : outputs) {
            std::vector<std::string> args{binding};
            args.insert(args.end(), output.begin(), output.end());
            SCOPED_TRACE(joined(args));
            const glextinfoRun expected = runGlextinfo(args, plain);
            const glextinfoRun run = runGlextinfo(args, writing);
            EXPECT_EQ(run.status, expected.status) << run.err;
            EXPECT_EQ(run.out, expected.out);
            // The preload did write, so the case shows where its words went.
            EXPECT_NE(run.err.find(std::string("preload: ") + call + " wrote to descriptor 1\n"),
                      std::string::npos)
                << run.err;
        }
}

} // namespace
