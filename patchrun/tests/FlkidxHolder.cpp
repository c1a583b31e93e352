// Another program of the maker using the installation: loads the file-lock library, registers
// (and with "claim" claims the installation alone), prints "ready <results>" and holds the lock
// until its standard input ends.
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    void* lib = ::dlopen(argv[1], RTLD_NOW);
    if (!lib)
        return 2;
    auto init = reinterpret_cast<int (*)(void*, const char*, int)>(::dlsym(lib, "InitIdxForProcess"));
    auto claim = reinterpret_cast<int (*)(void*)>(::dlsym(lib, "SetOnlyOneApp"));
    auto quit = reinterpret_cast<int (*)(void*)>(::dlsym(lib, "QuitIdxForProcess"));
    if (!init || !claim || !quit)
        return 3;
    static int instance;
    const int registered = init(&instance, argv[2], 1);
    const int claimed = argc > 3 && std::strcmp(argv[3], "claim") == 0 ? claim(&instance) : -1;
    std::printf("ready %d %d\n", registered, claimed);
    std::fflush(stdout);
    char buffer[64];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
    quit(&instance);
    return 0;
}
