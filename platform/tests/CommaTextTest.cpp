#include "platform/CommaText.h"

#include <gtest/gtest.h>

using platform::JoinCommaText;
using platform::SplitCommaText;

TEST(CommaText, SplitsLikeTheWindowLibrary)
{
    struct Case { const char* text; QStringList entries; };
    for (const Case& c : {Case{"64,120,50", {"64", "120", "50"}},
                          {"", {}},
                          {"  a , b ", {"a", "b"}},
                          {"a b,c", {"a", "b", "c"}},               // a blank separates outside quotes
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
