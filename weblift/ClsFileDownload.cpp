/*
 * Fetches a file from a web or local address into a temporary file beside the target and renames
 * it once it is complete and, where needed, unpacked. DownloadToFile drives this: it calls the
 * subclass's Get, which ends in CurlGet or CopyLocal, and returns a kDownload result code, with
 * details of a failed transfer in m_lastErrorText and m_lastErrorCode. During a web transfer
 * libcurl calls Write and Progress with a shared Transfer record; either can stop the transfer,
 * and CurlGet reads from the record why Write did. Proxy lookup, address tests and a connection
 * check stand beside this path.
 */
#include "weblift/ClsFileDownload.h"

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "weblift/ClsDownloadTimer.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

#include <curl/curl.h>

namespace {

// The function-local static runs curl_global_init once per process, however many downloaders are
// built, and C++ makes that initialisation thread-safe.
void InitCurl()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// Backslashes of the path part become slashes; the query and fragment stay as written.
QString WebAddress(const QString& url)
{
    QString result = url;
    qsizetype end = result.indexOf(u'?');
    // The path ends at whichever of ? and # comes first: h\a?b\c becomes h/a?b\c, and in x#y?z the
    // fragment already begins after x.
    const qsizetype hash = result.indexOf(u'#');
    if (end < 0 || (hash >= 0 && hash < end))
        end = hash;
    if (end < 0)
        end = result.size();
    for (qsizetype i = 0; i < end; ++i)
        if (result[i] == u'\\')
            result[i] = u'/';
    return result;
}

} // namespace

// State of one transfer, living on CurlGet's stack and handed to both callbacks. lastTotal and
// lastNow start at -1 so that a first position of 0 is still reported; the two flags tell CurlGet
// why Write refused data.
struct cFileDownload::Transfer {
    cFileDownload* self = nullptr;
    QIODevice* out = nullptr;
    int64_t received = 0;
    int64_t lastTotal = -1;
    int64_t lastNow = -1;
    bool writeFailed = false;
    bool tooLarge = false;
    // The body of an answer other than 200 (an error page) is not the file: it is read, to
    // learn the status, but neither kept nor held to the file's bound.
    void* curl = nullptr;
    int64_t discarded = 0;
    QElapsedTimer sinceEvents;
};

namespace {

// Adds the authorities of a bundle file to the store the system's have been loaded into.
CURLcode AddTrustAnchors(CURL*, void* context, void* bundle)
{
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
    BIO* file = BIO_new_file(static_cast<const char*>(bundle), "r");
    // A bundle that cannot be opened is not an error: the handshake goes on with the authorities
    // already in the store.
    if (!store || !file) {
        if (file)
            BIO_free(file);
        return CURLE_OK;
    }
    while (X509* certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, certificate);
        X509_free(certificate);
    }
    // Reading past the last certificate leaves an error in OpenSSL's queue; uncleared, it could be
    // taken for a failure of the connection.
    ERR_clear_error();
    BIO_free(file);
    return CURLE_OK;
}

} // namespace

tTransferLimits& TransferLimits()
{
    // One object for the whole process, returned by reference: a changed stallSeconds applies to
    // transfers started afterwards, since CurlGet reads it at each call.
    static tTransferLimits limits;
    return limits;
}

cProxyInfo::cProxyInfo()
{
    ReadSystemProxy();
}

cProxyInfo::cProxyInfo(const QString& h, int p, const QString& u, const QString& pw)
    : enabled(!h.isEmpty() || !u.isEmpty()), port(p), host(h), user(u), password(pw)
{
}

