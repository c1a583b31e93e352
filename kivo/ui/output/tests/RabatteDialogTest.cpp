// The conditions dialog: discounts between screen and project, the position grid with its live
// prices and totals, purchase conditions applied and defined, defaults stored, and Cancel putting
// the project and the standard files back.

#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/output/ClsPercentUpDown.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "kivo/ui/output/DlgREK.h"
#include "kivo/ui/output/OutputDialogs.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QImage>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace outputtest;

// Builds an article with a fixed unit price and a discount in slot 0. Discounts are factors, so
// 0.9 means 10 percent off and the default 1.0 means none. The price is also put into the name,
// which lets a test find "Artikel 100" in the grid.
std::unique_ptr<cHKProgPrjEleCustom> Custom(double price, double quantity, double discount0 = 1.0)
{
    auto record = std::make_unique<cHKProgPrjEleCustom>();
    record->SetCustomData(cHKProgCustomData(price, QStringLiteral("Artikel %1").arg(price), nullptr));
    record->SetQuantity(quantity);
    cDiscounts discounts;
    discounts.set(0, cDiscount(discount0, 2, 0));
    record->SetDiscounts(discounts);
    return record;
}

class RabatteDialog : public DialogTest {
protected:
    // The expected prices below rest on these numbers: an installer factor of 0.85, which is 15
    // percent off, and two object discounts that are neutral and not activated. A test that needs
    // other factors sets them before OpenForm.
    void SetUp() override
    {
        DialogTest::SetUp();
        Open(QString());
        project = std::make_unique<cKIVOProject>();
        project->SetDiscountData(cPrjDiscountData(0.85, 1.0, 1.0, false, false));
    }
    // The form goes first because it was given a bare pointer to the project. The base class
    // cleans up only after both are gone.
    void TearDown() override
    {
        form.reset();
        project.reset();
        DialogTest::TearDown();
    }
    // Creates the form without running it as a modal dialog, so a test can trigger its actions and
    // read its fields directly. Calling it again replaces the earlier form.
    void OpenForm()
    {
        form = std::make_unique<TFrmRabatte>(nullptr);
        form->SetProject(project.get());
    }
    QTableWidget* Grid() const { return form->StringGridPosRabatte; }
    std::unique_ptr<cKIVOProject> project;
    std::unique_ptr<TFrmRabatte> form;
};

TEST_F(RabatteDialog, AProjectWithoutRecordsShowsTheTotalsAloneAndKeepsBothBoxesChecked)
{
    OpenForm();
    // Both activations were off: each box was refused once and is checked again.
    EXPECT_EQ(display.shown.size(), 2);
    EXPECT_TRUE(form->CheckBoxObjRabatt1->isChecked());
    EXPECT_TRUE(form->CheckBoxObjRabatt2->isChecked());
    EXPECT_FALSE(Grid()->isEnabled());
    ASSERT_EQ(Grid()->rowCount(), 2);
    EXPECT_EQ(Cell(Grid(), 1, 0), QStringLiteral("T"));
    EXPECT_EQ(Cell(Grid(), 1, 5), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(Grid(), 1, 6), QStringLiteral("0.00"));

    // Drops the two messages from opening, so the next count covers only the click below.
    display.shown.clear();
    form->CheckBoxObjRabatt1->setChecked(false);
    EXPECT_EQ(display.shown.size(), 1);
    EXPECT_TRUE(form->CheckBoxObjRabatt1->isChecked());
    // With no record in the project, applying the purchase conditions leaves the installer factor
    // at 0.85.
    form->ActionSetREK->trigger();
    EXPECT_EQ(project->GetDiscountData().GetReductionGlobal(), 0.85);

    // OK takes the boxes as they stand on screen, so both activations end up on although the
    // project started with them off.
    form->ActionOk->trigger();
    EXPECT_TRUE(project->GetDiscountData().IsActivated(0));
    EXPECT_TRUE(project->GetDiscountData().IsActivated(1));
}

