#pragma once
// The text layer under the project-file reader (ClsXMLReader.h), on plain bytes and without the
// parser: how a file's bytes are to be read (its byte-order mark and declaration), the check that
// a UTF-8 file holds UTF-8, the whole-file read, the references of a text and the numbers of an
// element's value. The reader calls it, and so do its tests and fuzz targets.

#include <QByteArray>
#include <QString>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

class QFile;

namespace xmltext {

// How the bytes of a file are to be read, as its byte-order mark and declaration say.
enum class Encoding { Utf8, Cp1252, Wide };
Encoding EncodingOf(const QByteArray& bytes);

// The offset of the first byte at or after `from` that is not ASCII, or `size`.
qsizetype NextNonAscii(const unsigned char* p, qsizetype from, qsizetype size);
// The offset of the first byte that is no part of a well-formed UTF-8 sequence, or -1.
qsizetype InvalidUtf8At(const QByteArray& bytes);
// The bytes as the parser is to read them: Windows-1252 turned into UTF-8 (a file of ASCII alone,
// `knownAscii`, stays as it is). Raises eXMLConvertError (ClsXMLReader.h) with the offset of the
// first bad byte for a file that is to be UTF-8 and is not.
void PrepareBytes(QByteArray& bytes, Encoding encoding, bool knownAscii = false);
// The whole file from its current position; `ascii` tells whether it holds ASCII alone.
QByteArray ReadWhole(QFile& file, bool& ascii);

// The text of a text node or an attribute as the parser leaves it (UTF-8, references not
// resolved), with its references resolved: "&lt;", "&gt;", "&amp;", "&apos;", "&quot;", "&#n;"
// and "&#xh;". Any other "&" stays as it stands. A reference to what no text can hold (NUL, a
// surrogate, beyond U+10FFFF) reads as one U+FFFD.
QString TextOf(const char* text);

inline bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A number in the form the program writes: blanks, a sign, at most 15 digits with at most one
// decimal separator (when `decimal`), blanks. Its value is an integer divided by a power of ten,
// both exact doubles, so the one division rounds as from_chars does.
struct PlainNumber {
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool negative = false;

    double Value() const
    {
        const double magnitude = double(mantissa) / kPowers[decimals];
        return negative ? -magnitude : magnitude;
    }
};

// Reads a text as a plain number; either separator, "." or ",", reads as the decimal point, as the
// readers read the value under the one region or the other. False for any other form (an
// exponent, more digits, bytes beyond ASCII, no digit), which the general readers take. `Text`
// tells where the text ends (End) and gives its characters with a NUL at the end (At): the
// parser's texts end in a NUL, and finding it first would cost a pass of its own.
template <class Text>
bool ReadPlainNumberOf(const Text& text, bool decimal, PlainNumber& number)
{
    const char* p = text.first;
    while (IsAsciiSpace(text.At(p)))
        ++p;
    const bool negative = text.At(p) == '-';
    if (negative || text.At(p) == '+')
        ++p;
    // Too many digits wrap the mantissa round, but then the number is no plain one anyway.
    std::uint64_t mantissa = 0;
    const auto digits = [&mantissa, &text](const char*& q) {
        const char* first = q;
        for (unsigned digit; (digit = unsigned(static_cast<unsigned char>(text.At(q))) - unsigned('0')) <= 9; ++q)
            mantissa = mantissa * 10 + digit;
        return int(q - first);
    };
    int count = digits(p);
    int decimals = 0;
    if (decimal && (text.At(p) == '.' || text.At(p) == ',')) {
        ++p;
        decimals = digits(p);
        count += decimals;
    }
    while (IsAsciiSpace(text.At(p)))
        ++p;
    // A NUL inside a text of bytes stops the reading before its end.
    if (!text.End(p) || count == 0 || count > 15)
        return false;
    number = {mantissa, decimals, negative};
    return true;
}

inline bool ReadPlainNumber(std::string_view text, bool decimal, PlainNumber& number)
{
    struct Bytes {
        const char* first;
        const char* last;
        char At(const char* p) const { return p == last ? '\0' : *p; }
        bool End(const char* p) const { return p == last; }
    };
    return ReadPlainNumberOf(Bytes{text.data(), text.data() + text.size()}, decimal, number);
}

// The same for a text that ends in a NUL.
inline bool ReadPlainNumber(const char* text, bool decimal, PlainNumber& number)
{
    struct Terminated {
        const char* first;
        char At(const char* p) const { return *p; }
        bool End(const char* p) const { return *p == '\0'; }
    };
    return ReadPlainNumberOf(Terminated{text}, decimal, number);
}

// Trimmed text to an integer: a sign ("+" or "-", one of them) and decimal digits.
template <class Int>
bool BytesToInt(std::string_view bytes, Int& result)
{
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    // One sign: from_chars would take the "-" of a damaged "+-5".
    if (first != last && *first == '+' && ++first != last && *first == '-')
        return false;
    Int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (bytes.empty() || ec != std::errc() || end != last)
        return false;
    result = value;
    return true;
}

// Trimmed text to a finite double under an ASCII decimal separator: a sign, digits with that
// separator, an exponent; no grouping, no "inf" or "nan". False when it does not convert.
bool BytesToFloat(std::string_view bytes, char separator, double& value);

} // namespace xmltext
