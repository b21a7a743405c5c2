// Checks of a registry built over a real driver against what the test works out
// by itself from the driver's own strings and lookups.
#pragma once

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakeBinding.h"
#include "glExtension.h"

// The names of both strings in one sorted list: getline at ' ' ends a name at
// every space and drops only an empty tail.
inline std::vector<std::string> driverNames(const char* glNames, const char* bindingNames)
{
    std::vector<std::string> names;
    for (const char* text : {glNames, bindingNames}) {
        std::istringstream in(text ? text : "");
        for (std::string name; std::getline(in, name, ' ');)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline bool hasPrefixedName(const std::vector<std::string>& names, const std::string& prefix)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return name.rfind(prefix, 0) == 0; });
}

// The driver's buffer-object name answers in any letter case, and only whole.
inline void expectBufferObjectsFoundInAnyCase(const glExtension& registry)
{
    for (const char* query : {"GL_ARB_vertex_buffer_object", "gl_arb_vertex_buffer_object",
                              "GL_ARB_VERTEX_BUFFER_OBJECT", "Gl_Arb_Vertex_Buffer_Object"})
        EXPECT_TRUE(registry.isSupported(query)) << query;
    EXPECT_FALSE(registry.isSupported("GL_ARB_vertex_buffer_objec"));
}

// Every pointer of a listed row equals the binding's own lookup of its name; every
// other pointer is null (a name that rows share has one pointer).
template <typename lookup> void expectListedRowsLoaded(const std::vector<std::string>& listed, lookup byName)
{
    int listedRows = 0;
    for (const std::string& extension : tableExtensions())
        listedRows += std::count(listed.begin(), listed.end(), extension) > 0;
    EXPECT_GT(listedRows, 0) << "the driver lists none of the known extensions";
    const std::set<std::string> loaded = loadedNames(listed);
    for (const tableEntry& entry : tableEntries()) {
        if (loaded.count(entry.name))
            EXPECT_EQ(entry.pointer(), byName(entry.name.c_str())) << entry.name;
        else
            EXPECT_EQ(entry.pointer(), nullptr) << entry.name;
    }
}

// The buffer-object pointers work: a buffer filled through them reads back.
inline void expectBufferRoundTrip()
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
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
