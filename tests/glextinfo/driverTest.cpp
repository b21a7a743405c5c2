// glextinfo on real contexts: for each kind of context, its JSON and its lines
// against what this test reads from the driver itself on a context of the same
// kind, and the registry's table.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glx.h>
#include <GL/glxext.h>

#include "apitraceReader.h"
#include "driverNames.h"
#include "fakeBinding.h"
#include "glContext.h"
#include "glextinfoRun.h"
#include "scratchDirectory.h"

namespace {

using json = nlohmann::json;

// args is the command line of the glextinfo child and request is what makeContext gets in this
// process, so the two must describe the same kind of context for the comparison to mean anything.
// binding and profile are the exact texts the JSON has to show. label becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct contextCase {
    const char* label;
    std::vector<std::string> args;
    contextRequest request;
    const char* binding;
    const char* profile;
};

const contextCase contextCases[] = {
    {"eglCompatibility", {}, compatibilityRequest(bindingChoice::egl), "EGL", "compatibility"},
    {"eglCore", {"--core"}, coreRequest(bindingChoice::egl), "EGL", "core"},
    // Mesa's ES 1 version string is "OpenGL ES-CM 1.1 ...", with no space after "ES".
    {"eglEs1", {"--gles", "1"}, esRequest(bindingChoice::egl, 1), "EGL", "es"},
    {"eglEs2", {"--gles", "2"}, esRequest(bindingChoice::egl, 2), "EGL", "es"},
    {"eglEs3", {"--egl", "--gles", "3"}, esRequest(bindingChoice::egl, 3), "EGL", "es"},
    {"glxCompatibility", {"--glx"}, compatibilityRequest(bindingChoice::glx), "GLX", "compatibility"},
    {"glxCore", {"--glx", "--core"}, coreRequest(bindingChoice::glx), "GLX", "core"},
    {"glxEs2", {"--glx", "--gles", "2"}, esRequest(bindingChoice::glx, 2), "GLX", "es"},
};

// gtest names the case by its label rather than dumping its bytes.
void PrintTo(const contextCase& tested, std::ostream* out)
{
    *out << tested.label;
}

// What the driver says on a context of the case's kind, read without the registry.
struct driverView {
    std::vector<std::string> names; // both strings' names, sorted
    std::string version, glsl;
    // None means either that the version is too low to ask or that the query raised an error. A
    // desktop context without flags must then show null in the JSON; a missing reset strategy is
    // not compared.
    std::optional<GLint> flags, resetStrategy; // where the context's version has them
    // The binding's own strings: EGL's version, vendor, client APIs and client
    // extensions; GLX's version, client vendor and server strings.
    std::string systemVersion, systemVendor, clientApis, clientExtensions, serverVendor, serverVersion;
};

// glGetIntegerv as the test asks it: none when the query is an error.
std::optional<GLint> integerOrError(GLenum name)
{
    // glGetError hands back one recorded error per call, so the loop runs until nothing is left.
    // An older error would otherwise be taken for a failure of the query below.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint value = 0;
    glGetIntegerv(name, &value);
    if (glGetError() != GL_NO_ERROR)
        return std::nullopt;
    return value;
}

std::string orEmpty(const char* text)
{
    return text ? text : "";
}

