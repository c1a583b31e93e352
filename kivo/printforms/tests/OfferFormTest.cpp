// The offer: its pages and row grid, the position rows of each kind, the charge line and the
// totals block, and how it treats projects it cannot offer.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/print/ClsPrintVisitors.h"
#include "kivo/printforms/ClsPrintFormAngebot.h"
#include "kivo/printforms/PrintFormParts.h"
#include "kivo/printforms/tests/PrintFormsTestSupport.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

class OfferForm : public FormTest {
protected:
    std::unique_ptr<cPrintList> Print(cKIVOProject& project, bool withComment = true)
    {
        cPrintFormAngebot offer(&project, cPrntProps(true, true, withComment));
        return offer.CreatePrintList(QString());
    }
    // Offer data with no margin, no reductions and no surcharge (factor 1.0).
    static QString GetText(const char* key)
    {
        return cVCLTranslator::GetInstance()->GetText(QStringLiteral("printforms"), QLatin1String(key), true);
    }
    static cAngebotData Neutral() { return cAngebotData(0, 0, 1.0, 1.0, QStringLiteral("Zuschlag"), 1.0, 1.0); }
    static void AddArticles(cKIVOProject& project, int count)
    {
        for (int i = 0; i < count; ++i)
            project.AddElement(Custom(10, 1));
    }
    static void AddCustomColour(cKIVOProject& project)
    {
        auto radiator = Radiator(100, 1, 1000);
        radiator->GetRadData().SetMainColor(
            cHKFarbe(QStringLiteral("X7"), QStringLiteral("X7"), cDiscount(), 0, cHKFarbe::FlagCustom));
        project.AddElement(std::move(radiator));
    }
    // The top of the first text that reads `text`, and its page; {0, -1} when there is none.
    static std::pair<int, int> Find(cPrintList& list, const QString& text)
    {
        for (int page = 1; page <= list.getPageCount(); ++page)
            for (const auto& t : PrintedPage(list, page).texts)
                if (t.text == text)
                    return {page, t.rect.top};
        return {0, -1};
    }
};

} // namespace

TEST_F(OfferForm, PagesHoldThirtyRowsAndRoomForTheTotals)
{
    const struct {
        int records;
        bool charge;
        int pages;
        std::pair<int, int> totals; // page and top of the totals block
    } cases[] = {
        // Without positions the totals start at the data area, below the page head.
        {0, false, 1, {1, 500}},
        {17, false, 1, {1, 1396}},
        {18, false, 2, {2, 500}},
        {47, false, 2, {2, 1396}},
        {48, false, 3, {3, 500}},
        // The charge line takes two rows more (one record more is the radiator in the custom
        // colour); with 16 records the last row of page 1 is the base on page 2.
        {14, true, 1, {1, 1303}},
        {15, true, 2, {2, 1349}},
    };
    for (const auto& c : cases) {
        cKIVOProject project;
        Plain(project);
        project.SetOfferData(Neutral());
        AddArticles(project, c.records);
        if (c.charge) {
            AddCustomColour(project);
            project.UpdateChargeData();
        }
        auto list = Print(project);
        EXPECT_EQ(list->getPageCount(), c.pages) << c.records << " records";
        EXPECT_EQ(Find(*list, QStringLiteral("Material brutto")), c.totals) << c.records << " records";
        // Every page shows "page x of y" at the top right.
        for (int page = 1; page <= list->getPageCount(); ++page) {
            const PageTexts printed = PrintedPage(*list, page);
            EXPECT_TRUE(printed.Has(QStringLiteral("Seite %1").arg(page)));
            EXPECT_TRUE(printed.Has(QString::number(c.pages)));
            // Nothing but the page foot reaches into the band of the page foot (texts are 40 high).
            int inFoot = 0;
            for (const auto& t : printed.texts) {
                if (t.rect.top >= 1960)
                    ++inFoot;
                else
                    EXPECT_LE(t.rect.top + 40, 1960) << t.text.toStdString() << " on page " << page;
            }
            EXPECT_EQ(inFoot, 3) << "page " << page;
        }
    }
}

