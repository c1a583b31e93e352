// The budget: the position texts filled from the product groups' templates, the records it
// prints and leaves out, and its page heads and page ends.

#include "kivo/printforms/objectlist/tests/FormTestSupport.h"

#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/printforms/objectlist/ClsBudgetTemplate.h"
#include "kivo/printforms/objectlist/ClsPrintFormBudget.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Header and footer have no fields, only a marker and a height that takes up room on the page. The
// radiator and dsp sections set the block flag, so their fields grow by 36 a line and long texts
// push later sections down.
std::vector<SectionDef> BudgetSections()
{
    return {
        {"header", {}, 300},
        {"footer", {}, 100},
        {"headbegin", {501}, 80},
        {"radiator", {550, 551}, 45, true},
        {"dsp", {550, 551}, 45, true},
        {"price", Range(521, 525), 50},
        {"elecommentline", Range(501, 503), 60},
        {"elelineend", {}, 20},
    };
}

class Budget : public FormTest {
protected:
    // The form is kept in the fixture, so it lives on while a test reads the returned list. A
    // further call replaces the form and overwrites the same definition file.
    std::unique_ptr<cPrintList> Print(bool withPrices = false, const std::vector<SectionDef>& sections = BudgetSections())
    {
        form = std::make_unique<cPrintFormBudget>(project.get(), kA4, cPrntProps(false, withPrices, true));
        return form->CreatePrintList(Definition(DefinitionFile(sections)));
    }
    std::unique_ptr<cPrintFormBudget> form;
};

} // namespace

