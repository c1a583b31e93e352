// The list of all saved projects: its pages and rows from the projects folder, the captions,
// the page foot and the logo.

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/printforms/ClsPrintFormAllPrjList.h"
#include "kivo/print/tests/PrintTestSupport.h"
#include "kivo/printforms/tests/PrintFormsTestSupport.h"
#include "kivo/project/document/ClsKIVOProjectList.h"
#include "shared/ClsProgIniFile.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Gives each test a projects folder of its own and stores its path through a temporary options
// object. Print creates another options object, which finds the path in the settings, so the
// folder has to be set before anything is printed.
class AllProjectsList : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        folder = kivotest::NewFolder(QStringLiteral("objects"));
        cHKProgOptions().SetProjectPath(folder);
    }
    // Saves projects named P01, P02 ... ordered by their purchase-order dates.
    void SaveProjects(int count)
    {
        // P01 is dated 2 January 2024, and each further project a day later. The file names carry
        // no leading zero, so by name p10 would come before p2; rows in the order P01, P02 and so
        // on therefore show that the date decides.
        for (int i = 1; i <= count; ++i) {
            cKIVOProject project;
            project.SetCaption(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
            project.SetObjectZipCode(QStringLiteral("3000"));
            project.SetObjectLocation(QStringLiteral("Bern"));
            project.SetContact(QStringLiteral("Frau Roth"));
            project.SetPurchaseOrderDate(QDate(2024, 1, 1).addDays(i));
            project.SetFileName(folder + QStringLiteral("/p%1.KIVO").arg(i));
            project.Save();
        }
    }
    // The options and the form end with this call, so the returned list has to print without them.
    std::unique_ptr<cPrintList> Print(bool colour = true)
    {
        cHKProgOptions options;
        cPrintFormAllPrjList form(nullptr, cPrntProps(colour, true, true), &options);
        return form.CreatePrintList(QString());
    }
    QString folder;
};

} // namespace

TEST_F(AllProjectsList, ThirtyProjectsToAPageInRowsOfFifty)
{
    // The folder exists but is empty. That gives a list without pages, not one page with a head
    // and no rows.
    EXPECT_EQ(Print()->getPageCount(), 0);
    QDir(folder).removeRecursively();
    EXPECT_EQ(Print()->getPageCount(), 0) << "without a projects folder";

    QDir().mkpath(folder);
    SaveProjects(31);
    auto list = Print();
    ASSERT_EQ(list->getPageCount(), 2);
    const PageTexts first = PrintedPage(*list, 1);
    QList<int> tops;
    // Picks out the captions P01 to P30 by their capital P and length of three. File names such as
    // "p1.KIVO" begin with a small letter and drop out.
    for (const auto& t : first.texts)
        if (t.text.startsWith(u'P') && t.text.size() == 3)
            tops.append(t.rect.top);
    ASSERT_EQ(tops.size(), 30);
    EXPECT_EQ(tops.mid(0, 3), QList<int>({382, 432, 482}));
    for (const auto& t : first.texts) {
        if (t.text == QStringLiteral("P01")) {
            // The row starts at 382 and its text ends at 428, which leaves 4 units before the next
            // row at 432.
            EXPECT_EQ(t.rect.bottom, 428);
            EXPECT_EQ(t.rect.left, 122);
        }
    }
    // The oldest purchase order first; the last project alone at the top of page 2.
    EXPECT_EQ(first.Field(0).indexOf(QStringLiteral("P01")) < first.Field(0).indexOf(QStringLiteral("P30")), true);
    const PageTexts second = PrintedPage(*list, 2);
    EXPECT_TRUE(second.Has(QStringLiteral("P31")));
    for (const auto& t : second.texts) {
        if (t.text == QStringLiteral("P31")) {
            EXPECT_EQ(t.rect.top, 382);
        }
    }
    EXPECT_TRUE(first.Has(QStringLiteral("3000 Bern")));
    EXPECT_TRUE(first.Has(QStringLiteral("p1.KIVO")));
    EXPECT_TRUE(first.Has(QStringLiteral("Frau Roth")));
    // The date as the dialog language writes it (German as in Switzerland), not as the system does.
    EXPECT_TRUE(first.Has(QStringLiteral("02.01.24")));
    // Head, captions of text 2003 and foot.
    EXPECT_TRUE(first.Has(QStringLiteral("Objektliste")));
    for (const char* caption : {"Objekt", "Ort", "Bestelldatum", "Baubeginn", "Bauende", "Datei", "Kontakt"})
        EXPECT_TRUE(first.Has(QLatin1String(caption))) << caption;
    for (const QString& text : {QStringLiteral("Seite 2"), QStringLiteral("von"), QStringLiteral("2"), folder})
        EXPECT_TRUE(second.Has(text)) << text.toStdString();
}

