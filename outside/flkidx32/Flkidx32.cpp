/*
 * Keeps one open descriptor of the lock file per registered instance and expresses registration
 * and claim as the shared and exclusive modes of flock. InitIdxForProcess comes first, since the
 * other calls look the descriptor up and do nothing without it.
 */
#include "outside/flkidx32/Flkidx32.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

#define FLKIDX_EXPORT __attribute__((visibility("default")))

namespace {

// Guards the map within the process; between processes flock alone decides.
std::mutex g_mutex;

std::map<void*, int>& Registrations()
{
    static std::map<void*, int> registrations;
    return registrations;
}

int Flock(int fd, int operation)
{
    int rc;
    // A signal can interrupt flock, which then has to be called again.
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

extern "C" {

FLKIDX_EXPORT int InitIdxForProcess(void* instance, const char* lockFile, int network)
{
    (void)network;
    if (!lockFile || !*lockFile)
        return FLKIDX_BAD_ARGUMENT;
    std::lock_guard lock(g_mutex);
    // A repeated call keeps the first descriptor and ignores the new path.
    if (Registrations().count(instance))
        return FLKIDX_OK;
    const int fd = ::open(lockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return FLKIDX_NO_LOCK_FILE;
    // LOCK_NB returns at once instead of waiting for a claim to end.
    if (Flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return FLKIDX_CLAIMED;
    }
    Registrations()[instance] = fd;
    return FLKIDX_OK;
}

FLKIDX_EXPORT int SetOnlyOneApp(void* instance)
{
    std::lock_guard lock(g_mutex);
    const auto it = Registrations().find(instance);
    if (it == Registrations().end())
        return 0;
    if (Flock(it->second, LOCK_EX | LOCK_NB) == 0)
        return 1;
    // A failed conversion may have dropped the shared lock: take it again.
    Flock(it->second, LOCK_SH | LOCK_NB);
    return 0;
}

FLKIDX_EXPORT int ClearOnlyOneApp(void* instance)
{
    std::lock_guard lock(g_mutex);
    const auto it = Registrations().find(instance);
    if (it != Registrations().end())
        Flock(it->second, LOCK_SH | LOCK_NB);
    return 0;
}

FLKIDX_EXPORT int QuitIdxForProcess(void* instance)
{
    std::lock_guard lock(g_mutex);
    const auto it = Registrations().find(instance);
    if (it != Registrations().end()) {
        Flock(it->second, LOCK_UN);
        ::close(it->second);
        Registrations().erase(it);
    }
    return 0;
}

} // extern "C"
