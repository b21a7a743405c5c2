// Makes a surfaceless EGL context, opens the plugin named on the command line with
// dlopen and runs its check of the registry; exits with the check's status.
#include <dlfcn.h>

#include <cstdio>

#include "surfacelessContext.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: pluginLoader PLUGIN\n");
        return 2;
    }
    if (!makeSurfacelessContext())
        return 1;
    void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        std::printf("dlopen: %s\n", dlerror());
        return 1;
    }
    const auto check = reinterpret_cast<int (*)()>(dlsym(plugin, "glextensionPluginCheck"));
    if (!check) {
        std::printf("the plugin has no glextensionPluginCheck\n");
        return 1;
    }
    const int status = check();
    if (dlclose(plugin) != 0) {
        std::printf("dlclose: %s\n", dlerror());
        return 1;
    }
    return status;
}
