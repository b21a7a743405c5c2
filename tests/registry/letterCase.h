// The registry's tests ask for names in other letter cases.
#pragma once

#include <string>

// The name with every ASCII letter's case turned over, every other byte as it is.
inline std::string caseSwapped(std::string name)
{
    for (char& c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            c = static_cast<char>(c ^ 0x20);
    return name;
}