// Makes a context in this process, copies what it says into the view and lets the context go on
// return. A context that cannot be made is recorded with ADD_FAILURE, because the ASSERT macros
// need a function that returns void.
driverView readDriver(const contextCase& tested)
{
    // The child gets its display from environmentFor, but this context is made in the test's own
    // process, so DISPLAY has to be in its environment before makeContext runs.
    if (tested.request.binding == bindingChoice::glx)
        setenv("DISPLAY", xDisplay().c_str(), 1);
    contextError error;
    const auto context = makeContext(tested.request, error);
    driverView view;
    if (!context) {
        ADD_FAILURE() << "the test's own context: " << error.reason;
        return view;
    }
    const bool egl = tested.request.binding == bindingChoice::egl;
    // Core profiles give their names one at a time only.
    const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(
        egl ? eglGetProcAddress("glGetStringi")
            : glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetStringi")));
    const char* bindingNames =
        egl ? eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS)
            : glXQueryExtensionsString(glXGetCurrentDisplay(), DefaultScreen(glXGetCurrentDisplay()));
    // On a core profile this returns null and leaves GL_INVALID_ENUM behind. driverNames gets the
    // null together with glGetStringi, and integerOrError clears the error before its own queries.
    const auto glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    view.names = driverNames(glNames, getStringi, bindingNames);
    view.version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = tested.request.kind == contextKind::es;
    // From the first digit on, "OpenGL ES 3.2 Mesa" becomes "3.2 Mesa", and characters 0 and 2
    // give 3 * 10 + 2 = 32. This counts on one digit on each side of the dot.
    const std::string numbers = view.version.substr(view.version.find_first_of("0123456789"));
    const int version = (numbers[0] - '0') * 10 + (numbers[2] - '0');
    // ES 1 has no shading language, so the string is not asked for and glsl stays empty, which is
    // also what the JSON has to show.
    if (!(es && version < 20))
        view.glsl = orEmpty(reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    // GL_CONTEXT_FLAGS came with desktop 3.0 and ES 3.2, the reset strategy below with desktop 4.5
    // and ES 3.2. An ES 3.1 context gives 31 and is asked for neither; a desktop 3.3 one gives 33
    // and is asked for the flags alone.
    if (es ? version >= 32 : version >= 30)
        view.flags = integerOrError(GL_CONTEXT_FLAGS);
    if (version >= (es ? 32 : 45))
        view.resetStrategy = integerOrError(GL_RESET_NOTIFICATION_STRATEGY);
    // The fields of the other binding stay empty: no server strings on EGL, no client APIs or
    // client extensions on GLX. The JSON must show them empty as well.
    if (egl) {
        const EGLDisplay display = eglGetCurrentDisplay();
        view.systemVersion = orEmpty(eglQueryString(display, EGL_VERSION));
        view.systemVendor = orEmpty(eglQueryString(display, EGL_VENDOR));
        view.clientApis = orEmpty(eglQueryString(display, EGL_CLIENT_APIS));
        view.clientExtensions = orEmpty(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS));
    } else {
        Display* display = glXGetCurrentDisplay();
        int major = 0, minor = 0;
        glXQueryVersion(display, &major, &minor);
        view.systemVersion = std::to_string(major) + '.' + std::to_string(minor);
        view.systemVendor = orEmpty(glXGetClientString(display, GLX_VENDOR));
        view.serverVendor = orEmpty(glXQueryServerString(display, DefaultScreen(display), GLX_VENDOR));
        view.serverVersion = orEmpty(glXQueryServerString(display, DefaultScreen(display), GLX_VERSION));
    }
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
    // The dot is read into a char so that the next read starts at the minor number: "4.6 (Core
    // Profile) Mesa" gives 4 and 6. The string must hold a digit, since substr throws when
    // find_first_of finds none.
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

    EXPECT_EQ(report.at("schema"), 2);
    EXPECT_EQ(report.at("binding"), tested.binding);
    EXPECT_EQ(report.at("profile"), tested.profile);
    EXPECT_EQ(report.at("version"), driver.version);
    EXPECT_EQ(report.at("glslVersion"), driver.glsl);
    // The names must come in the order of the table: a value with the forward-compatible and
    // robust bits, 1 and 4, is 5 and expects those two names in that order. A value of 0 expects
    // an empty array, which is not the same as null.
    if (driver.flags) {
        std::vector<std::string> flags;
        const std::pair<GLint, const char*> bits[] = {
            {GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, "forward-compatible"},
            {GL_CONTEXT_FLAG_DEBUG_BIT, "debug"},
            {GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT, "robust"},
            {GL_CONTEXT_FLAG_NO_ERROR_BIT, "no-error"}};
        for (const auto& [bit, name] : bits)
            if (*driver.flags & bit)
                flags.emplace_back(name);
        EXPECT_EQ(report.at("flags"), flags);
    } else if (tested.request.kind != contextKind::es || tested.request.esVersion == 1) {
        // Null is required of desktop contexts that gave no flags and of ES 1. An ES 2 or 3 case
        // that gave none matches neither branch, so its flags are not checked.
        EXPECT_TRUE(report.at("flags").is_null()) << report.at("flags");
    }
    if (driver.resetStrategy) {
        EXPECT_EQ(report.at("resetStrategy"),
                  *driver.resetStrategy == GL_LOSE_CONTEXT_ON_RESET   ? "lose-context-on-reset"
                  : *driver.resetStrategy == GL_NO_RESET_NOTIFICATION ? "no-reset-notification"
                                                                      : "other");
    }
    const json& system = report.at("windowSystem");
    EXPECT_EQ(system.at("version"), driver.systemVersion);
    EXPECT_EQ(system.at("vendor"), driver.systemVendor);
    EXPECT_EQ(system.at("clientApis"), driver.clientApis);
    EXPECT_EQ(system.at("serverVendor"), driver.serverVendor);
    EXPECT_EQ(system.at("serverVersion"), driver.serverVersion);
    EXPECT_FALSE(driver.systemVersion.empty());
    // EGL's client extensions stand apart from the display's, which are among the names.
    std::vector<std::string> clientExtensions;
    // Splitting on whitespace drops a trailing space instead of yielding an empty name. The
    // driver's order is kept, unlike the sorted extension names further down.
    std::istringstream clientWords(driver.clientExtensions);
    for (std::string word; clientWords >> word;)
        clientExtensions.push_back(word);
    EXPECT_EQ(system.at("clientExtensions"), clientExtensions);
    if (tested.request.binding == bindingChoice::egl) {
        EXPECT_NE(std::find(clientExtensions.begin(), clientExtensions.end(), "EGL_EXT_platform_base"),
                  clientExtensions.end());
    }
    EXPECT_FALSE(report.at("vendor").get<std::string>().empty());
    EXPECT_FALSE(report.at("renderer").get<std::string>().empty());
    const auto [major, minor] = versionNumbers(driver.version);
    if (tested.request.kind == contextKind::es) {
        EXPECT_EQ(driver.version.rfind("OpenGL ES", 0), 0u) << driver.version;
        // A driver may answer with a newer compatible version, such as ES 3.2 for a request of 2,
        // so the requested number is a lower bound.
        EXPECT_GE(major, tested.request.esVersion) << driver.version;
    } else {
        EXPECT_NE(driver.version.rfind("OpenGL ES", 0), 0u) << driver.version;
    }
    if (tested.request.kind == contextKind::core) {
        EXPECT_GE(major * 10 + minor, 32) << driver.version;
    }

    const auto names = report.at("extensions").get<std::vector<std::string>>();
    EXPECT_EQ(names, driver.names);

    // The version rows of the context's API, reached as its version says; the entry
    // points counted are those looked up on it.
    const glExtensionVersion context{major, minor, tested.request.kind == contextKind::es,
                                     tested.request.kind == contextKind::core};
    // Expected rows in the table's order. A row counts when it parses as a version, which is
    // tested before version->es is read, and belongs to the context's API. On ES 1 the last
    // condition turns down the ES rows and the API test the desktop rows, so the list is empty.
    std::vector<std::string> versions;
    for (const std::string& row : tableRows())
        if (const auto version = versionOfRow(row);
            version && version->es == context.es && !(context.es && major < 2))
            versions.push_back(row);
    const json& shownVersions = report.at("versions");
    ASSERT_EQ(shownVersions.size(), versions.size());
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const json& row = shownVersions[i];
        SCOPED_TRACE(versions[i]);
        // A row the context does not reach is still reported with its full entryPoints count, but
        // with found at 0 and nothing under missing. With 12 names it shows 12 and 12 when
        // reached, 12 and 0 when not.
        const bool reached = reaches(context, *versionOfRow(versions[i]));
        const std::size_t rowSize = rowNames(versions[i], context).size();
        EXPECT_EQ(row.at("name"), versions[i]);
        EXPECT_EQ(row.at("reached"), reached);
        EXPECT_EQ(row.at("entryPoints"), rowSize);
        EXPECT_EQ(row.at("found"), reached ? rowSize : 0u);
        EXPECT_EQ(row.at("missing"), json::array());
    }

    // The rows of another binding's names are left out: WGL's on EGL and GLX.
    const json& known = report.at("known");
    std::vector<std::string> extensions;
    for (const std::string& row : tableExtensions())
        if (row.rfind("WGL_", 0) != 0)
            extensions.push_back(row);
    ASSERT_EQ(known.size(), extensions.size());
    int listedRows = 0;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        const json& row = known[i];
        SCOPED_TRACE(extensions[i]);
        const bool listed = std::find(names.begin(), names.end(), extensions[i]) != names.end();
        listedRows += listed;
        const std::size_t rowSize = rowNames(extensions[i], context).size();
        EXPECT_EQ(row.at("name"), extensions[i]);
        EXPECT_EQ(row.at("listed"), listed);
        EXPECT_EQ(row.at("entryPoints"), rowSize);
        // Mesa has every entry point of every extension it lists.
        EXPECT_EQ(row.at("found"), listed ? rowSize : 0u);
        EXPECT_EQ(row.at("missing"), json::array());
        if (listed) {
            EXPECT_EQ(row.at("loaded"), rowNames(extensions[i], context));
        }
    }
    if (tested.request.kind != contextKind::es) {
        EXPECT_GT(listedRows, 0) << "a desktop context lists some known extension";
    }
}

