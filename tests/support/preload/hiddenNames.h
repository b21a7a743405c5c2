// What the preload libraries that hide entry points share: reading the names to
// hide from the environment.
#pragma once

#include <cstdlib>
#include <cstring>

// Whether name is one of the comma-separated names in the environment variable
// variable; false when either is missing. Read at each call, as a test may set the
// variable after the library is loaded.
inline bool isHiddenName(const char* name, const char* variable)
{
    const char* hidden = std::getenv(variable);
    if (!name || !hidden)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = hidden; *at;) {
        const char* comma = std::strchr(at, ',');
        const std::size_t size = comma ? static_cast<std::size_t>(comma - at) : std::strlen(at);
        if (size == length && std::strncmp(at, name, length) == 0)
            return true;
        at += size + (comma ? 1 : 0);
    }
    return false;
}
