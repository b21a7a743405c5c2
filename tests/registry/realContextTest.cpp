// The registry on every kind of real context Mesa gives here, one test body for
// all: EGL surfaceless (no X server) with desktop GL of each profile and OpenGL ES,
// and GLX on a private Xvfb. Each kind is a request to the context makers (the ones
// glextinfo uses) and a small fixture that says how its driver and its window
// system answer by themselves; the body holds the registry built over the current
// binding against those answers.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Before the X headers, whose macros (None, Status, Bool) clash with it.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "binding.h"
#include "driverNames.h"
#include "fakeBinding.h"
#include "glContext.h"
#include "glExtension.h"
#include "versionFacts.h"
#include "xvfb.h"

namespace {

using names = std::vector<std::string>;
using procAddress = contextBinding::procAddress;

// A current context of one kind, made by the context makers, and what its driver
// and window system say on their own, without the registry. GLX contexts are made
// on a private Xvfb of their own.
class realContext {
public:
    explicit realContext(contextRequest request) : binding(request.binding)
    {
        if (binding == bindingChoice::glx) {
            server = std::make_unique<xvfbServer>(320, 240);
            request.display = server->display();
        }
        contextError error;
        made = makeContext(request, error);
        if (!made)
            throw std::runtime_error(error.reason);
    }

    // The binding's own lookup.
    procAddress lookup(const char* name) const
    {
        if (binding == bindingChoice::egl)
            return eglGetProcAddress(name);
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    }

    // The window system's space-separated extension names.
    const char* windowSystemNames() const
    {
        if (binding == bindingChoice::egl)
            return eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS);
        Display* display = glXGetCurrentDisplay();
        return glXQueryExtensionsString(display, DefaultScreen(display));
    }

private:
    bindingChoice binding;
    std::unique_ptr<xvfbServer> server; // outlives the context made on it
    std::unique_ptr<madeContext> made;
};

struct realContextKind {
    std::string name;
    // How the driver gives its names: by index (core and forward-compatible
    // profiles, where the string is null) or in the one string.
    bool indexed;
    contextRequest request;
    // The version Mesa was told to give (MESA_GLES_VERSION_OVERRIDE), and so the one
    // the context must have.
    const char* esVersionOverride = nullptr;
};

// Names the kind in test output.
void PrintTo(const realContextKind& kind, std::ostream* out)
{
    *out << kind.name;
}

#ifdef REAL_CONTEXT_ES_VERSION
// This executable's one kind: an ES context of exactly this version, where Mesa would
// give 3.2 for an ES 2 request. Mesa reads its override once per process, as the
// first ES context is made, so it is set before main and holds for every context.
[[maybe_unused]] const bool esVersionOverridden =
    setenv("MESA_GLES_VERSION_OVERRIDE", REAL_CONTEXT_ES_VERSION, 1) == 0;

const realContextKind contextKinds[] = {
    {REAL_CONTEXT_KIND, false, esRequest(bindingChoice::egl, 2), REAL_CONTEXT_ES_VERSION},
};
#else
const realContextKind contextKinds[] = {
    {"eglCompatibility", false, compatibilityRequest(bindingChoice::egl)},
    {"eglCore45", true, coreRequest(bindingChoice::egl, {4, 5})},
    {"eglForwardCompatible32", true, coreRequest(bindingChoice::egl, {3, 2}, true)},
    {"eglEs1", false, esRequest(bindingChoice::egl, 1)},
    {"eglEs2", false, esRequest(bindingChoice::egl, 2)},
    {"eglEs3", false, esRequest(bindingChoice::egl, 3)},
    {"glxCompatibility", false, compatibilityRequest(bindingChoice::glx)},
    {"glxCore45", true, coreRequest(bindingChoice::glx, {4, 5})},
    {"glxForwardCompatible32", true, coreRequest(bindingChoice::glx, {3, 2}, true)},
};
#endif

// The buffer-object pointers work: a buffer filled through them reads back.
void expectBufferRoundTrip()
{
    ASSERT_NE(pglGenBuffers, nullptr);
    ASSERT_NE(pglMapBuffer, nullptr);
    const float data[] = {1.5f, -2.0f, 3.25f, 0.0f};
    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    ASSERT_NE(buffer, 0u);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLint size = 0;
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, static_cast<GLint>(sizeof data));
    const void* mapped = pglMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::memcmp(mapped, data, sizeof data), 0);
    EXPECT_EQ(pglUnmapBuffer(GL_ARRAY_BUFFER), GL_TRUE);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglDeleteBuffers(1, &buffer);
}

class realContextTest : public ::testing::TestWithParam<realContextKind> {
protected:
    void SetUp() override
    {
        resetEntryPoints();
        try {
            context = std::make_unique<realContext>(GetParam().request);
        } catch (const std::exception& e) {
            FAIL() << "no " << GetParam().name << " context: " << e.what();
        }
        const contextBinding* binding = contextBinding::current();
        ASSERT_NE(binding, nullptr);
        registry = glExtensionTestAccess::make(*binding);
    }

