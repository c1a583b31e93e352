#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include <QLocale>

namespace {

// A language file with the texts the helpers below read, installed as the program's German file.
class TextHelpers : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        kivotest::WriteFile(Prog() + "language/german.ini", "[strings]\n"
                                                            "1013=Support anrufen\n"
                                                            "1100=Zeile 1%0000000D%0000000AZeile 2\n"
                                                            "1101=Datei @1 fehlt (@1)\n"
                                                            "1102=Preis in $waehrung, Rabatt 5 %\n"
                                                            "1103=Weiter?\n"
                                                            "1104=Fehler. $supportcallmsg\n");
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }
};

} // namespace

TEST_F(TextHelpers, ExpandTextMacrosTable)
{
    cWaehrung(QStringLiteral("€"), 0, 2, 1.0).Write();
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"ohne Makro", "ohne Makro"},
        {"A%0000000D%0000000AB", "A\r\nB"},
        {"%00000041xyz", "Axyz"},
        {"%41ghijklZ", "AZ"},               // two digits, six other characters swallowed
        {"%000000C4", QStringLiteral("Ä")}, // codes above 127 through Windows-1252
        {"%00000080", QStringLiteral("€")},
        {"%0000014A", "J"}, // only the lowest eight bits
        {"ab%4", "ab4"},    // a "%" just before the last character is dropped
        {"%4", "4"},
        {"%00000000x", "x"}, // code 0 adds no NUL
        // Percentages stay as written: no hexadecimal digit follows the "%".
        {"Rabatt 5 % auf alles", "Rabatt 5 % auf alles"},
        {"Rabatt 10%", "Rabatt 10%"},
        {"100%!", "100%!"},
        {"in $waehrung", QStringLiteral("in €")},
        {"$waehrung$waehrung", QStringLiteral("€€")},
        {"Hilfe: $supportcallmsg", "Hilfe: Support anrufen"},
        {"%00000024waehrung", "$waehrung"}, // a "$" made by an escape is not a macro
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTextMacros(c.in), c.out) << c.in.toStdString();
}

TEST_F(TextHelpers, TextsByNumberAreReadRawAndShownExpanded)
{
    RecordingDisplay display;
    EXPECT_EQ(GetTextById(1100), "Zeile 1%0000000D%0000000AZeile 2");
    ShowInfoById(1100);
    ShowWarningById(1102);
    ShowErrorById(1104);
    ShowErrorByIdParam(1101, "a%41$waehrung");
    ShowInfoByIdParam(1101, "x.ini");
    ASSERT_EQ(display.shown.size(), 5);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Information);
    EXPECT_EQ(display.shown[0].text, "Zeile 1\r\nZeile 2");
    EXPECT_EQ(display.shown[1].kind, iMessageDisplay::Kind::Warning);
    EXPECT_EQ(display.shown[1].text, "Preis in CHF, Rabatt 5 %");
    EXPECT_EQ(display.shown[2].kind, iMessageDisplay::Kind::Error);
    EXPECT_EQ(display.shown[2].text, "Fehler. Support anrufen");
    // Both "@1" replaced; the parameter itself is not expanded.
    EXPECT_EQ(display.shown[3].text, "Datei a%41$waehrung fehlt (a%41$waehrung)");
    EXPECT_EQ(display.shown[4].text, "Datei x.ini fehlt (x.ini)");
}

