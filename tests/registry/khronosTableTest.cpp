// The table of known extensions held against the Khronos XML registry (gl.xml and
// wgl.xml): every row is a real extension or version, every entry point a real
// command, every pointer type the one its name implies; the generated rows are
// whole, with each command's APIs as the XML has them, and they are exactly the rows
// the build asked for. On GLX a misspelt lookup still answers a working-looking stub,
// so nothing else would notice a misspelling.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "glExtension.h"
#include "tableOracle.h"

namespace {

// The table as the tests read it (tableOracle.h).
const std::vector<tableEntry>& table = knownEntryPoints;
const std::vector<tableEntry>& builtinTable = builtinEntryPoints;

// The getter is no row's, but the registry looks it up by name as well.
const tableEntry getter = {"WGL_ARB_extensions_string",
                           "wglGetExtensionsStringARB",
                           "PFNWGLGETEXTENSIONSSTRINGARBPROC",
                           "any",
                           nullptr,
                           0};

// Entry points filed under a row whose command list in the registry lacks them
// and that are not the core name of one of its own commands either: the table
// files them under the extension that brought their function.
const std::map<std::string, std::set<std::string>> filedByFunction = {
    // ARB_shader_objects has generic object calls (glDeleteObjectARB,
    // glGetObjectParameterivARB, glGetInfoLogARB, glGetAttachedObjectsARB) where
    // GL 2.0 split them by programs and shaders.
    {"GL_ARB_shader_objects",
     {"glDeleteProgram", "glDeleteShader", "glGetAttachedShaders", "glGetProgramiv", "glGetProgramInfoLog",
      "glGetShaderiv", "glGetShaderInfoLog"}},
    // glIsProgramARB asks about assembly programs, not GLSL ones, so it is no alias
    // of glIsProgram; glIsShader has no ARB form at all.
    {"GL_ARB_vertex_program", {"glIsProgram", "glIsShader"}},
};

// An entry as the XML makes it: a command and the apis token of the contexts it
// loads on.
using xmlEntry = std::pair<std::string, std::string>;

// What the test needs of one XML registry file.
struct khronosRegistry {
    std::set<std::string> extensions;
    std::set<std::string> commands;
    // command -> the command it is an alias of (its promoted or suffixed twin)
    std::map<std::string, std::string> aliasOf;
    // extension or feature -> the commands its <require> blocks list
    std::map<std::string, std::set<std::string>> required;
    // The rows the XML has, in its order: the versions of GL from 1.2 and of ES 2 and
    // later, and the extensions of GL and ES with commands, each with its entries.
    std::vector<std::string> desktopVersions, esVersions, extensionRows;
    std::map<std::string, std::set<xmlEntry>> rowEntries;
};

std::set<std::string> apisOf(const pugi::xml_node& extension)
{
    std::set<std::string> apis;
    std::string supported = extension.attribute("supported").value();
    for (std::size_t begin = 0, bar; begin <= supported.size(); begin = bar + 1) {
        bar = supported.find('|', begin);
        if (bar == std::string::npos)
            bar = supported.size();
        const std::string api = supported.substr(begin, bar - begin);
        apis.insert(api == "glcore" ? "gl" : api);
    }
    return apis;
}

// The entries of a feature or an extension on one API: the commands of its <require>
// blocks for every API or for this one. A desktop command is the compatibility
// profile's when every block that requires it is, or when a later feature removes it
// from the core profile.
std::set<xmlEntry> entriesOf(const pugi::xml_node& block, const std::string& api,
                             const std::set<std::string>& removedFromCore)
{
    std::map<std::string, bool> compatibilityOnly;
    for (const pugi::xml_node& require : block.children("require")) {
        const std::string requiredApi = require.attribute("api").value();
        if (!requiredApi.empty() && requiredApi != api)
            continue;
        const bool compatibility = std::string(require.attribute("profile").value()) == "compatibility";
        for (const pugi::xml_node& command : require.children("command")) {
            const auto [at, fresh] =
                compatibilityOnly.emplace(command.attribute("name").value(), compatibility);
            if (!fresh)
                at->second = at->second && compatibility;
        }
    }
    std::set<xmlEntry> entries;
    for (const auto& [command, compatibility] : compatibilityOnly) {
        const bool removed = removedFromCore.count(command) > 0;
        entries.insert({command, api == "gl" && (compatibility || removed) ? "compatibility" : api});
    }
    return entries;
}

khronosRegistry load(const std::string& file)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    EXPECT_TRUE(parsed) << file << ": " << parsed.description();
    khronosRegistry registry;
    for (const pugi::xpath_node& node : document.select_nodes("/registry/commands/command")) {
        const std::string name = node.node().child("proto").child_value("name");
        registry.commands.insert(name);
        if (const pugi::xml_node alias = node.node().child("alias"))
            registry.aliasOf[name] = alias.attribute("name").value();
    }
    for (const pugi::xpath_node& node : document.select_nodes("/registry/extensions/extension")) {
        const std::string name = node.node().attribute("name").value();
        registry.extensions.insert(name);
        for (const pugi::xpath_node& command : node.node().select_nodes("require/command"))
            registry.required[name].insert(command.node().attribute("name").value());
        std::set<xmlEntry> entries;
        for (const std::string& api : apisOf(node.node()))
            if (api == "gl" || api == "gles1" || api == "gles2")
                for (const xmlEntry& entry : entriesOf(node.node(), api, {}))
                    entries.insert(entry);
        if (!entries.empty()) {
            registry.extensionRows.push_back(name);
            registry.rowEntries[name] = entries;
        }
    }
    // Versions, oldest first: a desktop version's removed commands are those that a
    // later one removes from the core profile.
    std::vector<std::pair<std::string, pugi::xml_node>> desktop, es;
    for (const pugi::xpath_node& node : document.select_nodes("/registry/feature")) {
        const std::string api = node.node().attribute("api").value();
        const std::string name = node.node().attribute("name").value();
        for (const pugi::xpath_node& command : node.node().select_nodes("require/command"))
            registry.required[name].insert(command.node().attribute("name").value());
        const std::string number = node.node().attribute("number").value();
        if (api == "gl" && number != "1.0" && number != "1.1")
            desktop.emplace_back(number, node.node());
        else if (api == "gles2")
            es.emplace_back(number, node.node());
    }
    std::sort(desktop.begin(), desktop.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(es.begin(), es.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < desktop.size(); ++i) {
        std::set<std::string> removedLater;
        for (std::size_t later = i + 1; later < desktop.size(); ++later)
            for (const pugi::xml_node& remove : desktop[later].second.children("remove"))
                if (std::string(remove.attribute("profile").value()) == "core")
                    for (const pugi::xml_node& command : remove.children("command"))
                        removedLater.insert(command.attribute("name").value());
        const std::string name = desktop[i].second.attribute("name").value();
        registry.desktopVersions.push_back(name);
        registry.rowEntries[name] = entriesOf(desktop[i].second, "gl", removedLater);
    }
    for (const auto& [number, feature] : es) {
        const std::string name = feature.attribute("name").value();
        registry.esVersions.push_back(name);
        registry.rowEntries[name] = entriesOf(feature, "gles2", {});
    }
    EXPECT_FALSE(registry.commands.empty()) << file;
    EXPECT_FALSE(registry.extensions.empty()) << file;
    return registry;
}

class khronosTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gl = new khronosRegistry(load(KHRONOS_API_DIR "/gl.xml"));
        wgl = new khronosRegistry(load(KHRONOS_API_DIR "/wgl.xml"));
    }
    static void TearDownTestSuite()
    {
        delete gl;
        delete wgl;
    }
    static const khronosRegistry& registryOf(const std::string& extension)
    {
        return extension.rfind("WGL_", 0) == 0 ? *wgl : *gl;
    }

    static khronosRegistry* gl;
    static khronosRegistry* wgl;
};

