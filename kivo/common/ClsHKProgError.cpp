#include "kivo/common/ClsHKProgError.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <exception>

namespace {

void ShowTexts(int code, const QString& userText, const QString& caption)
{
    if (code != 0 && userText.isEmpty())
        ShowErrorById(code);
    else
        cKIVOErrorHandler::GetInstance()->ShowMessage(userText, caption);
}

// The message of an error that went unshown on a thread that must not open windows.
void ShowOnGuiThread(int code, const QString& userText, const QString& caption)
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [code, userText, caption] { ShowTexts(code, userText, caption); }, Qt::QueuedConnection);
        return;
    }
    std::fprintf(stderr, "KIVO error %d %s: %s\n", code, caption.toUtf8().constData(), userText.toUtf8().constData());
}

} // namespace

eHKProgError::eHKProgError(int code, QString technicalText, QString userText, QString caption)
    : platform::Exception(userText), m_state(std::make_shared<State>()), m_code(code), m_userText(std::move(userText)),
      m_caption(std::move(caption)), m_technicalText(std::move(technicalText))
{
}

eHKProgError::eHKProgError(const eHKProgError& other) = default;

eHKProgError& eHKProgError::operator=(const eHKProgError&)
{
    throw platform::Exception(QStringLiteral("access to function 'eHKProgError::operator ='  disabled"));
}

eHKProgError::~eHKProgError()
{
    if (m_state.use_count() == 1 && !m_state->shown && std::uncaught_exceptions() == 0) {
        try {
            if (OnGuiThread()) {
                Show();
            } else {
                m_state->shown = true;
                ShowOnGuiThread(m_code, m_userText, m_caption);
            }
        } catch (...) {
            // A destructor must not throw; the failure of the display itself cannot be reported.
        }
    }
}

void eHKProgError::Show()
{
    // Shown even when the display fails: the error must not show itself again at destruction.
    m_state->shown = true;
    ShowTexts(m_code, m_userText, m_caption);
}

void MarkCurrentErrorHandled() noexcept
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (eHKProgError& e) {
        e.MarkHandled();
    } catch (...) {
    }
}
