// glextinfo: what the extension registry finds on this machine's driver, for people
// (lines), for programs (--json) and for scripts (--has, by exit status alone).
#include <cstdio>
#include <string>
#include <vector>

#include "glContext.h"
#include "glExtension.h"
#include "glExtensionVersion.h"
#include "options.h"
#include "report.h"

namespace {

enum exitStatus { done = 0, notSupported = 1, notWritten = 1, badUsage = 2, noContext = 3 };

const char* bindingName(bindingChoice binding)
{
    switch (binding) {
    case bindingChoice::egl:
        return "EGL";
    case bindingChoice::glx:
        return "GLX";
    default:
        return "WGL";
    }
}

int write(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::perror("glextinfo: cannot write the output");
        return notWritten;
    }
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "glextinfo: %s\n%s", error.c_str(), usageText());
        return badUsage;
    }
    if (parsed->help)
        return write(usageText());
    // The registry's version: the command is built and released with it.
    if (parsed->version)
        return write("glextinfo " + std::to_string(GLEXTENSION_VERSION_MAJOR) + "." +
                     std::to_string(GLEXTENSION_VERSION_MINOR) + "." + std::to_string(GLEXTENSION_VERSION_PATCH) + "\n");

    const auto context = makeContext(parsed->context, error);
    if (!context) {
        std::fprintf(stderr, "glextinfo: %s\n", error.c_str());
        return noContext;
    }
    // First asked now that the context is current: the registry serves the context
    // that was current when it was built.
    glExtension& registry = glExtension::getInstance();

    if (!parsed->has.empty()) {
        for (const std::string& name : parsed->has)
            if (!registry.isSupported(name))
                return notSupported;
        return done;
    }

    report shown;
    shown.context = currentContextInfo(bindingName(parsed->context.binding));
    shown.extensions = registry.getExtensions();
    shown.known = knownRows(shown.extensions);
    return write(parsed->json ? jsonText(shown) : humanText(shown, parsed->all));
}
