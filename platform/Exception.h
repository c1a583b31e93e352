#pragma once
// Base of the exceptions that the platform layer and the programs raise: a message text, as the
// class library's exception class carries it.

#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

protected:
    void SetMessage(QString message)
    {
        m_message = std::move(message);
        m_utf8 = m_message.toStdString();
    }

private:
    QString m_message;
    std::string m_utf8;
};

} // namespace platform

// An input/output error, with the system's error code where one is known (2 file not found,
// 5 access denied, 0 none). One class for the whole program: the updater links the update library
// and the log file together and catches it from both.
class EInOutError : public platform::Exception {
public:
    explicit EInOutError(const QString& message) : platform::Exception(message) {}
    EInOutError(int code, const QString& message) : platform::Exception(message), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code = 0;
};
