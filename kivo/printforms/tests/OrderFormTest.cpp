// The order form over definition files of the tests' own: where its pages break, what its lines,
// surcharge block and data footer print, and how it fails.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/connections/ClsAnschlussDefMorvell.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/printforms/ClsPrintFormAngebot.h"
#include "kivo/printforms/ClsPrintFormCommand.h"
#include "kivo/printforms/tests/PrintFormsTestSupport.h"
#include "platform/CommaText.h"
#include "shared/ClsProgIniFile.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// A line of height 200 with every line field, a data header of 220, a surcharge block and a data
// footer of 40 each, no page header or footer.
const QByteArray kFlowForm = R"([fonts]
text="Liberation Sans",0,30,0
[dataheader]
e001=001,416,0,0,1000,220,,0,text,-1
[line]
e001=001,501,0,0,90,40,,0,text,-1
e002=001,502,100,0,190,40,,0,text,-1
e003=001,503,200,0,290,40,,0,text,-1
e004=001,504,300,0,690,40,,0,text,-1
e005=001,505,700,0,790,40,,0,text,-1
e006=001,506,800,0,890,40,,0,text,-1
e007=001,507,900,0,990,40,,0,text,-1
e008=001,508,1000,0,1090,40,,0,text,-1
e009=001,509,1100,0,1190,40,,0,text,-1
e010=001,510,1200,0,1290,40,,0,text,-1
e011=001,511,1300,0,1390,40,,0,text,-1
e012=001,512,1400,0,1490,40,,0,text,-1
e013=001,513,1500,0,1590,40,,0,text,-1
e014=001,514,1600,0,1690,40,,0,text,-1
e015=001,515,1700,0,1790,40,,0,text,-1
e016=001,516,1800,0,2000,200,,0,text,-1
[surcharge]
e001=001,601,0,0,1000,40,,0,text,-1
e002=001,602,1000,0,2000,40,,0,text,-1
[datafooter]
e001=001,600,0,0,100,40,,0,text,-1
e002=001,601,100,0,200,40,,0,text,-1
e003=001,602,200,0,300,40,,0,text,-1
e004=001,603,300,0,400,40,,0,text,-1
e005=001,604,400,0,500,40,,0,text,-1
e006=001,605,500,0,600,40,,0,text,-1
e007=001,606,600,0,700,40,,0,text,-1
e008=001,607,700,0,800,40,,0,text,-1
e009=001,608,800,0,900,40,,0,text,-1
e010=001,609,900,0,1000,40,,0,text,-1
e011=001,701,0,0,100,40,,0,text,-1
e012=001,702,0,0,100,40,,0,text,-1
e013=001,703,0,0,100,40,,0,text,-1
e014=001,704,0,0,100,40,,0,text,-1
e015=001,801,0,0,100,40,,0,text,-1
e016=001,901,0,0,100,40,,0,text,-1
e017=001,902,0,0,100,40,,0,text,-1
)";

// A page of 2500 without header or footer: the whole page is available.
const cPrintFormRanges kPage(2500, 2100, 0, 0, 0, 0);

// Tests here describe a project, print it and read the result back by field number, the second
// value of an entry in the form definition. A new test therefore needs its field in a section of
// kFlowForm, or a changed copy of that form passed to Print. Fields 601 and 602 stand in two
// sections, so a project with custom colours yields two texts for each of them.
class OrderForm : public FormTest {
protected:
    // Prints on kPage, so that a test can work out page breaks from the heights in the form alone.
    // A test that needs the shipped layout builds its cPrintFormCommand itself, because that
    // layout wants other page ranges.
    std::unique_ptr<cPrintList> Print(cKIVOProject& project, bool withPrices = true, bool withComment = true,
                                      const QByteArray& form = kFlowForm)
    {
        cPrintFormCommand command(&project, kPage, cPrntProps(true, withPrices, withComment));
        return command.CreatePrintList(Definition(form));
    }
    // Lines (field 501) on each page.
    static QList<int> LinesPerPage(cPrintList& list)
    {
        // Field 501 is printed once per position, so counting it counts lines whatever their
        // height. A page without lines still adds an entry: a project without positions gives {0},
        // not an empty list.
        QList<int> out;
        for (int page = 1; page <= list.getPageCount(); ++page)
            out.append(int(PrintedPage(list, page).Field(501).size()));
        return out;
    }
};

} // namespace

TEST_F(OrderForm, PagesBreakWhereTheLinesNoLongerFit)
{
    // 220 + 11 x 200 + 40 + 40 = 2500 fills page 1 (the surcharge block counts even when it is
    // not printed); a page without the data header takes 12.
    const struct {
        int records;
        QList<int> lines;
    } cases[] = {
        {0, {0}}, {11, {11}}, {12, {11, 1}}, {23, {11, 12}}, {24, {11, 12, 1}},
    };
    for (const auto& c : cases) {
        cKIVOProject project;
        Plain(project);
        for (int i = 0; i < c.records; ++i)
            project.AddElement(Custom(10, 1));
        auto list = Print(project);
        EXPECT_EQ(LinesPerPage(*list), c.lines) << c.records << " records";
        // The data header stands on the first page only, the totals on the last.
        EXPECT_EQ(PrintedPage(*list, 1).One(416), QStringLiteral("Schulhaus Nord"));
        EXPECT_EQ(PrintedPage(*list, list->getPageCount()).Field(609).size(), 1);
        // The line counts alone would not show a block that is printed past the end of the paper,
        // so the lowest printed edge of every page is checked as well.
        for (int page = 1; page <= list->getPageCount(); ++page)
            EXPECT_LE(PrintedPage(*list, page).Bottom(), 2500) << c.records << " records, page " << page;
    }
}

