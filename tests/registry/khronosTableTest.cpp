// The table of known extensions held against the Khronos XML registry (gl.xml and
// wgl.xml): every row is a real extension, every entry point a real command, every
// pointer type the one its name implies. On GLX a misspelt lookup still answers a
// working-looking stub, so nothing else would notice a misspelling.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "glExtension.h"

namespace {

struct row {
    std::string extension;
    std::string name;
    std::string type;
};

#define KHRONOS_TEST_ENTRY(extension, name, type, apis) {#extension, #name, #type},
const row table[] = {GLEXTENSION_TABLE(KHRONOS_TEST_ENTRY)};
#undef KHRONOS_TEST_ENTRY

// The getter is no row's, but the registry looks it up by name as well.
const row getter = {"WGL_ARB_extensions_string", "wglGetExtensionsStringARB",
                    "PFNWGLGETEXTENSIONSSTRINGARBPROC"};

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

// What the test needs of one XML registry file.
struct khronosRegistry {
    std::set<std::string> extensions;
    std::set<std::string> commands;
    // command -> the command it is an alias of (its promoted or suffixed twin)
    std::map<std::string, std::string> aliasOf;
    // extension -> the commands its <require> blocks list
    std::map<std::string, std::set<std::string>> required;
};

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

std::vector<row> allEntries()
{
    std::vector<row> entries(std::begin(table), std::end(table));
    entries.push_back(getter);
    return entries;
}

TEST_F(khronosTableTest, everyRowIsARealExtensionAndEveryEntryPointARealCommand)
{
    for (const row& entry : allEntries()) {
        const khronosRegistry& registry = registryOf(entry.extension);
        EXPECT_TRUE(registry.extensions.count(entry.extension)) << entry.extension << " is no extension";
        EXPECT_TRUE(registry.commands.count(entry.name))
            << entry.name << " (" << entry.extension << ") is no command";
    }
}

TEST_F(khronosTableTest, everyPointerTypeIsTheOneItsNameImplies)
{
    for (const row& entry : allEntries()) {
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
    for (const row& entry : table) {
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

} // namespace
