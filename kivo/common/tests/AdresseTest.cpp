/*
 * Checks how an address is written as text and read back, and how currency settings pass through
 * the settings file. The address tests build a value from nine strings or from one text and
 * compare its getters, so a value that slips into a neighbouring field fails. The currency test
 * needs the installation fixture, because a default-made currency takes its values from the
 * settings.
 */
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/testing/Installation.h"

#include <memory>

namespace {

cAdresse Sample()
{
    return cAdresse("Muster AG", "Hauptstrasse 1\r\nPostfach", "8000", "Zürich", "", "", "", "", "4711");
}

// The order is that of the line form, with the contact second. The nine-string constructor takes
// the contact fifth, after the town.
QStringList Fields(const cAdresse& a)
{
    return {a.GetName(), a.GetKontakt(), a.GetAdresse(), a.GetPLZ(),     a.GetOrt(),
            a.GetTel(),  a.GetFax(),     a.GetMail(),    a.GetKundenNo()};
}

} // namespace

TEST(Adresse, LineForm)
{
    // The CR LF inside the address becomes the single token &#0013;, so one pair costs one token.
    EXPECT_EQ(Sample().GetAsLine(), R"("Muster AG", "", "Hauptstrasse 1&#0013;Postfach", "8000", "Zürich", "", "", "", "4711")");
    EXPECT_EQ(cAdresse().GetAsLine(), R"("", "", "", "", "", "", "", "", "")");
}

TEST(Adresse, LineFormRoundTripsEveryField)
{
    const cAdresse tricky("Firma \"Wärme\", Bern", "A\nB\r\nC\rD", "3000", "Bern", "Frau Meier", "031 111", "031 222", "a@b.ch",
                          "K-1, 2");
    const cAdresse back(tricky.GetAsLine());
    QStringList expected = Fields(tricky);
    expected[2] = "A\r\nB\r\nC\r\nD"; // every line break comes back as CR LF
    EXPECT_EQ(Fields(back), expected);
    EXPECT_EQ(back.GetName(), "Firma \"Wärme\", Bern");
    // The stored line stays on one line, so it is safe in a settings value.
    EXPECT_FALSE(tricky.GetAsLine().contains(u'\r'));
    EXPECT_FALSE(tricky.GetAsLine().contains(u'\n'));

    // Nine quoted empty entries must read back as nine empty fields.
    const cAdresse empty(cAdresse().GetAsLine());
    EXPECT_EQ(Fields(empty), QStringList(9));
}

TEST(Adresse, QuotationMarksInAddressLines)
{
    // The nine-string constructor turns double quotation marks into single ones, while parsing a
    // line keeps them. Clone gives single marks too, so the clone of a parsed address can differ
    // from it.
    const cAdresse built("N", "Haus \"Sonne\"", "", "", "", "", "", "", "");
    EXPECT_EQ(built.GetAdresse(), "Haus 'Sonne'");
    const cAdresse parsed(R"("N", "", "Haus ""Sonne""")");
    EXPECT_EQ(parsed.GetAdresse(), "Haus \"Sonne\"");
    std::unique_ptr<cAdresse> clone(parsed.Clone());
    EXPECT_EQ(clone->GetAdresse(), "Haus 'Sonne'");
    EXPECT_EQ(clone->GetName(), "N");
}

TEST(Adresse, CommaTextFillsFieldsInOrder)
{
    // Missing entries leave their fields empty; entries after the ninth, here "j" and "k", are
    // dropped.
    const cAdresse two("Name, Kontakt");
    EXPECT_EQ(Fields(two), QStringList({"Name", "Kontakt", "", "", "", "", "", "", ""}));
    const cAdresse eleven("a,b,c,d,e,f,g,h,i,j,k");
    EXPECT_EQ(Fields(eleven), QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    // Only the complete token becomes a line break; a lone "&" stays text.
    const cAdresse breaks(R"("x", "&#0013;", "&")");
    EXPECT_EQ(breaks.GetKontakt(), "\r\n");
    EXPECT_EQ(breaks.GetAdresse(), "&");
}

TEST(Adresse, DisplayLines)
{
    // Each address line becomes an entry of its own. The line break at the end and the empty town
    // add none, and entries without a blank, such as 8000, stay unquoted. Passing true leaves out
    // the contact.
    cAdresse a("Muster AG", "Hauptstrasse 1\r\nPostfach 12\r\n", "8000", "", "Herr Muster", "t", "f", "m", "k");
    EXPECT_EQ(a.GetAsCommaText(false), R"("Muster AG","Herr Muster","Hauptstrasse 1","Postfach 12",8000)");
    EXPECT_EQ(a.GetAsCommaText(true), R"("Muster AG","Hauptstrasse 1","Postfach 12",8000)");
    a.SetTel("1");
    a.SetFax("2");
    a.SetMail("3");
    EXPECT_EQ(a.GetTel() + a.GetFax() + a.GetMail(), "123");
    EXPECT_EQ(cAdresse("N", "", "", "Bern", "", "", "", "", "").GetAsCommaText(false), "N,Bern");
}

TEST_F(Installation, CurrencyDefaultsAndRoundTrip)
{
    const cWaehrung def;
    EXPECT_EQ(def.GetCurrency(), "CHF");
    EXPECT_EQ(def.GetFormatType(), 0);
    EXPECT_EQ(def.GetPastComma(), 2);
    EXPECT_EQ(def.GetExchangeRate(), 1.0);

    cWaehrung(QStringLiteral("€"), 3, 2, 0.93123456789).Write();
    const cWaehrung back;
    EXPECT_EQ(back.GetCurrency(), QStringLiteral("€"));
    EXPECT_EQ(back.GetFormatType(), 3);
    EXPECT_EQ(back.GetPastComma(), 2);
    EXPECT_DOUBLE_EQ(back.GetExchangeRate(), 0.93123456789);

    // Each value falls back by itself: the unreadable rate gives 1.0, and the currency beside it
    // is still read.
    WriteUserIni("[language]\nexchangerate=abc\npastcomma=2.5\nformattype=x\ncurrency=\"£\"\n");
    const cWaehrung bad;
    EXPECT_EQ(bad.GetExchangeRate(), 1.0);
    EXPECT_EQ(bad.GetPastComma(), 2);
    EXPECT_EQ(bad.GetFormatType(), 0);
    EXPECT_EQ(bad.GetCurrency(), QStringLiteral("£"));
}
