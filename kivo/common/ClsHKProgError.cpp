#include "kivo/common/ClsHKProgError.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"

#include <exception>

eHKProgError::eHKProgError(int code, QString technicalText, QString userText, QString caption)
    : platform::Exception(userText),
      m_state(std::make_shared<State>()),
      m_code(code),
      m_userText(std::move(userText)),
      m_caption(std::move(caption)),
      m_technicalText(std::move(technicalText))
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
            Show();
        } catch (...) {
            // A destructor must not throw; the failure of the display itself cannot be reported.
        }
    }
}

void eHKProgError::Show()
{
    // Shown even when the display fails: the error must not show itself again at destruction.
    m_state->shown = true;
    if (m_code != 0 && m_userText.isEmpty())
        ShowErrorById(m_code);
    else
        MessageDisplay().Show(iMessageDisplay::Kind::Plain, m_userText, m_caption);
}
