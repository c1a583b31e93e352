// The web fetch of the help maps: an HTTP(S) GET with libcurl, certificate and host checked, no
// redirections followed, limited in time and size.
#include "kivo/common/help/ClsHTMLHelp.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/help/HelpMaps.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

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
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("HTTP client not available"), QString());
        return false;
    }
    const QByteArray url = address.toUtf8();
    Buffer buffer;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    QString failure;
    if (buffer.tooLarge)
        failure = QStringLiteral("%1: the file is larger than %2 bytes").arg(address).arg(kMaxMapSize);
    else if (result != CURLE_OK)
        failure = QStringLiteral("%1: %2").arg(address, QString::fromUtf8(*error ? error : curl_easy_strerror(result)));
    else if (status != 200)
        failure = QStringLiteral("%1: HTTP %2").arg(address).arg(status);
    if (!failure.isEmpty()) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(failure, QString());
        return false;
    }
    lines = helpmaps::SplitLines(buffer.data);
    return true;
}
