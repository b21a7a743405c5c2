// glextinfo --compare, --list and --entry-points on real contexts: a report against
// itself and against copies edited in one field each, files that are no report of
// this schema, standard input; shell patterns against fnmatch's own answer; each
// entry point OK or MISSING as the JSON has it loaded.
#include <fnmatch.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "glextinfoRun.h"
#include "scratchDirectory.h"

namespace {

using json = nlohmann::json;

// One kind of context to test. The args pick the context and go first on the command line, before
// the options each test adds. The label ends up in the test's name, so it has to be unique and
// hold only letters, digits and underscores.
struct kindCase {
    const char* label;
    std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// kindCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const kindCase& tested, std::ostream* out)
{
    *out << tested.label;
}

// The first row, which adds no options, is also the report that glextinfoCompareFiles starts from,
// so reordering the rows changes that test too.
const kindCase kindCases[] = {
    {"eglCompatibility", {}},    {"eglCore", {"--core"}},         {"eglEs2", {"--gles", "2"}},
    {"eglEs3", {"--gles", "3"}}, {"glxCompatibility", {"--glx"}},
};

std::map<std::string, std::string> displayEnvironment()
{
    return {{"DISPLAY", xDisplay()}};
}

// Returns the parsed report for editing and hands back the raw output in text, so that a test can
// save exactly what glextinfo wrote. A failed run is only noted by EXPECT_EQ; if its output is not
// JSON, json::parse then throws and ends the test.
json reportOf(const kindCase& tested, std::string& text)
{
    std::vector<std::string> args = tested.args;
    // The limits have to be in the report, because several edits reach for them with at(), which
    // throws on a missing key.
    args.insert(args.end(), {"--limits", "--json"});
    const glextinfoRun run = runGlextinfo(args, displayEnvironment());
    EXPECT_EQ(run.status, 0) << run.err;
    text = run.out;
    return json::parse(run.out);
}

void writeFile(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // glextinfo opens the file. An existing file is truncated, which lets the tests reuse one path
    // for many contents.
    std::ofstream(path, std::ios::binary) << text;
}

// An edit of one field of B and the one line that names it.
struct edit {
    const char* label;
    // The expected line quotes the old value, so an edit has to read that value before it
    // overwrites it.
    std::function<std::string(json&)> apply; // edits B, answers the line expected
};

// Compact JSON as the compare lines print it: strings keep their quotes, null stays null, and
// arrays have no space after the comma.
std::string shown(const json& value)
{
    return value.dump();
}

// Works for any top-level key, whatever its type. A vendor of "X" gives the line vendor: "X" ->
// "edited", and a null profile gives profile: null -> "edited".
std::string changeField(json& report, const char* key)
{
    const std::string before = shown(report.at(key));
    report[key] = "edited";
    return std::string(key) + ": " + before + " -> \"edited\"";
}

std::vector<edit> edits()
{
    std::vector<edit> all;
    // The lambdas outlive this loop, so they capture key by value; it points to a string literal,
    // which lives as long as the program.
    for (const char* key :
         {"binding", "vendor", "renderer", "version", "glslVersion", "profile", "resetStrategy"})
        all.push_back({key, [key](json& report) { return changeField(report, key); }});
    all.push_back({"flags", [](json& report) {
                       const std::string before = shown(report.at("flags"));
                       // Two plain strings in braces make a JSON array here. nlohmann::json would
                       // build an object only if each element were itself a pair starting with a
                       // string.
                       report["flags"] = {"debug", "no-error"};
                       return "flags: " + before + " -> [\"debug\",\"no-error\"]";
                   }});
    for (const char* key : {"version", "vendor"})
        all.push_back({key, [key](json& report) {
                           const std::string before = shown(report.at("windowSystem").at(key));
                           report["windowSystem"][key] = "edited";
                           return std::string("windowSystem.") + key + ": " + before + " -> \"edited\"";
                       }});
    all.push_back({"extension only in A", [](json& report) {
                       json& names = report.at("extensions");
                       // back() returns a reference into the array, so the name is copied before
                       // the erase removes it. The edit needs a report with at least one
                       // extension.
                       const std::string name = names.back();
                       names.erase(names.size() - 1);
                       return "extension only in A: " + name;
                   }});
    all.push_back({"extension only in B", [](json& report) {
                       // The name carries a real escape byte, while the expected line has the four
                       // characters \x1B in its place: control bytes from a report are to be
                       // printed as text and not sent to the terminal.
                       report.at("extensions").push_back("GL_XYZ_\x1b[31mred");
                       return std::string("extension only in B: GL_XYZ_\\x1B[31mred");
                   }});
    all.push_back({"client extension only in B", [](json& report) {
                       report.at("windowSystem").at("clientExtensions").push_back("EGL_XYZ_added");
                       return std::string("client extension only in B: EGL_XYZ_added");
                   }});
    all.push_back({"limit changed", [](json& report) {
                       // Edits the first limit of this name and returns at once. If there is none,
                       // the report stays unchanged and the text returned below the loop becomes
                       // the expected line, so the test fails and says why.
                       for (json& limit : report.at("limits"))
                           if (limit.at("name") == "GL_MAX_TEXTURE_SIZE") {
                               const std::string before = shown(limit.at("values").at(0));
                               // Braces make this a one-element array. A limit of one value is
                               // printed without brackets, so [16384] edited to [1] reads 16384 ->
                               // 1.
                               limit["values"] = {1};
                               return "limit GL_MAX_TEXTURE_SIZE: " + before + " -> 1";
                           }
                       return std::string("no GL_MAX_TEXTURE_SIZE");
                   }});
    all.push_back({"limit unknown", [](json& report) {
                       json& limit = report.at("limits").at(0);
                       // Several values are joined with a comma and a space, so [1, 64] reads 1,
                       // 64 -> unknown. The first limit must not already be null, or this edit
                       // would change nothing.
                       std::string before;
                       for (const json& value : limit.at("values"))
                           before += (before.empty() ? "" : ", ") + value.dump();
                       limit["values"] = nullptr;
                       return "limit " + limit.at("name").get<std::string>() + ": " + before + " -> unknown";
                   }});
    all.push_back({"limit absent", [](json& report) {
                       json& limits = report.at("limits");
                       // A copy and not a reference, since the name, target and values are still
                       // needed after the erase.
                       const json limit = limits.back();
                       limits.erase(limits.size() - 1);
                       std::string before;
                       for (const json& value : limit.at("values"))
                           before += (before.empty() ? "" : ", ") + value.dump();
                       std::string name = limit.at("name");
                       // A limit that belongs to a target is named with it in parentheses, as in
                       // NAME (TARGET); a target that is not a string adds nothing.
                       if (limit.at("target").is_string())
                           name += " (" + limit.at("target").get<std::string>() + ')';
                       // Looping over null values makes no pass and leaves before empty, so a
                       // limit that was already unknown needs the word put in here.
                       return "limit " + name + ": " + (limit.at("values").is_null() ? "unknown" : before) +
                              " -> absent";
                   }});
    all.push_back({"no limits", [](json& report) {
                       // With the whole key gone, one line is expected for the section and not one
                       // "absent" line per limit.
                       report.erase("limits");
                       return std::string("limits: only A's report has them (--limits)");
                   }});
    all.push_back({"entry point only in B", [](json& report) {
                       // The name is in no row of A, so adding it to a single row is enough to
                       // make it new in B.
                       report.at("known").at(0).at("loaded").push_back("glXyzAdded");
                       return std::string("entry point loaded only in B: glXyzAdded");
                   }});
    all.push_back({"entry point only in A", [](json& report) {
                       // Unloaded in every row, as a version row may load a command of an
                       // extension row too.
                       std::string name;
                       // The version rows are searched first. The empty() test on name keeps the
                       // first hit: the last loaded name of the first row that has any.
                       for (const char* rows : {"versions", "known"})
                           for (json& row : report.at(rows))
                               if (name.empty() && !row.at("loaded").empty())
                                   name = row.at("loaded").back();
                       // With nothing loaded there is no name to take away, so this adds one as
                       // the previous edit does, and the test still has exactly one line to
                       // expect.
                       if (name.empty()) { // ES with the built-in rows alone
                           report.at("known").at(0).at("loaded").push_back("glXyzAdded");
                           return std::string("entry point loaded only in B: glXyzAdded");
                       }
                       for (const char* rows : {"versions", "known"})
                           for (json& row : report.at(rows)) {
                               // Starts as an empty array because a default json is null: a row
                               // that loses its only name has to keep an array under "loaded".
                               // With g chosen, rows [f, g] and [g, h] become [f] and [h].
                               json kept = json::array();
                               for (const json& each : row.at("loaded"))
                                   if (each != name)
                                       kept.push_back(each);
                               row["loaded"] = kept;
                           }
                       return "entry point loaded only in A: " + name;
                   }});
    return all;
}

// Holds no shared state; each test runs glextinfo for its own reports from GetParam().
class glextinfoCompare : public ::testing::TestWithParam<kindCase> {};

TEST_P(glextinfoCompare, aReportMatchesItselfAndEachEditIsNamed)
{
    const scratchDirectory directory("glextinfo-compare");
    std::string text;
    const json report = reportOf(GetParam(), text);
    const std::string a = directory.path + "/a.json", b = directory.path + "/b.json";
    writeFile(a, text);

    // The exit statuses these tests rely on are 0 for no difference, 1 for differences printed on
    // standard output, and 4 for an input that is no usable report.
    const glextinfoRun same = runGlextinfo({"--compare", a, a});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");
    EXPECT_EQ(same.err, "");
    // Made again, the same context reports the same.
    std::string again;
    // Only the raw text of the second run is wanted, so the parsed result is dropped.
    reportOf(GetParam(), again);
    writeFile(b, again);
    const glextinfoRun remade = runGlextinfo({"--compare", a, b});
    EXPECT_EQ(remade.status, 0) << remade.out;
    EXPECT_EQ(remade.out, "");

    for (const edit& tested : edits()) {
        SCOPED_TRACE(tested.label);
        // Each edit starts from a fresh copy, so that edits do not add up and exactly one line can
        // be expected.
        json edited = report;
        const std::string line = tested.apply(edited);
        // json sorts its keys and this sets its own indentation, so b.json may be laid out
        // differently from a.json; only the edited field may show up as a difference.
        writeFile(b, edited.dump(2));
        const glextinfoRun run = runGlextinfo({"--compare", a, b});
        EXPECT_EQ(run.status, 1) << run.err;
        // The whole output is compared, so a second line caused by the same edit fails the test as
        // well.
        EXPECT_EQ(run.out, line + '\n');
        EXPECT_EQ(run.err, "");
    }
}

// glextinfo --json | glextinfo --compare - other.json, and the other way round.
TEST_P(glextinfoCompare, readsEitherReportFromStandardInput)
{
    const scratchDirectory directory("glextinfo-compare");
    std::string text;
    json report = reportOf(GetParam(), text);
    const std::string saved = directory.path + "/saved.json", edited = directory.path + "/edited.json";
    writeFile(saved, text);
    report["vendor"] = "edited";
    writeFile(edited, report.dump());
    std::string context;
    // The options are joined without quoting, which holds only while those in kindCases contain no
    // spaces or shell characters.
    for (const std::string& arg : GetParam().args)
        context += ' ' + arg;
    const std::string glextinfo = GLEXTINFO_PATH;
    // A shell pipeline exits with the status of its last command, here the --compare run. The last
    // row feeds it empty input, which is not JSON and so gives 4.
    const std::pair<std::string, int> pipelines[] = {
        {glextinfo + context + " --limits --json | " + glextinfo + " --compare - " + saved, 0},
        {glextinfo + context + " --limits --json | " + glextinfo + " --compare " + saved + " -", 0},
        {glextinfo + context + " --limits --json | " + glextinfo + " --compare - " + edited, 1},
        {glextinfo + " --compare - " + saved + " < /dev/null", 4},
    };
    for (const auto& [pipeline, status] : pipelines) {
        SCOPED_TRACE(pipeline);
        // The display is passed on because the first glextinfo of a pipeline has to create a
        // context.
        childProcess child({"/bin/sh", "-c", pipeline}, displayEnvironment());
        EXPECT_EQ(child.wait(std::chrono::seconds(20)), std::optional<int>(status)) << child.standardError();
        if (status == 1) {
            // rfind with position 0 tests only the start of the string, so this asks that the
            // output begin with the vendor line.
            EXPECT_EQ(child.standardOutput().rfind("vendor: ", 0), 0u) << child.standardOutput();
        } else if (status == 4) {
            EXPECT_EQ(child.standardError(),
                      "glextinfo: standard input: not a glextinfo report (not JSON)\n");
        } else {
            EXPECT_EQ(child.standardOutput(), "");
        }
    }
}

// Each pattern's names against fnmatch's, once each in the registry's order.
TEST_P(glextinfoCompare, listPrintsTheNamesThatMatchAShellPatternInAnyCase)
{
    std::string text;
    const json report = reportOf(GetParam(), text);
    std::vector<std::string> names;
    // Drops a name only when it equals the one just before it, so A, A, B becomes A, B. The
    // report's order is kept, as the expected output depends on it.
    for (const json& name : report.at("extensions"))
        if (names.empty() || names.back() != name)
            names.push_back(name);
    const std::string binding = report.at("binding");
    // Covers letter case, sets, negated sets, single characters and whole names. A pattern may
    // match nothing in some contexts, and the empty one matches no name at all; fnmatch decides
    // what is expected.
    const std::string patterns[] = {"GL_ARB_*",
                                    "gl_arb_*",
                                    "*_sync",
                                    "GL_ARB_[st]*",
                                    "GL_ARB_[!a-s]*",
                                    "GL_?rb_*",
                                    "*",
                                    binding + "_*",
                                    "GL_XYZ_*",
                                    "",
                                    "GL_OES_VERTEX_ARRAY_OBJECT",
                                    "gl_arb_vertex_buffer_object",
                                    "*[0-9]_*"};
    for (const std::string& pattern : patterns) {
        SCOPED_TRACE(pattern);
        std::string expected;
        for (const std::string& name : names)
            if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
                expected += name + '\n';
        std::vector<std::string> args = GetParam().args;
        args.insert(args.end(), {"--list", pattern});
        const glextinfoRun run = runGlextinfo(args, displayEnvironment());
        // No match is status 1 with both outputs empty, so scripts can use the status alone.
        EXPECT_EQ(run.status, expected.empty() ? 1 : 0) << run.err;
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
        // An empty expectation would pass against empty output. This makes sure that, on bindings
        // other than EGL, the pattern really had names to match.
        if (pattern == "GL_ARB_*" && binding != "EGL") {
            EXPECT_FALSE(expected.empty());
        }
    }
}

// Under each row's line, each of its entry points, OK when the JSON has it loaded.
TEST_P(glextinfoCompare, entryPointsAreOkOrMissingAsTheJsonLoadedThem)
{
    std::string text;
    const json report = reportOf(GetParam(), text);
    std::vector<std::string> args = GetParam().args;
    args.push_back("--entry-points");
    const glextinfoRun run = runGlextinfo(args, displayEnvironment());
    // Stops here on failure, since the parsing below would only add misleading errors.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("WGL_"), std::string::npos) << "no WGL rows off WGL";
    std::vector<std::string> lines;
    std::istringstream output(run.out);
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    // Skips everything before the "known: " heading. If the heading is not found, at ends up past
    // the last line and the ASSERT_LT below fails on the first row.
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("known: ", 0) != 0)
        ++at;
    ++at;
    for (const json& row : report.at("known")) {
        ASSERT_LT(at, lines.size());
        // Rows are expected in the JSON's order, indented by two spaces. The space after the name
        // keeps a row GL_X from being accepted on the line of GL_X2.
        EXPECT_EQ(lines[at].rfind("  " + row.at("name").get<std::string>() + ' ', 0), 0u) << lines[at];
        const auto loaded = row.at("loaded").get<std::set<std::string>>();
        std::size_t ok = 0, entryPoints = 0;
        // Lines indented by four spaces belong to this row. The loop first steps over the row's
        // own line and stops on the next row's, where the outer loop goes on.
        for (++at; at < lines.size() && lines[at].rfind("    ", 0) == 0; ++at, ++entryPoints) {
            std::istringstream words(lines[at]);
            std::string name, state;
            words >> name >> state;
            EXPECT_EQ(state, loaded.count(name) ? "OK" : "MISSING") << lines[at];
            ok += state == "OK";
        }
        EXPECT_EQ(entryPoints, row.at("entryPoints").get<std::size_t>()) << row.at("name");
        // The loop checks only the names that were printed; comparing the counts also catches a
        // loaded name that the text leaves out.
        EXPECT_EQ(ok, loaded.size()) << row.at("name");
    }
}

INSTANTIATE_TEST_SUITE_P(, glextinfoCompare, ::testing::ValuesIn(kindCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.label); });

