// Parses glextinfo's options: each choice may be given once or repeated, never
// contradicted, and --has takes every argument after it as a name.
#include "options.h"

namespace {

struct kindChoice {
    contextKind kind;
    int esVersion;
    bool operator!=(const kindChoice& other) const { return kind != other.kind || esVersion != other.esVersion; }
};

// Records a choice, refusing a different one for the same setting.
template <typename value>
bool choose(std::optional<std::pair<value, std::string>>& chosen, value choice, const std::string& option,
            std::string& error)
{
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
    return "usage: glextinfo [--compat | --core | --gles 1|2|3] [--all] [--json] [--has NAME...]\n"
           "       glextinfo -h | --help | --version\n"
           "  (a WGL context on a hidden window)\n"
#else
    return "usage: glextinfo [--egl | --glx] [--compat | --core | --gles 1|2|3] [--all] [--json] [--has NAME...]\n"
           "       glextinfo -h | --help | --version\n"
           "  --egl          an EGL context on Mesa's surfaceless platform (the default)\n"
           "  --glx          a GLX context on $DISPLAY, with no window shown\n"
#endif
           "  --compat       the driver's default desktop context (the default)\n"
           "  --core         the highest core profile the driver offers, at least 3.2\n"
           "  --gles N       an OpenGL ES N context\n"
           "  --all          every gathered extension name as well, in the registry's order\n"
           "  --json         one JSON object instead of lines\n"
           "  --has NAME...  print nothing; exit 0 when every NAME is supported (any letter case), else 1\n"
           "  -h, --help     this text\n"
           "  --version      glextinfo's version\n"
           "exit status: 0 done, 1 a --has name not supported or output not written,\n"
           "             2 bad usage, 3 no context could be made\n";
}

std::optional<options> parseOptions(const std::vector<std::string>& args, std::string& error)
{
    options parsed;
    std::optional<std::pair<bindingChoice, std::string>> binding;
    std::optional<std::pair<kindChoice, std::string>> kind;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
                version = args[++i];
            } else {
                version = arg.substr(7);
            }
            if (version != "1" && version != "2" && version != "3") {
                error = "--gles takes 1, 2 or 3, not '" + version + "'";
                return std::nullopt;
            }
            if (!choose(kind, {contextKind::es, version[0] - '0'}, "--gles " + version, error))
                return std::nullopt;
        } else if (arg == "--all") {
            parsed.all = true;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--has") {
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
    if (!parsed.has.empty() && (parsed.all || parsed.json)) {
        error = "--has prints nothing, so it takes no --all or --json";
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
