#include "kivo/common/ClsXMLWriter.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

QString EncodingName(int kind)
{
    switch (kind) {
    case 2:
    case 3: return QStringLiteral("utf-8");
    case 4:
    case 5: return QStringLiteral("utf-16");
    default: return QStringLiteral("ISO-8859-1");
    }
}

} // namespace

QString XMLEscape(const QString& text, bool markup)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!IsXmlChar(c))
            continue;
        if (c < 32 || c > 126) {
            out += QStringLiteral("&#") + QString::number(uint(c)) + u';';
        } else if (markup && (c == u'<' || c == u'>' || c == u'&')) {
            out += c == u'<' ? QStringLiteral("&#60;") : c == u'>' ? QStringLiteral("&#62;") : QStringLiteral("&#38;");
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

cXMLExport::cXMLExport(bool escape, int encodingKind) : m_escape(escape), m_encoding(encodingKind) {}

cXMLExport::~cXMLExport()
{
    if (std::uncaught_exceptions() > m_uncaughtAtOpen)
        Discard();
    else
        Close();
}

bool cXMLExport::Open(const QString& fileName)
{
    Close();
    m_failed = false;
    m_fileName = fileName;
    m_uncaughtAtOpen = std::uncaught_exceptions();

    // The new file lies beside the target, so that the final rename stays on one file system.
    for (int attempt = 0; attempt < 100 && m_file < 0; ++attempt) {
        m_tempName = fileName + QStringLiteral(".~") + QString::number(QRandomGenerator::global()->generate(), 16);
        m_file = ::open(QFile::encodeName(m_tempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_file < 0 && errno != EEXIST)
            break;
    }
    if (m_file < 0) {
        m_tempName.clear();
        return false;
    }
    ::flock(m_file, LOCK_EX | LOCK_NB);
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_file, st.st_mode & 07777); // a replaced file keeps its permissions

    if (m_encoding == 3)
        WriteBytes("\xEF\xBB\xBF", 3);
    else if (m_encoding == 5)
        WriteBytes("\xFF\xFE", 2);
    QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"@\"?>");
    declaration.replace(declaration.indexOf(u'@'), 1, EncodingName(m_encoding));
    WriteLine(declaration, true, false);
    return IsOpen();
}

bool cXMLExport::Close()
{
    m_depth = 0;
    if (!IsOpen())
        return false;
    bool ok = Flush() && ::fsync(m_file) == 0;
    ok = ::close(m_file) == 0 && ok;
    m_file = -1;
    if (ok)
        ok = ::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_fileName).constData()) == 0;
    if (!ok)
        ::unlink(QFile::encodeName(m_tempName).constData());
    m_tempName.clear();
    return ok;
}

void cXMLExport::Discard()
{
    m_depth = 0;
    if (!IsOpen())
        return;
    m_buffer.clear();
    ::close(m_file);
    m_file = -1;
    ::unlink(QFile::encodeName(m_tempName).constData());
    m_tempName.clear();
}

bool cXMLExport::WriteBytes(const char* data, qsizetype size)
{
    // A write call per piece made saving a large project slower than the writing itself; the
    // pieces are gathered and handed on in blocks. A failed block marks the file failed, so Close
    // never puts it in place.
    if (m_failed)
        return false;
    m_buffer.append(data, size);
    return m_buffer.size() < kBufferSize || Flush();
}

bool cXMLExport::Flush()
{
    const char* data = m_buffer.constData();
    qsizetype size = m_buffer.size();
    if (m_failed) {
        m_buffer.clear();
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(m_file, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_failed = true;
            m_buffer.clear();
            return false;
        }
        data += n;
        size -= n;
    }
    m_buffer.clear();
    return true;
}

bool cXMLExport::WritePiece(const QString& piece)
{
    if (piece.isEmpty())
        return true;
    switch (m_encoding) {
    case 2:
    case 3: {
        const QByteArray utf8 = piece.toUtf8();
        return WriteBytes(utf8.constData(), utf8.size());
    }
    case 4:
    case 5: {
        QByteArray bytes(piece.size() * m_bytesPerChar, '\0');
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const char16_t u = piece[i].unicode();
            bytes[2 * i] = char(u & 0xFF);
            bytes[2 * i + 1] = char(u >> 8);
        }
        return WriteBytes(bytes.constData(), bytes.size());
    }
    default: {
        QByteArray bytes(piece.size(), '\0');
        for (qsizetype i = 0; i < piece.size(); ++i)
            bytes[i] = char(piece[i].unicode() & 0xFF);
        return WriteBytes(bytes.constData(), bytes.size());
    }
    }
}

bool cXMLExport::WriteLine(const QString& text, bool newLine, bool noIndent)
{
    bool ok = IsOpen();
    if (ok && !noIndent)
        ok = WritePiece(GetIndent());
    if (ok && !text.isEmpty())
        ok = WritePiece(m_escape ? XMLEscape(text, false) : text);
    if (ok && newLine)
        ok = WritePiece(QStringLiteral("\r\n"));
    return ok;
}

bool cXMLExport::WriteInt(const QString& tag, int value)
{
    return WriteLine(u'<' + tag + u'>' + QString::number(value) + QStringLiteral("</") + tag + u'>', true, false);
}

bool cXMLExport::WriteFloat(const QString& tag, double value, int decimals)
{
    return WriteLine(u'<' + tag + u'>' + FormatFloat(value, decimals) + QStringLiteral("</") + tag + u'>', true, false);
}

bool cXMLExport::WriteText(const QString& tag, const QString& text)
{
    return WriteLine(u'<' + tag + u'>' + EncodeText(text) + QStringLiteral("</") + tag + u'>', true, false);
}

bool cXMLExport::WriteDate(const QString& tag, double date)
{
    const QDate day = QDate(1899, 12, 30).addDays(qint64(std::trunc(date)));
    return WriteLine(u'<' + tag + u'>' + day.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("</") + tag + u'>', true, false);
}

QString cXMLExport::FormatFloat(double value, int decimals)
{
    const int places = decimals < 1 ? 0 : decimals;
    // A value that is no number would make the whole file unreadable; it is written as 0.
    if (!std::isfinite(value))
        value = 0;
    // The shortest decimal form that reads back as the same double, rounded on its digits: the
    // value is rounded as the user reads it (0.125 gives 0.13), not as its binary neighbour lies.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string digits = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);

    const bool up = fraction.size() > size_t(places) && fraction[size_t(places)] >= '5';
    fraction.resize(size_t(places), '0');
    if (up) {
        std::string all = whole + fraction;
        qsizetype i = qsizetype(all.size()) - 1;
        for (; i >= 0 && all[size_t(i)] == '9'; --i)
            all[size_t(i)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[size_t(i)];
        whole = all.substr(0, all.size() - size_t(places));
        fraction = all.substr(all.size() - size_t(places));
    }

    QString text = QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    if (places > 0)
        text += QLocale().decimalPoint() + QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    const bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero)
        text.prepend(u'-');
    return text;
}

QString cXMLExport::GetIndent() const
{
    return m_depth > 0 ? QString(m_depth, u'\t') : QString();
}

QString cXMLExport::EncodeText(const QString& text) const
{
    return XMLEscape(text, true);
}
