// Reads the implementation limits of limitsTable.inc on the current context.
#include "implementationLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "glErrors.h"

namespace {

// Turns the rows of the limit table into readings of the current context, and writes such readings
// as text. readLimits keeps the rows that the version or extensions bring, hands each to the
// reader of its kind and sorts what comes back; the scalar reader goes through readAll, which
// finds out how many values a query wrote. The readers share GL's error state: readLimits empties
// it before the first query, and a reader that queries takes its own errors before it returns, so
// a failure makes that limit alone unknown. limitText needs no context.
enum class limitKind { scalar, indexed, program };

// The kind picks the reader, and the sources are alternatives: one that holds is enough. For a
// program row only the extension names in sources count, since its branch in readLimits does not
// look at versions.
struct limitEntry {
    GLenum value;
    const char* name;
    limitKind kind;
    const char* sources; // space-separated: api:major.minor, or an extension name
};

// The kind is pasted after limitKind::, so a row writes it as a bare word, and the trailing comma
// lets the included rows follow each other as array elements.
#define LIMIT(value, name, kind, sources) {value, name, limitKind::kind, sources},
const limitEntry limitTable[] = {
#include "limitsTable.inc"
};
#undef LIMIT

// From GL_ARB_vertex_program and GL_ARB_fragment_program; GL/gl.h may not have them.
constexpr GLenum vertexProgramTarget = 0x8620, fragmentProgramTarget = 0x8804;
// A program row is read once for each target whose extension is both listed and named in its
// sources, so one row can give two readings.
const struct {
    const char* extension;
    const char* target;
    GLenum value;
} programTargets[] = {{"GL_ARB_vertex_program", "GL_VERTEX_PROGRAM_ARB", vertexProgramTarget},
                      {"GL_ARB_fragment_program", "GL_FRAGMENT_PROGRAM_ARB", fragmentProgramTarget}};

using getInteger64 = void(APIENTRY*)(GLenum, std::int64_t*);
using getIntegerIndexed = void(APIENTRY*)(GLenum, GLuint, GLint*);
using getProgram = void(APIENTRY*)(GLenum, GLenum, GLint*);

// Whether a source token (api:major.minor, or an extension) brings the limit here.
bool bringsIt(const std::string& token, const glExtensionVersion& context,
              const std::set<std::string>& listed)
{
    const std::size_t colon = token.find(':');
    // A token with no colon is an extension name, which must be in the listed set exactly, letter
    // case included.
    if (colon == std::string::npos)
        return listed.count(token) != 0;
    int major = 0, minor = 0;
    // Both numbers are needed: gl:3 yields only one and brings nothing.
    if (std::sscanf(token.c_str() + colon + 1, "%d.%d", &major, &minor) != 2)
        return false;
    const std::string api = token.substr(0, colon);
    // A prefix other than gl and gles1 is taken as ES 2 or later. ES 1 is kept apart, so a gles1
    // token brings nothing to an ES 3 context, although its version is lower.
    const bool apiMatches = api == "gl"      ? !context.es
                            : api == "gles1" ? context.es && context.major < 2
                                             : context.es && context.major >= 2;
    // Major and minor become one number: gl:3.2 gives 302, which a 4.1 context (401) reaches and a
    // 3.1 one (301) does not.
    return apiMatches && context.major * 100 + context.minor >= major * 100 + minor;
}

bool anyBringsIt(const char* sources, const glExtensionVersion& context, const std::set<std::string>& listed)
{
    std::istringstream tokens(sources);
    for (std::string token; tokens >> token;)
        if (bringsIt(token, context, listed))
            return true;
    return false;
}

// Compares whole tokens, so a name that is only the beginning of a longer one does not match.
bool namesSource(const char* sources, const char* extension)
{
    std::istringstream tokens(sources);
    for (std::string token; tokens >> token;)
        if (token == extension)
            return true;
    return false;
}

// glGet writes as many values as the query has, which no table says: each query is
// made twice, over two different fillings, and the values written are those the two
// agree on, from the first on.
constexpr std::size_t most = 16;

template <typename number, typename getter>
std::optional<std::vector<number>> readAll(getter get, GLenum name, number fillA, number fillB)
{
    // The getter is not told this size, so no row may name a query that writes more than 16
    // values.
    number first[most], second[most];
    std::fill(std::begin(first), std::end(first), fillA);
    std::fill(std::begin(second), std::end(second), fillB);
    get(name, first);
    get(name, second);
    // One check covers both calls, as GL keeps an error until it is read.
    if (queryFailed())
        return std::nullopt;
    std::size_t count = 0;
    // A query of two values leaves fillA in first[2] and fillB in second[2], so the loop stops at
    // 2. The two fillings must therefore differ. Bytes are compared, not numbers, so that a NaN
    // written twice still counts as written.
    while (count < most && std::memcmp(&first[count], &second[count], sizeof(number)) == 0)
        ++count;
    return std::vector<number>(first, first + count);
}

// The float as the shortest decimal that reads back as it: 0.1, not 0.100000001.
double shortest(float value)
{
    char text[32] = "";
    // Nine significant digits bring back any finite float, so the loop has a fitting text by then
    // at the latest.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    // Parsed anew as a double, so 0.1f gives the double nearest to 0.1 and not the widened float.
    return std::strtod(text, nullptr);
}

std::optional<std::vector<limitNumber>> readScalar(GLenum name, getInteger64 integer64)
{
    std::optional<std::vector<std::int64_t>> integers;
    // A limit may need more than 32 bits, so the 64-bit command is preferred; without it
    // glGetIntegerv is asked and its values are widened.
    if (integer64) {
        integers = readAll<std::int64_t>(integer64, name, -0x5a5a5a5a5a5a5a5bLL, 0x3c3c3c3c3c3c3c3dLL);
    } else if (const auto narrow =
                   readAll<GLint>([](GLenum pname, GLint* into) { glGetIntegerv(pname, into); }, name,
                                  -0x5a5a5a5b, 0x3c3c3c3d)) {
        integers.emplace(narrow->begin(), narrow->end());
    }
    const auto reals = readAll<GLfloat>([](GLenum pname, GLfloat* into) { glGetFloatv(pname, into); }, name,
                                        -12345.5f, 54321.25f);
    // A query that raises no error but writes nothing is unknown too, so a scalar reading that is
    // present has at least one value.
    if (!integers || !reals || integers->empty())
        return std::nullopt;
    std::vector<limitNumber> values;
    for (std::size_t i = 0; i < integers->size(); ++i) {
        limitNumber number;
        number.integer = (*integers)[i];
        // Integer queries round a real value; the real query shows a fraction that is there.
        if (i < reals->size() && std::isfinite((*reals)[i]) && std::floor((*reals)[i]) != (*reals)[i]) {
            // For 0.125 the integer member keeps the rounded number, but real makes limitText and
            // the comparison use value instead.
            number.real = true;
            number.value = shortest((*reals)[i]);
        }
        values.push_back(number);
    }
    return values;
}

std::optional<std::vector<limitNumber>> readIndexed(GLenum name, getIntegerIndexed indexed)
{
    if (!indexed)
        return std::nullopt;
    std::vector<limitNumber> values;
    // GL keeps an error until it is read, so one check after the loop is enough: a single refused
    // index makes the whole limit unknown.
    for (GLuint index = 0; index < 3; ++index) {
        GLint value = 0;
        indexed(name, index, &value);
        limitNumber number;
        number.integer = value;
        values.push_back(number);
    }
    if (queryFailed())
        return std::nullopt;
    return values;
}

std::optional<std::vector<limitNumber>> readProgram(GLenum target, GLenum name, getProgram program)
{
    if (!program)
        return std::nullopt;
    GLint value = 0;
    program(target, name, &value);
    if (queryFailed())
        return std::nullopt;
    limitNumber number;
    number.integer = value;
    return std::vector<limitNumber>{number};
}

} // namespace

