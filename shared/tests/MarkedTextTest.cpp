/*
 * Checks how a cMarkedText turns a template into its final text: values given to SetValue replace
 * their placeholders first, then the sections between start and end markers are kept or cut by the
 * flags, and blank lines and both ends are tidied. The result comes from GetText, which can be
 * called repeatedly on the same object.
 */
#include "shared/ClsMarkedText.h"

#include "platform/testing/PrintQString.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* text;
    int flags;
    const char* expected;
};

} // namespace

TEST(MarkedText, CutsAndKeepsSectionsByKind)
{
    // Markers vanish even when the text between them stays, except under 0x800. In the blank-line
    // row the cut leaves a\r\n \r\n\r\nc, three line ends with a lone blank among them, and the
    // tidying brings this down to two line ends.
    const Case cases[] = {
        {"electro cut", "a${start electro}b${end electro}c", 0, "ac"},
        {"water kept without markers", "a${start water}b${end water}c", 0, "abc"},
        {"flag 2 keeps electro", "a${start electro}b${end electro}c", 2, "abc"},
        {"flag 2 cuts water", "a${start water}b${end water}c", 2, "ac"},
        {"0x800 keeps everything", "a${start electro}b${end electro}c", 0x800, "a${start electro}b${end electro}c"},
        {"two sections", "1${start electro}x${end electro}2${start electro}y${end electro}3", 0, "123"},
        {"end before start cuts nothing", "a${end electro}b${start electro}c", 0, "abc"},
        {"start without end", "a${start electro}b", 0, "ab"},
        {"blank lines tidied", "a\r\n${start electro}b\r\n${end electro} \r\n\r\nc", 0, "a\r\n\r\nc"},
        {"three line ends become two", "a\r\n\r\n\r\nb", 0, "a\r\n\r\nb"},
        {"ends trimmed of blanks and controls", " \t\r\nx y\x01 \r\n", 0, "x y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cMarkedText(QString::fromUtf8(c.text), c.flags).GetText(), QString::fromUtf8(c.expected)) << c.name;
}

TEST(MarkedText, FillsPlaceholdersOnceEach)
{
    cMarkedText text("${EXEPATH}\\Patchrun.exe;${DATAPATH}\\${UNKNOWN};${EXEPATH}", 0);
    text.SetValue("${EXEPATH}", "C:\\old");
    text.SetValue("${EXEPATH}", "C:\\KALWIN\\THERMOX"); // the last value counts
    text.SetValue("${DATAPATH}", "${DATAPATH}\\sub");   // not expanded again
    EXPECT_EQ(text.GetText(), "C:\\KALWIN\\THERMOX\\Patchrun.exe;${DATAPATH}\\sub\\${UNKNOWN};C:\\KALWIN\\THERMOX");
    // GetText leaves the object as it was.
    EXPECT_EQ(text.GetText(), "C:\\KALWIN\\THERMOX\\Patchrun.exe;${DATAPATH}\\sub\\${UNKNOWN};C:\\KALWIN\\THERMOX");

    // Placeholders are filled before the sections are looked at, in ordinal order of their names.
    cMarkedText marked("${A}x${end electro}", 0);
    marked.SetValue("${A}", "${start electro}");
    EXPECT_EQ(marked.GetText(), "");
    // ${A} is not in the text yet when its turn comes, so the ${A} that ${B} brings in afterwards
    // stays as it is. The other order would give "first".
    cMarkedText ordered("${B}", 0);
    ordered.SetValue("${B}", "${A}");
    ordered.SetValue("${A}", "first");
    EXPECT_EQ(ordered.GetText(), "${A}");
}
