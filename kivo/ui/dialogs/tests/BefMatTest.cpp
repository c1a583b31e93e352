/*
 * Drives the fastening-material dialog through its modal Execute call and checks what it leaves in
 * the project and the user settings. A test puts a radiator into the fixture's project and queues
 * a step on a ModalScript. Execute then opens the dialog, and the step reads or edits the form and
 * closes it through an action. Values read inside the step are copied to locals, because the form
 * is reached only there. Checks after Execute look at the project's elements, the stored
 * "showfastening" setting or the messages recorded by the display.
 */
#include "kivo/ui/dialogs/DlgBefMat.h"
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/testing/Readability.h"
#include "kivo/database/ClsBefMatArtikel.h"

#include <QComboBox>
#include <QCheckBox>
#include <QStyle>
#include <QTreeWidget>

namespace {

class BefMatTest : public RecordDialogTest {
protected:
    // Item texts "ticked quantity code" in list order.
    static QStringList Items(const TFrmBefMat& form)
    {
        QStringList items;
        for (int i = 0; i < form.LVArtikel->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = form.LVArtikel->topLevelItem(i);
            // Column 0 carries both the check box and the editable quantity, column 3 the article
            // number. A ticked BM-DS with quantity 9 therefore reads "x 9 BM-DS".
            items << QStringLiteral("%1 %2 %3").arg(item->checkState(0) == Qt::Checked ? "x" : "-", item->text(0), item->text(3));
        }
        return items;
    }
    static QTreeWidgetItem* ItemOf(const TFrmBefMat& form, const QString& code)
    {
        // Returns the first row whose column 3 equals the code, or null when the article is not
        // offered, so callers check before using it.
        for (int i = 0; i < form.LVArtikel->topLevelItemCount(); ++i)
            if (form.LVArtikel->topLevelItem(i)->text(3) == code)
                return form.LVArtikel->topLevelItem(i);
        return nullptr;
    }
    bool ShowFastening() const
    {
        cProgIniFileUAC settings;
        // The default of true makes a missing entry look like a stored true; HasShowFastening
        // tells the two apart.
        return settings.GetIni()->ReadBool("user", "showfastening", true);
    }
    bool HasShowFastening() const
    {
        cProgIniFileUAC settings;
        return settings.GetIni()->ValueExists("user", "showfastening");
    }
};

TEST_F(BefMatTest, OffersFittingArticlesTicksOnePerExclusionGroupAndMakesTickedOnesChildren)
{
    cHKProgPrjEleRad* radiator = AddRadiator(1, 1000, 500, 20, 2, "K12");
    QStringList offered;
    QStringList types;
    dlgtest::ModalScript script;
    script.Then<TFrmBefMat>([&](TFrmBefMat& form) {
        for (int i = 0; i < form.CBType->count(); ++i)
            types << form.CBType->itemText(i);
        offered = Items(form);
        // Both rows are dereferenced below, so a missing one is reported with the offered list.
        // The dialog is cancelled before returning, as Execute is modal and waits for it to close.
        if (!ItemOf(form, "BM-KK") || !ItemOf(form, "BM-BK1")) {
            ADD_FAILURE() << "offered: " << offered.join(" | ").toStdString();
            form.ActionCancel->trigger();
            return;
        }
        // Ticking the article held back unticks the other one of its exclusion group.
        ItemOf(form, "BM-KK")->setCheckState(0, Qt::Checked);
        EXPECT_EQ(ItemOf(form, "BM-BK1")->checkState(0), Qt::Unchecked);
        // Unticking ticks nothing.
        ItemOf(form, "BM-KK")->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(ItemOf(form, "BM-BK1")->checkState(0), Qt::Unchecked);
        ItemOf(form, "BM-KK")->setCheckState(0, Qt::Checked);
        // Clearing this box before OK is what the final ShowFastening check reads back as false.
        form.ChkBoxShowItEverytime->setChecked(false);
        form.ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmBefMat::Execute(nullptr, &project, nullptr, radiator, 3));
    // Zero pending steps proves that the dialog really opened; otherwise the checks in the step
    // would be skipped unnoticed.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(types.value(0), "Wandmontage");
    // The console for heights up to 600 fits a radiator of 500, the one from 601 does not; the
    // row that is no article is never listed; the article held back is not ticked.
    EXPECT_EQ(offered, QStringList({"x 2 BM-BK1", "- 2 BM-KK", "x 9 BM-DS"}));

    // Quantity: article quantity x radiator quantity 2 x coupled count 3; room of the radiator,
    // the radiator as parent.
    ASSERT_EQ(project.GetCount(), 3);
    // The relation is created by the dialog's OK: after a cancel, the next test finds it null.
    const cHKProgEleRelation* parent = radiator->GetRelation();
    ASSERT_NE(parent, nullptr);
    EXPECT_GT(parent->GetRelationshipID(), 0);
    // BM-KK gives 2 x 2 x 3 = 12 and BM-DS gives 9 x 2 x 3 = 54. BM-BK1 is absent because ticking
    // BM-KK unticked it.
    const QStringList expected[] = {{"BM-KK", "12"}, {"BM-DS", "54"}};
    // Element 0 is the radiator itself, so the accessories start at index 1 and their expectations
    // at i - 1.
    for (int i = 1; i < 3; ++i) {
        auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(project.GetElement(i));
        ASSERT_NE(acc, nullptr);
        EXPECT_EQ(acc->PeekAccData()->GetArtNo(), expected[i - 1][0]);
        EXPECT_EQ(QString::number(acc->GetQuantity()), expected[i - 1][1]);
        EXPECT_EQ(acc->GetRoomNo(), "K12");
        ASSERT_NE(acc->GetRelation(), nullptr);
        EXPECT_EQ(acc->GetRelation()->GetParentID(), parent->GetRelationshipID());
    }
    EXPECT_FALSE(ShowFastening());
}

TEST_F(BefMatTest, CancelAndUnusableQuantitiesCreateNothing)
{
    cHKProgPrjEleRad* radiator = AddRadiator(1, 1000, 500, 20);
    const QStringList before = Snapshot();
    {
        dlgtest::ModalScript script;
        script.Then<TFrmBefMat>([&](TFrmBefMat& form) { form.ActionCancel->trigger(); });
        // Execute returns true even on cancel; false is expected where there is nothing to show,
        // as in the test with product group 9999.
        EXPECT_TRUE(TFrmBefMat::Execute(nullptr, &project, nullptr, radiator, 1));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(radiator->GetRelation(), nullptr);
    // Cancelling still writes the setting, with the box left as it was, so the entry now exists
    // and holds true.
    EXPECT_TRUE(HasShowFastening());
    EXPECT_TRUE(ShowFastening());

    // Every ticked item edited to text that is no positive whole number.
    dlgtest::ModalScript script;
    script.Then<TFrmBefMat>([&](TFrmBefMat& form) {
        const char* texts[] = {"abc", "0", "-2", "1.5"};
        for (int i = 0; i < form.LVArtikel->topLevelItemCount(); ++i)
            form.LVArtikel->topLevelItem(i)->setText(0, texts[i % 4]);
        form.ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmBefMat::Execute(nullptr, &project, nullptr, radiator, 1));
    // Only the radiator remains: OK with unusable quantities adds no accessory.
    EXPECT_EQ(project.GetCount(), 1);
}

TEST_F(BefMatTest, ModelWithoutPlaceOfFixingShowsNothingAndKeepsTheSetting)
{
    // This record stays outside the project and is owned by the test; only the catalogue keys that
    // Execute looks up are filled in.
    auto record = std::make_unique<cHKProgPrjEleRad>();
    cHKDataRecord& calc = record->GetRadData().GetHeatingData();
    calc.Producer = 1;
    calc.ProductGroup = 9999;
    calc.Model = 1;
    EXPECT_FALSE(TFrmBefMat::Execute(nullptr, &project, nullptr, record.get(), 1));
    EXPECT_FALSE(HasShowFastening());
}

TEST_F(BefMatTest, CaptionNamesModelQuantityAndCoupling)
{
    // The caption words come from the translator, so the expected titles follow whatever language
    // is active.
    const QString forText = cVCLTranslator::GetInstance()->GetText("FrmBefMat", "CaptionFor", false);
    const QString pieces = cVCLTranslator::GetInstance()->GetText("FrmBefMat", "CaptionQuantity", false);
    const QString coupled = cVCLTranslator::GetInstance()->GetText("FrmBefMat", "CaptionCoupled", false);
    struct Case {
        double quantity;
        int coupledCount;
        QString expected;
    };
    // A single uncoupled radiator gets no bracket. Once coupled, the quantity is shown even when
    // it is 1, as in "1 x 2".
    const Case cases[] = {
        {1, 1, forText + " Plan 10"},
        {2, 1, forText + " Plan 10 ( 2 " + pieces + " )"},
        {1, 2, forText + " Plan 10 ( 1 x 2 " + coupled + " )"},
    };
    for (const Case& c : cases) {
        cHKProgPrjEleRad* radiator = AddRadiator(1, 1000, 500, 20, c.quantity);
        QString caption;
        dlgtest::ModalScript script;
        script.Then<TFrmBefMat>([&](TFrmBefMat& form) {
            caption = form.windowTitle();
            form.ActionCancel->trigger();
        });
        TFrmBefMat::Execute(nullptr, &project, nullptr, radiator, c.coupledCount);
        EXPECT_EQ(caption, c.expected);
    }
}

TEST_F(BefMatTest, AxisDefinitionThatCannotCoverTheLengthIsReportedOnceAndListedWithZero)
{
    cHKProgPrjEleRad* radiator = AddRadiator(1, 60000, 500, 20);
    QStringList offered;
    dlgtest::ModalScript script;
    script.Then<TFrmBefMat>([&](TFrmBefMat& form) {
        offered = Items(form);
        form.ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmBefMat::Execute(nullptr, &project, nullptr, radiator, 1));
    // Lets queued events run before the recorded messages are counted.
    QCoreApplication::processEvents();
    ASSERT_FALSE(offered.isEmpty());
    int zero = 0;
    // Splitting "x 0 CODE" at the blanks puts the quantity at index 1.
    for (const QString& item : offered)
        zero += item.split(' ').value(1) == "0";
    // Without at least one zero row the comparisons below would hold trivially with 0 equal to 0.
    ASSERT_GT(zero, 0) << offered.join(" | ").toStdString();
    int reports = 0;
    for (const auto& shown : display.shown)
        reports += shown.text.contains("Achsen-Definition");
    EXPECT_EQ(reports, zero);
    // Together with the check above, this shows one report per zero row and no other message, even
    // after OK.
    EXPECT_EQ(int(display.shown.size()), zero);
}

} // namespace

TEST_F(BefMatTest, EveryColumnShowsItsTextsWholeAlsoInALargerFont)
{
    cHKProgPrjEleRad* radiator = AddRadiator(1, 1000, 500, 20, 2, "K12");
    dlgtest::ModalScript script;
    script.Then<TFrmBefMat>([&](TFrmBefMat& form) {
        // The font the user's screen gives the dialog once it is shown, larger than the one it
        // was filled in.
        QFont larger = form.font();
        larger.setPointSizeF(larger.pointSizeF() * 1.6);
        form.setFont(larger);
        // Gives the dialog the chance to react to the new font before the widths are measured.
        QApplication::processEvents();
        QTreeWidget* list = form.LVArtikel;
        ASSERT_GT(list->topLevelItemCount(), 0);
        // The space an item view keeps beside its text: the style's focus margin plus one pixel,
        // on both sides.
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int c = 1; c < list->columnCount(); ++c) {
                const QString text = list->topLevelItem(i)->text(c);
                EXPECT_LE(list->fontMetrics().horizontalAdvance(text) + margin, list->columnWidth(c)) << text.toStdString();
            }
        // Extends the check from the list's cells to texts cut short elsewhere in the dialog.
        const QStringList elided = uitest::ElidedTexts(&form);
        EXPECT_TRUE(elided.isEmpty()) << elided.join(u'\n').toStdString();
        form.ActionCancel->trigger();
    });
    TFrmBefMat::Execute(nullptr, &project, nullptr, radiator, 3);
    EXPECT_EQ(script.Pending(), 0u);
}
