// glextinfo on real contexts: for each kind of context, its JSON and its lines
// against what this test reads from the driver itself on a context of the same
// kind, and the registry's table.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <EGL/egl.h>
#include <GL/glx.h>

#include "driverNames.h"
#include "fakeBinding.h"
#include "glContext.h"
#include "glextinfoRun.h"
#include "xvfb.h"

namespace {

using json = nlohmann::json;

struct contextCase {
    const char* label;
    std::vector<std::string> args;
    contextRequest request;
    const char* binding;
    const char* profile;
};

const contextCase contextCases[] = {
    {"eglCompatibility", {}, {bindingChoice::egl, contextKind::compatibility, 0}, "EGL", "compatibility"},
    {"eglCore", {"--core"}, {bindingChoice::egl, contextKind::core, 0}, "EGL", "core"},
    {"eglEs2", {"--gles", "2"}, {bindingChoice::egl, contextKind::es, 2}, "EGL", "es"},
    {"eglEs3", {"--egl", "--gles", "3"}, {bindingChoice::egl, contextKind::es, 3}, "EGL", "es"},
    {"glxCompatibility", {"--glx"}, {bindingChoice::glx, contextKind::compatibility, 0}, "GLX", "compatibility"},
    {"glxCore", {"--glx", "--core"}, {bindingChoice::glx, contextKind::core, 0}, "GLX", "core"},
};

// gtest names the case by its label rather than dumping its bytes.
void PrintTo(const contextCase& tested, std::ostream* out)
{
    *out << tested.label;
}

// One private X server for every GLX case, started by the first of them.
const std::string& xDisplay()
{
    static const auto server = std::make_unique<xvfbServer>(64, 64);
    return server->display();
}

// What the driver says on a context of the case's kind, read without the registry.
struct driverView {
    std::vector<std::string> names; // both strings' names, sorted
    std::string version;
};

driverView readDriver(const contextCase& tested)
{
    if (tested.request.binding == bindingChoice::glx)
        setenv("DISPLAY", xDisplay().c_str(), 1);
    std::string error;
    const auto context = makeContext(tested.request, error);
    driverView view;
    if (!context) {
        ADD_FAILURE() << "the test's own context: " << error;
        return view;
    }
    const bool egl = tested.request.binding == bindingChoice::egl;
    // Core profiles give their names one at a time only.
    const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(
        egl ? eglGetProcAddress("glGetStringi")
            : glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetStringi")));
    const char* bindingNames = egl ? eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS)
                                   : glXQueryExtensionsString(glXGetCurrentDisplay(),
                                                              DefaultScreen(glXGetCurrentDisplay()));
    const auto glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    view.names = driverNames(glNames, getStringi, bindingNames);
    view.version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return view;
}

std::map<std::string, std::string> environmentFor(const contextCase& tested)
{
    if (tested.request.binding == bindingChoice::glx)
        return {{"DISPLAY", xDisplay()}};
    return {};
}

// The major and minor number in a version string, past an "OpenGL ES" prefix.
std::pair<int, int> versionNumbers(const std::string& version)
{
    std::istringstream in(version.substr(version.find_first_of("0123456789")));
    int major = 0, minor = 0;
    char dot = 0;
    in >> major >> dot >> minor;
    return {major, minor};
}

class glextinfoOnContext : public ::testing::TestWithParam<contextCase> {};

TEST_P(glextinfoOnContext, jsonAgreesWithTheDriverAndTheTable)
{
    const contextCase& tested = GetParam();
    const driverView driver = readDriver(tested);
    std::vector<std::string> args = tested.args;
    args.push_back("--json");
    const glextinfoRun run = runGlextinfo(args, environmentFor(tested));
    ASSERT_EQ(run.status, 0) << joined(args) << ": " << run.err;
    EXPECT_EQ(run.err, "");
    const json report = json::parse(run.out); // throws, and so fails, on anything but JSON

    EXPECT_EQ(report.at("binding"), tested.binding);
    EXPECT_EQ(report.at("profile"), tested.profile);
    EXPECT_EQ(report.at("version"), driver.version);
    EXPECT_FALSE(report.at("vendor").get<std::string>().empty());
    EXPECT_FALSE(report.at("renderer").get<std::string>().empty());
    const auto [major, minor] = versionNumbers(driver.version);
    if (tested.request.kind == contextKind::es) {
        EXPECT_EQ(driver.version.rfind("OpenGL ES", 0), 0u) << driver.version;
        EXPECT_GE(major, tested.request.esVersion) << driver.version;
    } else {
        EXPECT_NE(driver.version.rfind("OpenGL ES", 0), 0u) << driver.version;
    }
    if (tested.request.kind == contextKind::core) {
        EXPECT_GE(major * 10 + minor, 32) << driver.version;
    }

    const auto names = report.at("extensions").get<std::vector<std::string>>();
    EXPECT_EQ(names, driver.names);

    const json& known = report.at("known");
    const std::vector<std::string> extensions = tableExtensions();
    ASSERT_EQ(known.size(), extensions.size());
    int listedRows = 0;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        const json& row = known[i];
        SCOPED_TRACE(extensions[i]);
        const bool listed = std::find(names.begin(), names.end(), extensions[i]) != names.end();
        listedRows += listed;
        const std::size_t rowSize = rowNames(extensions[i]).size();
        EXPECT_EQ(row.at("name"), extensions[i]);
        EXPECT_EQ(row.at("listed"), listed);
        EXPECT_EQ(row.at("entryPoints"), rowSize);
        // Mesa has every entry point of every extension it lists.
        EXPECT_EQ(row.at("found"), listed ? rowSize : 0u);
        EXPECT_EQ(row.at("missing"), json::array());
    }
    if (tested.request.kind != contextKind::es) {
        EXPECT_GT(listedRows, 0) << "a desktop context lists some known extension";
    }
}