khronosRegistry* khronosTableTest::gl = nullptr;
khronosRegistry* khronosTableTest::wgl = nullptr;

std::vector<tableEntry> allEntries()
{
    std::vector<tableEntry> entries = table;
    entries.push_back(getter);
    return entries;
}

TEST_F(khronosTableTest, everyRowIsARealExtensionAndEveryEntryPointARealCommand)
{
    for (const tableEntry& entry : allEntries()) {
        const khronosRegistry& registry = registryOf(entry.extension);
        const bool isVersion = entry.extension.find("VERSION") != std::string::npos;
        if (isVersion)
            EXPECT_TRUE(registry.rowEntries.count(entry.extension))
                << entry.extension << " is no version with a row";
        else
            EXPECT_TRUE(registry.extensions.count(entry.extension)) << entry.extension << " is no extension";
        EXPECT_TRUE(registry.commands.count(entry.name))
            << entry.name << " (" << entry.extension << ") is no command";
    }
}

TEST_F(khronosTableTest, everyPointerTypeIsTheOneItsNameImplies)
{
    for (const tableEntry& entry : allEntries()) {
        std::string upper = entry.name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(entry.type, "PFN" + upper + "PROC") << entry.name;
    }
}

// An entry point outside its row's command list is the core name that one of the
// row's own commands is an alias of (glGenBuffers for glGenBuffersARB), or one of
// those listed above as filed by function; and every one listed there is needed.
TEST_F(khronosTableTest, entryPointsOutsideTheirRowsCommandListAreIntended)
{
    std::map<std::string, std::set<std::string>> unexplained;
    int byAlias = 0;
    for (const tableEntry& entry : table) {
        const khronosRegistry& registry = registryOf(entry.extension);
        const auto required = registry.required.find(entry.extension);
        ASSERT_TRUE(required != registry.required.end()) << entry.extension << " requires no commands";
        if (required->second.count(entry.name))
            continue;
        const bool coreNameOfOwn =
            std::any_of(required->second.begin(), required->second.end(), [&](const std::string& command) {
                const auto alias = registry.aliasOf.find(command);
                return alias != registry.aliasOf.end() && alias->second == entry.name;
            });
        if (coreNameOfOwn)
            ++byAlias;
        else
            unexplained[entry.extension].insert(entry.name);
    }
    EXPECT_EQ(unexplained, filedByFunction);
    // The unsuffixed core names: glActiveTexture, the buffer-object row, most of the
    // shader rows and the debug-output row.
    EXPECT_GT(byAlias, 0);
}

