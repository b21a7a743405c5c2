// glextinfo: what the extension registry finds on this machine's driver, for people
// (lines), for programs (--json), for scripts (--has, by exit status alone; --list)
// and for bug reports (--compare, what two reports differ in).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compare.h"
#include "driverOutput.h"
#include "glContext.h"
#include "glExtension.h"
#include "glExtensionVersion.h"
#include "options.h"
#include "report.h"

namespace {

enum exitStatus {
    done = 0,
    notSupported = 1,
    noMatch = 1,
    notWritten = 1,
    badUsage = 2,
    noContext = 3,
    notAReport = 4
};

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
std::string noContextLine(const contextRequest& request, const contextError& error,
                          const std::string& driverSaid)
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

int compare(const std::vector<std::string>& files)
{
    std::string texts[2];
    for (std::size_t i = 0; i < 2; ++i) {
        std::string why;
        if (!readReport(files[i], texts[i], why)) {
            std::fprintf(stderr, "glextinfo: %s: %s\n",
                         files[i] == "-" ? "standard input" : escapedText(files[i]).c_str(), why.c_str());
            return notAReport;
        }
    }
    const comparison compared = compareReports(files[0], texts[0], files[1], texts[1]);
    std::fputs(compared.err.c_str(), stderr);
    const int written = write(compared.out);
    return written == done ? compared.status : written;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything opens a descriptor, so that none lands on a closed standard one.
    holdStandardDescriptors();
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
                     std::to_string(GLEXTENSION_VERSION_MINOR) + "." +
                     std::to_string(GLEXTENSION_VERSION_PATCH) + "\n");
    if (!parsed->compare.empty()) {
        if (parsed->compare[0] == "-" && parsed->compare[1] == "-") {
            std::fprintf(stderr, "glextinfo: --compare reads standard input once: - for A or B, not both\n%s",
                         usageText());
            return badUsage;
        }
        return compare(parsed->compare);
    }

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

    if (parsed->list) {
        // Each name once, in the registry's order.
        std::string names;
        const std::vector<std::string>& gathered = registry.getExtensions();
        for (std::size_t i = 0; i < gathered.size(); ++i)
            if ((i == 0 || gathered[i] != gathered[i - 1]) && matchesPattern(*parsed->list, gathered[i]))
                names += escapedText(gathered[i]) + '\n';
        if (names.empty())
            return noMatch;
        return driverOutputAside.ownOutput([&] { return write(names); });
    }

    const std::string binding = bindingName(parsed->context.binding);
    report shown;
    shown.context = currentContextInfo(binding);
    shown.windowSystem = windowSystemOf(context->facts());
    shown.extensions = registry.getExtensions();
    shown.known = rowReports(shown.extensions, binding);
    if (parsed->limits)
        shown.limits = readLimits(registry.version(), shown.extensions,
                                  [&](const char* name) { return context->procAddress(name); });
    const std::string text =
        parsed->json ? jsonText(shown) : humanText(shown, {parsed->all, parsed->entryPoints});
    return driverOutputAside.ownOutput([&] { return write(text); });
}
