#pragma once
// Windows-1252 ("ANSI code page") conversion, free of Qt so that the PDF writer can use it too.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a Windows-1252 byte. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as
// Windows' own conversion does, so every byte round-trips.
char32_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has no such character.
int UnicodeToCp1252(char32_t codePoint);

// Converts UTF-16 text; a character outside the code page (and an unpaired surrogate) becomes
// `replacement`.
std::string Utf16ToCp1252(std::u16string_view text, char replacement = '?');
std::u16string Cp1252ToUtf16(std::string_view bytes);
// For the libraries that speak UTF-8 inside (the outside libraries' stand-ins).
std::string Cp1252ToUtf8(std::string_view bytes);

} // namespace platform