// The rows after the built-in ones, in table order.
std::vector<std::string> extraRows()
{
    std::set<std::string> builtin;
    for (const tableEntry& entry : builtinTable)
        builtin.insert(entry.extension);
    std::vector<std::string> rows;
    for (const tableEntry& entry : table)
        if (!builtin.count(entry.extension) && (rows.empty() || rows.back() != entry.extension))
            rows.push_back(entry.extension);
    return rows;
}

// A generated row carries every command the XML gives it on each API, and nothing
// else: a command of two APIs once for each, a desktop one as the compatibility
// profile's where the XML keeps it from the core profile.
TEST_F(khronosTableTest, generatedRowsAreWholeWithEachCommandsApis)
{
    for (const std::string& name : extraRows()) {
        std::set<xmlEntry> entries;
        std::size_t count = 0;
        for (const tableEntry& entry : table)
            if (entry.extension == name) {
                entries.insert({entry.name, entry.apis});
                ++count;
            }
        EXPECT_EQ(count, entries.size()) << name << " holds an entry twice";
        const auto expected = gl->rowEntries.find(name);
        ASSERT_NE(expected, gl->rowEntries.end()) << name << " is no row of the XML";
        EXPECT_EQ(entries, expected->second) << name;
    }
}

// The names this build's GLEXTENSION_EXTENSIONS gave (spaces between), or all.
std::vector<std::string> buildsNames()
{
    std::vector<std::string> names;
    std::istringstream in(REGISTRY_TEST_EXTENSIONS);
    for (std::string name; in >> name;)
        names.push_back(name);
    return names;
}