TEST_F(RabatteDialog, TheGridShowsPricesWithTheDiscountsOnScreen)
{
    project->AddElement(Custom(100, 2));
    project->AddElement(Custom(50, 1, 0.9));
    project->AddElement(std::make_unique<cHKProgPrjEleDSP>());
    OpenForm();
    // Row 0 stands above the records and the totals row closes the grid, so three records make
    // five rows and record i is found in row i + 1.
    ASSERT_EQ(Grid()->rowCount(), 5);
    EXPECT_TRUE(Grid()->isEnabled());
    EXPECT_EQ(Cell(Grid(), 1, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(Grid(), 1, 1), QStringLiteral("2"));
    EXPECT_EQ(Cell(Grid(), 1, 2), QStringLiteral("Artikel 100"));
    EXPECT_EQ(Cell(Grid(), 1, 5), QStringLiteral("200.00"));
    // Column 5 is the price before discounts, 2 x 100 = 200. Column 6 applies the installer
    // factor, 200 x 0.85 = 170.
    EXPECT_EQ(Cell(Grid(), 1, 6), QStringLiteral("170.00"));
    EXPECT_EQ(Cell(Grid(), 2, 3), QStringLiteral("10"));
    // The record's own factor and the installer's multiply: 50 x 0.9 x 0.85 = 38.25.
    EXPECT_EQ(Cell(Grid(), 2, 6), QStringLiteral("38.25"));
    // The ceiling panel has no price: its row and both totals say so, the others keep theirs.
    const QString onDemand = QStringLiteral("auf Anfrage");
    EXPECT_EQ(Cell(Grid(), 3, 5), onDemand);
    EXPECT_EQ(Cell(Grid(), 3, 6), onDemand);
    EXPECT_EQ(Cell(Grid(), 4, 0), QStringLiteral("T"));
    EXPECT_EQ(Cell(Grid(), 4, 5), onDemand);
    EXPECT_EQ(Cell(Grid(), 4, 6), onDemand);
    EXPECT_TRUE(display.shown.isEmpty());

    // An activated object discount stands in column 3 for every row; the records keep theirs.
    form->EditObjRabatt1->setText(QStringLiteral("20"));
    form->CheckBoxObjRabatt1->setChecked(true);
    EXPECT_EQ(Cell(Grid(), 1, 3), QStringLiteral("20"));
    EXPECT_EQ(Cell(Grid(), 2, 3), QStringLiteral("20"));
    // The object discount replaces the record's first discount and does not add to it: 50 x 0.8 x
    // 0.85 = 34.00. Multiplying both would have given 30.60.
    EXPECT_EQ(Cell(Grid(), 2, 6), QStringLiteral("34.00"));
    EXPECT_EQ(project->GetElement(1)->GetDiscounts().get(0).GetValue(), 0.9);
    EXPECT_TRUE(Grid()->isEnabled());
    // Both boxes checked: nothing of the grid is left to edit, and its prices still read as text
    // (4.5:1 between the glyphs and their cell, on the pixels drawn).
    form->CheckBoxObjRabatt2->setChecked(true);
    EXPECT_FALSE(Grid()->isEnabled());
    {
        form->resize(600, 300);
        const QImage pixels = Grid()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // One pixel is cut off on each side so that grid lines at the cell's edge do not count as
        // glyphs.
        const QRect cell = Grid()->visualItemRect(Grid()->item(1, 5)).adjusted(1, 1, -1, -1);
        // Relative luminance as WCAG defines it: the sRGB channels are made linear, then weighted.
        // Black gives 0 and white gives 1.
        const auto luminance = [](QRgb c) {
            const auto channel = [](int v) {
                const double x = v / 255.0;
                return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
        };
        // The corner pixel stands for the cell's background, which holds as long as no glyph
        // reaches into that corner.
        const double back = luminance(pixels.pixel(cell.topLeft()));
        // Starts at 1, the ratio of two equal colours. The search keeps the strongest contrast in
        // the cell because smoothed glyph edges are paler than the strokes themselves. Black on
        // white would reach 1.05 / 0.05 = 21.
        double best = 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const double l = luminance(pixels.pixel(x, y));
                best = std::max(best, (std::max(l, back) + 0.05) / (std::min(l, back) + 0.05));
            }
        EXPECT_GE(best, 4.5) << "the locked table's prices";
    }
    // Releasing the second box unlocks the grid again and puts the current cell on the first
    // record, in column 3.
    form->CheckBoxObjRabatt2->setChecked(false);
    EXPECT_TRUE(Grid()->isEnabled());
    EXPECT_EQ(Grid()->currentColumn(), 3);
    EXPECT_EQ(Grid()->currentRow(), 1);

    // The arguments here are column, then row, the reverse of Cell and TypeCell. Quantity and
    // discount cells of record rows can be selected; the name column and the totals row cannot.
    EXPECT_TRUE(form->StringGridPosRabatteSelectCell(1, 1));
    EXPECT_TRUE(form->StringGridPosRabatteSelectCell(4, 3));
    EXPECT_FALSE(form->StringGridPosRabatteSelectCell(2, 1));
    EXPECT_FALSE(form->StringGridPosRabatteSelectCell(1, 4)) << "the totals row";
}

TEST_F(RabatteDialog, EditsBetweenPercentAndFactor)
{
    // The screen shows percent and the project holds factors: 0.875 is shown as 12.5, and a typed
    // 15 is read as 1 - 0.15 = 0.85. Without the accept setting, a factor of 1.2 is shown as 0,
    // and a typed 100 or 120 falls back to the neutral 1.0 and is not cut to a limit. With the
    // setting, 1.2 is shown as -20, and 120 is read as -0.2.
    const struct {
        bool accept;
        double factor;
        QString shown;
        QString typed;
        double read;
    } cases[] = {
        {false, 0.9, QStringLiteral("10"), QStringLiteral("15"), 0.85},
        {false, 1.2, QStringLiteral("0"), QStringLiteral("100"), 1.0},
        {false, 0.875, QStringLiteral("12.5"), QStringLiteral("120"), 1.0},
        {true, 1.2, QStringLiteral("-20"), QStringLiteral("100"), 0.0},
        {true, 0.9, QStringLiteral("10"), QStringLiteral("120"), -0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.accept ? " accepted" : ""));
        // The setting is written before the form is opened, so the form of each case starts under
        // its own value.
        WriteUserIni(c.accept ? "[user]\nAcceptConditionsOutOfRange=1\n" : "[user]\n");
        project->SetDiscountData(cPrjDiscountData(c.factor, 1.0, 1.0, true, true));
        OpenForm();
        EXPECT_EQ(form->EditInstRabatt->text(), c.shown);
        form->EditInstRabatt->setText(c.typed);
        EXPECT_NEAR(form->ReadDiscountData()->GetReductionGlobal(), c.read, 1e-9);
    }
    // A text that is no number: all three factors from the up-downs' positions.
    form->EditObjRabatt1->setText(QStringLiteral("7"));
    form->EditInstRabatt->setText(QStringLiteral("abc"));
    const auto data = form->ReadDiscountData();
    EXPECT_EQ(data->GetReductionGlobal(), 1.0);
    EXPECT_EQ(data->GetReduction(0), 1.0);
}