TEST_F(OfferForm, RowsSitOnTheGridWithTheirCells)
{
    cKIVOProject project;
    Plain(project);
    project.SetOfferData(Neutral());
    project.AddElement(Radiator(1000, 1, 1200));
    project.AddElement(Radiator(540, 1, 540, 12));
    AddArticles(project, 2);
    auto list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    // Position numbers are the first cells: row tops 500, 546, 593, 639 (46.666... apart, cut).
    const int rows[] = {500, 546, 593, 639};
    for (int i = 0; i < 4; ++i) {
        bool found = false;
        for (const auto& t : page.texts)
            if (t.text == QString::number(i + 1) && t.rect.left == 122) {
                EXPECT_EQ(t.rect.top, rows[i] + 2) << "row " << i + 1;
                EXPECT_EQ(t.rect.bottom, int(rows[i] + 1400.0 / 30 - 2)) << "row " << i + 1;
                found = true;
            }
        EXPECT_TRUE(found) << "row " << i + 1;
    }
    EXPECT_TRUE(page.Has(QStringLiteral("1200")));
    EXPECT_TRUE(page.Has(QStringLiteral("540/12")));
    EXPECT_TRUE(page.Has(QStringLiteral("600")));
    EXPECT_TRUE(page.Has(QStringLiteral("Planora 22")));
}

TEST_F(OfferForm, PricesCarryTheMarginAndTheTotalsWorkOut)
{
    cKIVOProject project;
    Plain(project);
    // A margin of 10 percent: 1000 net prints 1100.00, 550.00 a piece of two.
    project.SetOfferData(cAngebotData(8, 95, 0.95, 0.9, QStringLiteral("Zuschlag 5%"), 0.9, 1.0));
    project.AddElement(Custom(500, 2));
    {
        auto list = Print(project);
        const PageTexts page = PrintedPage(*list, 1);
        EXPECT_TRUE(page.Has(QStringLiteral("1100.00")));
        EXPECT_TRUE(page.Has(QStringLiteral("550.00")));
    }
    // The worked example: material 1000, 10 % off, 8 hours at 95, 5 % surcharge.
    project.SetOfferData(cAngebotData(8, 95, 0.95, 1.0, QStringLiteral("Zuschlag 5%"), 0.9, 1.0));
    auto list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    QStringList amounts;
    for (const auto& t : page.texts)
        if (t.rect.bottom == 2000 && (t.rect.left == 2500 || t.rect.left == 422 || t.rect.left == 1422))
            amounts.append(t.text);
    EXPECT_EQ(amounts,
              QStringList({"1000.00", "100.00", "900.00", "8.0", "95.00", "760.00", "0.00", "760.00", "83.00", "1743.00"}));
    EXPECT_TRUE(page.Has(QStringLiteral("Zuschlag 5%")));
    EXPECT_TRUE(page.Has(QStringLiteral("Total netto")));
}

TEST_F(OfferForm, EveryPrintedFigureIsRoundedOnceAndTheTotalsAddThePrintedFigures)
{
    // A margin of 12.5 % makes every position price a fraction of a cent; 7.5 % off the
    // material, 14.75 hours at 98.50 with 5 % off, a surcharge of 2.5 %.
    cKIVOProject project;
    Plain(project);
    project.SetOfferData(cAngebotData(14.75, 98.5, 0.975, 0.875, QStringLiteral("Kleinmaterial"), 0.925, 0.95));
    // The position price is the price of the whole position, as the article list shows it; the
    // unit price beside it is that price over the quantity.
    project.AddElement(Custom(5.25, 4));  // 21.00 net, 23.625: 23.63, 5.91 a piece
    project.AddElement(Custom(2.50, 18)); // 45.00 net, 50.625: 50.63, 2.81 a piece
    project.AddElement(Custom(3.05, 26)); // 79.30 net, 89.2125: 89.21, 3.43 a piece
    auto list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    QStringList units, totals;
    for (const auto& t : page.texts) {
        if (t.rect.left == 2252 && t.rect.top < 1000)
            units.append(t.text);
        if (t.rect.left == 2502 && t.rect.top < 1000)
            totals.append(t.text);
    }
    EXPECT_EQ(units, QStringList({"5.91", "2.81", "3.43"}));
    EXPECT_EQ(totals, QStringList({"23.63", "50.63", "89.21"}));
    QStringList amounts;
    for (const auto& t : page.texts)
        if (t.rect.bottom == 2000 && (t.rect.left == 2500 || t.rect.left == 422 || t.rect.left == 1422))
            amounts.append(t.text);
    // Material 163.47 less 12.26 (7.5 % of it is 12.26025); work 14.75 x 98.50 = 1452.875, printed
    // 1452.88, less 72.64 (72.644); surcharge 2.5 % of 151.21 + 1380.24 = 38.28625; the total adds
    // the printed figures.
    EXPECT_EQ(amounts,
              QStringList({"163.47", "12.26", "151.21", "14.75", "98.50", "1452.88", "72.64", "1380.24", "38.29", "1569.74"}));
}

