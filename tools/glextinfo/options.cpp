// Parses glextinfo's options: each choice may be given once or repeated, never
// contradicted; --has takes every argument after it as a name, --compare the two
// after it as files.
#include "options.h"

namespace {

// Goes through the arguments once, left to right, and fills an options value, stopping at the
// first one it cannot accept with an error text and no result. Binding and kind go through choose,
// which keeps each with the option text that made it, so that a contradiction can name both. Rules
// between different options are checked after the loop, so those written before --has may come in
// any order. Only then are binding and kind copied into the result; one not given leaves the
// default of contextRequest.
struct kindChoice {
    contextKind kind;
    int esVersion;
    bool operator!=(const kindChoice& other) const
    {
        return kind != other.kind || esVersion != other.esVersion;
    }
};

// Records a choice, refusing a different one for the same setting.
template <typename value>
bool choose(std::optional<std::pair<value, std::string>>& chosen, value choice, const std::string& option,
            std::string& error)
{
    // The same choice twice passes. --core followed by --gles 2 gives "--core and --gles 2 exclude
    // each other".
    if (chosen && chosen->first != choice) {
        error = chosen->second + " and " + option + " exclude each other";
        return false;
    }
    chosen.emplace(choice, option);
    return true;
}

} // namespace

const char* usageText()
{
#ifdef _WIN32
    // Windows has its own opening lines because parseOptions leaves --egl and --glx out there. The
    // literals after #endif join whichever branch was compiled, so neither branch may end in a
    // semicolon.
    return "usage: glextinfo [--compat | --core | --gles 1|2|3] [--all] [--limits] [--entry-points] "
           "[--json]\n"
           "       glextinfo [--compat | --core | --gles 1|2|3] --has NAME... | --list PATTERN\n"
           "       glextinfo --compare A.json B.json\n"
           "       glextinfo -h | --help | --version\n"
           "  (a WGL context on a hidden window)\n"
#else
    return "usage: glextinfo [--egl | --glx] [--compat | --core | --gles 1|2|3] [--all] [--limits] "
           "[--entry-points] [--json]\n"
           "       glextinfo [--egl | --glx] [--compat | --core | --gles 1|2|3] --has NAME... | --list "
           "PATTERN\n"
           "       glextinfo --compare A.json B.json\n"
           "       glextinfo -h | --help | --version\n"
           "  --egl          an EGL context on Mesa's surfaceless platform (the default)\n"
           "  --glx          a GLX context on $DISPLAY, with no window shown\n"
#endif
           "  --compat       the driver's default desktop context (the default)\n"
           "  --core         the highest core profile the driver offers, at least 3.2\n"
           "  --gles N       an OpenGL ES N context\n"
           "  --all          every gathered extension name as well, in the registry's order\n"
           "  --limits       the implementation limits of the context as well\n"
           "  --entry-points each row's entry points as well, OK or MISSING\n"
           "  --json         one JSON object instead of lines\n"
           "  --has NAME...  print nothing; exit 0 when every NAME is supported (any letter case), else 1\n"
           "  --list PATTERN the gathered names that match a shell pattern (any letter case); exit 1 for "
           "none\n"
           "  --compare A B  what two --json reports differ in (- for standard input); exit 0 alike, 1 not\n"
           "  -h, --help     this text\n"
           "  --version      glextinfo's version\n"
           "exit status: 0 done, 1 a --has name not supported, no --list match, --compare reports\n"
           "             that differ, or output not written; 2 bad usage; 3 no context could be made;\n"
           "             4 a --compare file that cannot be read or is no glextinfo report of this schema\n";
}

