// glextinfo's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "glContext.h"

struct options {
    contextRequest context;
    bool all = false;
    bool json = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> has; // non-empty: answer by exit status alone
};

// The options of args (argv without the program name), or nullopt with error set.
std::optional<options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The synopsis and what each option does, ending in a newline.
const char* usageText();
