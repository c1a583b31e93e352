/*
 * Builds encoded bytes from tags, numbers, dates and texts, gathers them in one growing buffer and
 * writes that buffer to a temporary file beside the target. Open has to come first, since it
 * creates the temporary file and resets the error state. The Write methods then append a line
 * piece by piece, and EndLine passes the buffer on once 16 KB have gathered. Close flushes the
 * rest, syncs and renames. A failed write sets m_failed, which makes further writes return false
 * until the next Open and makes Close delete the temporary file instead of renaming it.
 */
#include "kivo/common/ClsXMLWriter.h"

#include "kivo/common/NumberLocale.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <type_traits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Callers join surrogate pairs before they ask, so a value from D800 to DFFF is an unpaired half
// here, and characters above FFFF arrive as one value and pass.
bool IsXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// The name in the declaration must match the bytes Append produces, so kinds with and without a
// byte-order mark share a name and the default branch here pairs with the one there.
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

// A value with a fixed number of decimals: the whole digits followed by the fraction digits.
struct cFixedNumber {
    // The digits stand without sign or point; `places` alone tells where the point belongs. 12.50
    // is held as "1250" with places 2, so Whole is "12" and Fraction is "50".
    QVarLengthArray<char, 400> digits;
    qsizetype places = 0;
    bool negative = false;

    const char* Whole() const { return digits.constData(); }
    qsizetype WholeSize() const { return digits.size() - places; }
    const char* Fraction() const { return digits.constData() + WholeSize(); }
};

// Rounded half away from zero on the shortest decimal form that reads back as the same double:
// the value is rounded as the user reads it (0.125 gives 0.13), not as its binary neighbour lies.
cFixedNumber ToFixed(double value, int decimals)
{
    cFixedNumber number;
    const qsizetype places = decimals < 1 ? 0 : decimals;
    number.places = places;
    // A value that is no number would make the whole file unreadable; it is written as 0.
    if (!std::isfinite(value))
        value = 0;
    // In fixed notation the largest double has 309 digits and the tiniest ones need fewer than 330
    // characters, so every finite value fits. The sign is taken off here and put back through
    // `negative`.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const char* last = ec == std::errc() ? end : buffer + 1;
    if (ec != std::errc())
        buffer[0] = '0';
    // A whole number such as 5 comes without a point; the fraction is then empty and its places
    // are filled with zeros below.
    const char* point = std::find(static_cast<const char*>(buffer), last, '.');
    const char* fraction = point == last ? last : point + 1;
    const qsizetype fractionSize = last - fraction;

    number.digits.append(buffer, point - buffer);
    // The first digit cut off decides: 2.675 with two places keeps "267", sees the 5 and becomes
    // "268", read as 2.68. A fraction no longer than `places` needs no rounding.
    const bool up = fractionSize > places && fraction[places] >= '5';
    number.digits.append(fraction, std::min(fractionSize, places));
    for (qsizetype i = fractionSize; i < places; ++i)
        number.digits.append('0');
    if (up) {
        // The carry runs leftwards over nines. 9.996 with two places keeps "999", turns to "000"
        // and gets a 1 in front; as `places` stays 2, "1000" reads as 10.00.
        qsizetype i = number.digits.size() - 1;
        for (; i >= 0 && number.digits[i] == '9'; --i)
            number.digits[i] = '0';
        if (i < 0)
            number.digits.insert(number.digits.cbegin(), '1');
        else
            ++number.digits[i];
    }
    // Tested after rounding, so that -0.004 with two places gives 0.00 and not -0.00.
    const bool zero = std::all_of(number.digits.cbegin(), number.digits.cend(), [](char c) { return c == '0'; });
    number.negative = value < 0 && !zero;
    return number;
}

} // namespace

