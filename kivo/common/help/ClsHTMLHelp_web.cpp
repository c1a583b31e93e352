// The web fetch of the help maps: an HTTP(S) GET with libcurl, certificate and host checked, no
// redirections followed, limited in time and size. libcurl is loaded at the first fetch, not linked:
// linked, it and the thirty libraries it needs (TLS, Kerberos, LDAP, SSH) were mapped and
// initialised at every start of the program, which cost more than the rest of the start, for a
// fetch most sessions never make.
#include "kivo/common/help/ClsHTMLHelp.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/help/HelpMaps.h"
#include "platform/DynamicLibrary.h"

#include <curl/curl.h>

#include <memory>

namespace {

// The calls the fetch makes, bound once from the system's libcurl.
struct Curl {
    platform::DynamicLibrary library;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;

    bool Load()
    {
        if (!library.Load(QStringLiteral(KIVO_CURL_LIBRARY)))
            return false;
        global_init = library.Bind<decltype(global_init)>("curl_global_init");
        easy_init = library.Bind<decltype(easy_init)>("curl_easy_init");
        easy_cleanup = library.Bind<decltype(easy_cleanup)>("curl_easy_cleanup");
        easy_setopt = library.Bind<decltype(easy_setopt)>("curl_easy_setopt");
        easy_perform = library.Bind<decltype(easy_perform)>("curl_easy_perform");
        easy_getinfo = library.Bind<decltype(easy_getinfo)>("curl_easy_getinfo");
        easy_strerror = library.Bind<decltype(easy_strerror)>("curl_easy_strerror");
        return global_init && easy_init && easy_cleanup && easy_setopt && easy_perform && easy_getinfo && easy_strerror
            && global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }
};

// Null when the library cannot be loaded; loaded once for the process, and kept.
const Curl* LoadedCurl()
{
    static Curl* const curl = [] {
        auto* loaded = new Curl;
        if (loaded->Load())
            return loaded;
        delete loaded;
        return static_cast<Curl*>(nullptr);
    }();
    return curl;
}

constexpr size_t kMaxMapSize = 1 << 20;

struct Buffer {
    QByteArray data;
    bool tooLarge = false;
};

size_t Collect(char* bytes, size_t size, size_t count, void* user)
{
    auto* buffer = static_cast<Buffer*>(user);
    const size_t n = size * count;
    if (size_t(buffer->data.size()) + n > kMaxMapSize) {
        buffer->tooLarge = true;
        return 0; // ends the transfer
    }
    buffer->data.append(bytes, qsizetype(n));
    return n;
}

} // namespace

bool cHTMLHelp::FetchLines(const QString& address, QStringList& lines)
{
    const Curl* const api = LoadedCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(api ? api->easy_init() : nullptr, api ? api->easy_cleanup : nullptr);
    if (!curl) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("HTTP client not available"), QString());
        return false;
    }
    const QByteArray url = address.toUtf8();
    Buffer buffer;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    api->easy_setopt(c, CURLOPT_URL, url.constData());
    api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    api->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    api->easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    api->easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    api->easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    api->easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode result = api->easy_perform(c);
    long status = 0;
    api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    QString failure;
    if (buffer.tooLarge)
        failure = QStringLiteral("%1: the file is larger than %2 bytes").arg(address).arg(kMaxMapSize);
    else if (result != CURLE_OK)
        failure = QStringLiteral("%1: %2").arg(address, QString::fromUtf8(*error ? error : api->easy_strerror(result)));
    else if (status != 200)
        failure = QStringLiteral("%1: HTTP %2").arg(address).arg(status);
    if (!failure.isEmpty()) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(failure, QString());
        return false;
    }
    lines = helpmaps::SplitLines(buffer.data);
    return true;
}