// Eleven lines at their defined height of 200 fit on one page, as the test before this one shows.
// Here a filled line is 5 x 100 = 500 high, so 220 + 4 x 500 = 2220 leaves no room for a fifth on
// page 1. The break has to go by the height after filling, not by the height in the form.
TEST_F(OrderForm, LinesThatGrowWhenFilledStillStayOnTheirPage)
{
    // Field 516 as a block that takes as many lines as its text: a radiator with five executions
    // and a comment prints five lines of 100 in place of one.
    QByteArray form = kFlowForm;
    // QByteArray::replace leaves the text as it is when nothing matches. The search text must
    // therefore follow kFlowForm character for character; after a change to that entry this test
    // would go on with a field that does not grow.
    form.replace("e016=001,516,1800,0,2000,200,,0,text,-1", "e016=002,516,1800,0,2000,200,,100,-1,0,text,-1");
    cKIVOProject project;
    Plain(project);
    for (int i = 0; i < 11; ++i) {
        auto radiator = Radiator(100, 1, 1000);
        // The keys differ in their last two numbers, 30 to 34, so the five executions are
        // distinct. Printed in pairs they give three items, which with the heading in front and
        // the comment behind make the five lines the test counts on.
        cHKProgExecutionList executions;
        for (int k = 0; k < 5; ++k)
            executions.emplace_back(cConstructionDispatchKey(1, 12, 1, 30 + k, 30 + k), QStringLiteral("A%1").arg(k), cDiscount(),
                                    QString(), 0, 0, 0, 0);
        radiator->GetRadData().SetExecutions(executions);
        radiator->SetComment(QStringLiteral("Nische"));
        project.AddElement(std::move(radiator));
    }
    auto list = Print(project, true, true, form);
    // More than one page is the proof that the lines did grow. Without it the check of the lower
    // edges would also pass on a single page of lines that kept their height of 200.
    ASSERT_GT(list->getPageCount(), 1);
    for (int page = 1; page <= list->getPageCount(); ++page)
        EXPECT_LE(PrintedPage(*list, page).Bottom(), 2500) << "page " << page;
}

namespace {

// Writes the settings a test of the totals needs: the VAT factor and the delivery fee.
void UseVatAndFee(double vat, double fee)
{
    // The rate is stored as a factor, 1.081 for 8.1 %, and so is the fee: 1.01 adds one percent.
    // Both are read from the settings when the order is printed, so the call has to come before
    // Print, and a later call replaces the values of an earlier one.
    cProgIniFileUAC settings(false);
    settings.GetIniFile()->WriteFloat(QStringLiteral("global"), QStringLiteral("tax"), vat);
    kivosettings::WriteFloat(kivosettings::DeliveryAddFee, fee);
}

} // namespace