    void TearDown() override
    {
        registry.reset();
        context.reset();
        resetEntryPoints();
    }

    // The driver's names as this context gives them, then the window system's,
    // split at every space and sorted.
    names expectedNames() const
    {
        const char* glNames = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (GetParam().indexed)
            EXPECT_EQ(glNames, nullptr) << "this kind was expected to give no extension string";
        else
            EXPECT_NE(glNames, nullptr);
        const char* windowSystemNames = context->windowSystemNames();
        EXPECT_NE(windowSystemNames, nullptr);
        const auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(context->lookup("glGetStringi"));
        return driverNames(glNames, getStringi, windowSystemNames);
    }

    // The context's version as the test reads it: the numbers from GL_VERSION, ES and
    // the profile from what the kind asked for.
    glExtensionVersion observedVersion() const
    {
        const contextKind kind = GetParam().request.kind;
        glExtensionVersion version{0, 0, kind == contextKind::es, kind == contextKind::core};
        const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* digit = text ? std::strpbrk(text, "0123456789") : nullptr;
        if (!digit || std::sscanf(digit, "%d.%d", &version.major, &version.minor) != 2)
            ADD_FAILURE() << "no version in GL_VERSION " << (text ? text : "(null)");
        return version;
    }

    std::unique_ptr<realContext> context;
    glExtensionTestAccess::registry registry;
};

TEST_P(realContextTest, listsTheDriversAndTheWindowSystemsNamesSorted)
{
    const names listed = registry->getExtensions();
    EXPECT_EQ(listed, expectedNames());
    EXPECT_FALSE(listed.empty());
}

TEST_P(realContextTest, listedRowsHoldTheBindingsOwnLookupsAndTheRestStayNull)
{
    const names listed = registry->getExtensions();
    int rows = 0;
    std::string rowNames;
    for (const std::string& extension : tableExtensions())
        if (std::count(listed.begin(), listed.end(), extension)) {
            ++rows;
            rowNames += " " + extension;
        }
    int loaded = 0;
    // A name that rows share has one pointer, loaded when any of them loads: an
    // extension row listed, a version row reached; each row's entries of this API.
    const std::set<std::string> listedPointers = loadedNames(listed, observedVersion());
    for (const tableEntry& entry : knownEntryPoints) {
        if (listedPointers.count(entry.name)) {
            EXPECT_EQ(entry.pointer(), context->lookup(entry.name.c_str())) << entry.name;
            loaded += entry.pointer() != nullptr;
        } else {
            EXPECT_EQ(entry.pointer(), nullptr) << entry.name;
        }
    }
    std::printf("%s: %zu names, %d known rows listed, %d pointers loaded;%s\n", GetParam().name.c_str(),
                listed.size(), rows, loaded, rowNames.c_str());
    // The README's use: where the row is listed, its pointers are callable.
    if (registry->isSupported("GL_ARB_vertex_buffer_object"))
        expectBufferRoundTrip();
}

TEST_P(realContextTest, versionIsTheContextsAndVersionNamesAnswerFromIt)
{
    const glExtensionVersion observed = observedVersion();
    const glExtensionVersion version = registry->version();
    EXPECT_EQ(version.major, observed.major);
    EXPECT_EQ(version.minor, observed.minor);
    EXPECT_EQ(version.es, observed.es);
    EXPECT_EQ(version.core, observed.core);
    if (const char* overridden = GetParam().esVersionOverride) {
        EXPECT_EQ(std::to_string(version.major) + "." + std::to_string(version.minor), overridden);
    }

    for (const auto& [name, named] : versionNames()) {
        EXPECT_EQ(registry->isSupported(name), reaches(observed, named)) << name;
        EXPECT_EQ(registry->isSupported(glExtension::toLower(name)), reaches(observed, named)) << name;
    }
    const names listed = registry->getExtensions();
    for (const std::string& name : listed)
        EXPECT_FALSE(versionOfRow(name)) << name << " is a version among the driver's names";
}