TEST_F(TextHelpers, MessagesGoToTheHandlersTarget)
{
    RecordingDisplay display;
    cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    ShowErrorById(1100);
    ShowInfoById(1100);
    cKIVOErrorHandler::GetInstance()->SetTarget(nullptr);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(TextHelpers, QuestionsAskTheDisplayAndReturnItsAnswer)
{
    RecordingDisplay display;
    display.answer = iMessageDisplay::Cancel;
    EXPECT_EQ(AskQuestionById(1103, true), 2);
    display.answer = iMessageDisplay::No;
    EXPECT_EQ(AskQuestionById(1100, false), 7);
    EXPECT_EQ(display.asked, QList<QString>({"Weiter?", "Zeile 1\r\nZeile 2"}));
}

TEST_F(TextHelpers, MissingNumberIsReportedAndShownAsItsDigits)
{
    RecordingDisplay display;
    ShowErrorById(4711);
    ASSERT_EQ(display.shown.size(), 2);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_EQ(display.shown[0].caption, "4711");
    EXPECT_TRUE(display.shown[0].text.startsWith("invalid string id detected:\r\n\r\n4711\r\nlanguage file: "));
    EXPECT_EQ(display.shown[1].text, "4711");
    EXPECT_EQ(GetTextById(-5), "-5");
}

namespace {

// Runs `check` under each Swiss locale Qt knows; skips the ones it lacks.
template <class F>
void ForSwissLocales(F check)
{
    for (const char* name : {"de_CH", "fr_CH", "it_CH"}) {
        const QLocale locale(QString::fromLatin1(name));
        if (locale.name() != QLatin1String(name)) {
            std::printf("locale %s not available, skipped\n", name);
            continue;
        }
        QLocale::setDefault(locale);
        SCOPED_TRACE(name);
        check(locale.decimalPoint());
    }
}

} // namespace

// The program's numbers keep their point whatever the locale (fr_CH writes a comma).
TEST_F(Installation, FloatToTextKeepsThePointInEveryLocale)
{
    ForSwissLocales([](const QString&) {
        struct Case {
            double value;
            int decimals;
            QString text;
        };
        const Case cases[] = {
            {1234.5, 2, "1234.50"}, // no grouping
            {-0.125, -1, "-0.125"},
            {3.0, -1, "3.0"},
            {0.1, -1, "0.1"},
            {2.675, 2, "2.68"}, // halves away from zero on the decimal digits
            {-2.5, 0, "-3"},
            {0.004, 2, "0.00"},
            {-0.004, 2, "0.00"}, // no minus sign on a zero
            {99.996, 2, "100.00"},
            {1.0 / 3.0, 5, "0.33333"},
            {123456789.123, 1, "123456789.1"},
            {0.1, 20, "0.10000000000000000000"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(FloatToText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
        EXPECT_TRUE(FloatToText(1e20, 2).contains(QStringLiteral("E+20")));
    });
}

TEST_F(Installation, TextToDateTime)
{
    ForSwissLocales([](const QString&) {
        EXPECT_EQ(TextToDateTime("15.03.2024"), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        EXPECT_EQ(TextToDateTime("15.03.2024 14:30"), QDateTime(QDate(2024, 3, 15), QTime(14, 30)));
        EXPECT_EQ(TextToDateTime("1.2.2023 08:05:09"), QDateTime(QDate(2023, 2, 1), QTime(8, 5, 9)));
        EXPECT_EQ(TextToDateTime("15/03/2024"), QDateTime(QDate(2024, 3, 15), QTime(0, 0))); // on the retry
        EXPECT_EQ(TextToDateTime("15.03.24").date(), QDate(2024, 3, 15));
        const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
        EXPECT_EQ(TextToDateTime("Montag"), fallback);
        EXPECT_EQ(TextToDateTime("31.02.2024"), fallback);
        EXPECT_EQ(TextToDateTime(""), fallback);
        EXPECT_EQ(TextToDateTime("15.03.2024 25:00"), fallback);
    });
}

TEST_F(Installation, ProgramFolderPlaceholder)
{
    const QString collapsed = CollapseProgPath(Prog() + "Objects/Kunde A");
    EXPECT_EQ(collapsed, "$progpath\\Objects/Kunde A");
    // A folder that does not exist yet comes back as typed, to be made so.
    EXPECT_EQ(ExpandProgPath(collapsed), Prog() + "Objects/Kunde A");
    // What is stored keeps its case, so an existing folder comes back whatever its letters.
    for (const char* name : {"Objekte/Großkunden", "Straße/ÄÖÜ"}) {
        const QString folder = Prog() + QString::fromUtf8(name);
        QDir().mkpath(folder);
        const QString stored = CollapseProgPath(folder);
        EXPECT_EQ(stored, "$progpath\\" + QString::fromUtf8(name));
        EXPECT_EQ(ExpandProgPath(stored), folder) << name;
    }
    // The program folder is found in any case.
    EXPECT_EQ(CollapseProgPath(Prog().toUpper() + "Daten"), "$progpath\\Daten");
    EXPECT_EQ(CollapseProgPath("/x" + Prog() + "y"), "/x" + Prog() + "y");
    // The placeholder in capitals still counts; the rest keeps its letters.
    EXPECT_EQ(ExpandProgPath("$PROGPATH\\Language\\German.ini"), Prog() + "Language/German.ini");
    EXPECT_EQ(ExpandProgPath("$ProgPath\\daten"), Prog() + "daten");
    EXPECT_EQ(ExpandProgPath("/Kein/Platzhalter"), "/Kein/Platzhalter");
    EXPECT_EQ(CollapseProgPath("/Anderswo/x"), "/Anderswo/x");
    // On a case-sensitive file system an existing file is found whatever the case stored.
    kivotest::WriteFile(Prog() + "Language/German.INI", "[strings]\n");
    EXPECT_EQ(ExpandProgPath("$progpath\\language\\german.ini"), Prog() + "Language/German.INI");
}

TEST(TextHelpersPlain, IsDigitChar)
{
    EXPECT_TRUE(IsDigitChar(u'0'));
    EXPECT_TRUE(IsDigitChar(u'9'));
    EXPECT_FALSE(IsDigitChar(u'a'));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663))); // an Arabic-Indic digit is no digit here
}
