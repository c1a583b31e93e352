// A program that uses the update library the way a host does and ends with the library still
// loaded: arguments are the library, its access code and a folder that stands in for the server.
#include "weblift/include/VexoWeblift.h"

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    void* lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    auto init = reinterpret_cast<tInitVexoWebliftDLL>(dlsym(lib, "initVexoWebliftDLL"));
    auto alternate = reinterpret_cast<tVWLsetAlternateServer>(dlsym(lib, "VWLsetAlternateServer"));
    auto hasUpdate = reinterpret_cast<tVWLhasProgrammUpdate>(dlsym(lib, "VWLhasProgrammUpdate"));
    if (!init || !alternate || !hasUpdate)
        return 4;
    const int handle = init(argv[2]);
    if (handle < 1 || alternate(handle, argv[3]) != 0)
        return 5;
    // The answer fills the library's caches; the program then ends without releasing anything.
    std::printf("%d\n", hasUpdate(handle, "kivo", "1.0", 1));
    std::fflush(stdout);
    return 0;
}
