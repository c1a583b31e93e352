#pragma once
// The program's exception family. An error that was never shown shows itself when it is
// destroyed, so no raised error disappears without a message.
//
// C++ copies exceptions (a throw copies its operand), so the copies of one error share their
// shown state and only the last one to go shows an unshown error. Nothing is shown while the
// stack unwinds for another exception: a box opened then could not be answered safely, and the
// exception in flight is the one that will reach a handler.

#include "platform/Exception.h"

#include <memory>

class eHKProgError : public platform::Exception {
public:
    eHKProgError(int code, QString technicalText, QString userText, QString caption);
    eHKProgError(const eHKProgError& other);
    // Errors are never assigned; raises a platform::Exception and leaves the target unchanged.
    eHKProgError& operator=(const eHKProgError& other);
    ~eHKProgError() override;

    // Shows the error: the language text of the code when the user text is empty and the code is
    // not 0 (through the message handler), else a plain box with the user text and caption that
    // bypasses the handler's target. Marks the error shown.
    virtual void Show();

    int Code() const { return m_code; }
    const QString& UserText() const { return m_userText; }
    const QString& Caption() const { return m_caption; }
    const QString& TechnicalText() const { return m_technicalText; }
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
