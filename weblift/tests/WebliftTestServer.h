#pragma once
// A real web server for the download tests: Python's http.server on 127.0.0.1 with a throw-away
// certificate for "localhost" made by openssl in the test's folder. KIVO_CA_BUNDLE points the
// library at that certificate for the life of the server.

#include <QProcess>
#include <QString>

namespace weblifttest {

class WebServer {
public:
    // HTTPS unless `plain`.
    explicit WebServer(bool plain = false);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    bool IsRunning() const { return m_port > 0; }
    int Port() const { return m_port; }
    // The served folder (no trailing "/").
    const QString& Root() const { return m_root; }
    // "https://localhost:<port>/" + path (http:// for a plain server).
    QString Url(const QString& path) const;
    // The same over the address instead of the certificate's name.
    QString UrlByAddress(const QString& path) const;
    // Writes a file under the served folder.
    void Put(const QString& path, const QByteArray& content) const;
    // The paths asked for so far, in order.
    QStringList Requests() const;

private:
    QString m_root;
    QString m_scheme;
    int m_port = 0;
    QProcess m_process;
};

// A CA bundle of the server's certificate, made once per test process.
QString CertificateFile();

} // namespace weblifttest