std::optional<options> parseOptions(const std::vector<std::string>& args, std::string& error)
{
    options parsed;
    // Empty means not given, which differs from given with the default value: --compare refuses
    // even an explicit --compat.
    std::optional<std::pair<bindingChoice, std::string>> binding;
    std::optional<std::pair<kindChoice, std::string>> kind;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only records the wish. The arguments after it are still parsed, so --help followed by an
        // unknown option is an error.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "--version") {
            parsed.version = true;
#ifndef _WIN32
        } else if (arg == "--egl") {
            if (!choose(binding, bindingChoice::egl, arg, error))
                return std::nullopt;
        } else if (arg == "--glx") {
            if (!choose(binding, bindingChoice::glx, arg, error))
                return std::nullopt;
#endif
        } else if (arg == "--compat") {
            // The desktop kinds both carry version 0, so a repeated --compat or --core compares
            // equal to itself.
            if (!choose(kind, {contextKind::compatibility, 0}, arg, error))
                return std::nullopt;
        } else if (arg == "--core") {
            if (!choose(kind, {contextKind::core, 0}, arg, error))
                return std::nullopt;
        } else if (arg == "--gles" || arg.rfind("--gles=", 0) == 0) {
            std::string version;
            if (arg == "--gles") {
                if (i + 1 == args.size()) {
                    error = "--gles needs a version: 1, 2 or 3";
                    return std::nullopt;
                }
                // Steps past the value, so that the loop does not take it for an option.
                version = args[++i];
            } else {
                // 7 is the length of "--gles=". With nothing after it the version is empty, and
                // the check below refuses it.
                version = arg.substr(7);
            }
            // Whole strings are compared, so 3.2 and 03 are refused and the digit taken from
            // version[0] can only be 1, 2 or 3.
            if (version != "1" && version != "2" && version != "3") {
                error = "--gles takes 1, 2 or 3, not '" + version + "'";
                return std::nullopt;
            }
            // The version is part of the choice, so --gles 2 and --gles 3 exclude each other. Both
            // spellings are recorded as "--gles N", which is the form an error shows.
            if (!choose(kind, {contextKind::es, version[0] - '0'}, "--gles " + version, error))
                return std::nullopt;
        } else if (arg == "--all") {
            parsed.all = true;
        } else if (arg == "--limits") {
            parsed.limits = true;
        } else if (arg == "--entry-points") {
            parsed.entryPoints = true;
        } else if (arg == "--list" || arg.rfind("--list=", 0) == 0) {
            std::string pattern;
            if (arg == "--list") {
                if (i + 1 == args.size()) {
                    error = "--list needs a pattern";
                    return std::nullopt;
                }
                // The next argument is the pattern whatever it looks like: --list --json takes
                // --json as the pattern.
                pattern = args[++i];
            } else {
                // The pattern may be empty here. The option still counts as given, because list is
                // an optional and is not judged by its text.
                pattern = arg.substr(7);
            }
            if (parsed.list && *parsed.list != pattern) {
                error = "--list takes one pattern";
                return std::nullopt;
            }
            parsed.list = pattern;
        } else if (arg == "--compare") {
            // Two arguments must follow: with --compare at index 0 and a single file, 0 + 2
            // reaches the size of 2 and is refused.
            if (i + 2 >= args.size()) {
                error = "--compare needs two reports: A.json B.json, - for standard input";
                return std::nullopt;
            }
            // Refused even for the same two files, unlike the choices that may be repeated.
            if (!parsed.compare.empty()) {
                error = "--compare is given once";
                return std::nullopt;
            }
            // compare is therefore either empty or exactly two long, which is what lets main index
            // both.
            parsed.compare = {args[i + 1], args[i + 2]};
            i += 2;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--has") {
            // Takes the rest of the line, dashes or not: --has --json asks for an extension called
            // --json. Options meant to apply must stand before --has.
            parsed.has.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            if (parsed.has.empty()) {
                error = "--has needs at least one extension name";
                return std::nullopt;
            }
            break;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // These shape the full report. --has, --list and --compare each replace that report, so each
    // of them refuses these.
    const bool lineChoices = parsed.all || parsed.json || parsed.limits || parsed.entryPoints;
    // --help and --version are left out of these checks, as main answers them before anything
    // else.
    if (!parsed.has.empty() && (lineChoices || parsed.list)) {
        error = "--has prints nothing, so it takes no --all, --json, --limits, --entry-points or --list";
        return std::nullopt;
    }
    if (parsed.list && lineChoices) {
        error = "--list prints names alone, so it takes no --all, --json, --limits or --entry-points";
        return std::nullopt;
    }
    if (!parsed.compare.empty() && (lineChoices || parsed.list || !parsed.has.empty() || binding || kind)) {
        error = "--compare reads two reports and makes no context, so it takes no other option";
        return std::nullopt;
    }
    if (binding)
        parsed.context.binding = binding->first;
    if (kind) {
        parsed.context.kind = kind->first.kind;
        parsed.context.esVersion = kind->first.esVersion;
    }
    return parsed;
}
