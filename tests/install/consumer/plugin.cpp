// A plugin: a shared library of the user's that takes the registry in. Its loader
// knows nothing of the registry and only makes the context. It names the header
// with its folder, as the consumer does without: users may write either.
#include <glExtension/glExtension.h>

#include "registryCheck.h"

extern "C" __attribute__((visibility("default"))) int glextensionPluginCheck()
{
    return checkRegistry("plugin");
}
