// glextinfo --limits on real contexts: each value against the test's own query of
// the same enum (its value from gl.xml), every limit glxinfo -l shows on the same
// kind of GLX context with its value, and readLimits in-process: a limit the context
// does not know is said to be unknown, and no GL error is left behind.
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <GL/gl.h>
#include <GL/glext.h>

#include "glContext.h"
#include "glextinfoRun.h"
#include "implementationLimits.h"

namespace {

using json = nlohmann::json;

// Every enum of gl.xml by name.
const std::map<std::string, GLenum>& enumValues()
{
    // The registry is parsed once, on the first call, and kept for the life of the process. A file
    // that does not load leaves the map empty instead of throwing, hence the assertion on empty()
    // in the test: at() would throw on the first name looked up.
    static const std::map<std::string, GLenum> values = [] {
        std::map<std::string, GLenum> read;
        pugi::xml_document document;
        if (!document.load_file(KHRONOS_API_DIR "/gl.xml"))
            return read;
        // Base 0 lets stoul take hexadecimal and decimal values alike. emplace keeps the first
        // value where a name comes twice.
        for (const pugi::xpath_node& node : document.select_nodes("/registry/enums/enum"))
            read.emplace(node.node().attribute("name").value(),
                         static_cast<GLenum>(std::stoul(node.node().attribute("value").value(), nullptr, 0)));
        return read;
    }();
    return values;
}

// The test's own knowledge of how many values a query has.
const std::set<std::string> pairs = {
    "GL_MAX_VIEWPORT_DIMS",         "GL_ALIASED_LINE_WIDTH_RANGE",  "GL_SMOOTH_LINE_WIDTH_RANGE",
    "GL_ALIASED_POINT_SIZE_RANGE",  "GL_SMOOTH_POINT_SIZE_RANGE",   "GL_VIEWPORT_BOUNDS_RANGE",
    "GL_VIEWPORT_BOUNDS_RANGE_EXT", "GL_VIEWPORT_BOUNDS_RANGE_OES", "GL_VIEWPORT_BOUNDS_RANGE_NV"};
// These are asked by index, 0 to 2 for x, y and z. A name in neither set is taken to have one
// value, so a new limit with more must be added here or above, or ownQuery expects too few.
const std::set<std::string> perDimension = {
    "GL_MAX_COMPUTE_WORK_GROUP_COUNT", "GL_MAX_COMPUTE_WORK_GROUP_SIZE",
    "GL_MAX_COMPUTE_FIXED_GROUP_SIZE_ARB", "GL_MAX_COMPUTE_VARIABLE_GROUP_SIZE_ARB"};

struct limitsCase {
    const char* label;
    std::vector<std::string> args;
    contextRequest request;
};

void PrintTo(const limitsCase& tested, std::ostream* out)
{
    *out << tested.label;
}

// The test requires compute and vertex attribute limits of each of these contexts, so a row for ES
// 1 would fail. eglEs2 passes on a driver that answers the request with ES 3.1 or newer, where
// compute shaders begin.
const limitsCase limitsCases[] = {
    {"eglCompatibility", {}, compatibilityRequest(bindingChoice::egl)},
    {"eglCore", {"--core"}, coreRequest(bindingChoice::egl)},
    {"eglEs2", {"--gles", "2"}, esRequest(bindingChoice::egl, 2)},
    {"eglEs3", {"--gles", "3"}, esRequest(bindingChoice::egl, 3)},
    {"glxCompatibility", {"--glx"}, compatibilityRequest(bindingChoice::glx)},
    {"glxCore", {"--glx", "--core"}, coreRequest(bindingChoice::glx)},
};

std::map<std::string, std::string> environmentOf(const contextRequest& request)
{
    if (request.binding == bindingChoice::glx)
        return {{"DISPLAY", xDisplay()}};
    return {};
}

// The caller owns the context and must keep it while it makes queries. Null comes back after a
// recorded failure, so callers assert on the pointer before going on.
std::unique_ptr<madeContext> contextFor(const contextRequest& request)
{
    if (request.binding == bindingChoice::glx)
        setenv("DISPLAY", xDisplay().c_str(), 1);
    contextError error;
    auto made = makeContext(request, error);
    if (!made)
        ADD_FAILURE() << "the test's own context: " << error.reason;
    return made;
}

void clearErrors()
{
    // glGetError reports one error per call. The bound of 16 keeps a context that reports errors
    // without end from hanging the test.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// The limit as the test reads it: null where the query is an error.
json ownQuery(const madeContext& context, const std::string& name, const json& target, bool wide, bool real)
{
    const GLenum value = enumValues().at(name);
    clearErrors();
    json values = json::array();
    // The same enum can have one value for vertex and another for fragment programs. glGetIntegerv
    // has no way to name the program target, so such a limit is asked through glGetProgramivARB.
    if (target.is_string()) {
        const auto getProgram =
            reinterpret_cast<PFNGLGETPROGRAMIVARBPROC>(context.procAddress("glGetProgramivARB"));
        GLint answer = 0;
        getProgram(enumValues().at(target.get<std::string>()), value, &answer);
        values.push_back(answer);
    } else if (perDimension.count(name)) {
        const auto indexed = reinterpret_cast<PFNGLGETINTEGERI_VPROC>(context.procAddress("glGetIntegeri_v"));
        for (GLuint i = 0; i < 3; ++i) {
            GLint answer = 0;
            indexed(value, i, &answer);
            values.push_back(answer);
        }
    } else {
        const std::size_t count = pairs.count(name) ? 2 : 1;
        GLfloat reals[2] = {};
        GLint64 integers[2] = {};
        GLint narrow[2] = {};
        // One of the three arrays is filled and the others stay zero. A limit is read as float
        // when the JSON shows it as real, as 64-bit where the context has glGetInteger64v, and
        // otherwise as a plain integer. The arrays hold two values, which matches the largest
        // count above.
        if (real) {
            glGetFloatv(value, reals);
        } else if (wide) {
            reinterpret_cast<PFNGLGETINTEGER64VPROC>(context.procAddress("glGetInteger64v"))(value, integers);
        } else {
            glGetIntegerv(value, narrow);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (real)
                values.push_back(reals[i]);
            else
                values.push_back(wide ? integers[i] : narrow[i]);
        }
    }
    // One check covers the three indexed queries as well as a single one. nullptr turns into a
    // JSON null, which is how the report writes an unknown limit, so the caller can compare the
    // two directly.
    if (glGetError() != GL_NO_ERROR) {
        clearErrors();
        return nullptr;
    }
    return values;
}

bool anyReal(const json& values)
{
    if (!values.is_array())
        return false;
    // The JSON parser takes 1.0 as a float and 1 as an integer, so the notation in the report
    // decides how ownQuery reads the limit. One real value makes the whole limit real.
    for (const json& value : values)
        if (value.is_number_float())
            return true;
    return false;
}

class glextinfoLimits : public ::testing::TestWithParam<limitsCase> {};

TEST_P(glextinfoLimits, agreeWithTheTestsOwnQueriesInJsonAndInLines)
{
    const limitsCase& tested = GetParam();
    ASSERT_FALSE(enumValues().empty()) << "gl.xml of khronos-api";
    std::vector<std::string> args = tested.args;
    // --json has to come last, because pop_back below removes it for the run that prints lines.
    args.insert(args.end(), {"--limits", "--json"});
    const glextinfoRun run = runGlextinfo(args, environmentOf(tested.request));
    ASSERT_EQ(run.status, 0) << run.err;
    const json report = json::parse(run.out);
    const json& limits = report.at("limits");

    const auto context = contextFor(tested.request);
    ASSERT_TRUE(context);
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = tested.request.kind == contextKind::es;
    const std::size_t digit = version.find_first_of("0123456789");
    // "OpenGL ES 3.2 Mesa" has its first digit at index 10, and indexes 10 and 12 give 32.
    // glGetInteger64v came with ES 3.0 and desktop 3.2, hence the two bounds below.
    const int number = (version[digit] - '0') * 10 + (version[digit + 2] - '0');
    const bool wide = es ? number >= 30 : number >= 32;

    std::map<std::string, json> byName;
    std::size_t unknown = 0;
    for (const json& limit : limits) {
        const std::string name = limit.at("name");
        SCOPED_TRACE(name);
        const json& values = limit.at("values");
        unknown += values.is_null();
        const json expected = ownQuery(*context, name, limit.at("target"), wide, anyReal(values));
        if (anyReal(values)) {
            // A real value is written as the shortest decimal that reads back as its float.
            ASSERT_EQ(values.size(), expected.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ(values[i].get<float>(), expected[i].get<float>()) << i;
        } else {
            EXPECT_EQ(values, expected) << limit.at("target");
        }
        // The target is part of the key, since the same name may appear for both program targets.
        // The second member of emplace's result is false when the report repeats a limit.
        const std::string key =
            name + (limit.at("target").is_string() ? " " + limit.at("target").get<std::string>() : "");
        EXPECT_TRUE(byName.emplace(key, values).second) << "twice";
    }
    // No error of the test's queries is left behind for the next case.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Limits every context of the kind has, and those it must not have.
    std::vector<std::string> present = {"GL_MAX_TEXTURE_SIZE", "GL_MAX_VERTEX_ATTRIBS",
                                        "GL_MAX_VIEWPORT_DIMS", "GL_MAX_COMPUTE_WORK_GROUP_SIZE"};
    // Absent means not in the report at all; a limit reported as unknown would still be found in
    // byName and fail. For core contexts the list stays empty.
    std::vector<std::string> absent;
    if (es) {
        absent = {"GL_MAX_LIGHTS", "GL_MAX_LIST_NESTING",
                  "GL_MAX_PROGRAM_INSTRUCTIONS_ARB GL_VERTEX_PROGRAM_ARB"};
    } else if (tested.request.kind == contextKind::compatibility) {
        present.insert(present.end(),
                       {"GL_MAX_LIGHTS", "GL_MAX_PROGRAM_INSTRUCTIONS_ARB GL_VERTEX_PROGRAM_ARB",
                        "GL_MAX_PROGRAM_ALU_INSTRUCTIONS_ARB GL_FRAGMENT_PROGRAM_ARB"});
        // Only the fragment program target has ALU instructions.
        absent = {"GL_MAX_PROGRAM_ALU_INSTRUCTIONS_ARB GL_VERTEX_PROGRAM_ARB"};
    }
    // count comes first because operator[] inserts a null entry for a missing name.
    for (const std::string& name : present)
        EXPECT_TRUE(byName.count(name) && !byName[name].is_null()) << name;
    for (const std::string& name : absent)
        EXPECT_EQ(byName.count(name), 0u) << name;
    EXPECT_EQ(byName["GL_MAX_COMPUTE_WORK_GROUP_SIZE"].size(), 3u);
    EXPECT_EQ(byName["GL_MAX_VIEWPORT_DIMS"].size(), 2u);

    // The lines say the same, after the rows.
    args.pop_back();
    const glextinfoRun lines = runGlextinfo(args, environmentOf(tested.request));
    ASSERT_EQ(lines.status, 0) << lines.err;
    // The heading is searched for because the limits come after other output. With 120 limits and
    // 3 nulls it reads "limits: 120 (unknown 3)".
    const std::string heading =
        "limits: " + std::to_string(limits.size()) + " (unknown " + std::to_string(unknown) + ")\n";
    const std::size_t at = lines.out.find(heading);
    ASSERT_NE(at, std::string::npos) << lines.out;
    std::istringstream rest(lines.out.substr(at + heading.size()));
    for (const json& limit : limits) {
        std::string line;
        ASSERT_TRUE(std::getline(rest, line));
        std::string name = limit.at("name");
        if (limit.at("target").is_string())
            name += " (" + limit.at("target").get<std::string>() + ')';
        std::string values = "unknown";
        if (!limit.at("values").is_null()) {
            values.clear();
            for (const json& value : limit.at("values"))
                values += (values.empty() ? "" : ", ") + value.dump();
        }
        // The start and the end of the line are checked and the padding between them is left open.
        // For a pair such as [16384, 16384] the line has to end in two spaces and "16384, 16384".
        EXPECT_EQ(line.substr(0, 2 + name.size()), "  " + name) << line;
        EXPECT_EQ(line.substr(line.size() - values.size() - 2), "  " + values) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(, glextinfoLimits, ::testing::ValuesIn(limitsCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.label); });

// glxinfo -l's section of one kind of context: its limits in order, each with its
// program target (glxinfo heads those with the extension) and values.
struct glxinfoLimit {
    std::string name, target;
    std::vector<double> values;
};

std::vector<glxinfoLimit> glxinfoLimits(const std::string& output, const std::string& heading)
{
    std::vector<glxinfoLimit> limits;
    // The newlines on both sides make the heading match a whole line, and + 2 skips them both. A
    // heading not found gives an empty list, which the caller's check for more than 100 limits
    // catches.
    const std::size_t start = output.find("\n" + heading + "\n");
    if (start == std::string::npos)
        return limits;
    std::istringstream lines(output.substr(start + heading.size() + 2));
    std::string target;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        // target is carried from line to line. After "  GL_ARB_vertex_program:" the deeper
        // indented lines belong to the vertex target, until a line whose third character is not a
        // space starts something else and clears it.
        if (line.rfind("  GL_ARB_vertex_program:", 0) == 0)
            target = "GL_VERTEX_PROGRAM_ARB";
        else if (line.rfind("  GL_ARB_fragment_program:", 0) == 0)
            target = "GL_FRAGMENT_PROGRAM_ARB";
        else if (line.size() > 2 && line[2] != ' ')
            target.clear();
        const std::size_t equals = line.find(" = ");
        if (equals == std::string::npos)
            continue;
        glxinfoLimit limit;
        limit.name = line.substr(line.find_first_not_of(' '), equals - line.find_first_not_of(' '));
        if (limit.name.find("GL_MAX_PROGRAM_") == 0 && !target.empty())
            limit.target = target;
        std::istringstream values(line.substr(equals + 3));
        for (std::string value; std::getline(values, value, ',');)
            limit.values.push_back(std::stod(value));
        limits.push_back(limit);
    }
    return limits;
}

// glxinfo asks with glGetIntegerv, which clamps a 64-bit limit to INT_MAX; glextinfo
// asks with glGetInteger64v where the context has it.
TEST(glextinfoLimitsAgainstGlxinfo, everyLimitGlxinfoShowsIsThereWithTheSameValue)
{
    const std::map<std::string, std::string> environment = {{"DISPLAY", xDisplay()}};
    childProcess child({"glxinfo", "-l"}, environment);
    const auto status = child.wait(std::chrono::seconds(20));
    // wait gives no value at the deadline, which differs from 0 and so fails here too.
    ASSERT_EQ(status, std::optional<int>(0)) << child.standardError();
    const std::string output = child.standardOutput();

    const std::pair<const char*, std::vector<std::string>> kinds[] = {
        {"OpenGL limits:", {"--glx"}}, {"OpenGL core profile limits:", {"--glx", "--core"}}};
    for (const auto& [heading, args] : kinds) {
        SCOPED_TRACE(heading);
        const std::vector<glxinfoLimit> shown = glxinfoLimits(output, heading);
        EXPECT_GT(shown.size(), 100u) << output;
        std::vector<std::string> ours = args;
        ours.insert(ours.end(), {"--limits", "--json"});
        const glextinfoRun run = runGlextinfo(ours, environment);
        ASSERT_EQ(run.status, 0) << run.err;
        // Keyed by enum value because two names can share one, such as GL_MAX_TEXTURE_UNITS and
        // GL_MAX_TEXTURE_UNITS_ARB, and the two programs may print different ones. A null target
        // becomes the empty string that glxinfoLimit uses.
        std::map<std::pair<GLenum, std::string>, json> byValue;
        const json report = json::parse(run.out);
        for (const json& limit : report.at("limits"))
            byValue[{enumValues().at(limit.at("name")),
                     limit.at("target").is_string() ? limit.at("target") : ""}] = limit.at("values");
        for (const glxinfoLimit& limit : shown) {
            SCOPED_TRACE(limit.name + ' ' + limit.target);
            const auto found = byValue.find({enumValues().at(limit.name), limit.target});
            ASSERT_NE(found, byValue.end());
            ASSERT_TRUE(found->second.is_array());
            ASSERT_EQ(found->second.size(), limit.values.size());
            constexpr double intMax = std::numeric_limits<GLint>::max();
            for (std::size_t i = 0; i < limit.values.size(); ++i) {
                const double value = found->second[i].get<double>();
                // A difference is accepted only where glxinfo shows exactly 2147483647 and
                // glextinfo more, such as 4294967295. A double holds both values exactly.
                if (limit.values[i] == intMax && value > intMax)
                    continue;
                EXPECT_EQ(value, limit.values[i]) << i;
            }
        }
    }
}

// In-process, on a core context that is told it lists extensions it does not have:
// their limits are unknown, the rest read right, and no error stays, not even one
// the caller left before.
TEST(glextinfoLimitsInProcess, unknownLimitsAreSaidSoAndNoGlErrorIsLeft)
{
    const auto context = contextFor(coreRequest(bindingChoice::egl));
    ASSERT_TRUE(context);
    const glExtension& registry = glExtension::forCurrentContext();
    std::vector<std::string> extensions = registry.getExtensions();
    // A driver that really had this extension would answer for its limits, and the expectation of
    // unknown values below would be wrong.
    ASSERT_EQ(std::count(extensions.begin(), extensions.end(), "GL_NV_mesh_shader"), 0);
    extensions.insert(extensions.end(), {"GL_NV_mesh_shader", "GL_ARB_vertex_program"});
    GLint stale = 0;
    glGetIntegerv(0xFFFF, &stale); // an error left by the caller
    const std::vector<limitReading> limits = readLimits(
        registry.version(), extensions, [&](const char* name) { return context->procAddress(name); });
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GLint textureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    // The pointers refer to elements of limits, which must not change while the map is in use.
    std::map<std::string, const limitReading*> byName;
    for (const limitReading& limit : limits)
        byName[limit.name + (limit.target.empty() ? "" : " " + limit.target)] = &limit;
    ASSERT_TRUE(byName.count("GL_MAX_TEXTURE_SIZE"));
    ASSERT_TRUE(byName["GL_MAX_TEXTURE_SIZE"]->values);
    EXPECT_EQ(byName["GL_MAX_TEXTURE_SIZE"]->values->at(0).integer, textureSize);
    for (const char* name : {"GL_MAX_MESH_OUTPUT_VERTICES_NV", "GL_MAX_MESH_WORK_GROUP_SIZE_NV",
                             "GL_MAX_PROGRAM_INSTRUCTIONS_ARB GL_VERTEX_PROGRAM_ARB"}) {
        ASSERT_TRUE(byName.count(name)) << name;
        EXPECT_FALSE(byName[name]->values) << name << ": " << limitText(byName[name]->values);
        EXPECT_EQ(limitText(byName[name]->values), "unknown");
    }
    // Called while the context still exists, as context is destroyed when the function returns.
    // registry is not used after this.
    glExtension::forgetCurrentContext();
}

} // namespace
