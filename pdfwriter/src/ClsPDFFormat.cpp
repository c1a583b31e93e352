#include "pdfwriter/src/ClsPDFFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vexopdf {

namespace {

// Plain decimal text of a sign, significant digits without trailing zeros, and the decimal
// exponent of the first digit.
void AppendPlain(std::string& out, bool negative, std::string_view digits, int exponent)
{
    if (negative)
        out.push_back('-');
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return;
    }
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out.append(digits.substr(0, intDigits));
        out.push_back('.');
        out.append(digits.substr(intDigits));
    }
}

// A difference of two equal page coordinates may come out as 1E-13 instead of 0; PDF has no
// exponent form, and no length in the file is meaningful at a billionth of a point.
bool IsZeroNoise(double value)
{
    return !std::isfinite(value) || std::fabs(value) < kZeroNoise;
}

// Splits the scientific text of to_chars into sign, digits (trailing zeros stripped) and
// exponent; digits must hold 17 characters.
bool SplitScientific(std::string_view s, char* digits, int& count, int& exponent)
{
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    count = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    // "e", a sign, two or three digits.
    exponent = 0;
    bool negativeExponent = false;
    if (p != end)
        ++p;
    if (p != end && (*p == '+' || *p == '-'))
        negativeExponent = *p++ == '-';
    for (; p != end; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (negativeExponent)
        exponent = -exponent;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return negative;
}

} // namespace

std::string FormatGeneralRounded(double value)
{
    if (IsZeroNoise(value))
        return "0";
    // 15 significant digits, correctly rounded, independent of the locale.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    char digits[17];
    int count = 0;
    int exponent = 0;
    const bool negative = SplitScientific({buf, static_cast<size_t>(res.ptr - buf)}, digits, count, exponent);
    std::string out;
    AppendPlain(out, negative, {digits, static_cast<size_t>(count)}, exponent);
    return out;
}

void AppendGeneral(std::string& out, double value)
{
    if (IsZeroNoise(value)) {
        out.push_back('0');
        return;
    }
    // The shortest text that reads back as the same double is cheap to find. With at most 15
    // digits it is the 15-digit rounding itself (every 15-digit decimal survives the trip through
    // a double and back). With 16 or 17 digits, rounding it at the 16th digit gives the rounding
    // of the exact value unless that digit is a 5: only then can the exact value lie on the
    // other side of the half-way point.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    char digits[17];
    int count = 0;
    int exponent = 0;
    const bool negative = SplitScientific({buf, static_cast<size_t>(res.ptr - buf)}, digits, count, exponent);
    if (count > 15) {
        if (digits[15] == '5') {
            out += FormatGeneralRounded(value);
            return;
        }
        const bool up = digits[15] > '5';
        count = 15;
        if (up) {
            int i = 14;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i < 0) {
                digits[0] = '1';
                count = 1;
                ++exponent;
            } else {
                ++digits[i];
            }
        }
        while (count > 1 && digits[count - 1] == '0')
            --count;
    }
    AppendPlain(out, negative, {digits, static_cast<size_t>(count)}, exponent);
}

std::string FormatGeneral(double value)
{
    std::string out;
    AppendGeneral(out, value);
    return out;
}

void AppendFixed(std::string& out, double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    unsigned long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const long long scaled = std::llround(value * static_cast<double>(scale));
    const bool negative = scaled < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(scaled)
                                                  : static_cast<unsigned long long>(scaled);
    char buf[24];
    if (negative)
        out.push_back('-');
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude / scale);
    out.append(buf, res.ptr);
    if (decimals > 0) {
        res = std::to_chars(buf, buf + sizeof buf, magnitude % scale);
        out.push_back('.');
        out.append(static_cast<size_t>(decimals) - static_cast<size_t>(res.ptr - buf), '0');
        out.append(buf, res.ptr);
    }
}

std::string FormatFixed(double value, int decimals)
{
    std::string out;
    AppendFixed(out, value, decimals);
    return out;
}

std::string EscapeLiteral(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string EscapeName(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E || kDelimiters.find(c) != std::string_view::npos) {
            out.push_back('#');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}

} // namespace

void ShowMessage(const std::string& text)
{
    if (Sink())
        Sink()(text);
    else
        std::fprintf(stderr, "VexoPDF32: %s\n", text.c_str());
}

MessageSink SetMessageSink(MessageSink sink)
{
    MessageSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

std::time_t CurrentTime()
{
    if (const char* fixed = std::getenv("VEXOPDF_FIXED_TIME"); fixed && *fixed) {
        long long seconds = 0;
        const char* end = fixed + std::char_traits<char>::length(fixed);
        const auto res = std::from_chars(fixed, end, seconds);
        if (res.ec == std::errc() && res.ptr == end)
            return static_cast<std::time_t>(seconds);
    }
    return std::time(nullptr);
}

LocalTime ToLocalTime(std::time_t moment)
{
    LocalTime lt;
    localtime_r(&moment, &lt.tm);
    lt.utcOffsetSeconds = lt.tm.tm_gmtoff;
    return lt;
}

} // namespace vexopdf
