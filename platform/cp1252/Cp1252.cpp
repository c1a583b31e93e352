/*
 * Converts between Windows-1252 bytes and Unicode. The table covers bytes 0x80..0x9F, and a byte
 * outside it equals its code point. Two single-character functions look the table up in opposite
 * directions, and the string functions loop over them, keeping no state between calls.
 */
#include "platform/cp1252/Cp1252.h"

namespace platform {
namespace {

// 0x80..0x9F; 0 marks the bytes the code page does not define.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

} // namespace

char32_t Cp1252ToUnicode(unsigned char byte)
{
    // Byte 0x80 gives kHigh[0], U+20AC; byte 0x81 has a 0 entry and comes back as U+0081.
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0)
        return kHigh[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return 0x80 + i;
        // U+0081 gives 0x81, but U+0080 gives -1, because byte 0x80 already stands for U+20AC.
        if (kHigh[i] == 0 && cp == static_cast<char32_t>(0x80 + i))
            return 0x80 + i;
    }
    return -1;
}

std::string Utf16ToCp1252(std::u16string_view text, char replacement)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A pair is joined first, so it costs one replacement and not two: D83D DE00 becomes
        // U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const int b = UnicodeToCp1252(cp);
        out.push_back(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes)
        out.push_back(static_cast<char16_t>(Cp1252ToUnicode(c)));
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        const char32_t c = Cp1252ToUnicode(b);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            // Three bytes are enough, since the table ends below U+10000: U+20AC becomes E2 82 AC.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace platform
