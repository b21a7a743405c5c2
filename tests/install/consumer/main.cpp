// A program outside the tree that uses the registry as its users do: on a
// surfaceless EGL context (no X server). Exit status 0 when every check holds.
#include "registryCheck.h"
#include "surfacelessContext.h"

int main()
{
    if (!makeSurfacelessContext())
        return 1;
    return checkRegistry("consumer");
}