TEST_F(OrderForm, LinesOfEveryKindPrintTheirFields)
{
    // The five positions are a radiator, two accessories, a custom article and a ceiling panel.
    // Each list below holds one field down the page in that order, so index 0 is the radiator and
    // index 4 the panel.
    cKIVOProject project;
    Plain(project);
    auto radiator = Radiator(1234.5, 2, 1200, 10);
    radiator->SetRoomNo(QStringLiteral("B 12"));
    radiator->GetRadData().SetMainColor(cHKFarbe(QStringLiteral("9016"), QStringLiteral("Weiss"), cDiscount(), 0, 0));
    project.AddElement(std::move(radiator));
    project.AddElement(Accessory(12.345, 1, QStringLiteral("K-12"), QStringLiteral("Konsole")));
    // An accessory without an article number prints its name alone, with no slash in front, where
    // the one above reads "K-12 / Konsole".
    project.AddElement(Accessory(5, 3, QString(), QStringLiteral("Stopfen")));
    // Half a piece checks two things at once: the quantity keeps its decimal as "0.5", while whole
    // quantities print without one, and the line total 0.5 x 99.99 = 49.995 is rounded up to
    // 50.00.
    project.AddElement(Custom(99.99, 0.5, QStringLiteral("Montage")));
    // The panel is given a model and a length but no price. It is printed as a line all the same,
    // with "auf Anfrage" in its price fields, whereas the offer refuses a ceiling panel with an
    // error.
    auto panel = std::make_unique<cHKProgPrjEleDSP>();
    SetRecordText(panel->GetDSPData().GetHeatingData().ModelText, QStringLiteral("Caelo 6"));
    panel->GetDSPData().GetHeatingData().Len = 3000;
    project.AddElement(std::move(panel));

    auto list = Print(project);
    ASSERT_EQ(list->getPageCount(), 1);
    const PageTexts page = PrintedPage(*list, 1);
    EXPECT_EQ(page.Field(501), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(page.Field(502), QStringList({"B 12", "", "", "", ""}));
    EXPECT_EQ(page.Field(503), QStringList({"2", "1", "3", "0.5", "1"}));
    EXPECT_EQ(page.Field(504), QStringList({"Planora 22", "K-12 / Konsole", "Stopfen", "Montage", "Caelo 6"}));
    // The length stands alone unless the radiator has a fourth value, which follows after a slash:
    // 1200 and 10 give "1200/10". The panel prints its length in the same field; accessories and
    // custom articles leave it empty.
    EXPECT_EQ(page.Field(505), QStringList({"1200/10", "", "", "", "3000"}));
    EXPECT_EQ(page.Field(510)[0], QStringLiteral("9016"));
    // Maker 1 rounds radiators to whole units (1234.5 is 1235), accessories to cents.
    EXPECT_EQ(page.Field(511), QStringList({"1235.00", "12.35", "5.00", "99.99", "auf Anfrage"}));
    EXPECT_EQ(page.Field(512), QStringList({"2470.00", "12.35", "15.00", "50.00", "auf Anfrage"}));
    EXPECT_EQ(page.Field(514), QStringList({"2470.00", "12.35", "15.00", "50.00", "auf Anfrage"}));
    EXPECT_EQ(page.Field(513)[4], QString());
    // Without executions nor coupling a radiator prints no execution text.
    EXPECT_EQ(page.Field(516)[0], QString());
    // The panel has no price, so the totals are on demand too.
    EXPECT_EQ(page.One(609), QStringLiteral("auf Anfrage"));
    EXPECT_EQ(page.One(602), QStringLiteral("-"));
}

// In the first case the VAT is 8.1 % of the net 1000, not of the 1010 with the fee (that would be
// 81.81), and the fee is added beside it: 1010 + 81 = 1091. In the third, the two cents go into
// the net, 101 + 0.02 = 101.02, and the VAT of 8.18 is added to that, so the printed column still
// adds up to 109.20.
TEST_F(OrderForm, TotalsAddVatAndRoundToFiveCents)
{
    const struct {
        double price, fee;
        // These are the printed texts of fields 602, 605 and 606, 607, 608 and 609. The net is the
        // one after the rounding difference has been added, which is why it differs from the price
        // in the last two cases.
        const char *rounding, *net, *payable, *vat, *total;
    } cases[] = {
        // N 1000, A 10, F 1.081: T = 1091.00 needs no rounding.
        {1000, 1.01, "0.00", "1000.00", "1010.00", "81.00", "1091.00"},
        // N 100: T = 108.10.
        {100, 1.0, "0.00", "100.00", "100.00", "8.10", "108.10"},
        // N 101: T = 109.181, rounded by two cents to 109.20.
        {101, 1.0, "0.02", "101.02", "101.02", "8.18", "109.20"},
        // Far above the range of a 32-bit cent count: T = 32430000.03243, two cents to ...05.
        {30000000.03, 1.0, "0.02", "30000000.05", "30000000.05", "2430000.00", "32430000.05"},
    };
    for (const auto& c : cases) {
        UseVatAndFee(1.081, c.fee);
        cKIVOProject project;
        Plain(project);
        project.AddElement(Custom(c.price, 1));
        auto list = Print(project);
        const PageTexts page = PrintedPage(*list, 1);
        // Custom articles without a custom colour print no surcharge block, so the footer's is the
        // one text with the number 602 on the page.
        EXPECT_EQ(page.One(602), QLatin1String(c.rounding)) << c.price;
        EXPECT_EQ(page.One(605), QLatin1String(c.net)) << c.price;
        EXPECT_EQ(page.One(606), QLatin1String(c.net)) << c.price;
        EXPECT_EQ(page.One(607), QLatin1String(c.payable)) << c.price;
        EXPECT_EQ(page.One(608), QLatin1String(c.vat)) << c.price;
        EXPECT_EQ(page.One(609), QLatin1String(c.total)) << c.price;
        EXPECT_EQ(page.One(801), QStringLiteral("MWST 8.10%"));
        EXPECT_EQ(page.One(603), QStringLiteral("0"));
        EXPECT_EQ(page.One(604), QStringLiteral("0.00 kg"));
    }
}

TEST_F(OrderForm, LineTotalsAreThePrintedUnitPricesTimesTheQuantityAndTheTotalsTheirSum)
{
    // Unit prices finer than cents (typed, or in another currency): each line multiplies the
    // unit price as printed, and the gross total adds the printed line totals.
    UseVatAndFee(1.081, 1.0);
    cKIVOProject project;
    Plain(project);
    // The three prices sit where rounding is delicate. 2.175 has no exact binary form and is
    // stored slightly below its value, yet has to print as 2.18; 7.834 goes down; 0.125 is an
    // exact half and goes up to 0.13, where rounding halves to the even digit would give 0.12.
    project.AddElement(Custom(2.175, 18));
    project.AddElement(Custom(7.834, 4));
    project.AddElement(Custom(0.125, 2.5));
    auto list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    EXPECT_EQ(page.Field(511), QStringList({"2.18", "7.83", "0.13"}));
    // 18 x 2.18, 4 x 7.83, 2.5 x 0.13 = 0.325 rounded once.
    EXPECT_EQ(page.Field(512), QStringList({"39.24", "31.32", "0.33"}));
    // 39.24 + 31.32 + 0.33 = 70.89. The net total below is less although nothing is taken off,
    // because it starts from the unrounded prices: 18 x 2.175 is 39.15, where 18 x 2.18 is 39.24.
    // The two must not be derived from one another.
    EXPECT_EQ(page.One(600), QStringLiteral("70.89"));
    // Net 39.15 + 31.34 + 0.31 = 70.80; VAT 8.1 % of it 5.7348, printed 5.73; before VAT and
    // rounding 76.53, two cents to 76.55; before VAT 70.82 and to pay 70.82 + 5.73.
    EXPECT_EQ(page.One(601), QStringLiteral("70.80"));
    EXPECT_EQ(page.One(608), QStringLiteral("5.73"));
    EXPECT_EQ(page.One(602), QStringLiteral("0.02"));
    EXPECT_EQ(page.One(607), QStringLiteral("70.82"));
    EXPECT_EQ(page.One(609), QStringLiteral("76.55"));
}

// With a net of 1000 the VAT amount is ten times the rate, so label and amount can be compared at
// a glance. UseVatAndFee must not be called here, because a rate in the settings would take the
// place of the one chosen by date. The last case depends on the clock of the machine and holds as
// long as 8.1 % is the rate of the day.
TEST_F(OrderForm, TheVatRateFollowsTheDeliveryDateAndTodayWithoutOne)
{
    // No rate in the settings: the date decides.
    const struct {
        QDate delivery;
        const char *label, *vat;
    } cases[] = {
        {QDate(2010, 6, 1), "MWST 7.60%", "76.00"},
        {QDate(2015, 6, 1), "MWST 8.00%", "80.00"},
        {QDate(2020, 6, 1), "MWST 7.70%", "77.00"},
        {QDate(2025, 6, 1), "MWST 8.10%", "81.00"},
        // Unset: the order is delivered from today on, not before 2011.
        {QDate(), "MWST 8.10%", "81.00"},
    };
    for (const auto& c : cases) {
        cKIVOProject project;
        Plain(project);
        project.SetDeliveryDate(c.delivery);
        project.AddElement(Custom(1000, 1));
        auto list = Print(project);
        const PageTexts page = PrintedPage(*list, 1);
        EXPECT_EQ(page.One(801), QLatin1String(c.label)) << c.delivery.toString().toStdString();
        EXPECT_EQ(page.One(608), QLatin1String(c.vat)) << c.delivery.toString().toStdString();
    }
}

// Prices left out on request print as "-", prices that cannot be given as "auf Anfrage". Field 602
// reads "-" in both situations, so the total in 609 is the field that tells them apart. The VAT
// label loses its percentage too, as that would state part of the calculation.
TEST_F(OrderForm, WithoutPricesNeitherLinesNorTotalsShowAPrice)
{
    cKIVOProject project;
    Plain(project);
    project.AddElement(Radiator(800, 1, 1000));
    project.AddElement(Custom(50, 2));
    auto list = Print(project, false);
    const PageTexts page = PrintedPage(*list, 1);
    for (int field : {511, 512, 513, 514})
        EXPECT_EQ(page.Field(field), QStringList({"-", "-"})) << field;
    for (int field : {600, 601, 602, 605, 606, 607, 608, 609})
        EXPECT_EQ(page.One(field), QStringLiteral("-")) << field;
    EXPECT_EQ(page.One(801), QStringLiteral("MWST"));
}

TEST_F(OrderForm, ARefusedPriceKeepsTheOtherLinesAndPutsTheTotalsOnDemand)
{
    cKIVOProject project;
    Plain(project);
    project.AddElement(Custom(40, 1));
    auto blocked = Custom(60, 1);
    // The discounts are copied, changed and set again; changing the copy alone would leave the
    // article as it was. This first entry is what sets the article apart from its two neighbours,
    // and it is enough to have the price refused.
    cDiscounts discounts = blocked->GetDiscounts();
    discounts.set(0, cDiscount(1.0, 3, 0));
    blocked->SetDiscounts(discounts);
    project.AddElement(std::move(blocked));
    project.AddElement(Custom(20, 1));
    auto list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    // The refused article stands in the middle on purpose: the 20.00 after it shows that the print
    // goes on past a refusal. The totals do not add up the remaining 40 and 20, since such a sum
    // would look like the price of the whole order.
    EXPECT_EQ(page.Field(514), QStringList({"40.00", "auf Anfrage", "20.00"}));
    // Field 513 states the refusal as well, unlike the line of a ceiling panel, which leaves this
    // field empty.
    EXPECT_EQ(page.Field(513)[1], QStringLiteral("auf Anfrage"));
    EXPECT_EQ(page.One(609), QStringLiteral("auf Anfrage"));
    EXPECT_EQ(page.One(602), QStringLiteral("-"));
}

TEST_F(OrderForm, ExecutionsCouplingAndCommentsMakeOneItemEach)
{
    // Field 516 as a block: one printed line per comma-text item.
    QByteArray form = kFlowForm;
    form.replace("e016=001,516,1800,0,2000,200,,0,text,-1", "e016=002,516,1800,0,2000,200,,40,-1,0,text,-1");
    // Builds a radiator with `count` executions named A, B, C and so on. With a count of 0 the
    // executions are not set at all, so the coupled case shows what the coupling prints by itself.
    const auto withExecutions = [](int count, const QString& comment, bool coupled) {
        auto radiator = Radiator(100, 1, 1000);
        cHKProgExecutionList executions;
        for (int k = 0; k < count; ++k)
            executions.emplace_back(cConstructionDispatchKey(1, 12, 1, 30 + k, 30 + k), QString(QChar(u'A' + k)), cDiscount(),
                                    QString(), 0, 0, 0, 0);
        if (count > 0)
            radiator->GetRadData().SetExecutions(executions);
        if (coupled) {
            cAnschlussDef connection(true);
            connection.SetCode(QStringLiteral("K:12"));
            radiator->GetRadData().SetConnection(connection);
        }
        radiator->SetComment(comment);
        return radiator;
    };
    const struct {
        int executions;
        bool coupled;
        QString comment;
        // Three executions take an item each and five are paired, so both print three items
        // between heading and comment. The comment's item is kept when it is empty, as the second
        // case shows, and the coupled radiator has an empty item before it. These blanks take up
        // printed lines and belong to the expected result.
        QStringList lines;
    } cases[] = {
        {3, false, "bis Freitag", {"Ausführung: ", "+ A", "+ B", "+ C", "bis Freitag"}},
        {5, false, "", {"Ausführung: ", "+ A + B", "+ C + D", "+ E", ""}},
        // A comment with quotes of its own stays one line, quotes and all.
        {1, false, "Typ \"Bad\", links", {"Ausführung: ", "+ A", "Typ \"Bad\", links"}},
        {0, true, "Ecke", {"Ausführung: ", "Gekoppelt", "", "Ecke"}},
    };
    for (const auto& c : cases) {
        cKIVOProject project;
        Plain(project);
        project.AddElement(withExecutions(c.executions, c.comment, c.coupled));
        auto list = Print(project, true, true, form);
        const PageTexts page = PrintedPage(*list, 1);
        // The field is one comma text in which an item with quotes or commas of its own is quoted.
        // Splitting it gives back the items themselves, so the third case fails if the comment was
        // joined in without quoting and fell apart at its comma.
        const QStringList lines = platform::SplitCommaText(page.One(516));
        EXPECT_EQ(lines, c.lines) << c.executions << " executions, comment " << c.comment.toStdString();
    }
}

TEST_F(OrderForm, TheConnectionSketchStandsInItsRadiatorsRow)
{
    // A radiator whose executions make its row grow, then two accessories, in the shipped layout.
    const QString definition = Shipped(QStringLiteral("command.ini"));
    // No executions keep the first row at its ordinary height, four make it grow. The labels have
    // to stay within the row in both cases, so the sketch must not be placed by a fixed row
    // height.
    for (int executions : {0, 4}) {
        SCOPED_TRACE(executions);
        cKIVOProject project;
        Plain(project);
        auto radiator = Radiator(100, 1, 1000);
        cHKProgExecutionList list;
        for (int k = 0; k < executions; ++k)
            list.emplace_back(cConstructionDispatchKey(1, 12, 1, 30 + k, 30 + k), QStringLiteral("Variante %1").arg(k),
                              cDiscount(), QString(), 0, 0, 0, 0);
        if (executions > 0)
            radiator->GetRadData().SetExecutions(list);
        // Flow and return of 1/2" at the bottom: "VL" and "RL" beside their lead lines.
        cAnschlussDef connection(false);
        connection.Add(cAnschluss(2, 3, 1));
        connection.Add(cAnschluss(3, 3, 4));
        connection.SetCode(QStringLiteral("1234"));
        radiator->GetRadData().SetConnection(connection);
        project.AddElement(std::move(radiator));
        project.AddElement(Accessory(12.5, 2, QStringLiteral("K-1"), QStringLiteral("Konsole")));
        project.AddElement(Accessory(3.5, 4, QStringLiteral("D-8"), QStringLiteral("Dübelset")));
        cPrintFormCommand command(&project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
        auto printed = command.CreatePrintList(definition);
        const PageTexts page = PrintedPage(*printed, 1);
        std::vector<int> rowTops;
        for (const auto& t : page.texts)
            if (t.id == 501)
                rowTops.push_back(t.rect.top);
        ASSERT_EQ(rowTops.size(), 3u);
        int labels = 0;
        // The labels carry no field number, so they are picked by place: id 0 and between 1082 and
        // 1300 across. The limit of 60 above the row is wider than the 10 allowed below, and there
        // is no lower limit, so a label that has slipped a little is still picked and fails
        // instead of being passed over.
        for (const auto& t : page.texts) {
            if (t.id != 0 || t.rect.left < 1082 || t.rect.right > 1300 || t.rect.top < rowTops[0] - 60)
                continue;
            ++labels;
            EXPECT_LT(t.rect.bottom, rowTops[1]) << t.text.toStdString() << " runs into the next row";
            EXPECT_GE(t.rect.top, rowTops[0] - 10) << t.text.toStdString();
        }
        // One label for the flow and one for the return. The count also keeps the test from
        // passing when the filter above finds nothing to check.
        EXPECT_EQ(labels, 2);
    }
}

TEST_F(OrderForm, TheConnectionSketchNamesFlowAndReturnInTheDialogLanguage)
{
    const QString definition = Shipped(QStringLiteral("command.ini"));
    QStringList german;
    for (int language : {1, 2, 3}) {
        SCOPED_TRACE(language);
        // The language has to be set before the two names are fetched and before the print, since
        // both use the language in force at that moment.
        SetLanguage(language);
        const QString flow = GetTranslator()->GetText(QStringLiteral("strings"), QStringLiteral("1480"), false);
        const QString ret = GetTranslator()->GetText(QStringLiteral("strings"), QStringLiteral("1481"), false);
        ASSERT_FALSE(flow.isEmpty());
        ASSERT_FALSE(ret.isEmpty());
        cKIVOProject project;
        Plain(project);
        auto radiator = Radiator(100, 1, 1000);
        cAnschlussDef connection(false);
        // The first number tells flow (2) from return (3), the second gives the size: 3 is printed
        // as 1/2 inch, 5 as 3/4 inch. Two different sizes are used so that a label with the names
        // swapped does not match.
        connection.Add(cAnschluss(2, 3, 1));
        connection.Add(cAnschluss(3, 5, 4));
        radiator->GetRadData().SetConnection(connection);
        project.AddElement(std::move(radiator));
        cPrintFormCommand command(&project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
        QStringList labels;
        for (const auto& t : PrintedPage(*command.CreatePrintList(definition), 1).texts)
            if (t.id == 0 && t.rect.left >= 1082 && t.rect.right <= 1300 && t.text.endsWith(u'"'))
                labels << t.text;
        QStringList expected{flow + QStringLiteral(" \u00BD\""), ret + QStringLiteral(" \u00BE\"")};
        // Both lists are sorted because the order in which the sketch draws its labels does not
        // matter here.
        labels.sort();
        expected.sort();
        EXPECT_EQ(labels, expected);
        // Language 1 has to stay first in the loop: its names are kept for the other two to be
        // compared with, and against an empty list that comparison would mean nothing.
        if (language == 1)
            german = {flow, ret};
        else
            EXPECT_NE(QStringList({flow, ret}), german) << "French and Italian orders name them in German";
    }
}

TEST_F(OrderForm, AddressesFollowTheDeliveryKind)
{
    const cAdresse client(QStringLiteral("Meier AG"), QStringLiteral("Gasse 1"), QStringLiteral("8000"), QStringLiteral("Zürich"),
                          QStringLiteral("Hans Meier"), QString(), QString(), QString(), QString());
    const cAdresse invoice(QStringLiteral("Meier Holding"), QStringLiteral("Postfach"), QStringLiteral("8001"),
                           QStringLiteral("Zürich"), QString(), QString(), QString(), QString(), QString());
    const cAdresse delivery(QStringLiteral("Lager Ost"), QStringLiteral("Ring 9"), QStringLiteral("9000"),
                            QStringLiteral("St. Gallen"), QString(), QString(), QString(), QString(), QString());
    // Field 702 is the delivery address and depends on the kind: 0 is the building itself, put
    // together from the project data with the principal as the person, 1 the client, 2 the
    // delivery address, 3 the invoice address. Without an invoice address of its own the project
    // falls back to the client for kind 3. The second case shows that the flag changes the invoice
    // address in 701 but leaves kind 1 with the client.
    const struct {
        int kind;
        bool ownInvoice;
        QString expected;
    } cases[] = {
        {0, false,
         cAdresse(QStringLiteral("Schulhaus Nord"), QStringLiteral("Bahnhofstrasse 3"), QStringLiteral("3000"),
                  QStringLiteral("Bern"), QStringLiteral("Gemeinde Bern"), QString(), QString(), QString(), QStringLiteral("0"))
             .GetAsCommaText(false)},
        {1, true, client.GetAsCommaText(false)},
        {2, false, delivery.GetAsCommaText(false)},
        {3, true, invoice.GetAsCommaText(false)},
        {3, false, client.GetAsCommaText(false)},
    };
    for (const auto& c : cases) {
        cKIVOProject project;
        Plain(project);
        project.SetClientAddress(&client);
        project.SetInvoiceAddress(&invoice);
        project.SetDeliveryAddress(&delivery);
        // As the project data dialog keeps it: a comma text, one entry a line.
        project.SetObjectAddress(QStringLiteral("\"Bahnhofstrasse 3\""));
        project.SetObjectZipCode(QStringLiteral("3000"));
        project.SetObjectLocation(QStringLiteral("Bern"));
        project.SetPrincipal(QStringLiteral("Gemeinde Bern"));
        project.SetFlags(c.ownInvoice ? cKIVOProject::FlagOwnInvoiceAddress : 0);
        project.SetDeliveryAdressNo(c.kind);
        auto list = Print(project);
        const PageTexts page = PrintedPage(*list, 1);
        EXPECT_EQ(page.One(702), c.expected) << "kind " << c.kind;
        EXPECT_EQ(page.One(701), (c.ownInvoice ? invoice : client).GetAsCommaText(false)) << "kind " << c.kind;
        EXPECT_EQ(page.One(703), QStringLiteral("Meier AG"));
    }

    // Any other kind ends the print with an error the user is shown.
    cKIVOProject project;
    Plain(project);
    // The setter stands outside the try block: the project takes the unknown kind, and it is the
    // print that refuses it.
    project.SetDeliveryAdressNo(7);
    try {
        Print(project);
        ADD_FAILURE() << "an unknown delivery kind was printed";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 1003);
        EXPECT_EQ(error.TechnicalText(), QStringLiteral("cPrintFormCommand: delivery address type not supported"));
        EXPECT_EQ(error.UserText(), QStringLiteral("Die Art der Lieferadresse wird nicht unterstützt. Bitte wählen Sie "
                                                   "in den Projektdaten eine Lieferadresse."));
    }
}

TEST_F(OrderForm, TheSurchargeBlockStatesTheCustomColoursTheTotalsInclude)
{
    cKIVOProject project;
    Plain(project);
    project.AddElement(Radiator(100, 1, 1000));
    auto list = Print(project);
    EXPECT_EQ(PrintedPage(*list, 1).Field(602).size(), 1) << "without custom colours only the footer's field";

    // X2 comes first and twice, so the expected "X1, X2" shows that the block names a colour once
    // and in sorted order, not in the order of the positions.
    for (const char* code : {"X2", "X1", "X2"}) {
        auto radiator = Radiator(100, 1, 1000);
        radiator->GetRadData().SetMainColor(
            cHKFarbe(QLatin1String(code), QLatin1String(code), cDiscount(), 0, cHKFarbe::FlagCustom));
        project.AddElement(std::move(radiator));
    }
    // The charges need not be up to date: the totals bring them up to date, and the block states
    // what they add.
    list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    // 601 and 602 are the surcharge block's first, then the footer's of the same numbers.
    ASSERT_EQ(page.Field(601).size(), 2);
    EXPECT_EQ(page.Field(601).front(), QStringLiteral("X1, X2"));
    EXPECT_EQ(page.Field(602).front(), QStringLiteral("448.00"));
    // Four radiators at 100 and the 448.00 of the block make 848.00, so the surcharge stated is
    // the very amount the net total contains.
    EXPECT_EQ(page.Field(601).back(), QStringLiteral("848.00"));
}

namespace {

// Maker 1, product group 12, execution model group 1: a second colour (surcharge 9, type 5) and
// an execution that needs a dimension sketch (surcharge 40).
const QString kAssignments = QStringLiteral(R"SQL(
INSERT INTO Ausfuehrungszuteilung (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, SkizzeNoetig,
  AusfuehrungsTyp) VALUES (1, 12, 1, 9, 0, 5), (1, 12, 1, 40, 1, 1);
INSERT INTO Ausfuehrungszuteilungtext VALUES
  (1, 12, 1, 9, 1, 'Z', 'Zweifarbig', ''), (1, 12, 1, 40, 1, 'S', 'Sondermass', '');
)SQL");

// The number goes into the last two places of the key and is what the print looks up; 40 matches
// the row of kAssignments that asks for a sketch. The name "E40" and the like is mere filling.
cHKProgExecution Execution(int surcharge)
{
    return cHKProgExecution(cConstructionDispatchKey(1, 12, 1, surcharge, surcharge), QStringLiteral("E%1").arg(surcharge),
                            cDiscount(), QString(), 0, 0, 0, 0);
}

} // namespace

TEST_F(OrderForm, ExecutionsMarkFinishesTwoColoursAndSketchPositions)
{
    // The rows have to be in the database before the print, which takes from them that the product
    // group is two-coloured and that surcharge 40 needs a sketch.
    Execute(kAssignments);
    const cHKFarbe main(QStringLiteral("9016"), QStringLiteral("Weiss"), cDiscount(), 0, 0);
    const cHKFarbe second(QStringLiteral("7016"), QStringLiteral("Grau"), cDiscount(), 0, 0);
    cKIVOProject project;
    Plain(project);
    // The custom articles are there to move the radiators to positions 3 and 7, so that the sketch
    // note is seen to use position numbers and not a count of radiators.
    project.AddElement(Custom(10, 1));
    project.AddElement(Custom(10, 1));
    auto finished = Radiator(100, 1, 1000);
    finished->GetRadData().SetMainColor(main);
    finished->GetRadData().SetSecondColor(second);
    finished->GetRadData().SetExecutions({Execution(8), Execution(10), Execution(7), Execution(13), Execution(40)});
    project.AddElement(std::move(finished));
    for (int i = 0; i < 3; ++i)
        project.AddElement(Custom(10, 1));
    auto twice = Radiator(100, 1, 1000);
    twice->GetRadData().SetMainColor(main);
    // The same execution twice makes position 7 appear twice in the sketch note: there is one
    // entry for each execution that needs a sketch, with no merging. Fields 508 and 509 stay empty
    // for this radiator, so surcharge 40 leaves no mark in them.
    twice->GetRadData().SetExecutions({Execution(40), Execution(40)});
    cAnschlussDef connection(true);
    connection.SetCode(QStringLiteral("1200"));
    connection.Add(cAnschluss(2, 3, 1));
    twice->GetRadData().SetConnection(connection);
    project.AddElement(std::move(twice));

    auto list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    EXPECT_EQ(page.Field(508), QStringList({"", "", "LUGTD", "", "", "", ""}));
    EXPECT_EQ(page.Field(509), QStringList({"", "", "H", "", "", "", ""}));
    // The finishes of the executions replace the main colour's own; a second colour shows when
    // the product group is two-coloured.
    const cHKFarbe withFinishes(QStringLiteral("9016"), QStringLiteral("Weiss"), cDiscount(), 0, std::set<int>{1, 2});
    EXPECT_EQ(page.Field(510)[2], QStringLiteral("R:") + withFinishes.GetColorText() + QStringLiteral("/B:7016"));
    EXPECT_EQ(page.Field(510)[6], QStringLiteral("9016"));
    EXPECT_EQ(page.One(704), QStringLiteral("Masskizze erforderlich für Position 3, 7, 7"));

    // The connected radiator's line carries its picture and its code.
    EXPECT_EQ(page.Field(507)[6], CompleteAnschlussCode(connection));
    // The picture is a list of kind 12 inside the list of its line, so the search goes two levels
    // down from the page. Elements that are not lists give a null pointer in the cast and are
    // skipped. Pages count from 1, elements from 0.
    const cPrintAttributList* body = list->getPage(1);
    int pictures = 0;
    for (int i = 0; i < body->getCount(); ++i)
        if (const auto* line = dynamic_cast<const cPrintAttributList*>(body->getElement(i)))
            for (int k = 0; k < line->getCount(); ++k)
                if (const auto* nested = dynamic_cast<const cPrintAttributList*>(line->getElement(k)))
                    pictures += nested->getKind() == 12 ? 1 : 0;
    EXPECT_EQ(pictures, 1);
}

TEST_F(OrderForm, PageHeaderFooterAndDataHeaderCarryTheProject)
{
    QByteArray form = kFlowForm;
    // The extra entries are numbered from e101 to keep clear of the e001 already in the section.
    // They lie on top of one another on the page, which does no harm as the texts are read back by
    // number and not by place.
    form.replace("[dataheader]\n", R"([dataheader]
e101=001,401,0,0,1000,40,,0,text,-1
e102=001,411,0,0,1000,40,,0,text,-1
e103=001,412,0,0,1000,40,,0,text,-1
e104=001,413,0,0,1000,40,,0,text,-1
e105=001,415,0,0,1000,40,,0,text,-1
e106=001,417,0,0,1000,40,,0,text,-1
)");
    form += R"(
[header]
e001=001,100,0,0,1000,40,,0,text,-1
e002=002,103,0,0,1000,40,,40,3,0,text,-1
e003=001,104,0,0,1000,40,,0,text,-1
e004=002,105,0,0,1000,40,,40,3,0,text,-1
e005=002,106,0,0,1000,40,,40,3,0,text,-1
e006=001,107,0,0,1000,40,,0,text,-1
e007=001,108,0,0,1000,40,,0,text,-1
e008=001,109,0,0,1000,40,,0,text,-1
e009=001,110,0,0,1000,40,,0,text,-1
[footer]
e001=001,102,0,0,1000,40,,0,text,-1
e002=001,903,0,0,1000,40,,0,text,-1
e003=001,904,0,0,1000,40,,0,text,-1
e004=002,905,0,0,1000,40,,40,3,0,text,-1
)";
    {
        // The options object ends with this block, before anything is printed. The form is handed
        // no options, yet prints K-77 in field 417, so the address has to be stored beyond the
        // life of this object.
        cHKProgOptions options;
        options.GetUser()->SetAddress(cAdresse(QStringLiteral("Installateur"), QString(), QString(), QString(), QString(),
                                               QString(), QString(), QString(), QStringLiteral("K-77")));
    }
    const cAdresse client(QStringLiteral("Meier AG"), QStringLiteral("Gasse 1"), QStringLiteral("8000"), QStringLiteral("Zürich"),
                          QStringLiteral("Hans Meier"), QString(), QString(), QString(), QString());
    cKIVOProject project;
    Plain(project);
    project.SetClientAddress(&client);
    project.SetObjectAddress(platform::JoinCommaText({QStringLiteral("Bahnhofstrasse 3"), QStringLiteral("Eingang B")}));
    project.SetObjectZipCode(QStringLiteral("3000"));
    project.SetObjectLocation(QStringLiteral("Bern"));
    project.SetPrincipal(QStringLiteral("Gemeinde"));
    project.SetContact(QStringLiteral("Frau Roth"));
    // The empty last entry is dropped in print: field 105 comes back with two lines, not three.
    project.SetComment(platform::JoinCommaText({QStringLiteral("Erste Etappe"), QStringLiteral("ohne Keller"), QString()}));
    project.SetPurchaseOrderDate(QDate(2024, 5, 3));
    project.SetDeliveryDate(QDate(2024, 6, 14));
    project.SetStartOfConstruction(QDate(2024, 10, 21));
    project.SetEndOfConstruction(QDate());
    project.SetFaxNo(QStringLiteral("031 1"));
    project.SetMail(QStringLiteral("a@b.ch"));
    project.SetFileName(QStringLiteral("/tmp/x/Schulhaus.KIVO"));

    auto list = Print(project, true, true, form);
    const PageTexts page = PrintedPage(*list, 1);
    EXPECT_EQ(page.One(100), QStringLiteral("Objekt: Schulhaus Nord"));
    // Postcode and town are kept apart from the address in the project and are joined on as its
    // last line.
    EXPECT_EQ(platform::SplitCommaText(page.One(103)), QStringList({"Bahnhofstrasse 3", "Eingang B", "3000 Bern"}));
    EXPECT_EQ(page.One(104), QStringLiteral("Gemeinde"));
    EXPECT_EQ(platform::SplitCommaText(page.One(105)), QStringList({"Erste Etappe", "ohne Keller"}));
    EXPECT_EQ(page.One(106), client.GetAsCommaText(true));
    EXPECT_EQ(page.One(107), QStringLiteral("Frau Roth"));
    // Every date of the order in one form, the dialog language's short one.
    EXPECT_EQ(page.One(108), QStringLiteral("03.05.24"));
    EXPECT_EQ(page.One(109), QStringLiteral("21.10.24"));
    EXPECT_EQ(page.One(110), QString());
    // Of the full path in the project just the file name is printed.
    EXPECT_EQ(page.One(102), QStringLiteral("Schulhaus.KIVO"));
    EXPECT_EQ(page.One(903), QStringLiteral("031 1"));
    EXPECT_EQ(page.One(904), QStringLiteral("a@b.ch"));
    EXPECT_EQ(page.One(401), QStringLiteral("Meier AG, 8000 Zürich"));
    // Dates as the dialog language (German as in Switzerland) writes them, whatever the system's.
    EXPECT_EQ(page.One(411), QStringLiteral("03.05.24"));
    EXPECT_EQ(page.One(412), QStringLiteral("Frau Roth"));
    EXPECT_EQ(page.One(413), QStringLiteral("14.06.24"));
    // The date in the brackets comes from the catalogue, for which this test has set no value yet,
    // so only the beginning is compared. The loop at the end checks the whole text once the date
    // is fixed.
    EXPECT_TRUE(page.One(415).startsWith(QStringLiteral("KIVO (")));
    EXPECT_EQ(page.One(417), QStringLiteral("K-77"));

    // Without the comment asked for, neither the header nor the footer prints it.
    list = Print(project, true, false, form);
    const PageTexts plain = PrintedPage(*list, 1);
    EXPECT_EQ(plain.One(105), QString());
    EXPECT_EQ(plain.One(905), QString());

    // French and Italian write the short date as Swiss German does; the catalogue's validity,
    // stored with a four-digit year, takes the same form, on a system whose own locale is French.
    kivotest::LocaleScope system{QLocale(QLocale::French, QLocale::France)};
    Execute(QStringLiteral("UPDATE HERSTELLER SET GueltigAb = '2025-04-01' WHERE Nr = 1"));
    // The system stays French while the dialog language changes, so a date formatted by the
    // system's locale would show up in the German round too.
    for (int language : {1, 2, 3}) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        const PageTexts dated = PrintedPage(*Print(project, true, true, form), 1);
        EXPECT_EQ(dated.One(108), QStringLiteral("03.05.24"));
        EXPECT_EQ(dated.One(411), QStringLiteral("03.05.24"));
        EXPECT_EQ(dated.One(413), QStringLiteral("14.06.24"));
        EXPECT_EQ(dated.One(415), QStringLiteral("KIVO (01.04.25)"));
    }
}