TEST_P(glextinfoOnContext, linesSayTheSameAsTheJson)
{
    const contextCase& tested = GetParam();
    const auto environment = environmentFor(tested);
    // The JSON serves as the reference for the text, so no context is made here; whether it agrees
    // with the driver is the other test's matter. Replacing the last argument keeps the context
    // options the same: {"--core", "--json"} becomes {"--core", "--all"}.
    std::vector<std::string> args = tested.args;
    args.push_back("--json");
    const glextinfoRun jsonRun = runGlextinfo(args, environment);
    args.back() = "--all";
    const glextinfoRun lineRun = runGlextinfo(args, environment);
    ASSERT_EQ(jsonRun.status, 0) << jsonRun.err;
    ASSERT_EQ(lineRun.status, 0) << lineRun.err;
    const json report = json::parse(jsonRun.out);

    const auto names = report.at("extensions").get<std::vector<std::string>>();
    // Names of the binding do not count as GL: in "GLX_ARB_multisample" the third character is X,
    // so the prefix "GL_" does not match. The result is signed, hence the cast where it is
    // subtracted from size().
    const auto glCount = std::count_if(names.begin(), names.end(),
                                       [](const std::string& name) { return name.rfind("GL_", 0) == 0; });
    std::ostringstream expected;
    for (const char* key : {"binding", "vendor", "renderer", "version"})
        expected << key << ": " << report.at(key).get<std::string>() << '\n';
    const std::string glsl = report.at("glslVersion");
    expected << "shading language: " << (glsl.empty() ? "none" : glsl) << '\n';
    expected << "profile: " << report.at("profile").get<std::string>() << '\n';
    // Three states have to stay apart: null prints "unknown", an empty array "none", and a filled
    // one its names joined by commas, as in "forward-compatible, debug".
    std::string flags = "unknown";
    if (!report.at("flags").is_null()) {
        flags.clear();
        for (const json& flag : report.at("flags"))
            flags += (flags.empty() ? "" : ", ") + flag.get<std::string>();
        if (flags.empty())
            flags = "none";
    }
    expected << "flags: " << flags << '\n';
    // Unlike the flags, an unknown strategy is an empty string in the JSON and not null, which
    // this conversion would throw on.
    const std::string reset = report.at("resetStrategy");
    expected << "reset strategy: " << (reset.empty() ? "unknown" : reset) << '\n';
    const json& system = report.at("windowSystem");
    for (const auto& [key, label] :
         std::vector<std::pair<const char*, const char*>>{{"version", "version"},
                                                          {"vendor", "vendor"},
                                                          {"clientApis", "client APIs"},
                                                          {"serverVendor", "server vendor"},
                                                          {"serverVersion", "server version"}})
        if (!system.at(key).get<std::string>().empty())
            expected << tested.binding << ' ' << label << ": " << system.at(key).get<std::string>() << '\n';
    if (!system.at("clientExtensions").empty()) {
        expected << tested.binding << " client extensions: " << system.at("clientExtensions").size() << '\n';
        for (const json& name : system.at("clientExtensions"))
            expected << "  " << name.get<std::string>() << '\n';
    }
    expected << "extensions: " << names.size() << " (GL " << glCount << ", " << tested.binding << ' '
             << static_cast<std::ptrdiff_t>(names.size()) - glCount << ")\n";
    // No versions section without version rows.
    if (!report.at("versions").empty())
        expected << "versions: " << report.at("versions").size() << '\n';
    std::istringstream lines(lineRun.out);
    std::string head;
    // Reads whole lines until head is as long as the expected text and leaves the stream at the
    // first row after it. The length is tested before getline; the other way round, a line too
    // many would be taken and the row loop below would start one row late.
    for (std::string line; head.size() < expected.str().size() && std::getline(lines, line);)
        head += line + '\n';
    EXPECT_EQ(head, expected.str());

    for (const json& row : report.at("versions")) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        // A row is a name, a state of one or two words and a count. For "  NAME not reached 0/12",
        // state is first "not", so reached becomes false, and the next word is read in its place;
        // the count is then 0/12. Either way state must end as "reached".
        std::istringstream words(line);
        std::string name, state, count;
        words >> name >> state;
        const bool reached = state == "reached";
        if (state == "not")
            words >> state;
        words >> count;
        EXPECT_EQ(line.substr(0, 2), "  ");
        EXPECT_EQ(name, row.at("name"));
        EXPECT_EQ(state, "reached") << line;
        EXPECT_EQ(reached, row.at("reached").get<bool>()) << line;
        EXPECT_EQ(count, std::to_string(row.at("found").get<int>()) + '/' +
                             std::to_string(row.at("entryPoints").get<int>()));
    }
    std::string knownLine;
    ASSERT_TRUE(std::getline(lines, knownLine));
    EXPECT_EQ(knownLine, "known: " + std::to_string(report.at("known").size()));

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
    // This section runs to the end of the output, so anything printed after it fails either the
    // indent check or the comparison of the names. The indent check also makes sure that substr(2)
    // has two characters to skip, as it throws on a shorter line.
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.substr(0, 2), "  ") << line;
        listedNames.push_back(line.substr(2));
    }
    EXPECT_EQ(listedNames, names);
}