TEST_F(RabatteDialog, GridEditsGoIntoTheRecordAtOnce)
{
    project->AddElement(Custom(100, 2, 0.8));
    OpenForm();
    cHKProgProjectElement* record = project->GetElement(0);
    // TypeCell takes row, then column. Column 1 is the quantity, column 3 is discount slot 0 and
    // column 4 is slot 1.
    TypeCell(Grid(), 1, 1, QStringLiteral("3"));
    EXPECT_EQ(record->GetQuantity(), 3.0);
    EXPECT_EQ(Cell(Grid(), 1, 5), QStringLiteral("300.00"));
    EXPECT_EQ(Cell(Grid(), 2, 5), QStringLiteral("300.00")) << "the totals follow";
    // An emptied quantity counts as one piece, not as zero.
    TypeCell(Grid(), 1, 1, QString());
    EXPECT_EQ(record->GetQuantity(), 1.0);
    TypeCell(Grid(), 1, 4, QStringLiteral("25"));
    EXPECT_EQ(record->GetDiscounts().get(1), cDiscount(0.75, 2, 0));
    // An emptied discount becomes the neutral factor 1.0, so only slot 1 and the installer factor
    // remain: 100 x 0.75 x 0.85 = 63.75.
    TypeCell(Grid(), 1, 3, QString());
    EXPECT_EQ(record->GetDiscounts().get(0), cDiscount(1.0, 2, 0));
    EXPECT_EQ(Cell(Grid(), 1, 6), QStringLiteral("63.75"));

    TypeCell(Grid(), 1, 4, QStringLiteral("x"));
    // Exactly one message for the whole test, which also shows that the valid and the emptied
    // entries above raised none.
    EXPECT_EQ(display.shown.size(), 1);
    EXPECT_EQ(record->GetDiscounts().get(1), cDiscount(0.75, 2, 0));
    EXPECT_EQ(Cell(Grid(), 1, 4), QStringLiteral("25")) << "the cell shows the record again";
}