// The result is pure ASCII whatever the input, so it reads the same in each of the file's
// encodings: "Größe" becomes "Gr&#246;&#223;e". Without `markup` the brackets and ampersands of a
// ready-made line survive.
QString XMLEscape(const QString& text, bool markup)
{
    // Most texts of a project need nothing: they go on as they are, without a copy.
    const auto plain = [markup](char16_t c) { return c >= 32 && c <= 126 && !(markup && (c == u'<' || c == u'>' || c == u'&')); };
    qsizetype first = 0;
    while (first < text.size() && plain(text[first].unicode()))
        ++first;
    if (first == text.size())
        return text;

    QString out;
    out.reserve(text.size() + 16);
    out.append(QStringView(text).left(first));
    for (qsizetype i = first; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A valid pair becomes one code point and the index skips its second half; an unpaired
        // half stays as it is and is dropped by the test that follows.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!IsXmlChar(c))
            continue;
        if (c < 32 || c > 126 || (markup && (c == u'<' || c == u'>' || c == u'&'))) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, unsigned(c)).ptr;
            out += u"&#";
            out += QLatin1StringView(digits, end - digits);
            out += u';';
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

QString XMLCharsOnly(const QString& text)
{
    // Reads the character at i and leaves i on its last unit, so that the ++i of the calling loop
    // moves to the next character.
    const auto at = [&text](qsizetype& i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        return c;
    };
    // Every character from the blank up to the surrogates is an XML character; every text read
    // comes through here, so the usual ones are passed with one test each.
    qsizetype first = 0;
    while (first < text.size() && text[first].unicode() >= 0x20 && text[first].unicode() < 0xD800)
        ++first;
    // Goes on where the quick scan stopped. `first` ends at the start of the first character to
    // drop, or at the end of the text when there is none, and then the text is returned unchanged.
    for (qsizetype i = first; i < text.size(); ++i) {
        const qsizetype start = i;
        if (!IsXmlChar(at(i))) {
            first = start;
            break;
        }
        first = i + 1;
    }
    if (first >= text.size())
        return text;
    QString out = text.left(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        // The index may move inside the test, so the start is kept and one or two units are
        // copied, which keeps pairs whole.
        const qsizetype start = i;
        if (IsXmlChar(at(i)))
            out.append(QStringView(text).mid(start, i - start + 1));
    }
    return out;
}

cXMLExport::cXMLExport(bool escape, int encodingKind) : m_escape(escape), m_encoding(encodingKind) {}

// The number of exceptions in flight is compared with that at Open, not with zero, so a writer
// opened and destroyed during an unwinding still saves its file. The result of Close is lost here;
// a caller who must know whether the save worked has to call Close itself.
cXMLExport::~cXMLExport()
{
    if (std::uncaught_exceptions() > m_uncaughtAtOpen)
        Discard();
    else
        Close();
}

bool cXMLExport::Open(const QString& fileName)
{
    // The former file must be finished before m_failed is cleared: Close relies on that flag to
    // keep an incomplete file from replacing its target. Close also brings the depth to 0, so the
    // declaration is not indented.
    Close();
    m_failed = false;
    m_error = 0;
    m_fileName = fileName;
    m_leftOut.clear();
    m_uncaughtAtOpen = std::uncaught_exceptions();
    // Fetched once per file, so that WriteFloat need not build a locale for each number.
    m_decimalPoint = NumberLocale().decimalPoint();
    m_used = 0;

    // A rename would replace a file the user made read-only, which the file's owner did not allow.
    if (::access(QFile::encodeName(fileName).constData(), F_OK) == 0
        && ::access(QFile::encodeName(fileName).constData(), W_OK) != 0) {
        m_error = errno;
        return false;
    }
    // The new file lies beside the target, so that the final rename stays on one file system.
    for (int attempt = 0; attempt < 100 && m_file < 0; ++attempt) {
        m_tempName = fileName + QStringLiteral(".~") + QString::number(QRandomGenerator::global()->generate(), 16);
        // O_EXCL makes the call fail when the name is taken, so a file already there is never
        // overwritten. Only that clash (EEXIST) is worth another random name; any other error ends
        // the attempts.
        m_file = ::open(QFile::encodeName(m_tempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_file < 0 && errno != EEXIST)
            break;
    }
    if (m_file < 0) {
        m_error = errno;
        m_tempName.clear();
        return false;
    }
    ::flock(m_file, LOCK_EX | LOCK_NB);
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_file, st.st_mode & 07777); // a replaced file keeps its permissions

    // The mark goes out as raw bytes before anything else; sent through Append it would be encoded
    // a second time.
    if (m_encoding == 3)
        WriteBytes("\xEF\xBB\xBF", 3);
    else if (m_encoding == 5)
        WriteBytes("\xFF\xFE", 2);
    QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"@\"?>");
    declaration.replace(declaration.indexOf(u'@'), 1, EncodingName(m_encoding));
    WriteLine(declaration, true, false);
    return IsOpen();
}

// The order matters: the bytes are flushed and synced before the rename, so the target's name does
// not come to stand for a file whose contents have not reached the disk. Any failed step leaves
// the target alone and removes the temporary file.
bool cXMLExport::Close()
{
    m_depth = 0;
    if (!IsOpen())
        return false;
    bool ok = Flush();
    if (ok && ::fsync(m_file) != 0) {
        m_error = errno;
        ok = false;
    }
    // Closed even after a failed flush or sync, so that the descriptor is not leaked; the error of
    // the earlier step is the one kept.
    if (::close(m_file) != 0 && ok) {
        m_error = errno;
        ok = false;
    }
    m_file = -1;
    if (ok && ::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        m_error = errno;
        ok = false;
    }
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
    // Bytes still in the buffer are thrown away, not written, and must not turn up in the next
    // file.
    m_used = 0;
    ::close(m_file);
    m_file = -1;
    ::unlink(QFile::encodeName(m_tempName).constData());
    m_tempName.clear();
}

