// A program of a test installation: with "wait" it runs until it is ended (the calling program
// the updater has to end), otherwise it answers "ok" and ends (a start that proves the file whole).
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "wait") == 0) {
        for (int i = 0; i < 600; ++i)
            ::usleep(100000);
        return 1;
    }
    std::printf("ok\n");
    return 0;
}