std::vector<limitReading> readLimits(const glExtensionVersion& context,
                                     const std::vector<std::string>& extensions,
                                     const std::function<glProcedure(const char*)>& lookUp)
{
    const std::set<std::string> listed(extensions.begin(), extensions.end());
    const int version = context.major * 100 + context.minor;
    // 64-bit queries from desktop 3.2 and ES 3.0 (or GL_ARB_sync); indexed ones from 3.0.
    const bool has64 = context.es ? context.major >= 3 : version >= 302 || listed.count("GL_ARB_sync");
    const bool hasIndexed = context.es ? context.major >= 3 : context.major >= 3;
    // Looked up only where the context offers the command, as some loaders give a non-null pointer
    // for any name. A null one makes readScalar fall back to glGetIntegerv.
    const auto integer64 = has64 ? reinterpret_cast<getInteger64>(lookUp("glGetInteger64v")) : nullptr;
    const auto indexed =
        hasIndexed ? reinterpret_cast<getIntegerIndexed>(lookUp("glGetIntegeri_v")) : nullptr;
    const bool hasPrograms = listed.count("GL_ARB_vertex_program") || listed.count("GL_ARB_fragment_program");
    const auto program = hasPrograms ? reinterpret_cast<getProgram>(lookUp("glGetProgramivARB")) : nullptr;

    // An error left by earlier calls would otherwise make the first query look failed.
    clearErrors();
    std::vector<limitReading> limits;
    std::set<std::pair<GLenum, GLenum>> done; // value and program target (0 for none)
    for (const limitEntry& entry : limitTable) {
        if (entry.kind == limitKind::program) {
            // The pair enters done only after both extension tests pass, so a row that does not
            // apply leaves the value free for a later one. For a pair already there insert answers
            // false, and the first name stays.
            for (const auto& target : programTargets)
                if (listed.count(target.extension) && namesSource(entry.sources, target.extension) &&
                    done.insert({entry.value, target.value}).second)
                    limits.push_back(
                        {entry.name, target.target, readProgram(target.value, entry.value, program)});
            continue;
        }
        // The table's first name of a value that applies here names it.
        if (done.count({entry.value, 0}) || !anyBringsIt(entry.sources, context, listed))
            continue;
        // Marked before the reading, so a limit that turns out unknown is not tried again under a
        // second name.
        done.insert({entry.value, 0});
        limits.push_back({entry.name, "",
                          entry.kind == limitKind::indexed ? readIndexed(entry.value, indexed)
                                                           : readScalar(entry.value, integer64)});
    }
    // The readings for both program targets of one row share its name, so the target breaks the
    // tie.
    std::sort(limits.begin(), limits.end(), [](const limitReading& a, const limitReading& b) {
        return a.name != b.name ? a.name < b.name : a.target < b.target;
    });
    return limits;
}

std::string limitText(const std::optional<std::vector<limitNumber>>& values)
{
    if (!values)
        return "unknown";
    std::string text;
    for (const limitNumber& number : *values) {
        if (!text.empty())
            text += ", ";
        if (number.real) {
            // Stored as the shortest decimal of its float, which %.9g gives back.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g", number.value);
            text += buffer;
        } else {
            text += std::to_string(number.integer);
        }
    }
    return text;
}