// Doubling keeps the copying rare for very long lines. The first allocation is 16384 + 4096 =
// 20480 bytes, room for the flush limit and a line beyond it. A pointer returned by an earlier
// Grow is invalid after this.
void cXMLExport::Enlarge(qsizetype size)
{
    const qsizetype capacity = std::max(std::max(m_capacity * 2, kBufferSize + 4096), m_used + size);
    std::unique_ptr<char[]> larger(new char[std::size_t(capacity)]);
    if (m_used > 0)
        std::memcpy(larger.get(), m_buffer.get(), std::size_t(m_used));
    m_buffer = std::move(larger);
    m_capacity = capacity;
}

bool cXMLExport::WriteBytes(const char* data, qsizetype size)
{
    if (m_failed)
        return false;
    std::memcpy(Grow(size), data, std::size_t(size));
    // True may only mean that the bytes lie in the buffer; a disk error can show up at a later
    // flush or in Close.
    return m_used < kBufferSize || Flush();
}

bool cXMLExport::Flush()
{
    const char* data = m_buffer.get();
    qsizetype size = m_used;
    // The buffer counts as empty whatever happens next, so after a failure its bytes are gone and
    // are not tried again.
    m_used = 0;
    if (m_failed)
        return false;
    while (size > 0) {
        // One call may take only part of the data, so the loop continues behind what was accepted;
        // an interruption by a signal is simply repeated.
        const ssize_t n = ::write(m_file, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            m_failed = true;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void cXMLExport::AppendAsciiWide(const char* text, qsizetype size)
{
    // Nothing to copy: an empty buffer has no memory yet to copy into.
    if (size <= 0)
        return;
    // Each byte becomes the low half of a UTF-16 unit followed by a zero high half: "<" is written
    // as 3C 00.
    char* out = Grow(2 * size);
    for (qsizetype i = 0; i < size; ++i) {
        *out++ = text[i];
        *out++ = '\0';
    }
}

void cXMLExport::Append(QAnyStringView text)
{
    // Every character as the file's encoding writes it: ISO-8859-1 keeps the low byte of each
    // UTF-16 unit, UTF-16 writes each unit low byte first.
    if (text.isEmpty())
        return;
    const auto utf16 = [this](QStringView view) {
        switch (m_encoding) {
        case 2:
        case 3: {
            // Converted first because the number of UTF-8 bytes is not known beforehand, while
            // Grow needs the exact size.
            const QByteArray utf8 = view.toUtf8();
            std::memcpy(Grow(utf8.size()), utf8.constData(), std::size_t(utf8.size()));
            return;
        }
        case 4:
        case 5: {
            char* out = Grow(2 * view.size());
            for (const QChar c : view) {
                *out++ = char(c.unicode() & 0xFF);
                *out++ = char(c.unicode() >> 8);
            }
            return;
        }
        default: {
            char* out = Grow(view.size());
            for (const QChar c : view)
                *out++ = char(c.unicode() & 0xFF);
            return;
        }
        }
    };
    text.visit([&](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            utf16(view);
        } else {
            // A tag of ASCII, the rule, is copied while it is tested; anything else is taken back
            // and written as text.
            if (m_encoding != 4 && m_encoding != 5) {
                const auto* in = reinterpret_cast<const unsigned char*>(view.data());
                const qsizetype size = view.size();
                char* out = Grow(size);
                // Collects the bits of all bytes, so one test of the top bits at the end tells
                // whether any byte was beyond ASCII. Copying whole words through memcpy works at
                // any alignment.
                std::uint64_t any = 0;
                qsizetype i = 0;
                for (; i + 8 <= size; i += 8) {
                    std::uint64_t word;
                    std::memcpy(&word, in + i, sizeof word);
                    std::memcpy(out + i, &word, sizeof word);
                    any |= word;
                }
                for (; i < size; ++i) {
                    any |= in[i];
                    out[i] = char(in[i]);
                }
                if ((any & 0x8080808080808080u) == 0)
                    return;
                // Gives back the room just taken, so the converted text overwrites the raw copy
                // instead of following it.
                m_used -= size;
                utf16(view.toString());
                return;
            }
            const bool ascii = std::all_of(view.begin(), view.end(), [](auto c) { return static_cast<unsigned char>(c) < 0x80; });
            if (ascii)
                AppendAscii(reinterpret_cast<const char*>(view.data()), view.size());
            else
                utf16(view.toString());
        }
    });
}

void cXMLExport::AppendIndent()
{
    Append(GetIndent());
}

bool cXMLExport::EndLine(bool newLine)
{
    if (newLine)
        AppendAscii("\r\n", 2);
    // The size is checked only once the line is complete, so the buffer may run past 16 KB while a
    // long line is being built.
    return m_used < kBufferSize || Flush();
}

bool cXMLExport::WriteLine(const QString& text, bool newLine, bool noIndent)
{
    if (!IsOpen() || m_failed)
        return false;
    if (!noIndent)
        AppendIndent();
    // Markup is left alone because the line itself may hold tags. Characters are noted as left out
    // only in this branch, since the unescaped one drops none.
    if (!text.isEmpty() && m_escape) {
        NoteLeftOut(text);
        Append(XMLEscape(text, false));
    } else if (!text.isEmpty()) {
        Append(text);
    }
    return EndLine(newLine);
}

// Tag and value are taken as ready for the file: nothing is escaped here, so free text has to come
// through WriteText.
bool cXMLExport::WriteElement(QAnyStringView tag, QAnyStringView value)
{
    if (!IsOpen() || m_failed)
        return false;
    AppendIndent();
    AppendAscii("<", 1);
    Append(tag);
    AppendAscii(">", 1);
    Append(value);
    AppendAscii("</", 2);
    Append(tag);
    AppendAscii(">", 1);
    return EndLine(true);
}

bool cXMLExport::WriteInt(QAnyStringView tag, qint64 value)
{
    // The longest value, -9223372036854775808, has 20 characters. The view into this local array
    // is enough because Append copies it before the call returns.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return WriteElement(tag, QLatin1StringView(digits, end - digits));
}

bool cXMLExport::WriteFloat(QAnyStringView tag, double value, int decimals)
{
    if (!IsOpen() || m_failed)
        return false;
    // The pieces go straight into the buffer without a string in between: -1234.5 with two
    // decimals is written as "-", "1234", the separator and "50".
    const cFixedNumber number = ToFixed(value, decimals);
    AppendIndent();
    AppendAscii("<", 1);
    Append(tag);
    AppendAscii(">", 1);
    if (number.negative)
        AppendAscii("-", 1);
    AppendAscii(number.Whole(), number.WholeSize());
    if (number.places > 0) {
        Append(m_decimalPoint);
        AppendAscii(number.Fraction(), number.places);
    }
    AppendAscii("</", 2);
    Append(tag);
    AppendAscii(">", 1);
    return EndLine(true);
}

bool cXMLExport::WriteText(QAnyStringView tag, const QString& text)
{
    // Looks at the raw text, since the encoding that follows has already removed the characters to
    // be reported. The texts are encoded with markup whether or not the escape flag is set.
    NoteLeftOut(text);
    return WriteElement(tag, EncodeText(text));
}

void cXMLExport::NoteLeftOut(const QString& text)
{
    // The usual text holds none: one scan, no copy.
    if (XMLCharsOnly(text).size() == text.size())
        return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!IsXmlChar(c) && !m_leftOut.contains(c))
            m_leftOut.append(c);
    }
}

