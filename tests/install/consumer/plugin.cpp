// A plugin: a shared library of the user's that takes the registry in. Its loader
// knows nothing of the registry and only makes the context.
#include "registryCheck.h"

extern "C" __attribute__((visibility("default"))) int glextensionPluginCheck()
{
    return checkRegistry("plugin");
}
