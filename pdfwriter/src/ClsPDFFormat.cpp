#include "pdfwriter/src/ClsPDFFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vexopdf {

std::string FormatGeneral(double value)
{
    // A difference of two equal page coordinates may come out as 1E-13 instead of 0; PDF has no
    // exponent form, and no length in the file is meaningful at a billionth of a point.
    if (!std::isfinite(value) || std::fabs(value) < kZeroNoise)
        return "0";
    // 15 significant digits, correctly rounded, independent of the locale.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    std::string out;
    if (s.front() == '-') {
        out.push_back('-');
        s.remove_prefix(1);
    }
    const size_t ePos = s.find('e');
    std::string digits;
    for (char c : s.substr(0, ePos))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    std::string_view expText = s.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out.append(digits, 0, intDigits);
        out.push_back('.');
        out.append(digits, intDigits);
    }
    return out;
}

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const long long scaled = std::llround(value * static_cast<double>(scale));
    const bool negative = scaled < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(scaled)
                                                  : static_cast<unsigned long long>(scaled);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / static_cast<unsigned long long>(scale));
    if (decimals > 0) {
        std::string frac = std::to_string(magnitude % static_cast<unsigned long long>(scale));
        out.push_back('.');
        out.append(static_cast<size_t>(decimals) - frac.size(), '0');
        out += frac;
    }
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
