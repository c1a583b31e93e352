#include "pdfwriter/src/ClsPDFFormat.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

constexpr std::uint64_t kPowersOfFive[] = {1ULL,
                                           5ULL,
                                           25ULL,
                                           125ULL,
                                           625ULL,
                                           3125ULL,
                                           15625ULL,
                                           78125ULL,
                                           390625ULL,
                                           1953125ULL,
                                           9765625ULL,
                                           48828125ULL,
                                           244140625ULL,
                                           1220703125ULL,
                                           6103515625ULL,
                                           30517578125ULL,
                                           152587890625ULL,
                                           762939453125ULL,
                                           3814697265625ULL,
                                           19073486328125ULL,
                                           95367431640625ULL,
                                           476837158203125ULL,
                                           2384185791015625ULL,
                                           11920928955078125ULL,
                                           59604644775390625ULL,
                                           298023223876953125ULL,
                                           1490116119384765625ULL,
                                           7450580596923828125ULL};

// The 15 significant digits of |value| as an integer and the decimal exponent of the first,
// from the exact binary value: |value| = m * 2^b, so |value| * 10^k = m * 5^k * 2^(b + k), a
// product of at most 117 bits, whose whole part and remainder decide the rounding exactly.
// False sends the value to the slow path: out of range, or exactly half way, where the slow
// path's own rule for ties decides.
bool FifteenDigits(double value, std::uint64_t& digits, int& exponent)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15) || !(magnitude >= kZeroNoise))
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0)
        return false;
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int binaryExponent = biased - 1075;
    // floor(log10(2^(biased - 1023))), the first digit's exponent or one below it.
    int e = ((biased - 1023) * 1233) >> 12;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - e;
        if (k < 0 || k >= static_cast<int>(std::size(kPowersOfFive)))
            return false;
        const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPowersOfFive[k];
        const int shift = binaryExponent + k;
        if (shift >= 0)
            return false; // a whole number of 15 digits or more: never in range here
        if (shift <= -128)
            return false;
        const unsigned __int128 whole128 = product >> -shift;
        if (whole128 < 100000000000000ULL) {
            --e;
            continue;
        }
        if (whole128 >= 1000000000000000ULL) {
            ++e;
            continue;
        }
        const unsigned __int128 remainder = product - (whole128 << -shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (-shift - 1);
        if (remainder == half)
            return false;
        digits = static_cast<std::uint64_t>(whole128) + (remainder > half ? 1 : 0);
        exponent = e;
        if (digits == 1000000000000000ULL) {
            digits = 100000000000000ULL;
            ++exponent;
        }
        return true;
    }
    return false;
}

// The `count` decimal digits of value, leading zeros included, two at a time.
void WriteDigitPairs(char* to, int count, std::uint32_t value)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    for (int i = count; i >= 2; i -= 2) {
        const std::uint32_t pair = value % 100;
        value /= 100;
        std::memcpy(to + i - 2, kPairs + 2 * pair, 2);
    }
    if (count % 2)
        to[0] = static_cast<char>('0' + value);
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
    // Two digits at a time, in two halves that fit 32 bits; one more byte so that the copies
    // below may take 16 at once from any place of the number.
    char digits[32] = {};
    WriteDigitPairs(digits, 7, static_cast<std::uint32_t>(whole / 100000000U));
    WriteDigitPairs(digits + 7, 8, static_cast<std::uint32_t>(whole % 100000000U));
    int count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    // The whole text in one piece: at most a sign, "0.", eight zeros and fifteen digits; the
    // fixed copies of 16 bytes write beyond the text's end into the buffer's spare room.
    char text[48];
    char* p = text;
    if (value < 0)
        *p++ = '-';
    if (exponent < 0) {
        std::memcpy(p, "0.00000000", 10);
        p += 1 - exponent;
        std::memcpy(p, digits, 16);
        p += count;
    } else if (count <= exponent + 1) {
        std::memcpy(p, digits, 16);
        p += count;
        for (int i = exponent + 1 - count; i > 0; --i)
            *p++ = '0';
    } else {
        std::memcpy(p, digits, 16);
        p += exponent + 1;
        std::memcpy(p + 1, digits + exponent + 1, 16);
        *p = '.';
        p += count - exponent;
    }
    out.append(text, static_cast<size_t>(p - text));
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
    AppendEscapedLiteral(out, text);
    return out;
}

void AppendEscapedLiteral(std::string& out, std::string_view text)
{
    // The runs between the characters to escape are appended whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '(' || c == ')') {
            out.append(text.data() + from, i - from);
            out.push_back('\\');
            from = i;
        }
    }
    out.append(text.data() + from, text.size() - from);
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
