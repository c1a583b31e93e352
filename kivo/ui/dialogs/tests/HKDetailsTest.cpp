#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/ClsShowPropertiesDialog.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/Kivoglobals.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/connections/ui/ClsFrameKupplung.h"
#include "kivo/ui/frames/ClsFrameElektroSteuerung.h"
#include "kivo/ui/frames/ClsFrameExecutions.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace {

class HKDetailsTest : public RecordDialogTest {
protected:
    void SetUp() override
    {
        RecordDialogTest::SetUp();
        // The price notices have their own tests; here they must not stop the dialog.
        WriteUserIni("[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\nexceutionsurcharge=1\n"
                     "pricecalcimpossible=1\nelectroheatsurcharge=1\n");
    }
    void TearDown() override
    {
        recorddialogs::SetConditionsDialog(nullptr);
        RecordDialogTest::TearDown();
    }
    cHKProgPrjEleRad* Radiator()
    {
        cHKProgPrjEleRad* record = AddRadiator(1, 0, 300, 10);
        cHKDataRecord& calc = record->GetRadData().GetHeatingData();
        calc.GroupOfAccession = 2;
        calc.LenNo = 0;
        calc.PowerNeeded = 1234;
        record->GetRadData().SetMainColor(cHKFarbe("9016", "RAL 9016", cDiscount(1.0, 2, 0), 0xFFFFFF, 0));
        return record;
    }
    // A connection layout that group 3 of the product group takes.
    static void WithConnection(cHKProgPrjEleRad& record)
    {
        record.GetRadData().GetHeatingData().GroupOfAccession = 3;
        cAnschlussDef connection(true);
        connection.Add(cAnschluss(2, 5, 1)).Add(cAnschluss(3, 3, 22)).Add(cAnschluss(6, 3, 12)).Add(cAnschluss(7, 5, 7));
        record.GetRadData().SetConnection(connection);
    }
    bool Run(cHKProgPrjEleRad* record, std::function<void(TFrmHKDetails&)> step)
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>(step);
        const bool ok = TFrmHKDetails::Execute(nullptr, &project, nullptr, 1, record);
        EXPECT_EQ(script.Pending(), 0u);
        return ok;
    }
    // OK, and Cancel with a failure when the dialog refuses.
    void Confirm(TFrmHKDetails& form)
    {
        form.ActionOk->trigger();
        if (!form.isVisible())
            return;
        QStringList texts;
        for (const auto& shown : display.shown)
            texts << shown.text;
        ADD_FAILURE() << "OK refused: " << texts.join(" | ").toStdString();
        form.ActionCancel->trigger();
    }
    bool Shown(int id) const
    {
        for (const auto& shown : display.shown)
            if (shown.text == GetTextById(id))
                return true;
        return false;
    }
};

TEST_F(HKDetailsTest, LengthIsRequiredAndAChangedLengthRecalculatesKeepingTheNeededOutput)
{
    cHKProgPrjEleRad* record = Radiator();
    WithConnection(*record);
    bool stayedOpen = false;
    int chosenLenNo = -1;
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        EXPECT_FALSE(form.GBConnection->isHidden());
        EXPECT_EQ(form.getSelectedLaengeNr(), -1);
        form.ActionOk->trigger();
        stayedOpen = form.isVisible();
        if (form.CBLen->count() == 0) {
            ADD_FAILURE() << "no lengths";
            form.ActionCancel->trigger();
            return;
        }
        form.CBLen->setCurrentIndex(form.CBLen->count() - 1);
        chosenLenNo = form.getSelectedLaengeNr();
        form.ActionOk->trigger();
        if (form.isVisible()) {
            QStringList texts;
            for (const auto& shown : display.shown)
                texts << shown.text;
            ADD_FAILURE() << "OK refused: " << texts.join(" | ").toStdString();
            form.ActionCancel->trigger();
        }
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(Shown(1071));
    const cHKDataRecord& calc = record->GetRadData().GetCalcData();
    EXPECT_EQ(calc.LenNo, chosenLenNo);
    EXPECT_GT(calc.Len, 0);
    EXPECT_EQ(calc.PowerNeeded, 1234);

    // Only the quantity: the data record stays as it is.
    const int len = calc.Len;
    record->GetRadData().GetHeatingData().Len = 4711;
    // The recalculation took the model's own connection group.
    WithConnection(*record);
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        form.FrameRecDetails->EditAnzahl->setText("3");
        Confirm(form);
    }));
    EXPECT_EQ(record->GetQuantity(), 3);
    EXPECT_EQ(record->GetRadData().GetCalcData().Len, 4711);
    (void)len;
}

