// The VAT factor of a date and the greeting line of a letter.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsVatSalutation.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Without a time the result is midnight, the first moment of the day, which the cases use for the
// start of a new rate.
QDateTime At(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

TEST_F(PrintTest, VatFactorFollowsTheRateOfTheDate)
{
    // Each change of rate is tested from both sides: the last minute of the old year and midnight
    // of the new one. The last rate has no end, so 2031 still gives 1.081.
    struct {
        QDateTime date;
        double factor;
    } cases[] = {
        {At(1999, 6, 1), 1.076}, {At(2010, 12, 31, 23, 59), 1.076}, {At(2011, 1, 1), 1.08},  {At(2017, 12, 31, 23, 59), 1.08},
        {At(2018, 1, 1), 1.077}, {At(2023, 12, 31, 23, 59), 1.077}, {At(2024, 1, 1), 1.081}, {At(2031, 7, 1), 1.081},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VatFactor(c.date), c.factor) << c.date.toString().toStdString();
}

TEST_F(PrintTest, VatFactorOfTheSettingsHoldsForEveryDate)
{
    // The setting is the factor itself, not a percentage. It overrides the rates of both dates,
    // which would otherwise be 1.076 and 1.081.
    WriteUserIni("[global]\ntax=1.1\n");
    EXPECT_DOUBLE_EQ(VatFactor(At(2005, 1, 1)), 1.1);
    EXPECT_DOUBLE_EQ(VatFactor(At(2025, 1, 1)), 1.1);
    // A value that is not a number is ignored, and the rate of the date applies again.
    WriteUserIni("[global]\ntax=much\n");
    EXPECT_DOUBLE_EQ(VatFactor(At(2025, 1, 1)), 1.081);
}

TEST_F(PrintTest, SalutationReplacesTheLeadingWordByTheGreetingOfItsKind)
{
    UseLanguageFile("[printforms]\nBest_AnredeLine1=Sehr geehrte Damen und Herren\nQuote_Anrede1=T1\n"
                    "Quote_Anrede2=T2\nQuote_Anrede3=T3\nQuote_Anrede4=T4\n");
    // A leading word counts only in its exact case and with something after it; otherwise the
    // general greeting is used. Abbreviations are matched up to their dot, so a blank after the
    // dot stays and gives two blanks in the result.
    struct {
        const char* name;
        const char* greeting;
    } cases[] = {
        {"Herr Meier", "T1 Meier"},
        {"Hr.Meier", "T1 Meier"},
        {"Hr. Meier", "T1  Meier"},
        {"Monsieur Roux", "T1 Roux"},
        {"Mr.Smith", "T1 Smith"},
        {"Signore Neri", "T1 Neri"},
        {"Madame Dubois", "T2 Dubois"},
        {"Mme.Dubois", "T2 Dubois"},
        {"Signora Neri", "T2 Neri"},
        {"Frau Herr", "T2 Herr"},
        {"Fräulein Roth", "T3 Roth"},
        {"Signorina Neri", "T3 Neri"},
        {"Frl.Roth", "T3 Roth"},
        {"Famiglia Rossi", "T4 Rossi"},
        {"Fam. Huber", "T4  Huber"},
        {"Dr. Herr Meier", "Sehr geehrte Damen und Herren"},
        {"herr Meier", "Sehr geehrte Damen und Herren"},
        {"Herr", "Sehr geehrte Damen und Herren"},
        {"", "Sehr geehrte Damen und Herren"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cSalutation(QString::fromUtf8(c.name)).GetSalutation(), QString::fromUtf8(c.greeting)) << c.name;
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(PrintTest, SalutationTextsShipInEveryLanguage)
{
    // These expectations repeat the wording of the shipped German file and must change along with
    // it.
    UseShippedLanguage();
    EXPECT_EQ(cSalutation("Herr Meier").GetSalutation(), "Sehr geehrter Herr Meier");
    EXPECT_EQ(cSalutation("Meier AG").GetSalutation(), "Sehr geehrte Damen und Herren");
    EXPECT_TRUE(display.shown.isEmpty());
}
