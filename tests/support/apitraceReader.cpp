/*
 * Runs the apitrace command-line tool as a child process and turns its printed dump into glCall
 * records and blob contents. readTrace and readBlobs each run a dump of their own in a scratch
 * directory; the first parses the printed lines, the second picks up the files the dump leaves
 * there. Splitting a line into its parts and the arguments into items both rest on
 * findOutsideQuotes, so brackets and commas inside strings do not count. The remaining functions
 * work on results already in memory.
 */
#include "apitraceReader.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "process.h"
#include "scratchDirectory.h"

namespace {

using namespace std::chrono_literals;

// Walks text from `from`, passing over quoted strings and their escapes, and hands
// every other character to visit with the depth of brackets it stands in, until
// visit answers true. Where it stopped, or npos.
template <typename visitor>
std::size_t findOutsideQuotes(const std::string& text, std::size_t from, visitor visit)
{
    // Depth is relative to the starting point. A closing bracket is counted before visit and an
    // opening one after it, so both of a pair are seen at the same depth: in "(a, {b})" the outer
    // brackets are at 0, the braces at 1 and b at 2.
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Steps over the escaped character too, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            continue;
        }
        if (c == ')' || c == '}')
            --depth;
        if (visit(c, depth))
            return i;
        if (c == '(' || c == '{')
            ++depth;
    }
    return std::string::npos;
}

// Runs "apitrace dump" in dir (where --blobs writes its files); its standard output.
std::string apitraceDump(const std::string& dir, const std::vector<std::string>& options,
                         const std::string& trace)
{
    std::vector<std::string> argv = {APITRACE_PATH, "dump", "--color=never", "--multiline=no"};
    argv.insert(argv.end(), options.begin(), options.end());
    // The child runs in dir, where a relative path would no longer lead to the trace.
    argv.push_back(std::filesystem::absolute(trace).string());
    childSetup setup;
    setup.workingDirectory = dir;
    childProcess dump(argv, {}, setup);
    const std::optional<int> status = dump.wait(60s);
    // An empty status also compares unequal to 0, so it throws just as a nonzero exit code does.
    if (status != 0)
        throw std::runtime_error("apitrace dump failed: " + dump.standardError());
    return dump.standardOutput();
}

} // namespace

bool glCall::isGL() const
{
    // The second test is needed because "glX" itself begins with "gl".
    return name.rfind("gl", 0) == 0 && name.rfind("glX", 0) != 0;
}

std::string glCall::arg(const std::string& argName) const
{
    const std::string prefix = argName + " = ";
    for (std::size_t start = 0;;) {
        // args comes without its outer parentheses, so the commas between arguments stand at depth
        // 0 and those within {1, 2} at depth 1.
        const std::size_t comma =
            findOutsideQuotes(args, start, [](char c, int depth) { return c == ',' && depth == 0; });
        std::string item = args.substr(start, comma == std::string::npos ? comma : comma - start);
        item.erase(0, item.find_first_not_of(' '));
        if (item.rfind(prefix, 0) == 0)
            return item.substr(prefix.size());
        if (comma == std::string::npos)
            return "";
        start = comma + 1;
    }
}

std::optional<glCall> parseCall(const std::string& line)
{
    glCall call;
    std::size_t pos = 0;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])))
        ++pos;
    // Wants at least one digit and then a space, which turns away "12glClear(...)".
    if (pos == 0 || pos >= line.size() || line[pos] != ' ')
        return std::nullopt;
    call.number = std::stol(line.substr(0, pos));
    const std::size_t open = line.find('(', pos);
    if (open == std::string::npos)
        return std::nullopt;
    call.name = line.substr(pos + 1, open - pos - 1);
    // The search starts on the opening bracket, so the first ')' back at depth 0 is its partner.
    const std::size_t close =
        findOutsideQuotes(line, open, [](char c, int depth) { return c == ')' && depth == 0; });
    if (close == std::string::npos)
        return std::nullopt;
    call.args = line.substr(open + 1, close - open - 1);
    std::string rest = line.substr(close + 1);
    if (rest.rfind(" = ", 0) == 0) {
        // " = True // fake" gives "True"; without a comment, find returns npos and the whole rest
        // is taken.
        rest = rest.substr(3);
        call.result = rest.substr(0, rest.find(" //"));
    }
    call.fake = rest.find("// fake") != std::string::npos;
    return call;
}

std::vector<std::string> apitraceLauncher(const std::string& trace, const std::string& api)
{
    return {APITRACE_PATH, "trace", "--api", api, "-o", trace};
}

std::vector<glCall> readTrace(const std::string& trace)
{
    scratchDirectory dir("cubeview-dump");
    std::istringstream lines(apitraceDump(dir.path, {"-v"}, trace));
    std::vector<glCall> calls;
    std::string line;
    while (std::getline(lines, line))
        if (auto call = parseCall(line))
            calls.push_back(*call);
    return calls;
}

std::map<long, std::string> readBlobs(const std::string& trace, const std::vector<long>& numbers)
{
    scratchDirectory dir("cubeview-blobs");
    std::string callSet;
    for (long n : numbers)
        callSet += (callSet.empty() ? "" : ",") + std::to_string(n);
    // The printed dump is ignored here: what counts is the files written into dir.
    apitraceDump(dir.path, {"--blobs", "--calls=" + callSet}, trace);
    std::map<long, std::string> blobs;
    for (long n : numbers) {
        const std::string path = dir.path + "/blob_call" + std::to_string(n) + ".bin";
        if (std::filesystem::exists(path))
            blobs[n] = readFile(path);
    }
    return blobs;
}

std::vector<std::size_t> positionsOf(const std::vector<glCall>& calls, const std::string& name)
{
    // Holds indices into calls, in ascending order, not the calls' own numbers.
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].name == name)
            found.push_back(i);
    return found;
}

std::vector<std::string> runsOf(const std::vector<std::string>& values)
{
    // For example a, a, b, a becomes a, b, a: a value that comes back later is kept again.
    std::vector<std::string> runs;
    for (const std::string& value : values)
        if (runs.empty() || runs.back() != value)
            runs.push_back(value);
    return runs;
}
