// Colours: finish flags as one number and as words, a typed-in colour's surcharge, and the lookup
// in a colour list.

#include "kivo/database/ClsHKFarbe.h"
#include "shared/ClsProgIniFile.h"

#include <gtest/gtest.h>

namespace {

// Builds a colour that differs only in code and flags. The name, surcharge and screen colour are
// fixed, and the text cases below show that the name never appears in the colour text.
cHKFarbe ColourWith(const QString& code, std::set<int> flags)
{
    return cHKFarbe(code, QStringLiteral("name"), cDiscount(), 0x123456, std::move(flags));
}

} // namespace

TEST(Colour, FlagsAsOneNumberAndTheirTest)
{
    struct Case {
        std::set<int> flags;
        int sum;
        bool has0, has2;
    };
    // GetFlags adds the members up, while HasFlag asks whether a value is a member and does not
    // test bits: {1, 2} and {3} both give 3, but only the first has flag 2. An empty set counts as
    // having flag 0, just as {0} does, and {8} does not.
    const Case cases[] = {
        {{}, 0, true, false},     {{0}, 0, true, false}, {{8}, 8, false, false},
        {{1, 2}, 3, false, true}, {{2}, 2, false, true}, {{3}, 3, false, false},
    };
    for (const Case& c : cases) {
        const cHKFarbe colour = ColourWith(QStringLiteral("9016"), c.flags);
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(colour.GetFlags(), c.sum);
        EXPECT_EQ(colour.HasFlag(0), c.has0);
        EXPECT_EQ(colour.HasFlag(2), c.has2);
    }
    // A combined value stays one member.
    const cHKFarbe combined(QStringLiteral("x"), QStringLiteral("x"), cDiscount(), 0, 3);
    EXPECT_EQ(combined.GetFlagSet(), std::set<int>{3});
    // A bit test would answer true here, since 3 & 1 is 1. The set holds the single member 3, so
    // flag 1 is absent.
    EXPECT_FALSE(combined.HasFlag(1));
}