// The XML's facts about version rows' commands, where this build has the rows: loaded
// exactly on the contexts of the fact, or where a listed extension row carries them.
TEST_P(realContextTest, versionRowsLoadUpToTheContextsVersionAndRemovedCommandsStayNullOnCore)
{
    const glExtensionVersion observed = observedVersion();
    const names listed = registry->getExtensions();
    std::set<std::string> byExtensionRows;
    for (const tableEntry& entry : knownEntryPoints)
        if (!versionOfRow(entry.extension) && loadsOn(entry.apis, observed) &&
            std::count(listed.begin(), listed.end(), entry.extension))
            byExtensionRows.insert(entry.name);
    int held = 0;
    for (const versionFact& fact : versionFactTable) {
        if (!tableHasRows(fact.rows))
            continue;
        ++held;
        const bool loads = fact.loads(observed) || byExtensionRows.count(fact.command);
        const procAddress pointer = pointerOf(fact.command)();
        if (loads) {
            EXPECT_NE(pointer, nullptr) << fact.command;
            EXPECT_EQ(pointer, context->lookup(fact.command)) << fact.command;
        } else {
            EXPECT_EQ(pointer, nullptr) << fact.command;
        }
    }
    std::printf("%s: %d of %zu facts held\n", GetParam().name.c_str(), held, versionFactTable.size());
}

// An extension row of both APIs loads the ES commands on ES, under their own names,
// and the desktop ones on desktop GL, where this build has the row and the driver
// lists it.
TEST_P(realContextTest, extensionRowsLoadTheCommandsOfTheContextsApi)
{
    const glExtensionVersion observed = observedVersion();
    const names listed = registry->getExtensions();
    const struct {
        const char* row;
        const char* command;
        std::set<std::string> apis; // the APIs the XML requires it for in the row
    } cases[] = {
        {"GL_KHR_debug", "glDebugMessageControlKHR", {"gles2"}},
        {"GL_KHR_debug", "glPushDebugGroupKHR", {"gles2"}},
        {"GL_OES_vertex_array_object", "glBindVertexArrayOES", {"gles1", "gles2"}},
        {"GL_OES_vertex_array_object", "glGenVertexArraysOES", {"gles1", "gles2"}},
        {"GL_KHR_debug", "glDebugMessageControl", {"gl"}},
        {"GL_KHR_debug", "glPushDebugGroup", {"gl"}},
    };
    const std::string api = observed.es ? (observed.major >= 2 ? "gles2" : "gles1") : "gl";
    std::set<std::string> byVersionRows;
    for (const tableEntry& entry : knownEntryPoints)
        if (const auto version = versionOfRow(entry.extension);
            version && reaches(observed, *version) && loadsOn(entry.apis, observed))
            byVersionRows.insert(entry.name);
    int checked = 0;
    for (const auto& c : cases) {
        if (!tableHasRows({c.row}) || !std::count(listed.begin(), listed.end(), c.row))
            continue;
        ++checked;
        SCOPED_TRACE(std::string(c.row) + ": " + c.command);
        const procAddress pointer = pointerOf(c.command)();
        if (c.apis.count(api)) {
            EXPECT_NE(pointer, nullptr);
            EXPECT_EQ(pointer, context->lookup(c.command));
        } else if (!byVersionRows.count(c.command)) {
            // Not of this API; null unless a version row reached carries the name too
            // (glDebugMessageControl is ES 3.2's).
            EXPECT_EQ(pointer, nullptr);
        }
    }
    // Mesa lists GL_KHR_debug or GL_OES_vertex_array_object on every kind of context.
    if (tableHasRows({"GL_KHR_debug", "GL_OES_vertex_array_object"})) {
        EXPECT_GT(checked, 0);
    }
}

TEST_P(realContextTest, findsWholeNamesInAnyLetterCaseOnly)
{
    const names listed = registry->getExtensions();
    ASSERT_FALSE(listed.empty());
    const auto listedIgnoringCase = [&](const std::string& query) {
        return std::any_of(listed.begin(), listed.end(), [&](const std::string& name) {
            return glExtension::toLower(name) == glExtension::toLower(query);
        });
    };
    // The first, the last and a middle one of the names that are not empty (a
    // doubled space would list an empty one).
    names named;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(named),
                 [](const std::string& name) { return !name.empty(); });
    ASSERT_FALSE(named.empty());
    for (const std::string& name : {named.front(), named.back(), named[named.size() / 2]}) {
        std::string swapped = name;
        for (char& c : swapped)
            if (std::isalpha(static_cast<unsigned char>(c)))
                c = static_cast<char>(c ^ 0x20);
        EXPECT_TRUE(registry->isSupported(swapped)) << swapped;
        const std::string prefix = name.substr(0, name.size() - 1);
        EXPECT_EQ(registry->isSupported(prefix), listedIgnoringCase(prefix)) << prefix;
    }
    EXPECT_FALSE(registry->isSupported(""));
    EXPECT_FALSE(registry->isSupported("GL_CUBEVIEW_no_such_extension"));
}

TEST_P(realContextTest, wglGetterStaysNull)
{
    poisonEntryPoints();
    registry = glExtensionTestAccess::make(*contextBinding::current());
    EXPECT_FALSE(registry->getExtensions().empty());
    EXPECT_EQ(pwglGetExtensionsStringARB, nullptr);
}

INSTANTIATE_TEST_SUITE_P(everyKind, realContextTest, ::testing::ValuesIn(contextKinds),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

} // namespace
