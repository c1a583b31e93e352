/*
 * Answers requests on a local socket by running a handler, by default one that raises a window of
 * this process, and matches native window ids to this process. OnConnection checks the peer's
 * user, waits for one request line, runs the handler, then answers and disconnects. Qt signals
 * drive these steps, so the listener's thread needs a running event loop.
 */
#include "shared/process/Clswindowactivation.h"

#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWindow>

#include <sys/socket.h>
#include <unistd.h>

namespace {

bool PeerIsSameUser(QLocalSocket* socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

} // namespace

tProcessId GetWindowProcessId(quintptr windowHandle)
{
    if (windowHandle == 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    // handle() is tested first because winId() would create a native window where none exists yet.
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && quintptr(w->winId()) == windowHandle)
            return tProcessId(::getpid());
    return 0;
}

cWindowActivationListener::cWindowActivationListener(const QString& className, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_handler([] { ActivateOwnWindow(); })
{
    const QString path = WindowClassSocketPath(className);
    if (path.isEmpty())
        return;
    {
        // A running instance keeps its socket; only a stale one is replaced.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500))
            return;
    }
    // A socket file left by a killed program would make listen() fail.
    QLocalServer::removeServer(path);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        return;
    connect(m_server, &QLocalServer::newConnection, this, &cWindowActivationListener::OnConnection);
}

cWindowActivationListener::~cWindowActivationListener() = default;

bool cWindowActivationListener::IsListening() const
{
    return m_server->isListening();
}

void cWindowActivationListener::SetHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void cWindowActivationListener::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        auto handle = [this, socket] {
            // Part of a line stays buffered until more bytes arrive.
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            // The handler finishes before the answer goes out, so whoever gets the answer can rely
            // on its effects. Other requests are answered too, without running it.
            if (request == QByteArray(kWindowActivationRequest) && m_handler)
                m_handler();
            socket->write(QByteArray(kWindowActivationAnswer));
            socket->flush();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        // The request may have arrived before readyRead was connected, and then no further signal
        // would announce it.
        handle();
    }
}

QWindow* cWindowActivationListener::ActivateOwnWindow()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    QWindow* window = QGuiApplication::modalWindow();
    if (!window) {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            // A window with a transient parent, such as a dialog, is passed over in favour of an
            // independent one.
            if (w->isVisible() && !w->transientParent()) {
                window = w;
                break;
            }
        }
    }
    if (window) {
        window->raise();
        window->requestActivate();
    }
    return window;
}
