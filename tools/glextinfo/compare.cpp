// Compares two glextinfo --json reports field by field: the context's strings,
// profile and flags, the window system's facts, the extension names, the limits and
// the entry points loaded.
#include "compare.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "report.h"

namespace {

using json = nlohmann::json;

// These are the values compareReports puts in comparison::status, and they have to agree with the
// list beside that field in compare.h.
constexpr int alike = 0, different = 1, notAReport = 4;

// Why text is no report of this schema, or empty when it is one.
std::string whyNot(const json& report)
{
    if (!report.is_object())
        return "not a glextinfo report (not a JSON object)";
    // The schema is judged before the other keys, so that a report of another schema is named as
    // older or newer rather than blamed for a key that its schema may not have.
    const auto schema = report.find("schema");
    if (schema == report.end()) {
        // A JSON object without "schema" counts as an old report when it holds both "binding" and
        // "known"; with one of them or neither it is taken for some other JSON.
        if (report.contains("binding") && report.contains("known"))
            return "a report of an older glextinfo (schema 1, without a \"schema\" key); --compare reads "
                   "schema " +
                   std::to_string(reportSchema) + ": make the report again with this glextinfo";
        return "not a glextinfo report (no \"schema\" key)";
    }
    if (!schema->is_number_integer())
        return "not a glextinfo report (\"schema\" is not an integer)";
    const int number = schema->get<int>();
    if (number < reportSchema)
        return "a report of an older glextinfo (schema " + std::to_string(number) +
               "); --compare reads schema " + std::to_string(reportSchema) +
               ": make the report again with this glextinfo";
    if (number > reportSchema)
        return "a report of a newer glextinfo (schema " + std::to_string(number) +
               "); this one reads schema " + std::to_string(reportSchema);
    // contains has to come before the index: operator[] on a const json with a missing key is
    // undefined behaviour, not an exception.
    for (const char* key :
         {"binding", "vendor", "renderer", "version", "glslVersion", "profile", "resetStrategy"})
        if (!report.contains(key) || !report[key].is_string())
            return std::string("not a glextinfo report (\"") + key + "\" is missing or not a string)";
    for (const char* key : {"extensions", "versions", "known"})
        if (!report.contains(key) || !report[key].is_array())
            return std::string("not a glextinfo report (\"") + key + "\" is missing or not an array)";
    if (!report.contains("windowSystem") || !report["windowSystem"].is_object())
        return "not a glextinfo report (\"windowSystem\" is missing or not an object)";
    // An empty list passes, so a report with no extensions is still a report. Anything but an
    // array fails, which includes a "clientExtensions" that is there but null; one that is missing
    // is read as an empty array and passes.
    const auto strings = [](const json& list) {
        return list.is_array() &&
               std::all_of(list.begin(), list.end(), [](const json& each) { return each.is_string(); });
    };
    if (!strings(report["extensions"]) ||
        !strings(report["windowSystem"].value("clientExtensions", json::array())))
        return "not a glextinfo report (a name is not a string)";
    for (const char* rows : {"versions", "known"})
        for (const json& row : report[rows])
            if (!row.is_object() || !row.contains("loaded") || !strings(row["loaded"]))
                return std::string("not a glextinfo report (a row of \"") + rows +
                       "\" has no \"loaded\" names)";
    // "limits" may be missing, and describe deals with that case. Where it is there, a null target
    // stands for a limit without one, and null values for a limit whose values are unknown.
    if (report.contains("limits")) {
        if (!report["limits"].is_array())
            return "not a glextinfo report (\"limits\" is not an array)";
        for (const json& limit : report["limits"])
            if (!limit.is_object() || !limit.contains("name") || !limit["name"].is_string() ||
                !limit.contains("target") || !(limit["target"].is_string() || limit["target"].is_null()) ||
                !limit.contains("values") || !(limit["values"].is_array() || limit["values"].is_null()))
                return "not a glextinfo report (a limit is not {name, target, values})";
    }
    return "";
}

// Compact JSON on one line, so that a difference stays on one line: strings keep their quotes and
// escapes, and a missing key shows as null. The replace handler puts U+FFFD for bytes that are not
// UTF-8, where dump would throw by default.
std::string shownValue(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// As a set, the list loses its order and its duplicates, so two drivers that give the same names
// in another order compare alike.
std::set<std::string> stringSet(const json& list)
{
    std::set<std::string> names;
    for (const json& name : list)
        names.insert(name.get<std::string>());
    return names;
}

// The entry points loaded for either kind of row.
std::set<std::string> loadedEntryPoints(const json& report)
{
    std::set<std::string> loaded;
    for (const char* rows : {"versions", "known"})
        for (const json& row : report.at(rows))
            for (const json& name : row.at("loaded"))
                loaded.insert(name.get<std::string>());
    return loaded;
}

// Limits by name and, for an assembly program's, target.
std::map<std::string, json> limitsOf(const json& limits)
{
    std::map<std::string, json> byName;
    for (const json& limit : limits) {
        std::string name = limit.at("name").get<std::string>();
        if (limit.at("target").is_string())
            name += " (" + limit.at("target").get<std::string>() + ')';
        byName[name] = limit.at("values");
    }
    return byName;
}

// The text is both what is compared and what is shown. Null gives "unknown", an array of 16 and 32
// gives "16, 32", and an empty array gives an empty text, which therefore differs from "unknown".
std::string limitValues(const json& values)
{
    if (values.is_null())
        return "unknown";
    std::string text;
    for (const json& value : values)
        text += (text.empty() ? "" : ", ") + value.dump();
    return text;
}

// Writes the names that one side lacks, first A's and then B's, each group in the set's sorted
// order. Equal sets write nothing, which compareReports depends on for its status.
void compareSets(const std::set<std::string>& a, const std::set<std::string>& b, const std::string& what,
                 std::ostream& out)
{
    for (const std::string& name : a)
        if (!b.count(name))
            out << what << " only in A: " << escapedText(name) << '\n';
    for (const std::string& name : b)
        if (!a.count(name))
            out << what << " only in B: " << escapedText(name) << '\n';
}

void compareFields(const json& a, const json& b, std::ostream& out)
{
    for (const char* key :
         {"binding", "vendor", "renderer", "version", "glslVersion", "profile", "flags", "resetStrategy"})
        if (a.value(key, json()) != b.value(key, json()))
            out << key << ": " << shownValue(a.value(key, json())) << " -> "
                << shownValue(b.value(key, json())) << '\n';
    // at() cannot fail here after whyNot, which also made sure that both are objects; value()
    // below throws on anything else.
    const json& systemA = a.at("windowSystem");
    const json& systemB = b.at("windowSystem");
    for (const char* key : {"version", "vendor", "clientApis", "serverVendor", "serverVersion"})
        if (systemA.value(key, json()) != systemB.value(key, json()))
            out << "windowSystem." << key << ": " << shownValue(systemA.value(key, json())) << " -> "
                << shownValue(systemB.value(key, json())) << '\n';
}

// Gives the difference lines in a fixed order: fields, client extensions, extensions, limits,
// entry points. It must write nothing when the reports agree, not even a heading, because
// compareReports takes any text at all for a difference.
std::string describe(const json& a, const json& b)
{
    std::ostringstream out;
    compareFields(a, b, out);
    compareSets(stringSet(a.at("windowSystem").value("clientExtensions", json::array())),
                stringSet(b.at("windowSystem").value("clientExtensions", json::array())), "client extension",
                out);
    compareSets(stringSet(a.at("extensions")), stringSet(b.at("extensions")), "extension", out);

    const bool limitsA = a.contains("limits"), limitsB = b.contains("limits");
    // When one report has no limits, a single line says so; going on would list the other's limits
    // one by one as absent. When neither has them, nothing is written.
    if (limitsA != limitsB) {
        out << "limits: only " << (limitsA ? 'A' : 'B') << "'s report has them (--limits)\n";
    } else if (limitsA) {
        const auto byNameA = limitsOf(a.at("limits")), byNameB = limitsOf(b.at("limits"));
        // The union of both reports' names, so that a limit found in one report alone is visited
        // too, and visited once, in sorted order.
        std::set<std::string> names;
        for (const auto& [name, values] : byNameA)
            names.insert(name);
        for (const auto& [name, values] : byNameB)
            names.insert(name);
        for (const std::string& name : names) {
            const auto inA = byNameA.find(name), inB = byNameB.find(name);
            // "absent" means that the report does not list the limit, "unknown" that it lists it
            // with null values. The two texts differ, so a limit absent in A and unknown in B is
            // reported as "absent -> unknown".
            const std::string valueA = inA == byNameA.end() ? "absent" : limitValues(inA->second);
            const std::string valueB = inB == byNameB.end() ? "absent" : limitValues(inB->second);
            if (valueA != valueB)
                out << "limit " << escapedText(name) << ": " << valueA << " -> " << valueB << '\n';
        }
    }
    compareSets(loadedEntryPoints(a), loadedEntryPoints(b), "entry point loaded", out);
    return out.str();
}

} // namespace

// Reads the bytes without judging them: an empty input is still a success here, and compareReports
// then refuses it as not JSON. What text held before is replaced.
bool readReport(const std::string& name, std::string& text, std::string& why)
{
    if (name == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            why = "cannot read standard input";
            return false;
        }
        return true;
    }
    // Binary mode hands the bytes to the parser as they are in the file, with no line-end
    // translation on Windows.
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        why = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    return true;
}

