#pragma once
// Single-file downloads with libcurl: cFileDownloadHTTPS for "https://" addresses (certificate
// chain and host name verified, redirects never followed), cFileDownloadHTTP for local paths
// ("C:\…", "file:///…") and, where the library's setting "allowhttp" is 1, "http://" addresses.
// A download lands in a temporary file beside the target and takes the target's name only when
// it completed (and was decompressed, when asked): a failed or cancelled download leaves no
// target behind.
//
// The certificate authorities are the system's; the environment variable KIVO_CA_BUNDLE names a
// bundle file whose authorities are trusted besides them (a private update server, the tests' own
// authority), never in their place.

#include "shared/ClsFileCompress.h"
#include "weblift/ClsUrProgressHndl.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;
class QProgressBar;

class cProxyInfo {
public:
    // The current user's Internet settings ("ProxyEnable", "ProxyServer").
    cProxyInfo();
    // Enabled when host or user is given.
    cProxyInfo(const QString& host, int port, const QString& user, const QString& password);

    void ReadSystemProxy();
    void Clear();

    bool enabled = false;
    int port = 8080;
    QString host;
    QString user;
    QString password;
};

// Result codes of a download.
enum : int {
    kDownloadOk = 0,
    kDownloadFailed = -1,
    kDownloadDenied = -4,
    kDownloadNotFound = -9,
    kDownloadExists = -10,
    // More arrived than the file's list gives.
    kDownloadWrongSize = -13,
    kDownloadProtocol404 = -14,
    // The server's certificate was refused (not trusted, another host's, expired).
    kDownloadCertificate = -15,
    // A plain http:// address where only HTTPS is accepted.
    kDownloadHttpsOnly = -16,
    // The transfer ended before the file was whole.
    kDownloadTruncated = -17,
    kDownloadProxy = -103,
    kDownloadCancelled = -201,
};

// How long a transfer may go on below 100 bytes a second before it is given up, and the bounds of
// a server text file (its whole time, its size). Tests shorten them.
struct tTransferLimits {
    int stallSeconds = 30;
    int serverFileSeconds = 30;
    qint64 serverFileBytes = 16 << 20;
};
tTransferLimits& TransferLimits();

class cFileDownload : public cFileCompress {
public:
    cFileDownload(const QString& user, const QString& password, const QString& proxyHost, int proxyPort, const QString& text,
                  const QString& proxyUser, const QString& proxyPassword, int compression);
    ~cFileDownload() override;

    // Fetches `url` into `target`, which must not exist yet; decompresses it in place when `kind`
    // is the downloader's own compression kind.
    virtual int DownloadToFile(const QString& url, const QString& target, int kind, cUrProgressHndl* progress);
    virtual void Cancel();
    // Writes the body into `out`; the result code as DownloadToFile.
    virtual int Get(const QString& url, QIODevice& out) = 0;

    int GetLastErrorCode() const { return m_lastErrorCode; }
    const QString& GetLastErrorText() const { return m_lastErrorText; }
    bool IsCancelMarked() const { return m_cancel; }

    // Bounds of one transfer: its whole time in milliseconds and its size in bytes (0: none).
    void SetLimits(qint64 totalMs, qint64 maxBytes)
    {
        m_totalMs = totalMs;
        m_maxBytes = maxBytes;
    }

protected:
    // The transfer itself, shared by both downloaders.
    int CurlGet(const QString& url, QIODevice& out, bool secure);
    // Reads a local file ("C:\…", "file:///…") into `out`; -1 when it cannot be read.
    int CopyLocal(const QString& path, QIODevice& out);

private:
    struct Transfer;
    static int Progress(void* data, int64_t total, int64_t now, int64_t, int64_t);
    static size_t Write(char* data, size_t size, size_t count, void* transfer);

    bool m_cancel = false;
    qint64 m_totalMs = 0;
    qint64 m_maxBytes = 0;
    int m_lastErrorCode = 0;
    cUrProgressHndl* m_progress = nullptr;
    QString m_lastErrorText;
    QString m_user;
    QString m_password;
    QString m_proxyHost;
    int m_proxyPort;
    QString m_proxyUser;
    QString m_proxyPassword;
};

// Holds the downloads of one file to the size its list gives while it lives: a server that sends
// more than that (or never ends) is cut off there, not when the disk is full. A compressed file
// may arrive a little larger than it unpacks. An unknown size bounds nothing.
class cListedSizeBound {
public:
    cListedSizeBound(cFileDownload* downloader, qint64 listedSize, bool compressed);
    ~cListedSizeBound();
    cListedSizeBound(const cListedSizeBound&) = delete;
    cListedSizeBound& operator=(const cListedSizeBound&) = delete;

private:
    cFileDownload* m_downloader;
};

class cFileDownloadHTTP : public cFileDownload {
public:
    using cFileDownload::cFileDownload;
    int Get(const QString& url, QIODevice& out) override;
};

class cFileDownloadHTTPS : public cFileDownload {
public:
    using cFileDownload::cFileDownload;
    int Get(const QString& url, QIODevice& out) override;
};

// Type 1 HTTP (and local paths), type 2 HTTPS, any other none.
std::unique_ptr<cFileDownload> NewFileDownload(const QString& user, const QString& password, const QString& proxyHost,
                                               int proxyPort, const QString& text, const QString& proxyUser,
                                               const QString& proxyPassword, int compression, int type);

// True for "C:\…", "C:/…" and "file:///…" addresses, which name a file on this computer.
bool IsLocalAddress(const QString& url);
// The native path of a local address.
QString LocalAddressPath(const QString& url);

struct sConnectionState {
    bool connected = false;
    uint32_t flags = 0;
};
// Connected when the computer has a default route (IPv4 or IPv6).
sConnectionState CheckInternetConnection();

// Shows a download's bytes on a bar of the update status window.
class cProgressBarDecorator : public cUrProgressHndl {
public:
    // `cancelRequested` tells whether the window of the bar asked to stop.
    explicit cProgressBarDecorator(QProgressBar* bar, std::function<bool()> cancelRequested = {})
        : m_bar(bar), m_cancelRequested(std::move(cancelRequested))
    {
    }
    cUrProgressHndl* HandleException() override { return new cProgressBarDecorator(m_bar, m_cancelRequested); }
    bool IsCancelled() const override { return cUrProgressHndl::IsCancelled() || (m_cancelRequested && m_cancelRequested()); }
    void SetMax(int max) override;
    void SetPosition(int position) override;
    virtual void Cancel() { MarkCancelled(); }

private:
    QProgressBar* m_bar;
    std::function<bool()> m_cancelRequested;
};