TEST_F(HKDetailsTest, CouplingAddsItsRadiatorsOnceAndCancelTakesThemBack)
{
    cHKProgPrjEleRad* record = Radiator();
    int conditions = 0;
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) { ++conditions; return false; });
    const QStringList before = Snapshot();
    // Cancel after the conditions applied the coupling: nothing of it stays.
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        form.CBLen->setCurrentIndex(0);
        form.showCoupling();
        form.ActionConditions->trigger();
        EXPECT_EQ(project.GetCount(), 2);
        form.ActionCancel->trigger();
    }));
    EXPECT_EQ(conditions, 1);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(record->GetRadData().GetCalcData().LenNo, 0);

    // Applied twice: the coupled radiator is there once.
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        form.CBLen->setCurrentIndex(0);
        form.showCoupling();
        form.ActionConditions->trigger();
        Confirm(form);
    }));
    EXPECT_EQ(project.GetCount(), 2);
    EXPECT_EQ(record->GetRadData().PeekConnection() ? record->GetRadData().PeekConnection()->Count() : 0, 0);
}

TEST_F(HKDetailsTest, AsStandardNeedsTheConnectionFrameAndStandardRestoresWhatWasStored)
{
    cHKProgPrjEleRad* record = Radiator();
    WithConnection(*record);
    ASSERT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        form.showCoupling();
        form.ActionAsStandard->trigger();
        EXPECT_TRUE(Shown(1029));
        form.showAccessions();
        form.EditColor->setText("Eigenrot");
        form.ActionAsStandard->trigger();
        form.ActionCancel->trigger();
    }));
    EXPECT_TRUE(Shown(1028));
    cProgIniFileUAC settings;
    EXPECT_EQ(settings.GetIni()->ReadString("defaultcolor", "100", ""), "Eigenrot");
    EXPECT_FALSE(settings.GetIni()->ReadString("defaultaccession", "100", "").isEmpty());
    EXPECT_EQ(settings.GetIni()->ReadInteger("defaultcolor", "100Flags", -1), 0);
}

TEST_F(HKDetailsTest, DispatchOpensTheDialogOfTheRecordsKindWithItsPosition)
{
    struct Case { int index; int expected; };
    AddRadiator(1, 1000, 500, 20);
    auto acc = std::make_unique<cHKProgPrjEleAcc>();
    acc->SetAccData(cHKProgAccData(0, 1, "BM-KK", "x", nullptr));
    cHKProgPrjEleAcc* accessory = acc.get();
    project.AddElement(std::move(acc));
    EXPECT_EQ(cShowPropertiesDialog::GetPositionNo(project, *accessory), 2);
    cHKProgPrjEleCustom outside;
    EXPECT_EQ(cShowPropertiesDialog::GetPositionNo(project, outside), 2);

    cShowPropertiesDialog dispatch;
    QString position;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
            position = form.windowTitle();
            form.ActionOk->trigger();
        });
        EXPECT_TRUE(dispatch.Show(nullptr, &project, nullptr, *accessory));
    }
    {
        dlgtest::ModalScript script;
        script.Then<TFrmFreeArticleDef>([&](TFrmFreeArticleDef& form) {
            position = form.FrameRecDetails->EditEntryNo->text();
            form.ActionCancel->trigger();
        });
        EXPECT_FALSE(dispatch.Show(nullptr, &project, nullptr, outside));
    }
    EXPECT_EQ(position, "0");
    EXPECT_EQ(project.GetCount(), 2);
}

// The captions of the record's executions, in their order.
QStringList ExecutionCaptions(cHKProgPrjEleRad& record)
{
    QStringList captions;
    if (const cHKProgExecutionList* executions = record.GetRadData().PeekExecutions())
        for (const cHKProgExecution& execution : *executions)
            captions << execution.getCaption();
    return captions;
}

QStringList TickedEntries(const TFrameExecutions& frame)
{
    QStringList ticked;
    for (int i = 0; i < frame.LBExecutions->count(); ++i)
        if (frame.LBExecutions->item(i)->checkState() == Qt::Checked)
            ticked << frame.LBExecutions->item(i)->text();
    return ticked;
}

