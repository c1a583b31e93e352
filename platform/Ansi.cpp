/*
 * Each QString or QByteArray reaches the cp1252 converters as a view with an explicit length, so
 * an embedded NUL does not end it.
 */
#include "platform/Ansi.h"

#include "platform/cp1252/Cp1252.h"

namespace platform {

QByteArray ToAnsi(const QString& text)
{
    const std::string s =
        Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString FromAnsi(const QByteArray& bytes)
{
    return QString::fromStdU16String(Cp1252ToUtf16(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QString FromAnsi(const char* bytes)
{
    // Null gives a null QString; other text ends at its first NUL.
    return bytes ? FromAnsi(QByteArray(bytes)) : QString();
}

} // namespace platform