comparison compareReports(const std::string& nameA, const std::string& textA, const std::string& nameB,
                          const std::string& textB)
{
    comparison result;
    const std::pair<const std::string*, const std::string*> inputs[] = {{&nameA, &textA}, {&nameB, &textB}};
    json reports[2];
    // A is parsed and checked before B, and the first that fails ends the comparison, so err holds
    // one line even when both are bad.
    for (int i = 0; i < 2; ++i) {
        const std::string& name = *inputs[i].first;
        const std::string shownName = name == "-" ? "standard input" : escapedText(name);
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // which has to be tested before whyNot looks inside.
        reports[i] = json::parse(*inputs[i].second, nullptr, false);
        const std::string why =
            reports[i].is_discarded() ? "not a glextinfo report (not JSON)" : whyNot(reports[i]);
        if (!why.empty()) {
            result.status = notAReport;
            result.err = "glextinfo: " + shownName + ": " + why + '\n';
            return result;
        }
    }
    try {
        // out is assigned after describe has returned, so an exception on the way leaves it empty
        // and no partial list goes out with status 4.
        result.out = describe(reports[0], reports[1]);
    } catch (const json::exception& error) {
        // A report of the right schema whose rows or limits are not as written.
        result.status = notAReport;
        result.err = std::string("glextinfo: not a glextinfo report (") + error.what() + ")\n";
        return result;
    }
    result.status = result.out.empty() ? alike : different;
    return result;
}
