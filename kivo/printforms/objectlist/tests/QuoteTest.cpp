// The quote letter: its letter head, the article texts of its lines, its closing block, the quote
// number that only a real output takes, and the letter of a sample project as a PDF file.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/printforms/objectlist/tests/FormTestSupport.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/print/tests/PrintTestSupport.h"
#include "kivo/printforms/objectlist/ClsPrintFormQuote.h"
#include "platform/CommaText.h"
#include "platform/IniFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>

using namespace formtest;

namespace {

std::vector<SectionDef> QuoteSections()
{
    std::vector<int> head = Range(401, 421);
    head.push_back(105);
    return {
        {"header", {}, 300},           {"footer", {}, 100},           {"dataheader", head, 60},
        {"line", Range(501, 516), 60}, {"surcharge", {601, 602}, 50}, {"datafooter", Range(600, 612), 60},
    };
}

// Prints quote letters for the tests below from a generated definition instead of the shipped one.
// SetUp writes the user file before it creates the options, because the abbreviation HM reaches
// the letter head and the quote number through options->GetUser(). TearDown goes the other way
// round and drops the options before the base fixture ends.
class Quote : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        WriteUserIni("[user]\nabbreviation=HM\n");
        options = std::make_unique<cHKProgOptions>();
        // The shared project starts without a client, so a test that checks the address block has
        // to set its own.
        project->SetClientAddress(nullptr);
    }
    void TearDown() override
    {
        options.reset();
        FormTest::TearDown();
    }
    // Each call makes a new form and replaces the one held in the member, while the project stays
    // the same. Two calls are therefore two letters of one project: what the form remembers starts
    // afresh, what the project stores carries over.
    std::unique_ptr<cPrintList> Print(bool withPrices = true, bool preview = false)
    {
        form = std::make_unique<cPrintFormQuote>(project.get(), kA4, cPrntProps(false, withPrices, true), options->GetUser());
        // The preview flag has to be set before CreatePrintList, because a quote number is taken
        // while the list is being built.
        form->SetPreview(preview);
        return form->CreatePrintList(Definition(DefinitionFile(QuoteSections())));
    }
    // The one text of a field in a section of page 1.
    static QString Field(const QStringList& body, const char* section, int field, int occurrence = 0)
    {
        const QString prefix = QString::number(field);
        // A recorded text is the field id, then '=' or '#', then the value: "402=Muster AG" gives
        // "Muster AG" for field 402. Comparing the separator along with the digits keeps a short
        // id from matching a longer one that begins the same way. The first match wins.
        for (const QString& t : Section(body, section, occurrence))
            if (t.startsWith(prefix + u'=') || t.startsWith(prefix + u'#'))
                return t.mid(prefix.size() + 1);
        // A marker instead of an empty string lets a test tell a field that was not printed from
        // one printed with no text.
        return QStringLiteral("<none>");
    }
    QString Text(const char* key) const { return GetTranslator()->GetText("printforms", key, false); }

    std::unique_ptr<cHKProgOptions> options;
    std::unique_ptr<cPrintFormQuote> form;
};

} // namespace

