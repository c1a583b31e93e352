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
