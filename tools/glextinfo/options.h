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
    bool limits = false;              // the implementation limits too
    bool entryPoints = false;         // each row's entry points in the lines
    std::vector<std::string> has;     // non-empty: answer by exit status alone
    std::optional<std::string> list;  // print the names that match this pattern alone
    std::vector<std::string> compare; // two reports to compare; no context is made
};

// The options of args (argv without the program name), or nullopt with error set.
std::optional<options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The synopsis and what each option does, ending in a newline.
const char* usageText();
