/*
 * Checks the Windows-1252 conversion both ways, first for single characters and then for whole
 * strings.
 */
#include "platform/Ansi.h"
#include "platform/cp1252/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, TableAndRoundTrip)
{
    EXPECT_EQ(Cp1252ToUnicode(0x80), U'€');
    EXPECT_EQ(Cp1252ToUnicode(0x9F), U'Ÿ');
    EXPECT_EQ(Cp1252ToUnicode(0xE4), U'ä');
    // Byte 0x81 has no character in the page and maps to the code point of equal number, so all
    // 256 bytes can round-trip below.
    EXPECT_EQ(Cp1252ToUnicode(0x81), char32_t(0x81));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
    EXPECT_EQ(UnicodeToCp1252(U'Ω'), -1);
    EXPECT_EQ(UnicodeToCp1252(0x80), -1); // U+0080 is no character of the page (0x80 is the euro sign)
}

TEST(Cp1252, QStringConversion)
{
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Prix: 12 € – ä")), QByteArray("Prix: 12 \x80 \x96 \xE4"));
    // The emoji is two UTF-16 units in the QString but yields a single question mark.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Ω😀")), QByteArray("??"));
    EXPECT_EQ(FromAnsi(QByteArray("\x80\xE9")), QString::fromUtf8("€é"));
}
