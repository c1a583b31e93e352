/*
 * Checks that scrambled passwords read back and that the stored text keeps its form: a letter
 * naming the shift k, k filler letters, then the password bytes moved up by k, with some
 * characters escaped. One test builds this text step by step for each shift and also lets
 * EncryptPassword choose. The others fix literal stored values, the dependence on the clock and
 * the report for a character that would become code 0.
 */
#include "kivo/common/PasswordScrambling.h"

#include "platform/Ansi.h"
#include "platform/testing/PrintQString.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

const QString kAllowedOrEscape = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$&()*+,-./:%");

QStringList Passwords()
{
    QString latin;
    // 0xF7 + 8 is 0xFF and still fits a byte; 0xF8 + 8 is 256 and would wrap to 0.
    for (int c = 0xA0; c <= 0xF7; ++c) // up to the first character that some shift forbids
        latin += QChar(c);
    return {"", "a", "geheim", "P@ss w%rd \"quoted\" 'x' ;=", QString::fromUtf8("Grüße€Šœ™"), latin, QString(200, u'z'),
            QString::fromUtf8("ÿ"), QString::fromUtf8("øùúûüýþ"),
            // every shift turns one of these into 0
            QString::fromUtf8("øùúûüýþÿ"), QString::fromUtf8("ÿþýüûúùøx")};
}

} // namespace

TEST(PasswordScrambling, EveryShiftReadsBack)
{
    RecordingDisplay display;
    for (const QString& password : Passwords()) {
        // One character per ANSI byte, so that the shift works on values from 0 to 255, also for
        // "€".
        const QString bytes = QString::fromLatin1(platform::ToAnsi(password));
        for (int k = 1; k <= 8; ++k) {
            // With k = 1 this is 0xFF, as 255 + 1 wraps to 0. A password holding all of 0xF8 to
            // 0xFF skips all eight shifts and is checked through EncryptPassword alone.
            if (bytes.contains(QChar(256 - k)))
                continue; // EncryptPassword draws another shift for these
            // Escaping comes last and covers prefix and password together, so reading has to
            // unescape before it looks at the first letter.
            const QString stored = EscapePasswordText(MakePasswordPrefix(k) + ShiftPasswordChars(bytes, k));
            EXPECT_EQ(DecryptPassword(stored), password) << "k " << k << " " << password.toStdString();
        }
        const QString stored = EncryptPassword(password);
        for (QChar c : stored)
            EXPECT_TRUE(kAllowedOrEscape.contains(c)) << stored.toStdString();
        EXPECT_EQ(DecryptPassword(stored), password) << password.toStdString();
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST(PasswordScrambling, StoredFormat)
{
    // "d": shift 3, three letters, then "Pw1" moved by 3; the same with an escaped "S".
    EXPECT_EQ(DecryptPassword("dabcSz4"), "Pw1");
    EXPECT_EQ(DecryptPassword("dxyz%00000053z4"), "Pw1");
    // An escaped byte above 127 as a signed number: E9 moved back by 2.
    EXPECT_EQ(DecryptPassword("cxy%FFFFFFE9"), QString::fromUtf8("ç"));
    // Values stored without scrambling.
    EXPECT_EQ(DecryptPassword("Hello"), "Hello");
    // "a" means shift 0 with no filler letters, so only that letter is removed.
    EXPECT_EQ(DecryptPassword("abc"), "bc");
    EXPECT_EQ(DecryptPassword("x"), "x");
    EXPECT_EQ(DecryptPassword(""), "");

    // A lone "%" vanishes, a single digit after it stays as text, and two digits already make a
    // character. Of FFFFFFE9 the low 16 bits remain.
    const std::pair<QString, QString> unescapes[] = {
        {"ab%", "ab"}, {"ab%4", "ab4"}, {"%00000041x", "Ax"}, {"%FFFFFFE9", QString(QChar(0xFFE9))}, {"%41", "A"},
    };
    for (const auto& [text, expected] : unescapes)
        EXPECT_EQ(UnescapePasswordText(text), expected) << text.toStdString();

    const QString empty = EncryptPassword("");
    const QString prefix = UnescapePasswordText(empty);
    ASSERT_FALSE(prefix.isEmpty());
    // The shift drawn is known only from the first letter: "b" is 1 and "i" is 8.
    const int k = prefix[0].unicode() - u'a';
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 8);
    EXPECT_EQ(prefix.size(), k + 1) << "an empty password stores the prefix only";
}

TEST(PasswordScrambling, SameSecondSameText)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const QString first = EncryptPassword("geheim");
        const QString second = EncryptPassword("geheim");
        // The text depends on the current second. If the clock moved on between the calls, the two
        // may differ, so the attempt is repeated.
        if (std::time(nullptr) != before)
            continue;
        EXPECT_EQ(first, second);
        return;
    }
}

TEST(PasswordScrambling, CodeZeroIsReportedAndGivesNothing)
{
    RecordingDisplay display;
    // 1 - 1 gives 0, which discards the whole result, including the "x" that could be shifted.
    EXPECT_EQ(ShiftPasswordChars(QString(QChar(1)) + "x", -1), "");
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, QString::fromUtf8("Fehler beim ver-/entschlüsseln des Passworts"));
    EXPECT_EQ(display.shown[0].caption, "Fehler");
    // 255 + 2 wraps to 1 and 1 - 2 wraps back to 255; passing over 0 is no error, only landing on
    // it.
    EXPECT_EQ(ShiftPasswordChars(QString(QChar(0xFF)), 2), QString(QChar(1)));
    EXPECT_EQ(ShiftPasswordChars(QString(QChar(1)), -2), QString(QChar(0xFF)));
}