INSTANTIATE_TEST_SUITE_P(, glextinfoOnContext, ::testing::ValuesIn(contextCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.label); });

// Mesa makes every desktop context a forward-compatible 3.1 under this override,
// whose profile mask has no core bit: the profile is the registry's reading, which
// counts forward-compatible as core, as the commands it looks up show.
TEST(glextinfoProfile, ofAForwardCompatibleContextIsCoreAndItsFlagSaysSo)
{
    for (const char* binding : {"--egl", "--glx"}) {
        SCOPED_TRACE(binding);
        const glextinfoRun run = runGlextinfo(
            {binding, "--json"}, {{"MESA_GL_VERSION_OVERRIDE", "3.1FC"}, {"DISPLAY", xDisplay()}});
        ASSERT_EQ(run.status, 0) << run.err;
        const json report = json::parse(run.out);
        EXPECT_EQ(report.at("version").get<std::string>().rfind("3.1", 0), 0u) << report.at("version");
        EXPECT_EQ(report.at("profile"), "core");
        EXPECT_EQ(report.at("flags"), std::vector<std::string>{"forward-compatible"});
        // The expected counts are those of a 3.1 context with core set to true, so a registry that
        // took this context for compatibility would fail on any row whose count differs between
        // the profiles.
        for (const json& row : report.at("known"))
            EXPECT_EQ(row.at("entryPoints"), rowNames(row.at("name"), {3, 1, false, true}).size())
                << row.at("name");
    }
}

