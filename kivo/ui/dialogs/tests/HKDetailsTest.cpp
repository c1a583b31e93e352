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
#include "kivo/ui/records/ClsFrameRecordDetails.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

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

} // namespace
