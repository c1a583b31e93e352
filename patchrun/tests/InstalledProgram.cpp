// A program of a test installation: with "wait" it runs until it is ended (the calling program
// the updater has to end), otherwise it answers "ok" and ends (a start that proves the file whole);
// started without arguments, as the updater restarts programs, it leaves a mark beside itself.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "wait") == 0) {
        for (int i = 0; i < 600; ++i)
            ::usleep(100000);
        return 1;
    }
    // Each start leaves a mark beside the program, so that a test sees a restart.
    if (argc == 1) {
        const std::string mark = std::string(argv[0]) + ".started";
        if (std::FILE* f = std::fopen(mark.c_str(), "w"))
            std::fclose(f);
    }
    std::printf("ok\n");
    return 0;
}