TEST(Colour, TextShowsTheFinishWords)
{
    struct Case {
        const char* code;
        std::set<int> flags;
        const char* text;
    };
    // The words come as Cr, Zn, ESLB whatever order the set is given in. Cr and Zn are joined with
    // a comma and a space, ESLB with a bare comma, and an empty code leaves no separator in front.
    // A code that already reads as its one word is not doubled, yet "Zn" with {1, 2} ends in Zn
    // again because Cr comes between. 0x40 and 0x80 have no word.
    const Case cases[] = {
        {"9016", {2}, "9016, Cr"},
        {"9016", {2, 1}, "9016, Cr, Zn"},
        {"9016", {8}, "9016,ESLB"},
        {"9016", {1, 8}, "9016, Zn,ESLB"},
        {"", {2}, "Cr"},
        {"", {8}, "ESLB"},
        {"Cr", {2}, "Cr"},
        {"Zn", {1, 2}, "Zn, Cr, Zn"},
        {"9016", {0x40, 0x80}, "9016"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourWith(QString::fromLatin1(c.code), c.flags).GetColorText(), QString::fromLatin1(c.text));
}

TEST(Colour, ATypedInColourCostsTheSettingsFactorUnlessItIsTheStandardWhite)
{
    // The start value is an amount of 5.0 with type 1, so a surcharge left over from before would
    // show in the checks below.
    cHKFarbe colour(QStringLiteral("old"), QStringLiteral("old"), cDiscount(5.0, 1, 0), 7, 0);
    colour.SetColor(QStringLiteral("3000"), nullptr);
    EXPECT_EQ(colour.GetCode(), QStringLiteral("3000"));
    EXPECT_EQ(colour.GetName(), QStringLiteral("3000"));
    EXPECT_EQ(colour.GetAddPrice(), cDiscount(1.22, 2, 0));

    colour.SetColor(QStringLiteral("9016"), nullptr);
    EXPECT_EQ(colour.GetAddPrice(), cDiscount(1.0, 2, 0));

    // The factor is written after the colour was built and used, so SetColor has to look it up at
    // the call: 5010 then costs 1.4 instead of 1.22.
    cProgIniFileUAC().GetIniFile()->WriteFloat(QStringLiteral("global"), QStringLiteral("selfdefcolor"), 1.4);
    colour.SetColor(QStringLiteral("5010"), nullptr);
    EXPECT_EQ(colour.GetAddPrice(), cDiscount(1.4, 2, 0));
    // The key must go before the calculator cases, because the declining one expects 1.22 again.
    // The checks above are EXPECT_, so a failed one still reaches this line.
    cProgIniFileUAC().GetIniFile()->DeleteKey(QStringLiteral("global"), QStringLiteral("selfdefcolor"));

    // A calculator that takes the colour decides; one that declines leaves the standard rule.
    struct Calculator : IHKFarbPreisCalculator {
        bool takes;
        explicit Calculator(bool t) : takes(t) {}
        bool CalcColorPrice(cHKFarbe& c, cDiscount& surcharge) override
        {
            // The colour already carries the new code when the calculator is asked, so a
            // calculator can price by it.
            EXPECT_EQ(c.GetCode(), QStringLiteral("7016"));
            if (takes)
                surcharge = cDiscount(40.0, 1, 0);
            return takes;
        }
    };
    Calculator taking(true), declining(false);
    colour.SetColor(QStringLiteral("7016"), &taking);
    EXPECT_EQ(colour.GetAddPrice(), cDiscount(40.0, 1, 0));
    // The code is the same as in the call before, so the 40.0 of the taking calculator must not
    // survive a refusal.
    colour.SetColor(QStringLiteral("7016"), &declining);
    EXPECT_EQ(colour.GetAddPrice(), cDiscount(1.22, 2, 0));
}

TEST(Colour, EqualityIgnoresTheScreenColourOnly)
{
    // Each line below changes one argument against this colour: the screen colour stays equal,
    // while flags, surcharge and name each make a difference.
    const cHKFarbe a(QStringLiteral("9016"), QStringLiteral("white"), cDiscount(), 1, 2);
    EXPECT_EQ(a, cHKFarbe(QStringLiteral("9016"), QStringLiteral("white"), cDiscount(), 2, 2));
    EXPECT_NE(a, cHKFarbe(QStringLiteral("9016"), QStringLiteral("white"), cDiscount(), 1, 1));
    EXPECT_NE(a, cHKFarbe(QStringLiteral("9016"), QStringLiteral("white"), cDiscount(1.1, 2, 0), 1, 2));
    EXPECT_NE(a, cHKFarbe(QStringLiteral("9016"), QStringLiteral("weiss"), cDiscount(), 1, 2));
}

TEST(Colour, ListFindsByCodeFirstThenByTheLastName)
{
    cHKFarbListe list(4);
    list.Add(cHKFarbe(QStringLiteral("1"), QStringLiteral("white"), cDiscount(), 0, 0));
    list.Add(cHKFarbe(QStringLiteral("2"), QStringLiteral("white"), cDiscount(), 0, 0));
    // This entry's code equals the name of the two before it. A code match wins even though it
    // stands later in the list.
    list.Add(cHKFarbe(QStringLiteral("white"), QStringLiteral("other"), cDiscount(), 0, 0));
    list.Add(cHKFarbe(QStringLiteral("3"), QStringLiteral("grey"), cDiscount(), 0, 0));
    EXPECT_EQ(list.Find(QStringLiteral("white"))->GetCode(), QStringLiteral("white"));
    // With no code "grey" the name decides, and this later entry hides "3".
    list.Add(cHKFarbe(QStringLiteral("4"), QStringLiteral("grey"), cDiscount(), 0, 0));
    EXPECT_EQ(list.Find(QStringLiteral("grey"))->GetCode(), QStringLiteral("4"));
    EXPECT_EQ(list.Find(QStringLiteral("black")), nullptr);

    struct Codes : IHKFarbListParser {
        QStringList seen;
        void Parse(const cHKFarbe& c) override { seen << c.GetCode(); }
    } codes;
    list.ForEach(codes);
    // ForEach visits in the order of adding and gives all five colours, though the list was built
    // with 4.
    EXPECT_EQ(codes.seen, (QStringList{"1", "2", "white", "3", "4"}));
}
