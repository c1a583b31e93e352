#pragma once
// A real SMTP server on 127.0.0.1 for the length of one test: Python's smtpd behind
// kivo/print/bindings/tests/smtp_sink.py, which writes every message it receives into a folder of
// its own, read back here part by part.

#include "platform/testing/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

class SmtpSink {
public:
    SmtpSink() : m_folder(kivotest::NewFolder(QStringLiteral("smtp")))
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(QStringLiteral("python3"),
                       {QStringLiteral("-W"), QStringLiteral("ignore"),
                        QStringLiteral(KIVO_SOURCE_DIR "/kivo/print/bindings/tests/smtp_sink.py"), m_folder});
        if (m_server.waitForStarted(10000) && m_server.waitForReadyRead(10000))
            m_port = m_server.readLine().trimmed().toInt();
    }
    ~SmtpSink()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    // 0 when the server did not start.
    int Port() const { return m_port; }

    // What the server wrote of message n (1 for the first), once it arrived: "envelope" (sender
    // and recipients, one a line), "eml", "subject", "from-name", "body", "attachment-<i>" and
    // "attachment-<i>.name"; empty when the message or the part never came.
    QByteArray Part(int n, const QString& suffix) const
    {
        const QString envelope = QStringLiteral("%1/%2.envelope").arg(m_folder).arg(n);
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(envelope) && !deadline.hasExpired())
            QThread::msleep(20);
        const QString path = QStringLiteral("%1/%2.%3").arg(m_folder).arg(n).arg(suffix);
        return QFileInfo::exists(path) ? kivotest::ReadFile(path) : QByteArray();
    }
    int Received() const { return int(QDir(m_folder).entryList({QStringLiteral("*.envelope")}, QDir::Files).size()); }

private:
    QString m_folder;
    QProcess m_server;
    int m_port = 0;
};