TEST_P(glextinfoOnContext, linesSayTheSameAsTheJson)
{
    const contextCase& tested = GetParam();
    const auto environment = environmentFor(tested);
    std::vector<std::string> args = tested.args;
    args.push_back("--json");
    const glextinfoRun jsonRun = runGlextinfo(args, environment);
    args.back() = "--all";
    const glextinfoRun lineRun = runGlextinfo(args, environment);
    ASSERT_EQ(jsonRun.status, 0) << jsonRun.err;
    ASSERT_EQ(lineRun.status, 0) << lineRun.err;
    const json report = json::parse(jsonRun.out);

    const auto names = report.at("extensions").get<std::vector<std::string>>();
    const auto glCount = std::count_if(names.begin(), names.end(),
                                       [](const std::string& name) { return name.rfind("GL_", 0) == 0; });
    std::ostringstream expected;
    for (const char* key : {"binding", "vendor", "renderer", "version", "profile"})
        expected << key << ": " << report.at(key).get<std::string>() << '\n';
    expected << "extensions: " << names.size() << " (GL " << glCount << ", " << tested.binding << ' '
             << static_cast<std::ptrdiff_t>(names.size()) - glCount << ")\n";
    expected << "known: " << report.at("known").size() << '\n';
    std::istringstream lines(lineRun.out);
    std::string head;
    for (std::string line; head.size() < expected.str().size() && std::getline(lines, line);)
        head += line + '\n';
    EXPECT_EQ(head, expected.str());

    for (const json& row : report.at("known")) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream words(line);
        std::string name, state, count;
        words >> name >> state;
        const bool listed = state == "listed";
        if (state == "not")
            words >> state;
        words >> count;
        EXPECT_EQ(line.substr(0, 2), "  ");
        EXPECT_EQ(name, row.at("name"));
        EXPECT_EQ(state, "listed") << line;
        EXPECT_EQ(listed, row.at("listed").get<bool>()) << line;
        EXPECT_EQ(count, std::to_string(row.at("found").get<int>()) + '/' +
                             std::to_string(row.at("entryPoints").get<int>()));
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    }
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "all:");
    std::vector<std::string> listedNames;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.substr(0, 2), "  ") << line;
        listedNames.push_back(line.substr(2));
    }
    EXPECT_EQ(listedNames, names);
}

INSTANTIATE_TEST_SUITE_P(, glextinfoOnContext, ::testing::ValuesIn(contextCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.label); });

} // namespace