TEST_F(HKDetailsTest, TickedExecutionsAreStoredByOkAndLeftAsTheyWereByCancel)
{
    cHKProgPrjEleRad* record = Radiator();
    WithConnection(*record);
    int conditions = 0;
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) { ++conditions; return false; });
    auto tick = [](TFrmHKDetails& form, int row, bool on) {
        QListWidgetItem* item = form.FrameVariants->LBExecutions->item(row);
        ASSERT_NE(item, nullptr);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        form.CBLen->setCurrentIndex(0);
    };
    QString offered;
    // Ticked and applied through the conditions, then cancelled: the record keeps no execution.
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        ASSERT_GT(form.FrameVariants->LBExecutions->count(), 0);
        EXPECT_TRUE(TickedEntries(*form.FrameVariants).isEmpty());
        offered = form.FrameVariants->LBExecutions->item(0)->text();
        tick(form, 0, true);
        form.ActionConditions->trigger();
        EXPECT_EQ(ExecutionCaptions(*record).size(), 1);
        form.ActionCancel->trigger();
    }));
    EXPECT_EQ(conditions, 1);
    EXPECT_TRUE(ExecutionCaptions(*record).isEmpty());
    EXPECT_FALSE(record->GetRadData().HasExecutions());

    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        tick(form, 0, true);
        Confirm(form);
    }));
    const QStringList stored = ExecutionCaptions(*record);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored[0].isEmpty());
    EXPECT_TRUE(offered.contains(stored[0]) || stored[0].contains(offered)) << offered.toStdString();
    // An execution without exclusion leaves the colour chosen.
    ASSERT_TRUE(record->GetRadData().HasMainColor());
    EXPECT_EQ(record->GetRadData().PeekMainColor()->GetCode(), "9016");

    // Opened again it shows the tick; unticked and applied, then cancelled: the execution stays,
    // and so does its surcharge. The recalculation took the model's own connection group.
    WithConnection(*record);
    const double priceWith = record->GetPrice();
    QStringList shown;
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        shown = TickedEntries(*form.FrameVariants);
        tick(form, 0, false);
        form.ActionConditions->trigger();
        EXPECT_TRUE(ExecutionCaptions(*record).isEmpty());
        form.ActionCancel->trigger();
    }));
    EXPECT_EQ(shown, QStringList{offered});
    EXPECT_EQ(ExecutionCaptions(*record), stored);
    EXPECT_DOUBLE_EQ(record->GetPrice(), priceWith);

    // Unticked and confirmed: none is left.
    WithConnection(*record);
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        tick(form, 0, false);
        Confirm(form);
    }));
    EXPECT_TRUE(ExecutionCaptions(*record).isEmpty());
}

TEST_F(HKDetailsTest, OnlyAnExecutionWithAnExclusionNumberTakesTheColourAway)
{
    struct Case {
        const char* execution;
        bool colourKept;
    };
    cHKProgPrjEleRad* record = Radiator();
    record->GetRadData().GetHeatingData().ProductGroup = 210;
    for (const Case& c : {Case{"Mittelanschluss", true}, Case{"Sonderform gebogen", false}}) {
        QString colourBefore;
        QString colourAfter;
        bool enabledAfter = true;
        EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
            const QList<QListWidgetItem*> items =
                form.FrameVariants->LBExecutions->findItems(QString::fromUtf8(c.execution), Qt::MatchStartsWith);
            colourBefore = form.EditColor->text();
            if (items.isEmpty()) {
                ADD_FAILURE() << "not offered: " << c.execution;
            } else {
                items.front()->setCheckState(Qt::Checked);
                colourAfter = form.EditColor->text();
                enabledAfter = form.EditColor->isEnabled() && form.FrameColorList1->isEnabled();
            }
            form.ActionCancel->trigger();
        }));
        EXPECT_FALSE(colourBefore.isEmpty()) << c.execution;
        EXPECT_EQ(colourAfter == colourBefore, c.colourKept) << c.execution;
        EXPECT_EQ(enabledAfter, c.colourKept) << c.execution;
        if (!c.colourKept) {
            EXPECT_TRUE(colourAfter.isEmpty()) << c.execution;
        }
        // Cancel keeps the stored colour either way.
        ASSERT_TRUE(record->GetRadData().HasMainColor());
        EXPECT_EQ(record->GetRadData().PeekMainColor()->GetCode(), "9016") << c.execution;
    }
}