TEST(BudgetTemplate, PlaceholdersTakeTheValuesAndBlocksOfTheOtherKindAreCut)
{
    // The values all differ, so a placeholder filled from the wrong member shows in the result.
    cHKDataRecord data{};
    data.PowerReal = 1234;
    data.Height = 600;
    data.Len = 1400;
    data.LinkCount = 12;
    data.Depth = 102;
    SetRecordText(data.ModelText, QStringLiteral("PL 22"));
    const QString blocks = QStringLiteral("A${start water}B${end water}C${start electro}D${end electro}E");
    struct Case {
        QString text;
        bool electric;
        QString filled;
    };
    // The flag names the kind that is kept. For the text with both blocks, false cuts D and gives
    // "ABCE", while true cuts B and gives "ACDE". An unknown placeholder stays as it is, and a
    // block that occurs twice is cut both times.
    const std::vector<Case> cases = {
        {"Modell ${model} in ${len} mm, ${height}/${depth}, ${elements} Glieder, ${qeff} W", false,
         "Modell PL 22 in 1400 mm, 600/102, 12 Glieder, 1234 W"},
        {"${len}${len} ${unknown}", false, "14001400 ${unknown}"},
        {blocks, false, "ABCE"},
        {blocks, true, "ACDE"},
        {"1${start water}x${end water}2${start water}y${end water}3", true, "123"},
        // An end marker before its start stops the cutting; the markers go all the same.
        {"1${end water}2${start water}3", true, "123"},
        {"1${start electro}2", false, "12"},
        // A marker that only forms once another is removed goes as well.
        {"a${start wa${end water}ter}b", false, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(cPrintFormBudget::FillTemplate(c.text, data, c.electric), c.filled);
    }
}

// A catalogue text of millions of placeholders is cut to what a position text can be before it is
// filled: the filled text stays a small multiple of that, not of the damaged text.
TEST(BudgetTemplate, ATextBeyondAnyPositionTextIsCutBeforeItIsFilled)
{
    cHKDataRecord data{};
    // A long model text makes each placeholder grow as much as possible, which is the worst case
    // for the size limits below.
    SetRecordText(data.ModelText, QString(int(sizeof data.ModelText) - 2, u'M'));
    QString huge;
    // Nine characters a round make 1,800,000 in all.
    for (int i = 0; i < 200'000; ++i)
        huge += QStringLiteral("${model}\t");
    const QString filled = cPrintFormBudget::FillTemplate(huge, data, false);
    // Equal results for the whole text and for its first kMaxBudgetTemplateChars characters show
    // that nothing past the limit has any effect.
    EXPECT_EQ(filled, cPrintFormBudget::FillTemplate(huge.left(kMaxBudgetTemplateChars), data, false));
    EXPECT_LT(filled.size(), 32 * kMaxBudgetTemplateChars);
    // A tab comes out as three spaces, so the factor of three leaves room even for a text made
    // only of tabs.
    EXPECT_LE(TemplateLines(huge, false).size(), 3 * kMaxBudgetTemplateChars);
    // A real position text is filled whole.
    const QString text = QStringLiteral("Modell ${model}\r\n").repeated(200);
    // Each of the 200 lines holds one M from "Modell" and sizeof - 2 from the model text. One line
    // lost to the cut would make the count too small.
    EXPECT_EQ(cPrintFormBudget::FillTemplate(text, data, false).count(u'M'), 200 * (int(sizeof data.ModelText) - 2 + 1));
}

TEST_F(Budget, ProductGroupTextsComeAsLinesOrCommaText)
{
    // As plain text the template keeps its placeholders and markers. The tab has become three
    // spaces, and the last line gains a line break that the stored text does not have.
    const QString plain = cPrintFormBudget::GetProductGroupText(cProdukteGruppeKey(1, 100), false);
    EXPECT_EQ(plain, QStringLiteral("Flachheizkörper ${model}, Länge ${len} mm\r\nLeistung ${qeff} W   bei Auslegung\r\n"
                                    "${start water}Wasserbetrieb${end water}${start electro}Elektrobetrieb${end electro}\r\n"));
    EXPECT_EQ(cPrintFormBudget::GetProductGroupText(cProdukteGruppeKey(1, 185), true), QStringLiteral("Luftkonsole"));
    // Group 999 has a text row with an empty long text and 4711 has no row; both must give an
    // empty string.
    for (int group : {999, 4711})
        EXPECT_EQ(cPrintFormBudget::GetProductGroupText(cProdukteGruppeKey(1, group), true), QString()) << group;

    // The project owns the record and the reference points to it, so the flag set further down
    // reaches the budget already built.
    cHKProgPrjEleRad& water = AddRadiator(Data(100, "PL 22", 1400, 1234), 400.0);
    cPrintFormBudget budget(project.get(), kA4, cPrntProps(false, false, true));
    // Items with spaces or commas are quoted and the single word is not. The radiator is not
    // marked electric, so only the water block remains.
    EXPECT_EQ(budget.FillBudgetText(water, true),
              QStringLiteral("\"Flachheizkörper PL 22, Länge 1400 mm\",\"Leistung 1234 W   bei Auslegung\",Wasserbetrieb"));
    // The kind is read from the record at each call: the same budget object now keeps the electric
    // block instead.
    water.GetRadData().SetFlags(cHKProgRadData::FlagChosenElectric);
    EXPECT_EQ(budget.FillBudgetText(water, false),
              QStringLiteral("Flachheizkörper PL 22, Länge 1400 mm\r\nLeistung 1234 W   bei Auslegung\r\nElektrobetrieb\r\n"));
}

TEST_F(Budget, RadiatorsAndPanelsPrintTheirTextsWithTheirPositionNumbers)
{
    // Positions 2 and 4 are of kinds the budget leaves out. They still use up their numbers, so
    // the printed positions are 1, 3 and 5.
    AddRadiator(Data(100, "PL 22", 1400, 1234), 400.0);
    AddAccessory(QStringLiteral("Konsole"), 20.0);
    AddPanel(Data(120, "CA 6", 3000, 800));
    AddCustom(QStringLiteral("Sonderteil"), 50.0);
    AddRadiator(Data(999, "XX", 500, 100), 100.0);

    auto list = Print();
    const QStringList body = PageBody(*list, 1);
    // There is no price section, because Print was called without prices.
    EXPECT_EQ(Markers(body), QStringList({"headbegin", "radiator", "elelineend", "dsp", "elelineend", "radiator", "elelineend"}));
    EXPECT_TRUE(Section(body, "radiator", 0)
                    .contains("550#\"Flachheizkörper PL 22, Länge 1400 mm\",\"Leistung 1234 W   bei Auslegung\",Wasserbetrieb"));
    EXPECT_TRUE(Section(body, "radiator", 0).contains("551#1"));
    // A panel's template is filled like a water radiator's: no raw placeholder reaches the page.
    EXPECT_TRUE(Section(body, "dsp").contains("550#\"Deckenstrahlplatte CA 6\",\"Länge 3000 mm, 800 W\",\"\""))
        << Section(body, "dsp").join(' ').toStdString();
    EXPECT_TRUE(Section(body, "dsp").contains("551#3"));
    // Group 999 has no long text, so field 550 is empty and the reader drops it. The section
    // itself is printed all the same, with its position number.
    EXPECT_FALSE(Section(body, "radiator", 1).join(' ').contains("550"));
    EXPECT_TRUE(Section(body, "radiator", 1).contains("551#5"));
}

TEST_F(Budget, TheTextLinesCountTowardsThePage)
{
    cHKProgPrjEleRad& three = AddRadiator(Data(100, "PL 22", 1400, 1234), 400.0);
    cHKProgPrjEleRad& none = AddRadiator(Data(999, "XX", 500, 100), 100.0);
    cHKProgPrjEleDSP& panel = AddPanel(Data(120, "CA 6", 3000, 800));
    cHKProgPrjEleAcc& accessory = AddAccessory(QStringLiteral("Konsole"), 20.0);
    // Outside a print run only the text counts: 36 for each line break of the plain text.
    cPrintFormBudget budget(project.get(), kA4, cPrntProps(false, true, true));
    // Three lines, each closed by a line break, give 3 * 36 = 108.
    EXPECT_EQ(budget.GetExtraHeight(three), 108);
    EXPECT_EQ(budget.GetExtraHeight(none), 0);
    // The panel's third line is empty once its electric block is cut, but its line break still
    // counts, so the result is 108 again.
    EXPECT_EQ(budget.GetExtraHeight(panel), 108);
    // The budget prints no accessories, so their text adds no height.
    EXPECT_EQ(budget.GetExtraHeight(accessory), 0);
}

TEST_F(Budget, LaterPagesOpenWithTheHeadAndNoPageRunsIntoItsFooter)
{
    // Every second radiator has a comment of two lines, so the positions differ in height and the
    // page breaks do not fall at regular places.
    for (int i = 0; i < 30; ++i) {
        AddRadiator(Data(100, "PL 22", 1400, 1234), 400.0, 1.0, i % 2 ? QStringLiteral("Nische\nlinks") : QString());
        AddPanel(Data(120, "CA 6", 3000, 800));
        AddAccessory(QStringLiteral("Konsole"), 20.0);
    }
    for (bool withPrices : {false, true}) {
        auto list = Print(withPrices);
        // With more than two pages there is at least one that both follows a break and ends in
        // one.
        ASSERT_GT(list->getPageCount(), 2);
        int positions = 0;
        for (int page = 1; page <= list->getPageCount(); ++page) {
            int bottom = 0;
            // Each call uses a new reader, so the bottom edge is measured for this page alone.
            const QStringList body = PageBody(*list, page, &bottom);
            EXPECT_LE(bottom, 2570) << "page " << page;
            EXPECT_EQ(body.first(), "[headbegin]") << "page " << page;
            // The head of a later page carries no values.
            if (page > 1) {
                // The reader leaves out empty texts, so an empty list means that field 501 has no
                // value here, although the marker was found just above.
                EXPECT_EQ(Section(body, "headbegin"), QStringList()) << "page " << page;
            }
            positions += int(Markers(body).count("radiator") + Markers(body).count("dsp"));
        }
        // 30 radiators and 30 panels make 60; a position lost or printed twice at a page break
        // would change the sum.
        EXPECT_EQ(positions, 60);
    }
}