// Fills host and port from the user's Internet settings. An entry that is switched off, missing or
// without a colon counts as no proxy; user and password are left untouched in either case.
void cProxyInfo::ReadSystemProxy()
{
    platform::Registry reg(platform::RegistryHive::CurrentUser);
    if (!reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"))) {
        Clear();
        return;
    }
    bool ok = false;
    const int enable = reg.ReadString(QStringLiteral("ProxyEnable")).trimmed().toInt(&ok);
    if (!ok || enable == 0) {
        Clear();
        return;
    }
    QString server = reg.ReadString(QStringLiteral("ProxyServer")).trimmed();
    // A proxy per protocol ("http=a:80;https=b:443"): the update server speaks HTTPS.
    if (server.contains(u'=')) {
        QString chosen;
        // The whole list is searched for https= before http=, so the order of the entries does not
        // matter. With neither entry the text is empty, and the colon test below clears the
        // settings.
        for (const char* protocol : {"https=", "http="}) {
            for (const QString& part : server.split(u';', Qt::SkipEmptyParts))
                if (chosen.isEmpty() && part.trimmed().startsWith(QLatin1String(protocol), Qt::CaseInsensitive))
                    chosen = part.trimmed().mid(qsizetype(qstrlen(protocol)));
        }
        server = chosen;
    }
    const qsizetype colon = server.indexOf(u':');
    if (colon < 0) {
        Clear();
        return;
    }
    host = server.left(colon);
    const int p = server.mid(colon + 1).toInt(&ok, 10);
    port = ok ? p : 8080;
    enabled = true;
}

void cProxyInfo::Clear()
{
    enabled = false;
    host.clear();
    port = 8080;
}

cFileDownload::cFileDownload(const QString& user, const QString& password, const QString& proxyHost, int proxyPort,
                             const QString&, const QString& proxyUser, const QString& proxyPassword, int compression)
    : cFileCompress(9, compression), m_user(user), m_password(password), m_proxyHost(proxyHost), m_proxyPort(proxyPort),
      m_proxyUser(proxyUser), m_proxyPassword(proxyPassword)
{
    InitCurl();
}

cFileDownload::~cFileDownload() = default;

// Just raises a flag. Progress sees it at its next call and stops the transfer; the next
// DownloadToFile lowers it again, so a cancel has to come after that call has begun.
void cFileDownload::Cancel()
{
    m_cancel = true;
}

int cFileDownload::DownloadToFile(const QString& url, const QString& target, int kind, cUrProgressHndl* progress)
{
    m_cancel = false;
    m_progress = progress;
    // Clears the borrowed progress pointer on all return paths, so that no later call reaches a
    // handler the caller may have destroyed.
    struct Release {
        cFileDownload* self;
        ~Release() { self->m_progress = nullptr; }
    } release{this};

    const QFileInfo info(target);
    // exists() follows links and is false for a dangling one, which isSymLink() catches.
    if (info.exists() || info.isSymLink())
        return kDownloadExists;
    if (!target.contains(u'/'))
        return kDownloadDenied;
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return kDownloadDenied;

    // The transfer goes into a file of its own beside the target, which gets the target's name
    // only once it is complete.
    const QString received = MakeTempName(folder);
    if (received.isEmpty())
        return kDownloadExists;
    const QString receivedPath = folder + u'/' + received;
    QFile file(receivedPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QFile::remove(receivedPath);
        return kDownloadExists;
    }
    if (m_progress)
        m_progress->Start(url);
    int result = kDownloadFailed;
    try {
        result = Get(url, file);
    } catch (const std::exception& e) {
        m_lastErrorText = QString::fromLocal8Bit(e.what());
        m_lastErrorCode = 0;
        result = kDownloadFailed;
    } catch (...) {
        weblift::Beep();
        result = kDownloadFailed;
    }
    // Closing flushes the buffered data, which unpacking and renaming rely on.
    file.close();
    // The handler's cancel is looked at before the result: a stopped transfer comes back from Get
    // as a plain failure, and one that finished just before the cancel is dropped too.
    if (m_progress && m_progress->IsCancelled()) {
        QFile::remove(receivedPath);
        return kDownloadCancelled;
    }
    if (result != kDownloadOk) {
        QFile::remove(receivedPath);
        return result;
    }
    QString finished = receivedPath;
    // Data is unpacked when its kind is this object's own; with kind 0 or another kind the
    // received bytes are the final file.
    if (kind == GetKind() && kind != 0) {
        const QString unpacked = MakeTempName(folder);
        const QString unpackedPath = folder + u'/' + unpacked;
        if (unpacked.isEmpty() || DecompressFile(receivedPath, unpackedPath) != 0) {
            QFile::remove(receivedPath);
            if (!unpacked.isEmpty())
                QFile::remove(unpackedPath);
            return kDownloadNotFound;
        }
        QFile::remove(receivedPath);
        finished = unpackedPath;
    }
    // Never over a file that appeared meanwhile.
    if (!QFile::rename(finished, target)) {
        // The refusal comes from QFile::rename itself, which does not overwrite, so no separate
        // check can be out of date by the time of the rename.
        QFile::remove(finished);
        return kDownloadExists;
    }
    return kDownloadOk;
}

