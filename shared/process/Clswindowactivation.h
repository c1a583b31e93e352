#pragma once
// The receiving side of window activation, and the windows of this process: for programs with
// windows (QtGui), apart from the process functions that GUI-free code uses.

#include "shared/process/Clsprocesswork.h"

#include <QObject>

#include <functional>

class QLocalServer;
class QWindow;

// The process that owns the window: this process for one of its own top-level windows, else 0
// (windows of other programs are not visible to this one).
tProcessId GetWindowProcessId(quintptr windowHandle);

// Listens for activation requests of one window class. Only requests from processes of the same
// user are carried out. The handler runs on the listener's thread; by default it raises the
// program's modal window when one is open, else its first visible top-level window.
class cWindowActivationListener : public QObject {
    Q_OBJECT
public:
    explicit cWindowActivationListener(const QString& className, QObject* parent = nullptr);
    ~cWindowActivationListener() override;

    bool IsListening() const;
    void SetHandler(std::function<void()> handler);

    // The default handler: the window it raised, or null.
    static QWindow* ActivateOwnWindow();

private:
    void OnConnection();

    QLocalServer* m_server;
    std::function<void()> m_handler;
};
