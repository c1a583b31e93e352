#pragma once
// The program's exception family. An error that was neither shown nor marked handled shows itself
// when it is destroyed, so no raised error disappears without a message.
//
// C++ copies exceptions (a throw copies its operand), so the copies of one error share their
// shown state and only the last one to go shows an unshown error. Nothing is shown while the
// stack unwinds for another exception: a box opened then could not be answered safely, and the
// exception in flight is the one that will reach a handler.
//
// A caller that deals with a failure itself (a search that skips the candidate whose calculation
// failed) marks the error handled instead of showing it: MarkHandled(), or from a catch (...)
// MarkCurrentErrorHandled().
//
// Boxes open on the GUI thread only (OnGuiThread()). An unshown error destroyed on another thread
// is marked shown there and its message is queued to the application object, so it appears on the
// GUI thread when that thread next handles events, through the handler (and its target) as it
// stands then. Without an application object the message goes to standard error instead.

#include "platform/Exception.h"

#include <memory>

class eHKProgError : public platform::Exception {
public:
    eHKProgError(int code, QString technicalText, QString userText, QString caption);
    eHKProgError(const eHKProgError& other);
    // Errors are never assigned; raises a platform::Exception and leaves the target unchanged.
    eHKProgError& operator=(const eHKProgError& other);
    ~eHKProgError() override;

    // Shows the error through the message handler: the language text of the code when the user
    // text is empty and the code is not 0 (ShowErrorById), else a plain box with the user text and
    // the caption (the handler's ShowMessage). Marks the error shown. Call it on the GUI thread.
    virtual void Show();
    // Marks the error (and all its copies) as dealt with: nothing is shown, now or at destruction.
    // Const, so a handler that caught by const reference can mark it; the shown state is shared by
    // the copies and is no part of the error's value.
    void MarkHandled() const { m_state->shown = true; }

    int Code() const { return m_code; }
    const QString& UserText() const { return m_userText; }
    const QString& Caption() const { return m_caption; }
    const QString& TechnicalText() const { return m_technicalText; }
    // True once Show or MarkHandled has run on the error or one of its copies.
    bool Shown() const { return m_state->shown; }

private:
    struct State {
        bool shown = false;
    };
    std::shared_ptr<State> m_state;
    int m_code;
    QString m_userText;
    QString m_caption;
    QString m_technicalText;
};

// Inside a catch handler: marks the exception being handled as handled when it belongs to the
// family; any other exception, or none, is left alone. For catch (...) blocks that skip a failure
// on purpose.
void MarkCurrentErrorHandled() noexcept;

class eHKProgCalcError : public eHKProgError {
public:
    using eHKProgError::eHKProgError;
};

class eHKProgCalcErrorNoCalcAllowed : public eHKProgCalcError {
public:
    eHKProgCalcErrorNoCalcAllowed(QString technicalText, QString userText, QString caption)
        : eHKProgCalcError(2001, std::move(technicalText), std::move(userText), std::move(caption))
    {
    }
};

class eLanguageError : public eHKProgError {
public:
    using eHKProgError::eHKProgError;
};

class eDataBaseError : public eHKProgError {
public:
    using eHKProgError::eHKProgError;
};