// AddressFields is static, so neither a project nor a definition is needed. The first two lines
// keep a field each and whatever follows is joined with '\n' into the third. Shorter input, the
// empty address included, is padded to three fields, and CRLF and LF breaks give the same result.
TEST(QuoteLetter, AddressLinesSplitIntoThreeFields)
{
    struct Case {
        QString address;
        QStringList fields;
    };
    const std::vector<Case> cases = {
        {"Haus A\r\nHauptstrasse 1\r\nPostfach 12\r\n2. Stock", {"Haus A", "Hauptstrasse 1", "Postfach 12\n2. Stock"}},
        {"Haus A\nHauptstrasse 1\nPostfach 12\n2. Stock", {"Haus A", "Hauptstrasse 1", "Postfach 12\n2. Stock"}},
        {"Hauptstrasse 1", {"Hauptstrasse 1", "", ""}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cPrintFormQuote::AddressFields(c.address), c.fields) << c.address.toStdString();
}

TEST(QuoteLetter, AQuoteIsValidForNinetyDays)
{
    // In the form of the letter's other dates, the dialog language's short one, on a system whose
    // own locale is another: the German pattern with a French month never comes back.
    for (const QLocale& system : {QLocale::c(), QLocale(QLocale::French, QLocale::Switzerland)}) {
        kivotest::LocaleScope locale{system};
        for (int language : {1, 2, 3}) {
            SCOPED_TRACE(language);
            cDialogSprache().SetNewLanguage(language);
            // From 1 December, 30 days lead to the 31st, 31 more to the end of January, and the
            // remaining 29 to 29 February, as 2024 is a leap year. From 15 January it is 16 + 29 +
            // 31 + 14 days, which ends on 14 April.
            EXPECT_EQ(cPrintFormQuote::ValidUntilText(QDate(2023, 12, 1)), "29.02.24");
            EXPECT_EQ(cPrintFormQuote::ValidUntilText(QDate(2024, 1, 15)), "14.04.24");
        }
    }
    // The dialog language outlives the temporary that sets it, and this test has no fixture to
    // restore it, so it is put back to 1 for the tests that follow.
    cDialogSprache().SetNewLanguage(1);
}

TEST_F(Quote, TheLetterHeadAddressesTheClient)
{
    // The project keeps its remark as comma text, where an entry with blanks stands in quotes.
    // Field 105 hands it on in that form, so the check below splits it before comparing.
    project->SetComment(QStringLiteral("\"Bitte mit Montage\""));
    const cAdresse client(QStringLiteral("Muster AG"), QStringLiteral("Haus A\r\nHauptstrasse 1\r\nPostfach 12\r\n2. Stock"),
                          QStringLiteral("4600"), QStringLiteral("Olten"), QStringLiteral("Frau Muster"),
                          QStringLiteral("062 000 00 00"), QStringLiteral("062 000 00 01"), QStringLiteral("info@muster.example"),
                          QStringLiteral("K-77"));
    project->SetClientAddress(&client);
    const QStringList body = PageBody(*Print());
    EXPECT_EQ(Field(body, "dataheader", 401),
              Text("Adr_Line1") + ' ' + Text("Adr_Line2") + ' ' + Text("Adr_Line4") + ' ' + Text("Adr_Line5"));
    EXPECT_EQ(Field(body, "dataheader", 402), "Muster AG");
    EXPECT_EQ(Field(body, "dataheader", 403), "Haus A");
    EXPECT_EQ(Field(body, "dataheader", 404), "Hauptstrasse 1");
    // The address has four lines but the letter head has three fields for them, so the third and
    // fourth share field 405 as two comma text entries.
    EXPECT_EQ(platform::SplitCommaText(Field(body, "dataheader", 405)), QStringList({"Postfach 12", "2. Stock"}));
    EXPECT_EQ(Field(body, "dataheader", 406), "4600 Olten");
    EXPECT_EQ(Field(body, "dataheader", 407), "062 000 00 01");
    EXPECT_EQ(Field(body, "dataheader", 412), "HM");
    EXPECT_TRUE(Field(body, "dataheader", 417).startsWith(Text("Quote_Title") + " KIVO"));
    // The contact "Frau Muster" yields a salutation text followed by the surname alone, while
    // field 419 keeps the contact as entered.
    EXPECT_EQ(Field(body, "dataheader", 418), Text("Quote_Anrede2") + " Muster");
    EXPECT_EQ(Field(body, "dataheader", 419), "Frau Muster");
    EXPECT_EQ(Field(body, "dataheader", 420), "K-77");
    EXPECT_EQ(platform::SplitCommaText(Field(body, "dataheader", 105)), QStringList({"Bitte mit Montage"}));
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Quote, AProjectWithoutClientAddressPrintsAnEmptyAddressBlock)
{
    AddAccessory(QStringLiteral("Konsole"), 20.0);
    const QStringList body = PageBody(*Print());
    // The fields must be absent, not merely empty: an empty text would come back as "" and fail
    // here. The accessory shows that the rest of the letter still prints.
    for (int field : {402, 403, 404, 405, 406, 407, 419, 420})
        EXPECT_EQ(Field(body, "dataheader", field), "<none>") << field;
    EXPECT_EQ(Field(body, "dataheader", 418), Text("Best_AnredeLine1"));
    EXPECT_EQ(Field(body, "line", 515), "Konsole");
}

TEST_F(Quote, OnlyARealOutputTakesAQuoteNumber)
{
    const QString title = Text("Quote_Title");
    // The preview has to come first. Once the project holds a number, a preview shows it too, and
    // this check for a bare title would no longer mean anything.
    EXPECT_EQ(Field(PageBody(*Print(true, true)), "dataheader", 417), title + ' ');
    EXPECT_EQ(project->GetQuoteNo(), QString());
    EXPECT_FALSE(platform::IniFile::Shared(UserIni())->ValueExists("global", "lastquoteid"));

    const QString first = Field(PageBody(*Print()), "dataheader", 417);
    const QString number = project->GetQuoteNo();
    // A number taken on 5 March 2025 would begin with KIVO20250305-HM-. What follows the
    // abbreviation is left open here; the next checks compare the number as a whole.
    EXPECT_TRUE(number.startsWith("KIVO" + QDate::currentDate().toString("yyyyMMdd") + "-HM-")) << number.toStdString();
    EXPECT_EQ(first, title + ' ' + number);
    // Later letters, previews or not, repeat it.
    EXPECT_EQ(Field(PageBody(*Print()), "dataheader", 417), first);
    EXPECT_EQ(Field(PageBody(*Print(true, true)), "dataheader", 417), first);
    EXPECT_EQ(project->GetQuoteNo(), number);
}

TEST_F(Quote, CeilingPanelsShowTheirMessageOncePerLetter)
{
    for (int i = 0; i < 3; ++i)
        AddPanel(Data(120, "CA 6", 3000, 800));
    const QString message = GetTranslator()->GetText("strings", "1073", false);
    Print();
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, message);
    Print();
    // The count goes from one to two because Print made a new form. Three panels in one letter
    // still give a single message.
    EXPECT_EQ(display.shown.size(), 2);
}

