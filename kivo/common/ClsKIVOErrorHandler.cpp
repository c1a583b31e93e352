/*
 * Routes messages and questions to one of three places: the handler's target if one is set, else
 * the installed display, else standard error. The choice is made anew at each call, so setting or
 * removing a target or display takes effect with the next message.
 */
#include "kivo/common/ClsKIVOErrorHandler.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

class cStdErrDisplay : public iMessageDisplay {
public:
    void Show(Kind kind, const QString& text, const QString& caption) override
    {
        // Indexed by Kind, so the order must follow that enum; a caption, when given, replaces the
        // word.
        static const char* const names[] = {"message", "information", "warning", "error"};
        const QByteArray head = caption.isEmpty() ? QByteArray(names[int(kind)]) : caption.toUtf8();
        std::fprintf(stderr, "KIVO %s: %s\n", head.constData(), text.toUtf8().constData());
    }
    // Returns at once without waiting for input, with the answer that declines: Cancel if offered,
    // else No.
    Answer Ask(const QString& text, bool withCancel) override
    {
        std::fprintf(stderr, "KIVO question (no window, answered %s): %s\n", withCancel ? "Cancel" : "No",
                     text.toUtf8().constData());
        return withCancel ? Cancel : No;
    }
};

cStdErrDisplay g_stdErrDisplay;
// Null means the standard-error display. Not owned, so a display must be uninstalled before it is
// destroyed.
iMessageDisplay* g_display = nullptr;

} // namespace

iMessageDisplay& MessageDisplay()
{
    return g_display ? *g_display : g_stdErrDisplay;
}

void SetMessageDisplay(iMessageDisplay* display)
{
    g_display = display;
}

bool OnGuiThread()
{
    // Compares with the thread the application object belongs to, which need not be the one the
    // process started on.
    if (const QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    // Without an application object: the main thread is the one whose id is the process id.
    return gettid() == getpid();
}

cKIVOErrorHandler* cKIVOErrorHandler::GetInstance()
{
    // Initialisation of a local static is thread-safe, so simultaneous first calls still create
    // one handler.
    static const std::unique_ptr<cKIVOErrorHandler> instance = std::make_unique<cKIVOErrorHandler>();
    return instance.get();
}

void cKIVOErrorHandler::ShowInfo(const QString& text)
{
    // The target must be another object: a handler set as its own target would call itself without
    // end.
    if (m_target)
        m_target->ShowInfo(text);
    else
        MessageDisplay().Show(iMessageDisplay::Kind::Information, text, QString());
}

void cKIVOErrorHandler::ShowWarning(const QString& text)
{
    if (m_target)
        m_target->ShowWarning(text);
    else
        MessageDisplay().Show(iMessageDisplay::Kind::Warning, text, QString());
}

void cKIVOErrorHandler::ShowError(const QString& text)
{
    if (m_target)
        m_target->ShowError(text);
    else
        MessageDisplay().Show(iMessageDisplay::Kind::Error, text, QString());
}

void cKIVOErrorHandler::ShowMessage(const QString& text, const QString& caption)
{
    if (m_target)
        m_target->ShowMessage(text, caption);
    else
        MessageDisplay().Show(iMessageDisplay::Kind::Plain, text, caption);
}

iMessageDisplay::Answer cKIVOErrorHandler::Ask(const QString& text, bool withCancel)
{
    return m_target ? m_target->Ask(text, withCancel) : MessageDisplay().Ask(text, withCancel);
}