// --- --core: the highest core version the driver offers -------------------------

// Every core version, highest first: the test's own list, not the makers'.
const std::pair<int, int> everyCoreVersion[] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2},
                                                {4, 1}, {4, 0}, {3, 3}, {3, 2}};

// The highest core version this test makes itself through EGL, asking from 4.6 down.
std::pair<int, int> highestEglCore()
{
    const EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLConfig config = nullptr;
    EGLint count = 0;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    // eglCreateContext makes a context for the bound API, which is ES by default, so OpenGL has to
    // be bound first. {0, 0} tells the caller that nothing could be made.
    if (!eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API) ||
        !eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return {0, 0};
    for (const auto& [major, minor] : everyCoreVersion) {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     major,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     minor,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
        // The list runs from high to low, so the first success is the answer. The context is not
        // made current, just created to see whether the driver accepts the version.
        if (context != EGL_NO_CONTEXT) {
            eglDestroyContext(display, context);
            return {major, minor};
        }
    }
    return {0, 0};
}

// Xlib's default handler ends the process on an error, which would end the test at the first
// refused version. Xlib ignores the value returned.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The same through GLX on the display, where a refused version is an X error.
std::pair<int, int> highestGlxCore(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return {0, 0};
    const auto previous = XSetErrorHandler(ignoreXError);
    const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    std::pair<int, int> highest{0, 0};
    for (const auto& [major, minor] : everyCoreVersion) {
        // Leaving the loop instead of the function keeps the cleanup below on this path as well.
        if (!configs || count < 1 || !create)
            break;
        const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                  major,
                                  GLX_CONTEXT_MINOR_VERSION_ARB,
                                  minor,
                                  GLX_CONTEXT_PROFILE_MASK_ARB,
                                  GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                                  None};
        const GLXContext context = create(display, configs[0], nullptr, True, attributes);
        // Xlib buffers requests and errors arrive later; waiting here makes a refusal reach
        // ignoreXError during its own round of the loop.
        XSync(display, False);
        if (context) {
            glXDestroyContext(display, context);
            highest = {major, minor};
            break;
        }
    }
    if (configs)
        XFree(configs);
    // Late errors, of the destroyed context for instance, must arrive while they are still
    // ignored, so this comes before the old handler is put back.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return highest;
}