// Cancel puts back the records, the project discounts, the purchase conditions and the standard
// file that "REK definieren" wrote; OK keeps the records and takes the discounts on screen.
TEST_F(RabatteDialog, CancelLeavesProjectAndFilesAsTheyWere)
{
    InstallOutputDialogs();
    project->AddElement(Custom(100, 2, 0.8));
    cREK& rek = project->GetREK();
    // 0.5 and 0.7 differ from the record's 0.8 and the project's 0.85, so the checks below can
    // tell which source a value came from.
    const cREKDiscountPair half(cDiscount(0.5, 2, 0), cDiscount(0.5, 2, 0));
    rek.Set(1, cDiscount(0.7, 2, 0), half, half, half);
    const QString standard = cREK::GetDefaultFileName();
    // Gives the standard file a known content before the dialog runs, so that Cancel can be
    // checked byte by byte.
    kivotest::WriteFile(standard, "[file]\nversion=1\n");
    const QByteArray standardBefore = kivotest::ReadFile(standard);

    // The handler is registered before Execute, because Execute returns only once the dialog has
    // been closed.
    WhenShown([](QDialog* d) {
        auto* f = static_cast<TFrmRabatte*>(d);
        // This quantity reaches the record at once, so Cancel has real work to undo: 7 must become
        // 2 again.
        TypeCell(f->StringGridPosRabatte, 1, 1, QStringLiteral("7"));
        // The purchase-conditions dialog confirmed with another installer discount.
        WhenShown([](QDialog* r) {
            auto* rekForm = static_cast<TFrmREK*>(r);
            rekForm->EditInstRabatt->setText(QStringLiteral("40"));
            rekForm->ActionOk->trigger();
        });
        f->ActionDefineREK->trigger();
        f->ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmRabatte::Execute(nullptr, project.get(), nullptr));
    const cHKProgProjectElement* record = project->GetElement(0);
    EXPECT_EQ(record->GetQuantity(), 2.0);
    EXPECT_EQ(record->GetDiscounts().get(0), cDiscount(0.8, 2, 0));
    EXPECT_EQ(project->GetDiscountData().GetReductionGlobal(), 0.85);
    // Still 0.7, not the 0.6 that the 40 percent confirmed in the inner dialog would give.
    EXPECT_EQ(project->GetREK().GetPlumberReduction(), cDiscount(0.7, 2, 0));
    EXPECT_EQ(kivotest::ReadFile(standard), standardBefore);

    // REK setzen, then OK: the conditions' discounts stay in the records and the project.
    WhenShown([](QDialog* d) {
        auto* f = static_cast<TFrmRabatte*>(d);
        f->ActionSetREK->trigger();
        f->ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmRabatte::Execute(nullptr, project.get(), nullptr));
    // The pointer was fetched before this second run, so the check also relies on OK keeping the
    // same record object. Its 0.8 has given way to the conditions' 0.5.
    EXPECT_EQ(record->GetDiscounts().get(0), cDiscount(0.5, 2, 0));
    EXPECT_NEAR(project->GetDiscountData().GetReductionGlobal(), 0.7, 1e-9);
    EXPECT_FALSE(project->GetDiscountData().IsActivated(0));
}

TEST_F(RabatteDialog, AsStandardStoresTheFactorsOnScreen)
{
    OpenForm();
    form->EditInstRabatt->setText(QStringLiteral("15"));
    form->EditObjRabatt1->setText(QStringLiteral("5"));
    form->EditObjRabatt2->setText(QStringLiteral("0"));
    // Opening a project without records already shows messages, so they are cleared to leave the
    // confirmation as the only entry.
    display.shown.clear();
    form->ActionAsStandard->trigger();
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, QStringLiteral("Die Rabatte wurden als Standard für neue Objekte gespeichert."));
    // The percentages are stored as factors, in the order installer, first object and second
    // object discount: 15, 5 and 0 become 0.85, 0.95 and 1.0.
    const QStringList values = UserValues(
        UserIni(), {QStringLiteral("ReductionGlobal"), QStringLiteral("ReductionGlobal2"), QStringLiteral("ReductionGlobal3")});
    ASSERT_EQ(values.size(), 3);
    EXPECT_DOUBLE_EQ(values[0].toDouble(), 0.85);
    EXPECT_DOUBLE_EQ(values[1].toDouble(), 0.95);
    EXPECT_DOUBLE_EQ(values[2].toDouble(), 1.0);
    EXPECT_EQ(project->GetDiscountData().GetReductionGlobal(), 0.85) << "the project is not changed";
    // A default-constructed cPrjDiscountData starts from the stored standards, so object discount
    // 0 is now 0.95.
    EXPECT_DOUBLE_EQ(cPrjDiscountData().GetReduction(0), 0.95) << "new projects take them";
}

TEST_F(RabatteDialog, AnUpDownTiesItselfToItsEditAtTheFirstClick)
{
    project->SetDiscountData(cPrjDiscountData(0.875, 1.0, 1.0, true, true));
    OpenForm();
    EXPECT_EQ(form->EditInstRabatt->text(), QStringLiteral("12.5"));
    EXPECT_FALSE(form->UpDownInstRabatt->IsTied());
    // The first click only ties the up-down: it takes over the edit's 12.5 as the whole position
    // 12 and adds no step. The second click moves by the step of 5, to 17, which is read as the
    // factor 0.83.
    form->UpDownInstRabatt->Click(1);
    EXPECT_EQ(form->UpDownInstRabatt->Position(), 12);
    EXPECT_EQ(form->EditInstRabatt->text(), QStringLiteral("12"));
    form->UpDownInstRabatt->Click(1);
    EXPECT_EQ(form->EditInstRabatt->text(), QStringLiteral("17"));
    EXPECT_NEAR(form->ReadDiscountData()->GetReductionGlobal(), 0.83, 1e-9);

    // No number in the edit: the position the click proposes.
    form->EditObjRabatt1->setText(QStringLiteral("?"));
    // With nothing to take over from the edit, the first click does move: from 0 by one step to 5,
    // and the edit's text is overwritten.
    form->UpDownObjRabatt1->Click(1);
    EXPECT_EQ(form->UpDownObjRabatt1->Position(), 5);
    EXPECT_EQ(form->EditObjRabatt1->text(), QStringLiteral("5"));
}

} // namespace
