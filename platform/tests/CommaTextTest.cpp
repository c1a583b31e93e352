#include "platform/CommaText.h"
#include "platform/testing/Cost.h"

#include <gtest/gtest.h>
#include <string_view>

using platform::JoinCommaText;
using platform::SplitCommaText;

TEST(CommaText, SplitsLikeTheWindowLibrary)
{
    struct Case {
        const char* text;
        QStringList entries;
    };
    for (const Case& c : {Case{"64,120,50", {"64", "120", "50"}},
                          {"", {}},
                          {"  a , b ", {"a", "b"}},
                          {"a b,c", {"a", "b", "c"}}, // a blank separates outside quotes
                          {"\"Neu Anlage\",\"x,y\",z", {"Neu Anlage", "x,y", "z"}},
                          {"\"sagt \"\"hallo\"\"\"", {"sagt \"hallo\""}},
                          {"a,,b", {"a", "", "b"}},
                          {"a,", {"a", ""}},
                          {"\"\"", {""}},
                          {"\"open", {"open"}}})
        EXPECT_EQ(SplitCommaText(c.text), c.entries) << c.text;
}

TEST(CommaText, JoinRoundTrips)
{
    for (const QStringList& l : {QStringList{"64", "120"}, QStringList{"Neu Anlage", "x,y", "\"q\"", ""}, QStringList{""},
                                 QStringList{}, QStringList{"ä", "€uro"}})
        EXPECT_EQ(SplitCommaText(JoinCommaText(l)), l) << JoinCommaText(l).toStdString();
    EXPECT_EQ(JoinCommaText({"a b", "c"}), "\"a b\",c");
}

// A settings value damaged by a crash holds NUL bytes; they end the text as in the window library.
TEST(CommaText, NulEndsTheText)
{
    struct Case {
        QString text;
        QStringList entries;
    };
    const auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    using namespace std::string_view_literals;
    for (const Case& c : {Case{text("64,\0"
                                    "120"sv),
                               {"64", ""}},
                          {text("\0"
                                "a,b"sv),
                           {}},
                          {text("ab\0cd,e"sv), {"ab"}},
                          {text("a \0 b"sv), {"a"}},
                          {text("\"in \0quotes\",x"sv), {"in "}},
                          {text("a,b\0"sv), {"a", "b"}},
                          {text("\0\0\0"sv), {}}})
        EXPECT_EQ(SplitCommaText(c.text), c.entries) << c.text.toStdString();
}

// Every saved list passes the join: an entry of quotes doubles each of them in one pass, not by
// moving the rest of the entry for every quote.
TEST(CommaText, JoiningGrowsWithTheQuotesAndNoFaster)
{
    const auto join = [](int quotes) {
        const QString joined = JoinCommaText({QString(quotes, u'"'), QStringLiteral("x")});
        ASSERT_EQ(joined.size(), 2 * qsizetype(quotes) + 4);
    };
    const double ratio = kivotest::CostRatio(join, 1'000'000, 8'000'000, 3, 12);
    EXPECT_LT(ratio, 12) << "8 times the quotes cost " << ratio << " times";
    EXPECT_EQ(SplitCommaText(JoinCommaText({QStringLiteral("a\"\"b\""), QStringLiteral("\"")})),
              QStringList({QStringLiteral("a\"\"b\""), QStringLiteral("\"")}));
}

// A damaged text of millions of tiny entries would cost gigabytes as a list: beyond the bound it
// gives none, up to it every entry.
TEST(CommaText, ATextBeyondAnyListGivesNoEntries)
{
    constexpr qsizetype bound = qsizetype(1) << 20;
    const QString atBound = QStringLiteral("\"\",").repeated(bound / 3);
    EXPECT_EQ(SplitCommaText(atBound).size(), bound / 3 + 1);
    EXPECT_TRUE(SplitCommaText(atBound + QStringLiteral("\"\",\"\"")).isEmpty());
}