int cFileDownload::Progress(void* data, int64_t total, int64_t now, int64_t, int64_t)
{
    auto* t = static_cast<Transfer*>(data);
    cUrProgressHndl* progress = t->self->m_progress;
    // The transfer library calls this at least once a second, also while nothing arrives: the
    // caller's windows answer, and a cancel stops a stalled transfer as well.
    if (!t->sinceEvents.isValid() || t->sinceEvents.elapsed() >= 100) {
        t->sinceEvents.start();
        weblift::ProcessMessages();
    }
    // The cancel flags are read after the message loop above, where a click may just have set
    // them. A nonzero result makes libcurl abort.
    if (!progress)
        return t->self->m_cancel ? 1 : 0;
    // libcurl passes 0 while the length is unknown, so the range is set once a real total arrives.
    if (total > 0 && total != t->lastTotal) {
        t->lastTotal = total;
        progress->SetMax(static_cast<int>(static_cast<uint32_t>(total)));
    }
    if (now != t->lastNow) {
        t->lastNow = now;
        progress->SetPosition(static_cast<int>(static_cast<uint32_t>(now)));
    }
    if (progress->IsCancelled() || t->self->m_cancel) {
        t->self->Cancel();
        return 1; // stops the transfer: a cancelled download is not wanted any more
    }
    return 0;
}

// libcurl takes a return value other than the block's size as a write error and ends the transfer,
// so 0 is the stop signal here.
size_t cFileDownload::Write(char* data, size_t size, size_t count, void* transfer)
{
    auto* t = static_cast<Transfer*>(transfer);
    const qint64 n = static_cast<qint64>(size * count);
    long status = 200;
    if (t->curl)
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        t->discarded += n;
        // An error page is read up to 1 MiB. Beyond that the transfer breaks off with neither flag
        // set, and CurlGet returns the general failure code instead of one for the status.
        return t->discarded > (int64_t(1) << 20) ? 0 : static_cast<size_t>(n);
    }
    // A server that sends no length is held to the bound as well.
    if (t->self->m_maxBytes > 0 && t->received + n > t->self->m_maxBytes) {
        // With a bound of 1000 and 900 received, a block of 100 still fits; one of 101 is refused
        // before any of it is written.
        t->tooLarge = true;
        return 0;
    }
    if (t->out->write(data, n) != n) {
        t->writeFailed = true;
        return 0;
    }
    t->received += n;
    return static_cast<size_t>(n);
}

int cFileDownload::CopyLocal(const QString& path, QIODevice& out)
{
    QFile in(platform::FindExistingPath(path));
    if (!in.open(QIODevice::ReadOnly)) {
        m_lastErrorText = in.errorString();
        m_lastErrorCode = 0;
        return kDownloadFailed;
    }
    while (!in.atEnd()) {
        // Blocks of 1 MiB keep memory use flat for large files.
        const QByteArray block = in.read(1 << 20);
        if ((block.isEmpty() && in.error() != QFile::NoError) || out.write(block) != block.size()) {
            m_lastErrorText = in.errorString();
            return kDownloadFailed;
        }
    }
    return kDownloadOk;
}

namespace {

// The result code of a failed transfer: the failures the user can act on are told apart.
int TransferFailureCode(CURLcode code)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return kDownloadCertificate;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return kDownloadTruncated;
    // Connection, name and time-out failures share this general code; TransferFailureText tells
    // them apart by their text.
    default: return kDownloadFailed;
    }
}

// The library's text for a failed transfer.
QString TransferFailureText(CURLcode code)
{
    switch (TransferFailureCode(code)) {
    case kDownloadCertificate: return LoadLibraryText(10054);
    case kDownloadTruncated: return LoadLibraryText(10056);
    default: break;
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return LoadLibraryText(10055);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return LoadLibraryText(10057);
    default: return LoadLibraryText(10043).trimmed().chopped(1);
    }
}

} // namespace