class HKDetailsElectricTest : public HKDetailsTest {
protected:
    // The sample's electric bathroom radiator, 1800 W, in white.
    cHKProgPrjEleRad* ElectricRadiator()
    {
        cHKProgPrjEleRad* record = Radiator();
        cHKDataRecord& calc = record->GetRadData().GetHeatingData();
        calc.ProductGroup = 310;
        calc.Model = 2;
        calc.OutgoingTemperature = 0;
        calc.ReturnTemperature = 0;
        calc.PowerReal = 1800;
        calc.PowerNeeded = 1800;
        std::strcpy(calc.ModelText, "Balneo Elektro");
        record->SetQuantity(2);
        return record;
    }
    // The grid row of a control by its material number; -1 when it is not listed.
    static int RowOf(const TFrameElektrosteuerung& frame, int materialNo)
    {
        const int columns = frame.DrawGridTable->columnCount();
        for (int r = 1; r < int(frame.rows().size()); ++r)
            if (frame.rows()[size_t(r)].value(columns) == QString::number(materialNo))
                return r;
        return -1;
    }
    static void ChooseControl(TFrmHKDetails& form, int materialNo)
    {
        form.CBLen->setCurrentIndex(0);
        const int row = RowOf(*form.FrameElectrocontrol, materialNo);
        ASSERT_GT(row, 0) << materialNo;
        form.FrameElectrocontrol->DrawGridTable->setCurrentCell(row, 0);
    }
    // The accessory records after the radiator: material number and quantity.
    QStringList Accessories() const
    {
        QStringList out;
        for (int i = 0; i < project.GetCount(); ++i)
            if (auto* acc = dynamic_cast<const cHKProgPrjEleAcc*>(project.GetElement(i)); acc && acc->PeekAccData())
                out << QStringLiteral("%1 x%2").arg(acc->PeekAccData()->GetMaterialNo()).arg(acc->GetQuantity());
        return out;
    }
    std::vector<double> Prices()
    {
        std::vector<double> prices;
        for (int i = 0; i < project.GetCount(); ++i)
            prices.push_back(project.GetElement(i)->GetPrice());
        return prices;
    }
};

TEST_F(HKDetailsElectricTest, ChosenControlAddsItsArticlesOnceAndCancelLeavesTheProjectAsItWas)
{
    cHKProgPrjEleRad* record = ElectricRadiator();
    int conditions = 0;
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) { ++conditions; return false; });
    const QStringList before = Snapshot();
    const std::vector<double> pricesBefore = Prices();

    // Applied twice through the conditions, then cancelled: nothing of it stays.
    bool electricShown = false;
    QStringList applied;
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        electricShown = !form.GBSteuerung->isHidden() && form.GBConnection->isHidden();
        ChooseControl(form, 1010);
        form.ActionConditions->trigger();
        form.ActionConditions->trigger();
        applied = Accessories();
        form.ActionCancel->trigger();
    }));
    EXPECT_TRUE(electricShown);
    EXPECT_EQ(conditions, 2);
    // The regulator brings its wall holder, both for each radiator.
    EXPECT_EQ(applied, QStringList({"1010 x2", "1011 x2"}));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Prices(), pricesBefore);

    // Applied, then confirmed: the articles are there once.
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        ChooseControl(form, 1010);
        form.ActionConditions->trigger();
        Confirm(form);
    }));
    EXPECT_EQ(Accessories(), QStringList({"1010 x2", "1011 x2"}));
    EXPECT_EQ(project.GetCount(), 3);
    EXPECT_EQ(record->GetRadData().GetCalcData().ProductGroup, 310);
}

TEST_F(HKDetailsElectricTest, AnotherControlReplacesTheOneTheFirstApplyAdded)
{
    cHKProgPrjEleRad* record = ElectricRadiator();
    recorddialogs::SetConditionsDialog([](QWidget*, cKIVOProject&, cHTMLHelp*) { return false; });
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        ChooseControl(form, 1010);
        form.ActionConditions->trigger();
        ChooseControl(form, 1012);
        Confirm(form);
    }));
    EXPECT_EQ(Accessories(), QStringList({"1012 x2"}));
}

} // namespace
