// glextinfo: what the extension registry finds on this machine's driver, for people
// (lines), for programs (--json) and for scripts (--has, by exit status alone).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driverOutput.h"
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

// The option that asked for what failed, as the user wrote it; WGL has none.
std::string optionOf(const contextRequest& request, const contextError& error)
{
    if (error.failed == contextError::kind && request.kind == contextKind::core)
        return "--core";
    if (error.failed == contextError::kind && request.kind == contextKind::es)
        return "--gles " + std::to_string(request.esVersion);
    switch (request.binding) {
    case bindingChoice::egl:
        return "--egl";
    case bindingChoice::glx:
        return "--glx";
    default:
        return "";
    }
}

// The one line of a context that cannot be made: what failed and, when the driver
// said something meanwhile, the first thing it said, which is where it names a
// driver it could not load.
std::string noContextLine(const contextRequest& request, const contextError& error, const std::string& driverSaid)
{
    const std::string option = optionOf(request, error);
    std::string line = "glextinfo: " + (option.empty() ? "" : option + ": ") + error.reason;
    if (!driverSaid.empty())
        line += "; the driver said: " + driverSaid;
    return line + '\n';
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

    // The driver writes where it likes; glextinfo's standard output is its own.
    outputAside driverOutputAside;
    std::unique_ptr<madeContext> context;
    {
        // What the driver says while the context is made is held back: on failure
        // glextinfo's one line says it all.
        outputCapture driverOutput;
        contextError failure;
        context = makeContext(parsed->context, failure);
        const std::string driverSaid = driverOutput.release();
        if (!context) {
            std::fputs(noContextLine(parsed->context, failure, firstLine(driverSaid)).c_str(), stderr);
            return noContext;
        }
        std::fwrite(driverSaid.data(), 1, driverSaid.size(), stderr);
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
    const std::string text = parsed->json ? jsonText(shown) : humanText(shown, parsed->all);
    return driverOutputAside.ownOutput([&] { return write(text); });
}
