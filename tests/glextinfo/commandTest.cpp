// glextinfo's exit statuses and messages: --has in any letter case, bad usage, a
// context that cannot be made, output that cannot be written, a driver that writes
// to standard output, a driver that lacks entry points, and JSON that stays JSON
// whatever bytes a driver's names hold.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fakeBinding.h"
#include "glextinfoRun.h"
#include "report.h"

namespace {

using json = nlohmann::json;

struct hasCase {
    std::vector<std::string> args;
    int status;
};

TEST(glextinfoHas, answersByExitStatusAlone)
{
    const hasCase cases[] = {
        {{"--has", "GL_ARB_vertex_buffer_object"}, 0},
        {{"--has", "gl_arb_vertex_buffer_object"}, 0},
        {{"--has", "GL_ARB_VERTEX_BUFFER_OBJECT"}, 0},
        {{"--has", "egl_khr_surfaceless_context", "GL_ARB_sync"}, 0}, // the binding's names count too
        {{"--has", "GL_XYZ_not_there"}, 1},
        {{"--has", "GL_ARB_vertex_buffer_object", "gl_xyz_not_there"}, 1},
        {{"--has", "GL_ARB_vertex_buffer_objec"}, 1}, // whole names only
        {{"--has", ""}, 1},
        {{"--core", "--has", "gl_arb_direct_state_access"}, 0},
        {{"--gles", "2", "--has", "GL_OES_VERTEX_ARRAY_OBJECT"}, 0},
        {{"--gles", "2", "--has", "GL_ARB_vertex_buffer_object"}, 1},
    };
    for (const hasCase& tested : cases) {
        const glextinfoRun run = runGlextinfo(tested.args);
        EXPECT_EQ(run.status, tested.status) << joined(tested.args) << ": " << run.err;
        EXPECT_EQ(run.out, "") << joined(tested.args);
        EXPECT_EQ(run.err, "") << joined(tested.args);
    }
}

struct usageCase {
    std::vector<std::string> args;
    std::string message;
};

TEST(glextinfoErrors, badUsageGivesTheMessageAndUsageOnStandardErrorAndStatus2)
{
    const usageCase cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"GL_ARB_sync"}, "unknown option 'GL_ARB_sync'"},
        {{"--gles"}, "--gles needs a version: 1, 2 or 3"},
        {{"--gles", "4"}, "--gles takes 1, 2 or 3, not '4'"},
        {{"--gles=x"}, "--gles takes 1, 2 or 3, not 'x'"},
        {{"--has"}, "--has needs at least one extension name"},
        {{"--json", "--has", "GL_ARB_sync"},
         "--has prints nothing, so it takes no --all, --json, --limits, --entry-points or --list"},
        {{"--limits", "--has", "GL_ARB_sync"},
         "--has prints nothing, so it takes no --all, --json, --limits, --entry-points or --list"},
        {{"--list", "GL_*", "--has", "GL_ARB_sync"},
         "--has prints nothing, so it takes no --all, --json, --limits, --entry-points or --list"},
        {{"--list"}, "--list needs a pattern"},
        {{"--list", "a", "--list=b"}, "--list takes one pattern"},
        {{"--list", "GL_*", "--json"},
         "--list prints names alone, so it takes no --all, --json, --limits or --entry-points"},
        {{"--entry-points", "--list=GL_*"},
         "--list prints names alone, so it takes no --all, --json, --limits or --entry-points"},
        {{"--compare", "a.json"}, "--compare needs two reports: A.json B.json, - for standard input"},
        {{"--compare", "a.json", "b.json", "--json"},
         "--compare reads two reports and makes no context, so it takes no other option"},
        {{"--core", "--compare", "a.json", "b.json"},
         "--compare reads two reports and makes no context, so it takes no other option"},
        {{"--compare", "-", "-"}, "--compare reads standard input once: - for A or B, not both"},
        {{"--egl", "--glx"}, "--egl and --glx exclude each other"},
        {{"--core", "--gles", "2"}, "--core and --gles 2 exclude each other"},
        {{"--gles", "2", "--gles", "3"}, "--gles 2 and --gles 3 exclude each other"},
    };
    for (const usageCase& tested : cases) {
        const glextinfoRun run = runGlextinfo(tested.args);
        EXPECT_EQ(run.status, 2) << joined(tested.args);
        EXPECT_EQ(run.out, "") << joined(tested.args);
        EXPECT_EQ(run.err.rfind("glextinfo: " + tested.message + "\nusage: glextinfo ", 0), 0u)
            << joined(tested.args) << ": " << run.err;
    }
    // Repeating a choice is no contradiction.
    EXPECT_EQ(runGlextinfo({"--egl", "--egl", "--compat", "--compat", "--has", "GL_ARB_sync"}).status, 0);

    const glextinfoRun help = runGlextinfo({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: glextinfo ", 0), 0u) << help.out;
    EXPECT_EQ(runGlextinfo({"-h"}).out, help.out);
}

// The project's version as CMake has it, not as the generated header says it.
TEST(glextinfoVersion, printsTheProjectVersionAndMakesNoContext)
{
    const std::string line = std::string("glextinfo ") + PROJECT_VERSION + "\n";
    // A context the driver cannot make: --version must not try.
    const glextinfoRun run = runGlextinfo({"--glx", "--version"}, {{"DISPLAY", ":65000"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, line);
    EXPECT_EQ(run.err, "");
    // Bad usage is bad usage still.
    const glextinfoRun bad = runGlextinfo({"--version", "--bogus"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
}

struct noContextCase {
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;
    std::string message;
};

TEST(glextinfoErrors, aContextThatCannotBeMadeGivesOneLineAndStatus3)
{
    // The child inherits this process's environment under the case's own.
    unsetenv("DISPLAY");
    const noContextCase cases[] = {
        {{"--glx"}, {}, "glextinfo: --glx: DISPLAY is not set"},
        // No server listens there: the socket does not exist, so this fails at once.
        {{"--glx", "--core"}, {{"DISPLAY", ":65000"}}, "glextinfo: --glx: cannot open display :65000"},
        // Mesa's desktop versions capped below the first core profile.
        {{"--core"},
         {{"MESA_GL_VERSION_OVERRIDE", "3.1"}},
         "glextinfo: --core: the driver offers no core profile of 3.2 or later"},
        {{"--core", "--has", "GL_ARB_sync"},
         {{"MESA_GL_VERSION_OVERRIDE", "3.1"}},
         "glextinfo: --core: the driver offers no core profile of 3.2 or later"},
        // Mesa's ES versions capped at 2.0.
        {{"--gles", "3"},
         {{"MESA_GLES_VERSION_OVERRIDE", "2.0"}},
         "glextinfo: --gles 3: the driver offers no OpenGL ES 3 context"},
    };
    for (const noContextCase& tested : cases) {
        const glextinfoRun run = runGlextinfo(tested.args, tested.environment);
        EXPECT_EQ(run.status, 3) << joined(tested.args);
        EXPECT_EQ(run.out, "") << joined(tested.args);
        EXPECT_EQ(run.err.rfind(tested.message, 0), 0u) << joined(tested.args) << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.back(), '\n');
    }
}

// Every way of making a context, with no driver to load: each is status 3 with one
// line naming what failed, never status 1 (a --has name not supported) nor the
// driver's and Xlib's lines. The driver's messages are held back while the context
// is made; the first of them ends glextinfo's line.
TEST(glextinfoErrors, noDriverGivesOneLineAndStatus3ForEveryWayOfMakingAContext)
{
    struct way {
        std::vector<std::string> args;
        std::string message;
    };
    const way ways[] = {
        {{}, "glextinfo: --egl: eglInitialize failed"},
        {{"--core"}, "glextinfo: --egl: eglInitialize failed"},
        {{"--gles", "1"}, "glextinfo: --egl: eglInitialize failed"},
        {{"--gles", "2"}, "glextinfo: --egl: eglInitialize failed"},
        {{"--gles", "3"}, "glextinfo: --egl: eglInitialize failed"},
        // GLX falls back to an indirect context, which Xvfb refuses with an X error.
        {{"--glx"}, "glextinfo: --glx: glXCreateNewContext failed (X error BadValue)"},
        {{"--glx", "--core"}, "glextinfo: --core: the driver offers no core profile of 3.2 or later"},
        {{"--glx", "--gles", "2"}, "glextinfo: --gles 2: the driver offers no OpenGL ES 2 context"},
    };
    const std::map<std::string, std::string> noDrivers[] = {{{"LIBGL_DRIVERS_PATH", "/nonexistent"}},
                                                            {{"GALLIUM_DRIVER", "nonexistent"}}};
    for (const auto& noDriver : noDrivers)
        for (const way& tested : ways)
            for (const char* output : {"--has", "--json"}) {
                std::vector<std::string> args = tested.args;
                args.push_back(output);
                if (args.back() == "--has")
                    args.push_back("GL_ARB_sync");
                auto environment = noDriver;
                environment["DISPLAY"] = xDisplay();
                const glextinfoRun run = runGlextinfo(args, environment);
                const std::string label = noDriver.begin()->first + ' ' + joined(args);
                EXPECT_EQ(run.status, 3) << label << ": " << run.err;
                EXPECT_EQ(run.out, "") << label;
                EXPECT_EQ(run.err.rfind(tested.message, 0), 0u) << label << ": " << run.err;
                EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << ": " << run.err;
                EXPECT_EQ(run.err.back(), '\n') << label;
                // The loader's message, which names the path it searched.
                if (noDriver.count("LIBGL_DRIVERS_PATH")) {
                    EXPECT_NE(run.err.find("; the driver said: "), std::string::npos)
                        << label << ": " << run.err;
                    EXPECT_NE(run.err.find("/nonexistent"), std::string::npos) << label << ": " << run.err;
                }
            }
}

// With no driver to load, an X server that takes indirect contexts (+iglx) gives
// one that answers no version: no context, status 3, never an empty report (0) nor
// a --has name not supported (1).
TEST(glextinfoErrors, anIndirectContextThatAnswersNoVersionIsNoContext)
{
    const xvfbServer takesIndirect(64, 64, {"+iglx"});
    const std::map<std::string, std::string> environment = {{"LIBGL_DRIVERS_PATH", "/nonexistent"},
                                                            {"DISPLAY", takesIndirect.display()}};
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--glx"}, {"--glx", "--json"}, {"--glx", "--has", "GL_ARB_sync"}}) {
        const glextinfoRun run = runGlextinfo(args, environment);
        EXPECT_EQ(run.status, 3) << joined(args) << ": " << run.out << run.err;
        EXPECT_EQ(run.out, "") << joined(args);
        EXPECT_EQ(run.err.rfind("glextinfo: --glx: the context answers no OpenGL version", 0), 0u)
            << joined(args) << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined(args) << ": " << run.err;
    }
}

// Mesa writes "Warning: extension ... cannot be disabled" to standard output while
// the context is made: it lands on standard error, and the output stays glextinfo's.
TEST(glextinfoOutput, carriesOnlyGlextinfosOwnWritesWhenTheDriverWritesToStandardOutput)
{
    const std::map<std::string, std::string> overriding = {
        {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_buffer_object"}, {"DISPLAY", xDisplay()}};
    for (const char* binding : {"--egl", "--glx"}) {
        SCOPED_TRACE(binding);
        const glextinfoRun has = runGlextinfo({binding, "--has", "GL_ARB_sync"}, overriding);
        EXPECT_EQ(has.status, 0) << has.err;
        EXPECT_EQ(has.out, "");
        // The driver did write, so the case shows where its words went.
        EXPECT_NE(has.err.find("cannot be disabled"), std::string::npos) << has.err;

        const glextinfoRun asJson = runGlextinfo({binding, "--json"}, overriding);
        ASSERT_EQ(asJson.status, 0) << asJson.err;
        EXPECT_TRUE(json::accept(asJson.out)) << asJson.out;
        EXPECT_NE(asJson.err.find("cannot be disabled"), std::string::npos) << asJson.err;

        const glextinfoRun lines = runGlextinfo({binding}, overriding);
        ASSERT_EQ(lines.status, 0) << lines.err;
        EXPECT_EQ(lines.out.rfind("binding: ", 0), 0u) << lines.out;
    }
}

// A write that fails is status 1 with a line, small output (held in stdio's buffer
// until the flush) as well as large.
TEST(glextinfoOutput, aFullDeviceGivesStatus1AndALine)
{
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const std::vector<std::string> cases[] = {{"--help"}, {"--gles", "1"}, {}, {"--json", "--all"}};
    for (const auto& args : cases) {
        const glextinfoRun run = runGlextinfoWritingTo(full, args);
        EXPECT_EQ(run.status, 1) << joined(args) << ": " << run.err;
        EXPECT_EQ(run.err, "glextinfo: cannot write the output: No space left on device\n") << joined(args);
    }
    close(full);
}

TEST(glextinfoMissingEntryPoints, areNamedInTheirRows)
{
    // Each under every name of the XML: an alias would stand in for a name hidden alone.
    const std::set<std::string> hidden = {"glWaitSync",       "glWaitSyncAPPLE", "glSampleCoverageARB",
                                          "glSampleCoverage", "glGetSynciv",     "glGetSyncivAPPLE"};
    std::string hiddenList;
    for (const std::string& name : hidden)
        hiddenList += (hiddenList.empty() ? "" : ",") + name;
    const std::map<std::string, std::string> hiding = {{"LD_PRELOAD", HIDE_EGL_ENTRY_POINT_PATH},
                                                       {"HIDE_EGL_ENTRY_POINTS", hiddenList}};
    const glextinfoRun run = runGlextinfo({"--json"}, hiding);
    ASSERT_EQ(run.status, 0) << run.err;
    const json report = json::parse(run.out);
    const glExtensionVersion context = reportedContext(report.at("version"), report.at("profile"));
    for (const json& row : report.at("known")) {
        const std::string name = row.at("name");
        if (name == "GL_ARB_sync" || name == "GL_ARB_multisample") {
            EXPECT_TRUE(row.at("listed").get<bool>()) << name;
        }
        std::vector<std::string> expectedMissing;
        const std::vector<std::string> entries = rowNames(name, context);
        if (row.at("listed").get<bool>())
            std::copy_if(entries.begin(), entries.end(), std::back_inserter(expectedMissing),
                         [&](const std::string& entry) { return hidden.count(entry) > 0; });
        EXPECT_EQ(row.at("missing").get<std::vector<std::string>>(), expectedMissing) << name;
        EXPECT_EQ(row.at("found"),
                  row.at("listed").get<bool>() ? entries.size() - expectedMissing.size() : 0u)
            << name;
    }

    const glextinfoRun lines = runGlextinfo({}, hiding);
    ASSERT_EQ(lines.status, 0) << lines.err;
    EXPECT_NE(lines.out.find("listed       5/7  missing: glWaitSync glGetSynciv\n"), std::string::npos)
        << lines.out;
    EXPECT_NE(lines.out.find("listed       0/1  missing: glSampleCoverageARB\n"), std::string::npos)
        << lines.out;
}

TEST(glextinfoJson, keepsAnyBytesOfANameAsJson)
{
    report shown;
    shown.context = {"EGL", "Vendor \"quoted\"", "back\\slash", "1.0", "", "compatibility", std::nullopt, ""};
    shown.extensions = {"", "GL_\t\x01tab", "GL_\xff\xfe", "GL_caf\xc3\xa9", "GL_ARB_sync"};
    shown.known = rowReports(shown.extensions, "EGL");
    const json parsed = json::parse(jsonText(shown));
    EXPECT_EQ(parsed.at("vendor"), "Vendor \"quoted\"");
    EXPECT_EQ(parsed.at("renderer"), "back\\slash");
    // Bytes that are not UTF-8 come out as U+FFFD; valid UTF-8 stays as it is.
    const std::vector<std::string> expected = {"", "GL_\t\x01tab", "GL_\xef\xbf\xbd\xef\xbf\xbd",
                                               "GL_caf\xc3\xa9", "GL_ARB_sync"};
    EXPECT_EQ(parsed.at("extensions").get<std::vector<std::string>>(), expected);
    const auto sync = std::find_if(parsed.at("known").begin(), parsed.at("known").end(),
                                   [](const json& row) { return row.at("name") == "GL_ARB_sync"; });
    ASSERT_NE(sync, parsed.at("known").end());
    EXPECT_TRUE(sync->at("listed").get<bool>());
}

// In the lines a driver's control bytes cannot reach the terminal: each, and the
// backslash that would make an escape ambiguous, is written as \xHH; other bytes stay.
TEST(glextinfoLines, escapeControlBytesOfTheDriversStrings)
{
    report shown;
    shown.context = {"EGL",         "Vendor\x1b[31m", "tab\there",  "4.5\r\n",
                     "back\\slash", "compatibility",  std::nullopt, ""};
    shown.windowSystem.vendor = "bell\a";
    shown.windowSystem.clientExtensions = {"EGL_\x7f"};
    shown.extensions = {"GL_\x01name", "GL_caf\xc3\xa9"};
    shown.known = rowReports(shown.extensions, "EGL");
    const std::string text = humanText(shown, {true, false});
    for (const char* line :
         {"vendor: Vendor\\x1B[31m\n", "renderer: tab\\x09here\n", "version: 4.5\\x0D\\x0A\n",
          "shading language: back\\x5Cslash\n", "EGL vendor: bell\\x07\n", "  EGL_\\x7F\n",
          "  GL_\\x01name\n", "  GL_caf\xc3\xa9\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
    EXPECT_EQ(text.find('\x7f'), std::string::npos);
    EXPECT_EQ(text.find("WGL_"), std::string::npos) << "no WGL rows off WGL";

    // A versions section with version rows only (a build may have them or not).
    shown.known.erase(std::remove_if(shown.known.begin(), shown.known.end(),
                                     [](const rowReport& row) { return row.version; }),
                      shown.known.end());
    EXPECT_EQ(humanText(shown, {}).find("versions:"), std::string::npos);
    rowReport version;
    version.name = "GL_VERSION_9_9";
    version.version = true;
    shown.known.insert(shown.known.begin(), version);
    EXPECT_NE(humanText(shown, {}).find("versions: 1\n  GL_VERSION_9_9 "), std::string::npos)
        << humanText(shown, {});
}

} // namespace
