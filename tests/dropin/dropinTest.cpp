// The GLEW program built with GLEW and with <glExtension/glew.h>, run on a private
// Xvfb on a compatibility and a 3.3 core context: the same pixels and the same
// answers, except where GLEW's answer is not the driver's, and glExtension's answer
// is the driver's everywhere.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "process.h"
#include "xvfb.h"

namespace {

struct runOutput {
    std::map<std::string, std::string> same, answer, driver;
    std::string text;
};

runOutput runProgram(const std::string& program, const std::string& kind, const xvfbServer& x)
{
    childProcess child({program, kind}, {{"DISPLAY", x.display()}});
    const std::optional<int> status = child.wait(std::chrono::seconds(30));
    runOutput out;
    out.text = child.standardOutput();
    EXPECT_EQ(status, std::optional<int>(0)) << program << " " << kind << ":\n"
                                             << out.text << child.standardError();
    std::istringstream lines(out.text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t kindEnd = line.find(' ');
        const std::size_t keyEnd = line.rfind(' ');
        if (kindEnd == std::string::npos || keyEnd <= kindEnd)
            continue;
        const std::string what = line.substr(0, kindEnd);
        const std::string key = line.substr(kindEnd + 1, keyEnd - kindEnd - 1);
        const std::string value = line.substr(keyEnd + 1);
        if (what == "same")
            out.same[key] = value;
        else if (what == "answer")
            out.answer[key] = value;
        else if (what == "driver")
            out.driver[key] = value;
    }
    return out;
}

class glewProgram : public testing::TestWithParam<const char*> {};

TEST_P(glewProgram, drawsAlikeAndAnswersTheDriversTruth)
{
    xvfbServer x(320, 240);
    const runOutput glew = runProgram(GLEW_STYLE_WITH_GLEW, GetParam(), x);
    const runOutput ours = runProgram(GLEW_STYLE_WITH_GLEXTENSION, GetParam(), x);

    // Codes, words, shaders and every pixel alike.
    ASSERT_FALSE(ours.same.empty()) << ours.text;
    EXPECT_EQ(ours.same, glew.same) << "GLEW:\n" << glew.text << "glExtension:\n" << ours.text;
    EXPECT_EQ(ours.same.at("glewInit"), "0");
    EXPECT_NE(ours.same.at("glewInit-without-context"), "0");
    EXPECT_NE(ours.same.at("middle"), "64,64,64") << "nothing was drawn in the middle";

    // One driver, asked alike by both.
    ASSERT_EQ(ours.driver, glew.driver);
    ASSERT_GE(ours.answer.size(), 40u);
    EXPECT_EQ(ours.driver.at("GLEW_VERSION_3_3"), "1");
    std::string glewFalse;
    for (const auto& [key, value] : ours.answer) {
        EXPECT_EQ(value, ours.driver.at(key)) << key << ": glExtension's answer is not the driver's";
        // Where GLEW answers otherwise, its answer is the false one.
        if (glew.answer.at(key) != value)
            glewFalse += " " + key + "=" + glew.answer.at(key);
    }
    std::printf("GLEW's answers that are not the driver's on %s:%s\n", GetParam(),
                glewFalse.empty() ? " none" : glewFalse.c_str());
}

INSTANTIATE_TEST_SUITE_P(contexts, glewProgram, testing::Values("compatibility", "core"));

// The small program of the README's port table and its ports draw alike: to the
// registry, to libepoxy, and from libepoxy on to <glExtension/gl.h>.
class portedProgram : public testing::TestWithParam<const char*> {};

TEST_P(portedProgram, drawsAsWithGlew)
{
    xvfbServer x(320, 240);
    std::string drawn[4];
    const char* const programs[] = {PORT_GLEW, PORT_GLEXTENSION, PORT_EPOXY, PORT_FROM_EPOXY};
    for (int i = 0; i < 4; ++i) {
        childProcess child({programs[i], GetParam()}, {{"DISPLAY", x.display()}});
        EXPECT_EQ(child.wait(std::chrono::seconds(30)), std::optional<int>(0))
            << programs[i] << child.standardError();
        drawn[i] = child.standardOutput();
    }
    EXPECT_EQ(drawn[0].substr(0, 4), "255 ") << "the triangle's orange is not in the middle: " << drawn[0];
    EXPECT_EQ(drawn[1], drawn[0]);
    EXPECT_EQ(drawn[2], drawn[0]);
    EXPECT_EQ(drawn[3], drawn[0]);
}

INSTANTIATE_TEST_SUITE_P(contexts, portedProgram, testing::Values("compatibility", "core"));

} // namespace
