// Minor page faults of this process so far: what a timed window touched for the
// first time.
#pragma once

#include <sys/resource.h>

inline long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