// The extra rows are the ones the build asked for, worked out here from the XML: for
// all, every version of desktop GL from 1.2 and of ES from 2.0, then every GL and ES
// extension with commands that is no built-in row; a version named takes the
// earlier ones of its API. Versions come first, oldest first, then the extensions
// in name order.
TEST_F(khronosTableTest, extraRowsAreTheOnesTheBuildAskedFor)
{
    const std::vector<std::string> named = buildsNames();
    const bool all = named == std::vector<std::string>{"all"};
    std::set<std::string> builtin;
    for (const tableEntry& entry : builtinTable)
        builtin.insert(entry.extension);

    std::vector<std::string> expected;
    for (const std::vector<std::string>* versions : {&gl->desktopVersions, &gl->esVersions}) {
        std::size_t wanted = all ? versions->size() : 0;
        for (std::size_t i = 0; i < versions->size(); ++i)
            if (std::count(named.begin(), named.end(), (*versions)[i]))
                wanted = std::max(wanted, i + 1);
        expected.insert(expected.end(), versions->begin(),
                        versions->begin() + static_cast<std::ptrdiff_t>(wanted));
    }
    std::vector<std::string> extensions;
    for (const std::string& name : gl->extensionRows)
        if (!builtin.count(name) && (all || std::count(named.begin(), named.end(), name)))
            extensions.push_back(name);
    std::sort(extensions.begin(), extensions.end());
    expected.insert(expected.end(), extensions.begin(), extensions.end());

    const std::vector<std::string> rows = extraRows();
    EXPECT_EQ(rows.size(), expected.size());
    if (!rows.empty() && !expected.empty()) {
        EXPECT_EQ(rows.front(), expected.front());
        EXPECT_EQ(rows.back(), expected.back());
    }
    EXPECT_EQ(rows, expected);
    std::printf("asked for \"%s\": %zu extra rows, %zu of them extensions; first %s, last %s\n",
                REGISTRY_TEST_EXTENSIONS, rows.size(), extensions.size(),
                rows.empty() ? "-" : rows.front().c_str(), rows.empty() ? "-" : rows.back().c_str());
}

// A built-in GL row holds every command the XML gives its extension, beside the core
// names written in the table: glGenBuffersARB as well as glGenBuffers.
TEST_F(khronosTableTest, builtinRowsHoldTheirExtensionsOwnCommands)
{
    std::set<std::string> rows;
    for (const tableEntry& entry : builtinTable)
        if (entry.extension.rfind("GL_", 0) == 0)
            rows.insert(entry.extension);
    for (const std::string& name : rows) {
        const auto expected = gl->rowEntries.find(name);
        ASSERT_NE(expected, gl->rowEntries.end()) << name << " is no extension of the XML with commands";
        for (const xmlEntry& wanted : expected->second) {
            const bool held =
                std::any_of(builtinTable.begin(), builtinTable.end(), [&](const tableEntry& entry) {
                    return entry.extension == name && entry.name == wanted.first &&
                           (entry.apis == wanted.second || entry.apis == "any");
                });
            EXPECT_TRUE(held) << name << " lacks " << wanted.first << " (" << wanted.second << ")";
        }
    }
}

// A pointer falls back only to an alias the XML names: one of the two commands
// names the other as its alias.
TEST_F(khronosTableTest, everyFallbackIsAnAliasTheXmlNames)
{
    std::set<std::pair<std::string, std::string>> seen;
    // Every pair as the table writes it, a name written twice too.
    for (const aliasConstant& pair : aliasConstants) {
        if (!pair.name)
            continue;
        seen.emplace(pair.name, pair.alias);
        const auto forward = gl->aliasOf.find(pair.name);
        const auto backward = gl->aliasOf.find(pair.alias);
        EXPECT_TRUE((forward != gl->aliasOf.end() && forward->second == pair.alias) ||
                    (backward != gl->aliasOf.end() && backward->second == pair.name))
            << pair.name << " falls back to " << pair.alias;
    }
    // Each way, and the desktop name where ES has one too.
    for (const auto& expected : std::set<std::pair<std::string, std::string>>{
             {"glGenBuffers", "glGenBuffersARB"},
             {"glGenBuffersARB", "glGenBuffers"},
             {"glDebugMessageCallback", "glDebugMessageCallbackARB"},
             {"glDebugMessageCallbackKHR", "glDebugMessageCallback"}})
        EXPECT_TRUE(seen.count(expected)) << expected.first << " falls back to " << expected.second;
}

} // namespace
