// The implementation limits of the current context (glextinfo --limits): those of
// limitsTable.inc that its version or extensions bring, each read so that a limit
// the context does not know is said to be unknown and no GL error is left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glContext.h"
#include "glExtension.h"

// One value of a limit: an integer, or a number with a fraction (a width range or a
// level-of-detail bias may have one).
struct limitNumber {
    bool real = false;
    std::int64_t integer = 0;
    double value = 0;
    bool operator==(const limitNumber& other) const
    {
        return real == other.real && (real ? value == other.value : integer == other.integer);
    }
};

struct limitReading {
    std::string name;
    std::string target; // the program target of an assembly-program limit, else empty
    std::optional<std::vector<limitNumber>> values; // none: the context does not know it
};

// The limits that apply to a context of this version listing these names, sorted by
// name and target. lookUp gives the commands of a version or extension that GL 1.0
// does not have (glGetInteger64v, glGetIntegeri_v, glGetProgramivARB).
std::vector<limitReading> readLimits(const glExtensionVersion& context,
                                     const std::vector<std::string>& extensions,
                                     const std::function<glProcedure(const char*)>& lookUp);

// A limit's values as text: "16384", "1, 255", "0.125", or "unknown".
std::string limitText(const std::optional<std::vector<limitNumber>>& values);