TEST_F(OrderForm, AnAccessoryShowsTheColourOfItsMountingArticle)
{
    Execute(QStringLiteral(R"SQL(
INSERT INTO Befestigungstyp VALUES (1, 10, 0);
INSERT INTO BefestigungstypText VALUES (1, 10, 1, 'Konsolen');
INSERT INTO Befestigungsmaterial (HerstellerNr, BefestigungNr, BefestigungsTyp, AuszugDispositiv, KeinArtikel, Preis,
  FarbCodierung) VALUES (1, 31, 10, 0, 0, 4.0, 'Zn');
INSERT INTO BefestigungsmaterialText VALUES (1, 31, 1, 'Konsole', 'Konsole verzinkt', 'K-31');
)SQL"));
    cKIVOProject project;
    Plain(project);
    // The last argument is the number of the mounting article. 31 is the one inserted above, 99 is
    // not among the inserted rows and 0 stands for none; the latter two leave the colour empty and
    // the print goes on.
    project.AddElement(Accessory(4, 2, QStringLiteral("K-31"), QStringLiteral("Konsole"), 31));
    project.AddElement(Accessory(4, 1, QStringLiteral("K-99"), QStringLiteral("Fremd"), 99));
    project.AddElement(Accessory(4, 1, QString(), QStringLiteral("Ohne"), 0));
    auto list = Print(project);
    EXPECT_EQ(PrintedPage(*list, 1).Field(510), QStringList({"verzinkt", "", ""}));

    // The offer shows the same in its colour column.
    project.SetOfferData(cAngebotData(0, 0, 1.0, 1.0, QString(), 1.0, 1.0));
    cPrintFormAngebot offer(&project, cPrntProps(true, true, true));
    auto offerList = offer.CreatePrintList(QString());
    int found = 0;
    // The offer is searched by place, as its own tests do. The left edge has to match too, so the
    // word does not count if it turns up in another column, such as the description.
    for (const auto& t : PrintedPage(*offerList, 1).texts)
        found += t.text == QStringLiteral("verzinkt") && t.rect.left == 100 + 1900 + 2 ? 1 : 0;
    EXPECT_EQ(found, 1);
}
