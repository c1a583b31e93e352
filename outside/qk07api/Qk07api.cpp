/*
 * Manages numbered client registrations for a CAD-data interface. _qk07api_init checks the access
 * text and gives out a handle, which the calls that set the callback or output type look up
 * through WithClient. One lock guards the whole table, and exceptions are turned into result codes
 * at the boundary.
 */
#include "outside/qk07api/Qk07api.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// The access text comes from the build (the program settings file holds it), not from the source.
constexpr const char* kAccess = QK07API_ACCESS;

struct Client {
    qk07api_command_callback callback = nullptr;
    void* user = nullptr;
    int32_t outputType = 1;
};

struct State {
    std::mutex lock;
    // Counts up and is not reset on release, so a released handle isn't given out again.
    int32_t next = 1;
    std::map<int32_t, Client> clients;
};

State& Library()
{
    static State state;
    return state;
}

// Runs `body` on the client of the handle under the lock.
template <typename Body>
int32_t WithClient(int32_t h, Body body)
{
    try {
        State& s = Library();
        std::lock_guard guard(s.lock);
        auto it = s.clients.find(h);
        // The body runs with the lock held, so it must not call an exported function that takes
        // the lock again.
        return it == s.clients.end() ? int32_t(QK07API_ERR_HANDLE) : body(it->second);
    } catch (...) {
        return QK07API_ERR_ARGUMENT;
    }
}

} // namespace

extern "C" {

int32_t _qk07api_init(intptr_t, intptr_t, const char*, const char* access)
{
    try {
        if (!access || std::strcmp(access, kAccess) != 0)
            return QK07API_ERR_ACCESS;
        State& s = Library();
        std::lock_guard guard(s.lock);
        const int32_t h = s.next++;
        // The index operator creates the client with its defaults: no callback and output type 1.
        s.clients[h];
        return h;
    } catch (...) {
        return QK07API_ERR_ARGUMENT;
    }
}

int32_t _qk07api_release(int32_t h)
{
    try {
        State& s = Library();
        std::lock_guard guard(s.lock);
        // Erase returns the number removed, so releasing a handle twice gives QK07API_ERR_HANDLE.
        return s.clients.erase(h) ? int32_t(QK07API_OK) : int32_t(QK07API_ERR_HANDLE);
    } catch (...) {
        return QK07API_ERR_HANDLE;
    }
}

int32_t _qk07api_setCallbackCmd(int32_t h, qk07api_command_callback callback, void* user)
{
    return WithClient(h, [&](Client& c) {
        c.callback = callback;
        c.user = user;
        return int32_t(QK07API_OK);
    });
}

int32_t _qk07api_create(int32_t h, int32_t manufacturer, const char* product, int32_t length)
{
    try {
        // Only checks the handle; the lock is free again before the message is written.
        const int32_t known = WithClient(h, [](Client&) { return int32_t(QK07API_OK); });
        if (known != QK07API_OK)
            return known;
        std::fprintf(stderr, "QK07API: no CAD service is configured; no CAD data for manufacturer %d, \"%s\", %d mm\n",
                     int(manufacturer), product ? product : "", int(length));
        return QK07API_ERR_NOSERVICE;
    } catch (...) {
        return QK07API_ERR_ARGUMENT;
    }
}

int32_t _qk07api_setOutputType(int32_t h, int32_t type)
{
    return WithClient(h, [&](Client& c) {
        // A refused type leaves the previous one in force.
        if (type != 0 && type != 1)
            return int32_t(QK07API_ERR_ARGUMENT);
        c.outputType = type;
        return int32_t(QK07API_OK);
    });
}

int32_t _qk07api_getDLLVersion(void)
{
    return 100;
}

} // extern "C"
