#pragma once
// Windows-1252 for QString: the 8-bit text of library boundaries, raw text files and PDF WinAnsi
// text. A character outside the code page becomes "?".

#include <QByteArray>
#include <QString>

namespace platform {

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);
QString FromAnsi(const char* bytes);

} // namespace platform