// The version each core context creation of the trace asked for, in order, and
// whether it made one.
struct askedVersion {
    std::pair<int, int> version;
    bool made;
};

// The number after "name, " in an attribute list as apitrace prints it, or -1.
int attributeValue(const std::string& attributes, const std::string& name)
{
    // For "EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 6" and the major name, the
    // offset skips the name and two characters to reach the 4, and atoi stops at the comma. -1
    // stands for absent because 0 is a real minor version, as in 4.0.
    const std::size_t at = attributes.find(name + ", ");
    return at == std::string::npos ? -1 : std::atoi(attributes.c_str() + at + name.size() + 2);
}

// creator is the call that makes a context, suffix what its attribute names end in.
std::vector<askedVersion> askedCoreVersions(const std::string& trace, const std::string& creator,
                                            const std::string& prefix, const std::string& suffix)
{
    std::vector<askedVersion> asked;
    for (const glCall& call : readTrace(trace)) {
        const std::string attributes = call.arg("attrib_list");
        // prefix and suffix build GLX_CONTEXT_MAJOR_VERSION_ARB or EGL_CONTEXT_MAJOR_VERSION.
        // Calls other than creator, and calls that ask for no version, are passed over; a result
        // printed as NULL counts as a refusal.
        const int major = attributeValue(attributes, prefix + "_CONTEXT_MAJOR_VERSION" + suffix);
        const int minor = attributeValue(attributes, prefix + "_CONTEXT_MINOR_VERSION" + suffix);
        if (call.name == creator && major >= 0 && minor >= 0)
            asked.push_back({{major, minor}, call.result != "NULL"});
    }
    return asked;
}