// A file that is no report of this schema: status 4 and one line naming the file,
// in either place; nothing on standard output.
TEST(glextinfoCompareFiles, thatAreNoReportOfThisSchemaGiveStatus4AndOneLine)
{
    const scratchDirectory directory("glextinfo-compare");
    std::string text;
    const json report = reportOf(kindCases[0], text);
    const std::string good = directory.path + "/good.json";
    writeFile(good, text);

    // Changes a copy, so each case starts from the same good report.
    const auto edited = [&](const std::function<void(json&)>& change) {
        json copy = report;
        change(copy);
        return copy.dump();
    };
    // An otherwise whole report without the key counts as schema 1, while the unrelated object
    // below, which lacks it too, is expected to be called no report at all.
    const std::string older =
        "a report of an older glextinfo (schema 1, without a \"schema\" key); --compare reads "
        "schema 2: make the report again with this glextinfo";
    const struct {
        const char* label;
        // Because of this rule the case labelled "empty" writes a single space.
        std::string text; // empty: no such file
        std::string why;
    } cases[] = {
        {"missing", "", "cannot read: No such file or directory"},
        {"text", "binding: EGL\n", "not a glextinfo report (not JSON)"},
        {"empty", " ", "not a glextinfo report (not JSON)"},
        {"array", "[1, 2]", "not a glextinfo report (not a JSON object)"},
        {"other object", "{\"name\": \"x\"}", "not a glextinfo report (no \"schema\" key)"},
        {"schema 1", edited([](json& copy) { copy.erase("schema"); }), older},
        {"schema 1 by number", edited([](json& copy) { copy["schema"] = 1; }),
         "a report of an older glextinfo (schema 1); --compare reads schema 2: make the report again with "
         "this "
         "glextinfo"},
        {"schema 3", edited([](json& copy) { copy["schema"] = 3; }),
         "a report of a newer glextinfo (schema 3); this one reads schema 2"},
        {"schema as text", edited([](json& copy) { copy["schema"] = "2"; }),
         "not a glextinfo report (\"schema\" is not an integer)"},
        {"no known rows", edited([](json& copy) { copy.erase("known"); }),
         "not a glextinfo report (\"known\" is missing or not an array)"},
        {"a vendor of numbers", edited([](json& copy) { copy["vendor"] = 7; }),
         "not a glextinfo report (\"vendor\" is missing or not a string)"},
        {"a row without loaded", edited([](json& copy) { copy["known"][0].erase("loaded"); }),
         "not a glextinfo report (a row of \"known\" has no \"loaded\" names)"},
        {"a bad limit", edited([](json& copy) { copy["limits"][0]["values"] = "many"; }),
         "not a glextinfo report (a limit is not {name, target, values})"},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.label);
        const std::string bad = directory.path + "/bad.json";
        // bad.json is reused by all cases, so the last one's file has to go or the "missing" case
        // could find one. The result is ignored, as there may be nothing to remove.
        std::remove(bad.c_str());
        if (!tested.text.empty())
            writeFile(bad, tested.text);
        // The good report takes the other place each time, so the message has to name the bad file
        // wherever it stands.
        for (const bool first : {true, false}) {
            const glextinfoRun run = runGlextinfo({"--compare", first ? bad : good, first ? good : bad});
            EXPECT_EQ(run.status, 4) << first;
            EXPECT_EQ(run.out, "") << first;
            EXPECT_EQ(run.err, "glextinfo: " + bad + ": " + tested.why + '\n') << first;
        }
    }
}

} // namespace
