// GL calls as apitrace records them: a launcher that traces a program, and a reader
// of the trace that gives each call with its arguments, and the data calls passed.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct glCall {
    long number = 0;
    std::string name;
    std::string args; // as apitrace prints them between the parentheses
    std::string result;
    bool fake = false; // made up by apitrace to record state, not called by the program

    std::string text() const { return name + "(" + args + ")"; }
    // GL proper, not the window-system binding's (glX...).
    bool isGL() const;
    // The value printed for the argument called argName, or "".
    std::string arg(const std::string& argName) const;
};

// One line of "apitrace dump": "N name(args)", then " = result" and a " // comment"
// if any; nullopt for a line that is not a call.
std::optional<glCall> parseCall(const std::string& line);

// The command line to put in front of a program so that it runs traced into trace;
// api is apitrace's name for what to trace: gl (with GLX), egl.
std::vector<std::string> apitraceLauncher(const std::string& trace, const std::string& api = "gl");

// Every call of the trace, the ones apitrace counts as verbose included.
std::vector<glCall> readTrace(const std::string& trace);

// The data that the calls with these numbers passed, by call number; a call that
// passed none is missing.
std::map<long, std::string> readBlobs(const std::string& trace, const std::vector<long>& numbers);

// Where in calls the ones of this name stand.
std::vector<std::size_t> positionsOf(const std::vector<glCall>& calls, const std::string& name);

// The values with each run of equal neighbours made one: the states that a series
// of calls went through, in order, however many frames each lasted.
std::vector<std::string> runsOf(const std::vector<std::string>& values);