struct coreCase {
    const char* label;
    bool glx;
    std::string versionOverride; // MESA_GL_VERSION_OVERRIDE, which caps what Mesa makes
};

// Mesa makes its highest version for any version asked at or below it, so the
// version reported alone cannot tell where the asking began: apitrace shows every
// version glextinfo asked for.
TEST(glextinfoReport, asksFromTheHighestVersionDownAndReportsTheFirstTheDriverMakes)
{
    const coreCase cases[] = {
        {"egl", false, ""}, {"eglCapped41", false, "4.1"}, {"eglCapped33", false, "3.3"},
        {"glx", true, ""},  {"glxCapped41", true, "4.1"},
    };
    for (const coreCase& tested : cases) {
        SCOPED_TRACE(tested.label);
        std::pair<int, int> highest;
        // The override is passed to the child alone, so probing in this process would find the
        // uncapped version. The capped one is taken from the text instead, "4.1" giving {4, 1}.
        if (!tested.versionOverride.empty())
            highest = {tested.versionOverride[0] - '0', tested.versionOverride[2] - '0'};
        else
            highest = tested.glx ? highestGlxCore(xDisplay()) : highestEglCore();
        ASSERT_NE(highest.first, 0) << "the test's own core context";

        std::map<std::string, std::string> environment = {{"DISPLAY", xDisplay()}};
        if (!tested.versionOverride.empty())
            environment["MESA_GL_VERSION_OVERRIDE"] = tested.versionOverride;
        const scratchDirectory directory("glextinfo-core");
        const std::string trace = directory.path + "/core.trace";
        const glextinfoRun run =
            runGlextinfo({tested.glx ? "--glx" : "--egl", "--core", "--json"}, environment,
                         apitraceLauncher(trace, tested.glx ? "gl" : "egl"));
        ASSERT_EQ(run.status, 0) << run.err;
        const json report = json::parse(run.out);
        EXPECT_EQ(report.at("profile"), "core");
        const std::string version = report.at("version");
        EXPECT_EQ(versionNumbers(version), highest) << version;

        // Adds versions until highest is the last one: for 4.1 that is 4.6, 4.5, 4.4, 4.3, 4.2 and
        // 4.1, six attempts, and for a driver that makes 4.6 just that one.
        std::vector<std::pair<int, int>> expected;
        for (const auto& coreVersion : everyCoreVersion)
            if (expected.empty() || expected.back() != highest)
                expected.push_back(coreVersion);
        const auto asked = tested.glx ? askedCoreVersions(trace, "glXCreateContextAttribsARB", "GLX", "_ARB")
                                      : askedCoreVersions(trace, "eglCreateContext", "EGL", "");
        std::vector<std::pair<int, int>> askedInOrder;
        for (const askedVersion& each : asked)
            askedInOrder.push_back(each.version);
        EXPECT_EQ(askedInOrder, expected);
        // The attempts before the last must have been refused and the last must have made a
        // context. An empty trace has already failed above, as expected holds at least one
        // version.
        for (std::size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i].made, i + 1 == asked.size())
                << asked[i].version.first << '.' << asked[i].version.second;
    }
}

} // namespace
