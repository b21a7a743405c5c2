// The reader of apitrace's dump on lines as apitrace prints them: quoted strings
// hold commas, brackets and escaped quotes that must not split or end a call.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "apitraceReader.h"

namespace {

// Feeds whole lines to parseCall and then asks the parsed call for single arguments. In the
// glShaderSource line the comma, brackets and escaped quotes all stand inside one string, so
// string must come back whole and length must still be found after it.
TEST(apitraceReader, readsNumberNameArgumentsResultAndFakeMark)
{
    struct lineCase {
        std::string line;
        long number;
        std::string name;
        std::map<std::string, std::string> args; // an empty value: no such argument
        std::string result;
        bool fake;
    };
    const lineCase cases[] = {
        {"12 glBufferSubData(target = GL_ARRAY_BUFFER, offset = 288, size = 288, data = blob(288))",
         12,
         "glBufferSubData",
         {{"target", "GL_ARRAY_BUFFER"}, {"offset", "288"}, {"data", "blob(288)"}, {"usage", ""}},
         "",
         false},
        {"7 glXGetProcAddressARB(procName = \"glGenBuffers\") = 0x7f00",
         7,
         "glXGetProcAddressARB",
         {{"procName", "\"glGenBuffers\""}},
         "0x7f00",
         false},
        {"3 glShaderSource(shader = 1, count = 1, string = {\"a(b, \\\"c)\\\" }\"}, length = NULL)",
         3,
         "glShaderSource",
         {{"string", "{\"a(b, \\\"c)\\\" }\"}"}, {"length", "NULL"}, {"count", "1"}},
         "",
         false},
        {"40 glXMakeCurrent(dpy = 0x1, drawable = 2, ctx = 0x3) = True // fake",
         40,
         "glXMakeCurrent",
         {{"ctx", "0x3"}},
         "True",
         true},
        {"5 glGetString(name = GL_EXTENSIONS) = \"GL_A GL_B\"",
         5,
         "glGetString",
         {{"name", "GL_EXTENSIONS"}},
         "\"GL_A GL_B\"",
         false},
    };
    for (const lineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto call = parseCall(c.line);
        // Ends the test at once on failure, because the checks below dereference call.
        ASSERT_TRUE(call);
        EXPECT_EQ(call->number, c.number);
        EXPECT_EQ(call->name, c.name);
        for (const auto& [name, value] : c.args)
            EXPECT_EQ(call->arg(name), value) << name;
        EXPECT_EQ(call->result, c.result);
        EXPECT_EQ(call->fake, c.fake);
        // The names in the table all begin with "gl", so the expected answer depends on the glX
        // prefix alone.
        EXPECT_EQ(call->isGL(), c.name.rfind("glX", 0) != 0);
    }
}

// The lines fail at different steps: no leading digit, no space after the number, no opening
// bracket, and in the one with mask = "0) a string that is never closed and so swallows the
// closing bracket. For "12 " the number and space are accepted and the missing bracket rejects it.
TEST(apitraceReader, passesOverLinesThatAreNoCall)
{
    for (const char* line : {"", "// process.name = \"cubeview\"", "glClear(mask = 0)", "12glClear(mask = 0)",
                             "12 glClear", "12 glClear(mask = \"0)", "12 "})
        EXPECT_FALSE(parseCall(line)) << line;
}

} // namespace
