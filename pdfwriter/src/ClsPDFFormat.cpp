#include "pdfwriter/src/ClsPDFFormat.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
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

namespace {

constexpr long double kPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                        1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                        1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The 15 significant digits of |value| as an integer and the decimal exponent of the first,
// where a product in the extended type decides them: |value| times a power of ten (exact up to
// 10^27 with a 64-bit significand) is off by less than 2^-14 below 10^15, so the rounding is
// certain unless the fraction lies near one half. False sends the value to the exact path.
bool FifteenDigits(double value, std::uint64_t& digits, int& exponent)
{
    if constexpr (std::numeric_limits<long double>::digits < 64)
        return false;
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15))
        return false;
    int e = static_cast<int>(std::floor(std::log10(magnitude)));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - e;
        if (k < 0 || k >= static_cast<int>(std::size(kPowersOfTen)))
            return false;
        const long double scaled = static_cast<long double>(magnitude) * kPowersOfTen[k];
        if (scaled < 1e14L) {
            --e;
            continue;
        }
        if (scaled >= 1e15L) {
            ++e;
            continue;
        }
        const auto whole = static_cast<std::uint64_t>(scaled);
        const long double fraction = scaled - static_cast<long double>(whole);
        if (fraction > 0.499L && fraction < 0.501L)
            return false;
        digits = whole + (fraction > 0.5L ? 1 : 0);
        exponent = e;
        if (digits == 1000000000000000ULL) {
            digits = 100000000000000ULL;
            ++exponent;
        }
        return true;
    }
    return false;
}

} // namespace

void AppendGeneral(std::string& out, double value)
{
    if (IsZeroNoise(value)) {
        out.push_back('0');
        return;
    }
    std::uint64_t whole = 0;
    int exponent = 0;
    if (!FifteenDigits(value, whole, exponent)) {
        out += FormatGeneralRounded(value);
        return;
    }
    char digits[15];
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    size_t count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    AppendPlain(out, value < 0, {digits, count}, exponent);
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
