/*
 * Checks the three map functions on small texts written in place, with no files or fixture. The
 * context and alias tests send their text through SplitLines first, as real callers do, so they
 * depend on its line splitting as well. Each compares the complete resulting map, which also
 * catches entries that should have been left out.
 */
#include "kivo/common/help/HelpMaps.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpMaps, ContextLinesGiveNamesAndNumbers)
{
    const QStringList lines = helpmaps::SplitLines("#define IDH_MAIN\t3\r\n"
                                                   "#define IDH_BIG\t123456\r\n" // no context number: they end at 65535
                                                   "#define IDH_LAST\t65535\r\n"
                                                   "#define IDH_ZERO\t0\n"
                                                   "#define IDH_TEXT\tabc\n"
                                                   "#define IDH_MIXED\t12a\n"
                                                   "  #define IDH_INDENTED\t5\n"
                                                   "#define IDH_BLANK 6\n" // no tab
                                                   "#define IDH_MAIN\t4\n" // the first number stays
                                                   "#define IDH_PADDED\t 0042 \n"
                                                   "#define \t7\n"
                                                   "// comment\n");
    std::map<QString, int> numbers;
    helpmaps::ReadContextLines(lines, numbers);
    // Four of the twelve lines survive. " 0042 " is trimmed and read as decimal, giving 42, and an
    // empty name before the tab is accepted as a key.
    EXPECT_EQ(numbers, (std::map<QString, int>{{"IDH_MAIN", 3}, {"IDH_LAST", 65535}, {"IDH_PADDED", 42}, {"", 7}}));
}

TEST(HelpMaps, AliasLinesGivePagesOfKnownNames)
{
    // IDH_EMPTY has a number, so its absence from the result is due to the empty page alone.
    const std::map<QString, int> numbers = {{"IDH_MAIN", 3}, {"IDH_PRINT", 21}, {"IDH_EMPTY", 5}, {"IDH_TWICE", 8}};
    std::map<int, QString> pages;
    helpmaps::ReadAliasLines(helpmaps::SplitLines("IDH_MAIN=main.html\n"
                                                  "IDH_UNKNOWN=unknown.html\n"
                                                  "IDH_EMPTY=\n"
                                                  "IDH_PRINT = print.html\n"
                                                  "idh_twice=first.html\n"
                                                  "IDH_TWICE=second.html\n"
                                                  "no equals sign\n"
                                                  "=nameless.html\n"
                                                  "IDH_MAIN=other.html\n"),
                             numbers, pages);
    // "idh_twice" counts as the first line of its name, but only exact names have numbers.
    EXPECT_EQ(pages, (std::map<int, QString>{{3, "main.html"}, {21, "print.html"}}));
}

TEST(HelpMaps, LinesOfEveryEncodingAndLineEnd)
{
    // Each of the three line ends occurs once, and the last line needs none.
    EXPECT_EQ(helpmaps::SplitLines("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    // The byte order mark must not stay in front of the first line, and the final line end adds no
    // empty line.
    EXPECT_EQ(helpmaps::SplitLines("\xEF\xBB\xBFK\xC3\xB6rper\n"), QStringList{"Körper"});
    // The byte F6 can't occur in valid UTF-8, which sends the whole text to the fallback.
    EXPECT_EQ(helpmaps::SplitLines("K\xF6rper\n"), QStringList{"Körper"}) << "Windows-1252 when not UTF-8";
    EXPECT_TRUE(helpmaps::SplitLines(QByteArray()).isEmpty());
}

} // namespace
