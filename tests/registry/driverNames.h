// What a driver lists by itself on the current context, read without the registry.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "glExtension.h"

// The GL names (glNames, or with none, as core profiles give them, each index's
// name from getStringi, null ones left out), then the window system's, in one
// sorted list. getline at ' ' ends a name at every space, an empty one too, and
// drops only an empty tail.
inline std::vector<std::string> driverNames(const char* glNames, PFNGLGETSTRINGIPROC getStringi,
                                            const char* bindingNames)
{
    std::vector<std::string> names;
    const auto appendSplit = [&names](const char* text) {
        std::istringstream in(text ? text : "");
        for (std::string name; std::getline(in, name, ' ');)
            names.push_back(name);
    };
    if (glNames) {
        appendSplit(glNames);
    } else {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        EXPECT_GT(count, 0) << "the context gives no extension string and no numbered names";
        for (GLint i = 0; getStringi && i < count; ++i)
            if (const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
                names.emplace_back(reinterpret_cast<const char*>(name));
    }
    appendSplit(bindingNames);
    std::sort(names.begin(), names.end());
    return names;
}
