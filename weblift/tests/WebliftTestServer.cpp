/*
 * Runs a small Python web server as a child process for the tests, over https with a certificate
 * made on the spot or over plain http. The constructor waits until the process reports its port,
 * which the addresses are then built from. Files and the request log are exchanged through the
 * served folder, so tests can add content while the server runs.
 */
#include "weblift/tests/WebliftTestServer.h"

#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace weblifttest {

namespace {

QString Python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

QString CertificateFolder()
{
    // Being static, the key and certificate are made once per test process and shared by its
    // servers. They are valid for two days and name only "localhost".
    static const QString folder = [] {
        const QString dir = kivotest::NewFolder(QStringLiteral("tls"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost"),
                       QStringLiteral("-keyout"), dir + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                       dir + QStringLiteral("/cert.pem")});
        openssl.waitForFinished(60000);
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        return dir;
    }();
    return folder;
}

} // namespace

QString CertificateFile()
{
    return CertificateFolder() + QStringLiteral("/cert.pem");
}

WebServer::WebServer(bool plain) : m_root(kivotest::NewFolder(QStringLiteral("www"))), m_scheme(plain ? "http" : "https")
{
    QStringList args{QStringLiteral(KIVO_SOURCE_DIR "/weblift/tests/serve.py"), QStringLiteral("--root"), m_root};
    if (!plain) {
        args << QStringLiteral("--cert") << CertificateFile() << QStringLiteral("--key")
             << CertificateFolder() + QStringLiteral("/key.pem");
        // The certificate is signed by itself, so the client has to be given it as its trusted
        // bundle.
        kivotest::SetEnv("KIVO_CA_BUNDLE", CertificateFile());
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(Python(), args);
    if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(20000)) {
        ADD_FAILURE() << "the test web server did not start: " << m_process.readAllStandardError().toStdString();
        return;
    }
    // The first line of output is the port number; toInt gives 0 for anything else.
    m_port = m_process.readLine().trimmed().toInt();
}

WebServer::~WebServer()
{
    // Asks the process to end and uses force only after five seconds, so that no server outlives
    // its test.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString WebServer::Url(const QString& path) const
{
    return QStringLiteral("%1://localhost:%2/%3").arg(m_scheme).arg(m_port).arg(path);
}

// The certificate does not name this address, so an https client that checks names has to refuse
// it.
QString WebServer::UrlByAddress(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2/%3").arg(m_scheme).arg(m_port).arg(path);
}

void WebServer::Put(const QString& path, const QByteArray& content) const
{
    kivotest::WriteFile(m_root + u'/' + path, content);
}

QStringList WebServer::Requests() const
{
    QFile log(m_root + QStringLiteral("/requests.log"));
    // Without a log file no request has been recorded, which counts as an empty list.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace weblifttest