// Runs one blocking request and writes the body of a 200 answer to out. With secure set, https
// addresses alone pass; without it http passes too if PlainHttpAllowed agrees. These checks come
// before the handle is made, so a refused address causes no network traffic.
int cFileDownload::CurlGet(const QString& url, QIODevice& out, bool secure)
{
    const QString address = WebAddress(url);
    const bool https = address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    const bool http = address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive);
    if (!https && !(http && !secure && weblift::PlainHttpAllowed())) {
        m_lastErrorCode = 0;
        if (!http) {
            m_lastErrorText = QStringLiteral("Transfer refused, not an allowed address: ") + address;
            return kDownloadFailed;
        }
        m_lastErrorText = LoadLibraryText(10058) + QStringLiteral(" (") + address + u')';
        return kDownloadHttpsOnly;
    }

    CURL* curl = curl_easy_init();
    if (!curl) {
        m_lastErrorText = QStringLiteral("The HTTP client could not be made");
        return kDownloadFailed;
    }
    struct Cleanup {
        CURL* c;
        ~Cleanup() { curl_easy_cleanup(c); }
    } cleanup{curl};

    char error[CURL_ERROR_SIZE] = {0};
    Transfer transfer;
    transfer.self = this;
    transfer.out = &out;
    transfer.curl = curl;
    const QByteArray urlBytes = address.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray proxyHost = m_proxyHost.toUtf8();
    const QByteArray proxyUser = m_proxyUser.toUtf8();
    const QByteArray proxyPassword = m_proxyPassword.toUtf8();
    const QByteArray caBundle = qgetenv("KIVO_CA_BUNDLE");

    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    // Redirects are not followed: a 301 or 302 reaches the status switch at the end and gives
    // kDownloadFailed.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &AddTrustAnchors);
        // libcurl copies string options but keeps this one as a bare pointer, so caBundle has to
        // live until curl_easy_perform has returned.
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<char*>(caBundle.constData()));
    }
    // Keeps libcurl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that trickles must not hold the caller's window for minutes.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 100L);
    // Fewer than 100 bytes per second over this many seconds end the transfer as timed out, which
    // gives text 10055.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(TransferLimits().stallSeconds));
    if (m_totalMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_totalMs));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &cFileDownload::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &cFileDownload::Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress reports are off by default in libcurl; without this line Progress would not run,
    // and a stalled transfer could not be cancelled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (!m_user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    // The port decides: with 0 or less a given proxy host is ignored.
    if (m_proxyPort > 0) {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxyHost.constData());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(m_proxyPort));
        if (!m_proxyUser.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        }
    } else {
        curl_easy_setopt(curl, CURLOPT_PROXY, ""); // no proxy, not even one from the environment
    }

    cDownloadTimer timer;
    timer.Start();
    // Write and Progress run inside this call. CURLE_OK means just that an answer arrived in full;
    // a 404 can end up here as success and is sorted out by its status below.
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        m_lastErrorCode = 0;
        // What went wrong in the dialog language; the transfer library's own words follow for
        // the support line.
        const QString reason = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
        m_lastErrorText = TransferFailureText(code) + QStringLiteral(" (") + reason + u')';
        // The flags go before libcurl's code, which knows a refused block just as a general write
        // error.
        if (transfer.writeFailed) {
            m_lastErrorText = QStringLiteral("The received data could not be written");
            return kDownloadFailed;
        }
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            m_lastErrorText = QStringLiteral("The answer is larger than %1 bytes").arg(m_maxBytes);
            return kDownloadWrongSize;
        }
        return TransferFailureCode(code);
    }
    // Bodies of other statuses count in discarded, not in received, so an error page leaves no
    // rate.
    if (transfer.received > 1000) {
        try {
            timer.Stop(transfer.received);
        } catch (...) {
            // A rate that cannot be kept does not spoil the download.
        }
    }
    // Maximum first: a QProgressBar ignores a value outside its range.
    if (m_progress) {
        m_progress->SetMax(100);
        m_progress->SetPosition(100);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        m_lastErrorCode = static_cast<int>(status);
        m_lastErrorText = QStringLiteral("HTTP status %1").arg(status);
    }
    switch (status) {
    // A cancel that came too late to stop the transfer still takes effect here.
    case 200: return m_cancel ? kDownloadFailed : kDownloadOk;
    case 305:
    case 407: return kDownloadProxy;
    case 401:
    case 403: return kDownloadDenied;
    case 404: return kDownloadNotFound;
    default: return kDownloadFailed;
    }
}