bool cXMLExport::WriteDate(QAnyStringView tag, double date)
{
    // The time of day is cut off: 45292.75 gives 01.01.2024. Truncation goes towards zero, so
    // -1.25 is day -1, 29.12.1899.
    const QDate day = QDate(1899, 12, 30).addDays(qint64(std::trunc(date)));
    return WriteElement(tag, day.toString(QStringLiteral("dd.MM.yyyy")));
}

QString cXMLExport::FormatFloat(double value, int decimals)
{
    // Uses the same rounding as WriteFloat, so a number shown to the user agrees with the one in
    // the file.
    const cFixedNumber number = ToFixed(value, decimals);
    QString text;
    if (number.negative)
        text += u'-';
    text += QLatin1StringView(number.Whole(), number.WholeSize());
    if (number.places > 0)
        text += NumberLocale().decimalPoint() + QLatin1StringView(number.Fraction(), number.places);
    return text;
}

QString cXMLExport::GetIndent() const
{
    if (m_depth <= 0)
        return QString();
    // The string is built again only when the depth changes. The stored depth starts at 0, which
    // never gets this far, so the first indented line always builds it.
    if (m_indentDepth != m_depth) {
        m_indent = QString(m_depth, u'\t');
        m_indentDepth = m_depth;
    }
    return m_indent;
}

QString cXMLExport::EncodeText(const QString& text) const
{
    return XMLEscape(text, true);
}