TEST_F(Quote, LinesCarryTheirArticleTextsAndCustomArticlesTheirPictureAndColour)
{
    AddRadiator(Data(100, "PL 22", 1000, 1200), 400.0);
    AddAccessory(QStringLiteral("Konsole"), 20.0);
    cHKProgPrjEleCustom& plain = AddCustom(QStringLiteral("Sonderteil"), 50.0);
    cHKProgPrjEleCustom& connected = AddCustom(QStringLiteral("Verteiler"), 80.0);
    cHKProgPrjEleCustom& none = AddCustom(QStringLiteral("Leer"), 10.0);
    cAnschlussDef two(true);
    two.SetCode(QStringLiteral("1234"));
    two.Add(cAnschluss(1, 1, 10));
    two.Add(cAnschluss(2, 1, 30));
    connected.GetCustomData().SetConnection(two);
    // A definition that is set but has no connections must print like an article that was given
    // none, so "Leer" gets no picture.
    none.GetCustomData().SetConnection(cAnschlussDef(true));
    (void)plain;

    auto list = Print(false);
    const QStringList body = PageBody(*list);
    EXPECT_EQ(Field(body, "line", 515, 0), "Flachheizkörper");
    EXPECT_EQ(Field(body, "line", 515, 1), "Konsole");
    EXPECT_EQ(Field(body, "line", 515, 2), "Sonderteil");
    // A custom article without colour prints the default colour.
    EXPECT_EQ(Field(body, "line", 510, 2), "9016");
    // Without prices the price fields carry the dotted blank.
    EXPECT_EQ(Field(body, "line", 511, 0), "................");
    // The picture is a group of kind 12 in the line; only the definition with connections has one.
    std::vector<int> pictures;
    cPrintAttributList* page = list->getPage(1);
    for (int i = 0; i < page->getCount(); ++i) {
        // An element that is not a group gives a null pointer, which ends the inner loop at once.
        // Its zero is stored all the same, so positions in the vector match positions on the page
        // and the picture of "Verteiler" has to appear at index 4.
        auto* group = dynamic_cast<cPrintAttributList*>(page->getElement(i));
        int n = 0;
        for (int k = 0; group && k < group->getCount(); ++k)
            if (auto* inner = dynamic_cast<cPrintAttributList*>(group->getElement(k)); inner && inner->getKind() == 12)
                ++n;
        pictures.push_back(n);
    }
    // Data header, radiator, accessory, the three custom articles, data footer.
    EXPECT_EQ(pictures, std::vector<int>({0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(Quote, TheClosingBlockCountsThePositionsAndStatesConditionsAndValidity)
{
    AddRadiator(Data(100, "PL 22", 1000, 1200), 400.0);
    AddAccessory(QStringLiteral("Konsole"), 20.0);
    project->SetPurchaseOrderDate(QDate(2023, 12, 1));
    const QStringList body = PageBody(*Print());
    EXPECT_EQ(Field(body, "datafooter", 602), "0.00");
    // The letter rounds nothing, so each printed total is the sum of the printed figures above it.
    const auto amount = [&](int field) { return Field(body, "datafooter", field).toDouble(); };
    EXPECT_NEAR(amount(605), amount(601) + amount(602), 0.001);
    EXPECT_NEAR(amount(607), amount(605), 0.001) << "no delivery fees";
    EXPECT_NEAR(amount(609), amount(607) + amount(608), 0.001);
    EXPECT_EQ(Field(body, "datafooter", 610), "2");
    EXPECT_EQ(platform::SplitCommaText(Field(body, "datafooter", 611)),
              QStringList({"KIVO (01.04.25)", Text("Quote_KonditionenText3b")}));
    EXPECT_EQ(Field(body, "datafooter", 612), Text("Quote_GueltigBis") + " 29.02.24");

    // Conditions with quotes and commas of their own still print as one line.
    const QString language = Prog() + QStringLiteral("language/german.ini");
    QByteArray text = kivotest::ReadFile(language);
    // The new words go in right behind the key, so the old text stays as the end of the line.
    // SetLanguage then has to load the file again before the texts are read.
    text.replace("Quote_KonditionenText3b=", "Quote_KonditionenText3b=Preise \"netto\", franko, ");
    kivotest::WriteFile(language, text);
    SetLanguage(1);
    const QString conditions = Text("Quote_KonditionenText3b");
    // Stops the test if the changed file was not loaded; the comparison below would otherwise set
    // the old text against itself and prove nothing about quotes and commas.
    ASSERT_TRUE(conditions.startsWith("Preise \"netto\", franko, ")) << conditions.toStdString();
    EXPECT_EQ(platform::SplitCommaText(Field(PageBody(*Print()), "datafooter", 611)),
              QStringList({"KIVO (01.04.25)", conditions}));
}