cListedSizeBound::cListedSizeBound(cFileDownload* downloader, qint64 listedSize, bool compressed) : m_downloader(downloader)
{
    // A compressed transfer gets room for growth: 8000 listed bytes allow 8000 + 1000 + 4096 =
    // 13096. Without a positive listed size no bound is set.
    if (m_downloader && listedSize > 0)
        m_downloader->SetLimits(0, compressed ? listedSize + listedSize / 8 + 4096 : listedSize);
}

cListedSizeBound::~cListedSizeBound()
{
    // Passes zeros rather than earlier limits, so a bound set before this object was made does not
    // come back. The downloader must outlive this object.
    if (m_downloader)
        m_downloader->SetLimits(0, 0);
}

int cFileDownloadHTTP::Get(const QString& url, QIODevice& out)
{
    if (IsLocalAddress(url))
        return CopyLocal(LocalAddressPath(url), out);
    return CurlGet(url, out, false);
}

int cFileDownloadHTTPS::Get(const QString& url, QIODevice& out)
{
    return CurlGet(url, out, true);
}

std::unique_ptr<cFileDownload> NewFileDownload(const QString& user, const QString& password, const QString& proxyHost,
                                               int proxyPort, const QString& text, const QString& proxyUser,
                                               const QString& proxyPassword, int compression, int type)
{
    if (type == 1)
        return std::make_unique<cFileDownloadHTTP>(user, password, proxyHost, proxyPort, text, proxyUser, proxyPassword,
                                                   compression);
    if (type == 2)
        return std::make_unique<cFileDownloadHTTPS>(user, password, proxyHost, proxyPort, text, proxyUser, proxyPassword,
                                                    compression);
    // Other types yield null, which the caller has to check before use.
    return nullptr;
}

bool IsLocalAddress(const QString& url)
{
    // The length test protects url[1] below. C:\x is local, a plain /tmp/x is not.
    if (url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) || url.size() < 2)
        return false;
    return url[1] == u':' || url.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive);
}

QString LocalAddressPath(const QString& url)
{
    QString path = url;
    if (path.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive)) {
        path = path.mid(7); // keeps the leading "/"
        // file:///C:/a names a drive path
        if (path.size() > 2 && path[2] == u':')
            path = path.mid(1);
    }
    // A drive path is mapped to this system whether it was given directly or left over from a file
    // address; C:/a arrives here from both forms.
    if (path.size() > 1 && path[1] == u':')
        return platform::ToNativePath(path);
    return path;
}

// Looks for a default route in the kernel's tables and sends nothing, so a connected state means
// there is a way out, not that a server answers.
sConnectionState CheckInternetConnection()
{
    sConnectionState state;
    QFile v4(QStringLiteral("/proc/net/route"));
    if (v4.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : v4.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            // Destination 00000000 is the IPv4 default route. The size test skips the empty last
            // line.
            if (f.size() > 2 && f[1] == "00000000" && f[0] != "lo")
                state.connected = true;
        }
    }
    QFile v6(QStringLiteral("/proc/net/ipv6_route"));
    if (!state.connected && v6.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : v6.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            // The IPv6 default route is a destination of 32 zeros with prefix length 00; the
            // device name stands in the tenth field.
            if (f.size() >= 10 && f[0] == QByteArray(32, '0') && f[1] == "00" && f[9] != "lo")
                state.connected = true;
        }
    }
    state.flags = state.connected ? 0x02 : 0; // a LAN connection
    return state;
}

// Without a bar this and SetPosition do nothing.
void cProgressBarDecorator::SetMax(int max)
{
    if (m_bar)
        m_bar->setMaximum(max);
}

void cProgressBarDecorator::SetPosition(int position)
{
    if (m_bar)
        m_bar->setValue(position);
}