TEST_F(OfferForm, NoSurchargeIsNeitherShownNorAdded)
{
    // An offer whose data hold no surcharge reads a factor of 0: the total is the net sum.
    cKIVOProject project;
    Plain(project);
    project.SetOfferData(cAngebotData(2, 50, 0.0, 1.0, QStringLiteral("Zuschlag"), 1.0, 1.0));
    project.AddElement(Custom(400, 1));
    auto list = Print(project);
    const PageTexts page = PrintedPage(*list, 1);
    EXPECT_FALSE(page.Has(QStringLiteral("Zuschlag")));
    EXPECT_TRUE(page.Has(QStringLiteral("500.00")));
    EXPECT_FALSE(page.Has(QStringLiteral("1000.00")));
    // A factor of exactly 1.0 is a surcharge of 0 percent, shown as such.
    project.SetOfferData(cAngebotData(2, 50, 1.0, 1.0, QStringLiteral("Zuschlag"), 1.0, 1.0));
    list = Print(project);
    EXPECT_TRUE(PrintedPage(*list, 1).Has(QStringLiteral("Zuschlag")));
    // The surcharge switched off in the offer details: factor 1 and no description, no line.
    project.SetOfferData(cAngebotData(2, 50, 1.0, 1.0, QString(), 1.0, 1.0));
    list = Print(project);
    const PageTexts off = PrintedPage(*list, 1);
    // As many texts as the offer without any surcharge: neither the label nor its 0.00.
    EXPECT_EQ(off.texts.size(), page.texts.size());
}

TEST_F(OfferForm, ProjectsTheOfferCannotTakeFailWithAMessageOrPrintEmptyParts)
{
    cKIVOProject project;
    Plain(project);
    project.SetOfferData(Neutral());
    project.AddElement(Custom(10, 0));
    project.SetClientAddress(nullptr);
    project.SetComment(QStringLiteral("\"Nur Nordseite\""));
    {
        // No client address, a position of no pieces, no comment asked for: it still prints.
        auto list = Print(project, false);
        const PageTexts page = PrintedPage(*list, 1);
        EXPECT_FALSE(page.Has(QStringLiteral("Nur Nordseite")));
        EXPECT_TRUE(page.Has(QStringLiteral("0.00")));
        list = Print(project, true);
        EXPECT_TRUE(PrintedPage(*list, 1).Has(QStringLiteral("\"Nur Nordseite\"")));
    }
    project.AddElement(std::make_unique<cHKProgPrjEleDSP>());
    try {
        Print(project);
        ADD_FAILURE() << "a ceiling panel was offered";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.TechnicalText(), QStringLiteral("cPrintFormAngebot::visitDSP"));
        EXPECT_TRUE(error.UserText().startsWith(QStringLiteral("Deckenstrahlplatten")));
    }
}

TEST_F(OfferForm, AsRawTextThePositionRowsRemainUnderTheirCaptions)
{
    cKIVOProject project;
    Plain(project);
    project.SetOfferData(Neutral());
    project.AddElement(Custom(10, 1, QStringLiteral("Montage")));
    project.AddElement(Custom(20, 2, QStringLiteral("Transport")));
    auto list = Print(project);
    for (const bool blocksAsOneText : {true, false}) {
        QStringList lines;
        cRawTextPrintVisitor raw(lines, 2970, 160, cRawTextPrintVisitor::Semicolon, blocksAsOneText);
        list->print(1, raw);
        ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
        EXPECT_EQ(lines[0].split(u';').size(), lines[1].split(u';').size()) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[0].startsWith(GetText("Ang_Pos") + u';' + GetText("Ang_Raum"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("Montage")));
        EXPECT_TRUE(lines[2].contains(QStringLiteral("40.00")));
    }
}
