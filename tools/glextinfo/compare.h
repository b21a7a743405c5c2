// glextinfo --compare: what two --json reports differ in, one line per difference.
#pragma once

#include <string>

struct comparison {
    int status = 0;  // 0 alike, 1 different, 4 a file that cannot be read or is no report of this schema
    std::string out; // the differences, one per line
    std::string err; // for status 4, the one line that says why
};

// The texts of two reports, named as the user gave them (for the messages).
comparison compareReports(const std::string& nameA, const std::string& textA, const std::string& nameB,
                          const std::string& textB);

// Reads a report's text from a file, or standard input for "-"; false with why set
// when it cannot.
bool readReport(const std::string& name, std::string& text, std::string& why);
