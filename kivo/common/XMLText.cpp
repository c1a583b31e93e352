#include "kivo/common/XMLText.h"

#include "kivo/common/ClsXMLReader.h"
#include "platform/cp1252/Cp1252.h"

#include <QFile>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace xmltext {

namespace {

// The UTF-8 of a referenced character; one that no text can hold (NUL, a surrogate, beyond
// U+10FFFF) as U+FFFD: a NUL would end the text where it stands, and the others are no character.
void AppendReferenced(QByteArray& out, std::uint64_t code)
{
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    const auto byte = [&out](std::uint64_t b) { out.append(char(static_cast<unsigned char>(b))); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// The length of the reference at `p` ("&amp;", "&#65;", "&#x41;") and its character, or 0 for
// an "&" that begins none, which stays as it stands. The forms are the parser's own.
std::size_t Reference(std::string_view p, QByteArray& out)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    if (p.size() < 2 || p[1] != '#') {
        for (const auto& [name, c] : kNamed) {
            if (p.starts_with(name)) {
                out.append(c);
                return name.size();
            }
        }
        return 0;
    }
    const bool hex = p.size() > 2 && p[2] == 'x';
    std::size_t i = hex ? 3 : 2;
    std::uint64_t code = 0;
    const std::size_t first = i;
    for (; i < p.size() && p[i] != ';'; ++i) {
        const char c = p[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f')
            digit = unsigned((c | ' ') - 'a' + 10);
        else
            return 0;
        // Kept above the last character without running over.
        code = std::min<std::uint64_t>(code * (hex ? 16 : 10) + digit, 0x110000);
    }
    if (i == p.size() || i == first)
        return 0;
    AppendReferenced(out, code);
    return i + 1;
}

} // namespace

// The parser leaves the references to this: it would write a referenced NUL into the text, and
// the text would end there.
QString TextOf(const char* text)
{
    const std::string_view bytes(text);
    std::size_t amp = bytes.find('&');
    if (amp == std::string_view::npos)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QByteArray out;
    out.reserve(qsizetype(bytes.size()));
    std::size_t done = 0;
    for (; amp != std::string_view::npos; amp = bytes.find('&', done)) {
        out.append(bytes.data() + done, qsizetype(amp - done));
        const std::size_t length = Reference(bytes.substr(amp), out);
        if (length == 0)
            out.append('&');
        done = amp + std::max<std::size_t>(length, 1);
    }
    out.append(bytes.data() + done, qsizetype(bytes.size() - done));
    return QString::fromUtf8(out);
}

Encoding EncodingOf(const QByteArray& bytes)
{
    // UTF-16 and UTF-32, by their mark or the zero bytes around the first "<", are the parser's.
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[0]), b = static_cast<unsigned char>(bytes[1]);
        if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE) || a == 0 || b == 0)
            return Encoding::Wide;
    }
    if (bytes.startsWith("\xEF\xBB\xBF") || !bytes.startsWith("<?xml"))
        return Encoding::Utf8;
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? 0 : end);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return Encoding::Utf8;
    qsizetype p = key + 8;
    while (p < declaration.size() && IsAsciiSpace(declaration[p]))
        ++p;
    if (p >= declaration.size() || declaration[p] != '=')
        return Encoding::Utf8;
    ++p;
    while (p < declaration.size() && IsAsciiSpace(declaration[p]))
        ++p;
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\''))
        return Encoding::Utf8;
    const qsizetype close = declaration.indexOf(declaration[p], p + 1);
    const QByteArray name = declaration.mid(p + 1, close < 0 ? -1 : close - p - 1).toLower();
    // The program's own files declare ISO-8859-1 and hold Windows-1252 bytes, as Windows wrote them.
    for (const char* latin : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1", "windows-1252", "cp1252"})
        if (name == latin)
            return Encoding::Cp1252;
    return Encoding::Utf8;
}

// The program's files are long runs of ASCII, so they are tested 32 bytes at a time (four 64-bit
// words): a byte at a time, the test cost a good part of what parsing the file costs.
qsizetype NextNonAscii(const unsigned char* p, qsizetype from, qsizetype size)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    qsizetype i = from;
    for (; i + 32 <= size; i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, p + i, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0)
            break;
    }
    while (i < size && p[i] < 0x80)
        ++i;
    return i;
}

qsizetype InvalidUtf8At(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            i = NextNonAscii(p, i, size);
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (i + length > size)
            return i;
        if (p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return i;
        i += length;
    }
    return -1;
}

void PrepareBytes(QByteArray& bytes, Encoding encoding, bool knownAscii)
{
    if (knownAscii)
        return;
    if (encoding == Encoding::Cp1252) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        if (NextNonAscii(p, 0, bytes.size()) < bytes.size())
            bytes =
                QByteArray::fromStdString(platform::Cp1252ToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    } else if (encoding == Encoding::Utf8) {
        const qsizetype at = InvalidUtf8At(bytes);
        if (at >= 0)
            throw eXMLConvertError(QStringLiteral("the file is declared UTF-8 but holds bytes that are no UTF-8"), QString(), at);
    }
}

// Read in pieces that are tested for bytes beyond ASCII while they are fresh in the cache: a
// second pass over a large file cost as much as a tenth of parsing it.
QByteArray ReadWhole(QFile& file, bool& ascii)
{
    constexpr qint64 kPiece = qint64(1) << 16;
    QByteArray bytes;
    bytes.resize(qsizetype(std::max<qint64>(file.size(), 0)));
    ascii = true;
    const auto test = [&bytes, &ascii](qint64 from, qint64 to) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        ascii = ascii && NextNonAscii(p, qsizetype(from), qsizetype(to)) == qsizetype(to);
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 got = file.read(bytes.data() + done, std::min<qint64>(kPiece, bytes.size() - done));
        if (got <= 0)
            break;
        test(done, done + got);
        done += got;
    }
    bytes.truncate(qsizetype(done));
    // What a file that is still growing, or one that tells no size, holds beyond.
    const QByteArray rest = file.readAll();
    if (!rest.isEmpty()) {
        bytes += rest;
        test(done, bytes.size());
    }
    return bytes;
}

bool BytesToFloat(std::string_view bytes, char separator, double& value)
{
    const char other = separator == ',' ? '.' : ',';
    if (bytes.empty() || bytes.find(other) != std::string_view::npos)
        return false;
    // Only `separator` is left, so the plain form reads as under it.
    if (PlainNumber plain; ReadPlainNumber(bytes, true, plain)) {
        value = plain.Value();
        return true;
    }
    QVarLengthArray<char, 64> text(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[qsizetype(i)] = bytes[i] == separator ? '.' : bytes[i];
    const char* first = text.constData();
    const char* last = first + text.size();
    if (*first == '+' && ++first != last && *first == '-')
        return false;
    // Digits, one point, an exponent; no "inf" or "nan".
    for (const char* p = first; p != last; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' || *p == '-' || *p == '+'))
            return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace xmltext