TEST_F(AllProjectsList, ALogoThatCannotBeReadIsReportedOncePerPrint)
{
    SaveProjects(61);
    // The file starts with the signature of a bitmap but goes on with filler bytes, so it exists
    // and looks like an image until it is decoded.
    const QString broken = kivotest::WriteFile(folder + QStringLiteral("/logo.bmp"), QByteArray("BM") + QByteArray(40, 'x'));
    {
        cProgIniFileUAC settings(false);
        settings.GetIniFile()->WriteString(QStringLiteral("user"), QStringLiteral("enterpriselogo"), broken);
    }
    auto list = Print();
    // 61 projects fill two pages of 30 and leave one row for a third. The logo belongs to the page
    // head, so one message for three pages shows that the failure is remembered within a print.
    ASSERT_EQ(list->getPageCount(), 3);
    EXPECT_EQ(display.shown.size(), 1);
}

TEST_F(AllProjectsList, TheLogoFollowsTheColourChoiceAndStaysClearOfTheRows)
{
    SaveProjects(30);
    const QString colour = Shipped(QStringLiteral("logo.wmf"));
    const QString mono = Shipped(QStringLiteral("logosw.wmf"));
    // Prints page 1 into a recorder and returns the second word of its first "image" call, the
    // file path. The path is cut at blanks, so the logo paths used here must not contain one. A
    // page without an image gives an empty string.
    const auto logoOf = [&](bool withColour) {
        auto list = Print(withColour);
        printtest::RecordingVisitor visitor;
        list->print(1, visitor);
        for (const QString& call : visitor.calls)
            if (call.startsWith(QStringLiteral("image ")))
                return call.section(u' ', 1, 1);
        return QString();
    };
    // Without settings both read the default logo of the program folder.
    EXPECT_TRUE(logoOf(true).endsWith(QStringLiteral("images/vurudidazuz.wmf"))) << logoOf(true).toStdString();
    EXPECT_TRUE(logoOf(false).endsWith(QStringLiteral("images/vurudidazuz.wmf")));
    {
        // Colour and mono logos have a key each. The block ends the settings object before the
        // form reads them.
        cProgIniFileUAC settings(false);
        settings.GetIniFile()->WriteString(QStringLiteral("user"), QStringLiteral("enterpriselogo"), colour);
        settings.GetIniFile()->WriteString(QStringLiteral("user"), QStringLiteral("enterpriselogosw"), mono);
    }
    EXPECT_EQ(logoOf(true), colour);
    EXPECT_EQ(logoOf(false), mono);

    cHKProgOptions options;
    const cPrintFormAllPrjList form(nullptr, cPrntProps(true, true, true), &options);
    const sPrintRect logo = form.GetLogoRect();
    const sPrintRect data = form.GetDataRect(1);
    EXPECT_LE(logo.bottom, data.top);
    EXPECT_LE(logo.bottom, 100 + 150) << "above the column captions";
    // The bound works out at 2470, so the logo has to lie within the last 500 units of a page 2970
    // wide.
    EXPECT_GE(logo.left, 2970 - 100 - 400) << "right of the title";
}
