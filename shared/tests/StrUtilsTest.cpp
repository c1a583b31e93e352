/*
 * Fixes the edge cases of the splitting, replacing and counting helpers, with small tables first
 * and megabyte inputs last. The SplitAt functions take the head off the text passed in and leave
 * the rest in it, so a loop that runs until the text is empty visits the pieces in order.
 */
#include "shared/StrUtils.h"

#include <gtest/gtest.h>

TEST(StrUtils, SplitAtChar)
{
    struct Case {
        const char* in;
        const char* head;
        const char* rest;
    };
    // Text without the separator and text ending in it both leave an empty rest, so "abc" and
    // "abc;" cannot be told apart afterwards.
    for (const Case& c : {Case{"a;b;c", "a", "b;c"}, {"abc", "abc", ""}, {"abc;", "abc", ""}, {";x", "", "x"}, {"", "", ""}}) {
        QString text = c.in;
        EXPECT_EQ(SplitAtChar(text, ';'), c.head) << c.in;
        EXPECT_EQ(text, c.rest) << c.in;
    }
}

TEST(StrUtils, SplitAtString)
{
    QString text = "key=>value=>more";
    EXPECT_EQ(SplitAtString(text, "=>"), "key");
    EXPECT_EQ(text, "value=>more");
    QString none = "plain";
    EXPECT_EQ(SplitAtString(none, "=>"), "plain");
    EXPECT_EQ(none, "");
}

TEST(StrUtils, StrReplace)
{
    struct Case {
        const char* in;
        const char* search;
        const char* repl;
        bool all;
        const char* out;
    };
    // Inserted text is not searched either: "aaa" with a replaced by aa gives six letters and ends
    // there. An empty search string changes nothing.
    for (const Case& c : {Case{"aaa", "a", "aa", true, "aaaaaa"},
                          {"aXbXc", "X", "Y", false, "aYbXc"},
                          {"aXbXc", "X", "Y", true, "aYbYc"},
                          {"abc", "", "Y", true, "abc"},
                          {"abab", "ab", "", true, ""},
                          {"aab", "ab", "a", true, "aa"}, // the join "a"+"a" is not searched again
                          {"xyz", "q", "r", true, "xyz"}}) {
        QString text = c.in;
        const QString result = StrReplace(text, c.search, c.repl, c.all);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_EQ(result, c.out) << c.in;
    }
}

TEST(StrUtils, CountChar)
{
    EXPECT_EQ(CountChar("a;b;;c", ';'), 3);
    EXPECT_EQ(CountChar("", ';'), 0);
    EXPECT_EQ(CountChar("abc", ';'), 0);
}

TEST(StrUtils, SplitToList)
{
    QStringList list{"before"};
    // The result is the length of the whole list, not the number of pieces added: one entry was
    // there and three join it.
    EXPECT_EQ(SplitToList("a;;b", list, ';'), 4);
    EXPECT_EQ(list, QStringList({"before", "a", "", "b"}));
    QStringList l2;
    // A separator at the very end adds no empty piece, unlike the doubled separator above.
    EXPECT_EQ(SplitToList("a;b;", l2, ';'), 2);
    EXPECT_EQ(l2, QStringList({"a", "b"}));
    QStringList l3;
    EXPECT_EQ(SplitToList("", l3, ';'), 0);
}

// Texts from outside (an address field, a server list, a state-file line) reach these helpers at
// megabyte sizes; a copy of the whole text per occurrence turns such an input into minutes.
TEST(StrUtils, MegabyteTextsWithManyOccurrences)
{
    const int pieces = 1'000'000;
    const QString many = QString("a;").repeated(pieces);

    QString replaced = many;
    StrReplace(replaced, ";", "<>", true);
    // Each two-character piece grows to three.
    EXPECT_EQ(replaced.size(), 3 * pieces);
    EXPECT_TRUE(replaced.startsWith("a<>a<>"));
    EXPECT_TRUE(replaced.endsWith("a<>"));

    QStringList list;
    EXPECT_EQ(SplitToList(many, list, ';'), pieces);
    EXPECT_EQ(list.front(), "a");
    EXPECT_EQ(list.back(), "a");

    QString rest = many;
    int count = 0;
    while (!rest.isEmpty()) {
        // ASSERT_EQ leaves the test at the first wrong piece; the loop could otherwise run on if
        // the rest stopped shrinking.
        ASSERT_EQ(SplitAtChar(rest, ';'), "a");
        ++count;
    }
    EXPECT_EQ(count, pieces);

    QString restString = QString("ab=>").repeated(pieces);
    count = 0;
    while (!restString.isEmpty()) {
        ASSERT_EQ(SplitAtString(restString, "=>"), "ab");
        ++count;
    }
    EXPECT_EQ(count, pieces);
}
