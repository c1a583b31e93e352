/*
 * Drives the modal radiator dialog through lengths, models, connections, couplings, executions,
 * conditions and electric controls, and checks the project afterwards. A test builds a position
 * with Radiator, Searched or ElectricRadiator, passes a step to Run, and the step works the form
 * while Execute blocks. Opening the conditions applies the edits to the project while the dialog
 * is still open, so many tests check that a later OK does not apply them twice and that Cancel
 * takes them back. The conditions dialog itself is replaced by a callback, whose answer says
 * whether it was confirmed.
 */
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/ClsShowPropertiesDialog.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsDefaultColor.h"
#include "kivo/project/ClsDefaultColorRecords.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/pricing/ClsHKSearcher.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ClsConnectionData.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/connections/ui/ClsFrameKupplung.h"
#include "kivo/ui/frames/ClsFrameElektroSteuerung.h"
#include "kivo/ui/frames/ClsFrameExecutions.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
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
        // The callbacks set by the tests capture local variables by reference and are held outside
        // the fixture. Left in place, one could be called after its test has ended.
        recorddialogs::SetConditionsDialog(nullptr);
        RecordDialogTest::TearDown();
    }
    cHKProgPrjEleRad* Radiator()
    {
        // This position starts without a chosen length, so OK is refused until the step selects
        // one. The needed output of 1234 is a marker that a recalculation has to carry over, and
        // colour 9016 is the one later tests expect to find kept.
        cHKProgPrjEleRad* record = AddRadiator(1, 0, 300, 10);
        cHKDataRecord& calc = record->GetRadData().GetHeatingData();
        calc.GroupOfAccession = 2;
        calc.LenNo = 0;
        calc.PowerNeeded = 1234;
        record->GetRadData().SetMainColor(cHKFarbe("9016", "RAL 9016", cDiscount(1.0, 2, 0), 0xFFFFFF, 0));
        return record;
    }
    // A position as the main window makes it from a search result: the product group's best model
    // and length for the needed output at 70/55/20 °C, calculated into the heating record (and at
    // 16/19/26 °C into the cooling record when asked), in the product group's default colour.
    cHKProgPrjEleRad* Searched(int productGroup, int watts, bool withCooling = false)
    {
        const cTempInfo heat(70, 55, 20);
        const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
        const cProdukteGruppe* group = groups ? groups->find(cProdukteGruppeKey(1, productGroup)) : nullptr;
        // GoogleTest's fatal assertions work only in functions returning void, so the failure is
        // recorded here and null returned. Callers check the pointer with ASSERT_NE before using
        // it.
        if (!group) {
            ADD_FAILURE() << "no product group " << productGroup;
            return nullptr;
        }
        const cHKSearchRanges ranges;
        cHKSearcher searcher(nullptr, ranges, true);
        EXPECT_TRUE(searcher.Search(heat, cHKCompInfo(watts, -1, -1, -1, -1), *group, nullptr)) << productGroup;
        const cLaengenKey best = searcher.GetBestResult();
        cHKProgRadData data;
        cHKDataRecord heating{};
        CalcRadDataForModel(heat, heating, best.GetModellKey(), best.GetLaenge(), std::uint32_t(watts), 0);
        data.SetHeatingData(heating);
        data.SetRoomTemperatureHeat(20);
        if (withCooling) {
            // Flow 16 and return 19 lie below the room's 26 degrees, and the cooling flag is set
            // explicitly as well. The needed output passed for cooling is 0; a test that cares
            // about it sets its own.
            cTempInfo cold(16, 19, 26);
            cold.SetCooling(true);
            cHKDataRecord cooling{};
            CalcRadDataForModel(cold, cooling, best.GetModellKey(), best.GetLaenge(), 0, 0);
            data.SetCoolingData(cooling);
            data.SetRoomTemperatureCool(26);
        }
        return AddPosition(data, 1);
    }
    // A position of the data in the product group's default colour, appended to the project.
    cHKProgPrjEleRad* AddPosition(cHKProgRadData& data, double quantity)
    {
        // The colour is written into the caller's data, which is why the parameter is not const,
        // and it has to be there before the data goes to the record.
        SetDefaultColorRad(data);
        auto record = std::make_unique<cHKProgPrjEleRad>();
        record->SetRadData(data);
        record->SetQuantity(quantity);
        record->SetRoomNo(QStringLiteral("R1"));
        // Fetched before the move, which empties the unique_ptr. The pointer serves until the
        // project drops the element, for instance through ClearElements.
        cHKProgPrjEleRad* raw = record.get();
        project.AddElement(std::move(record));
        return raw;
    }
    static void Click(QWidget* widget)
    {
        // A fatal assertion leaves only this helper, not the step that called it, so the step goes
        // on and can still close the dialog. Visibility is demanded because a user could not click
        // a hidden widget.
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    static void ClickButton(QWidget& form, const char* name)
    {
        // A misspelt object name makes findChild return null, which Click reports as a failure.
        Click(form.findChild<QAbstractButton*>(QString::fromLatin1(name)));
    }
    // OK by its button; a refusal fails the test and cancels, so the dialog never stays open.
    void ClickOk(TFrmHKDetails& form)
    {
        ClickButton(form, "ButOk");
        CancelIfRefused(form);
    }
    // The radiator's picture opens the arrangement menu; its last entry switches to the coupling.
    static void ChooseCoupling(TFrmHKDetails& form)
    {
        Click(form.FrameAccessions->findChild<QLabel*>(QStringLiteral("PanelHK")));
        const auto& entries = form.FrameAccessions->ArrangementEntries();
        ASSERT_FALSE(entries.empty());
        QToolButton* entry = nullptr;
        // The entries are actions, but a click needs a widget, so the button is found through its
        // default action. If no button carries the last action, entry stays null and Click fails
        // the test.
        for (QToolButton* button : form.FrameAccessions->ArrangementMenu()->findChildren<QToolButton*>())
            if (button->defaultAction() == entries.back())
                entry = button;
        Click(entry);
        ASSERT_FALSE(form.FrameCoupling->isHidden()) << "no coupled entry";
    }
    // The connection code of every radiator record, in project order.
    QStringList ConnectionCodes() const
    {
        // A radiator without a connection contributes "none" and other kinds of record are
        // skipped, so the list's length is the number of radiators.
        QStringList codes;
        for (int i = 0; i < project.GetCount(); ++i)
            if (auto* rad = dynamic_cast<cHKProgPrjEleRad*>(project.GetElement(i)))
                codes << (rad->GetRadData().PeekConnection() ? rad->GetRadData().PeekConnection()->GetCode() : "none");
        return codes;
    }
    // A connection layout that group 3 of the product group takes.
    static void WithConnection(cHKProgPrjEleRad& record)
    {
        // The connection group sits in the heating record, which a recalculation fills anew. Tests
        // that reopen a position after such an OK therefore call this helper again first.
        record.GetRadData().GetHeatingData().GroupOfAccession = 3;
        cAnschlussDef connection(true);
        connection.Add(cAnschluss(2, 5, 1)).Add(cAnschluss(3, 3, 22)).Add(cAnschluss(6, 3, 12)).Add(cAnschluss(7, 5, 7));
        record.GetRadData().SetConnection(connection);
    }
    // The step has to end the dialog itself with OK or Cancel: once the last step has been taken,
    // the script polls no more and its time limit no longer applies. Pending being 0 proves that
    // the step was started.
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
        CancelIfRefused(form);
    }
    void CancelIfRefused(TFrmHKDetails& form)
    {
        // A window that is no longer visible means OK was accepted. Otherwise the collected
        // messages go into the failure text, and Cancel lets Execute return.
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
        // The whole list is searched, not just the newest message, so the text may stem from an
        // earlier action of the same test. Texts are compared through their id, independent of the
        // language.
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
        // Nothing is selected yet, as the -1 above shows, so this first OK has to be refused with
        // message 1071.
        form.ActionOk->trigger();
        stayedOpen = form.isVisible();
        // With nothing to choose, the second OK could not succeed either, so the step cancels and
        // lets Execute return.
        if (form.CBLen->count() == 0) {
            ADD_FAILURE() << "no lengths";
            form.ActionCancel->trigger();
            return;
        }
        // The last entry is taken and its number kept, so the stored LenNo can be compared with
        // the choice made in the dialog.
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
    // A marker value: a recalculation would overwrite Len, so finding 4711 after OK proves that a
    // changed quantity alone triggers none.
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

// The user picks another model with the keyboard: heating and cooling are recalculated each at
// its own temperatures and keep their needed outputs, and a position without cooling gets no
// cooling record.
TEST_F(HKDetailsTest, ChangedModelRecalculatesEachRecordAtItsOwnTemperatures)
{
    for (const bool withCooling : {true, false}) {
        SCOPED_TRACE(withCooling ? "heating and cooling" : "heating only");
        project.ClearElements();
        cHKProgPrjEleRad* record = Searched(105, 350, withCooling);
        ASSERT_NE(record, nullptr);
        // A copy, not a reference, because OK overwrites the record and the old model and needed
        // output are compared afterwards.
        const cHKDataRecord was = record->GetRadData().GetHeatingData();
        if (withCooling) {
            ASSERT_GT(record->GetRadData().GetCoolingData().PowerReal, 0u) << "the model has no cooling values";
            // Different from the 350 W asked of the heating search, so a needed output copied from
            // the wrong record would show.
            record->GetRadData().GetCoolingData().PowerNeeded = 77;
        }
        int chosenModel = 0;
        int chosenLength = -1;
        ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
            QComboBox* models = form.FrameRecDetails->EditArticle;
            models->setFocus();
            // Down moves to the next model, and on the last entry Up moves back instead. With only
            // one model neither key changes anything, and the check of chosenModel after the run
            // fails.
            QTest::keyClick(models, models->currentIndex() + 1 < models->count() ? Qt::Key_Down : Qt::Key_Up);
            chosenModel = form.FrameRecDetails->getSelectedModellNr();
            // The length may be unselected after the model change, and OK needs one; Home picks
            // the first in the list.
            if (form.CBLen->currentIndex() < 0) {
                form.CBLen->setFocus();
                QTest::keyClick(form.CBLen, Qt::Key_Home);
            }
            chosenLength = form.getSelectedLaengeNr();
            // A searched position carries no connection yet, so the standard one is taken before
            // OK.
            ClickButton(form, "ButStandard");
            ClickOk(form);
        }));
        ASSERT_NE(chosenModel, was.Model);
        ASSERT_GE(chosenLength, 0);
        const cModellKey key(1, 105, chosenModel);
        cHKDataRecord heating{};
        // The expected output is worked out independently for the chosen model and length. The
        // needed output is passed as 0 here, so PowerNeeded is compared with the old record and
        // only PowerReal with this result.
        CalcRadDataForModel(cTempInfo(70, 55, 20), heating, key, chosenLength, 0, 0);
        const cHKProgRadData& data = record->GetRadData();
        ASSERT_TRUE(data.HasHeatingData());
        EXPECT_EQ(data.PeekHeatingData()->Model, chosenModel);
        EXPECT_EQ(data.PeekHeatingData()->PowerReal, heating.PowerReal);
        EXPECT_EQ(data.PeekHeatingData()->PowerNeeded, was.PowerNeeded);
        EXPECT_EQ(data.HasCoolingData(), withCooling);
        // Asked again because a failed EXPECT does not stop the test, and the dereference below
        // needs the cooling record to exist.
        if (withCooling && data.HasCoolingData()) {
            cTempInfo cold(16, 19, 26);
            cold.SetCooling(true);
            cHKDataRecord cooling{};
            CalcRadDataForModel(cold, cooling, key, chosenLength, 0, 0);
            ASSERT_GT(cooling.PowerReal, 0u);
            const cHKDataRecord& stored = *data.PeekCoolingData();
            EXPECT_EQ(stored.Model, chosenModel);
            EXPECT_EQ(stored.OutgoingTemperature, 16);
            EXPECT_EQ(stored.ReturnTemperature, 19);
            EXPECT_EQ(stored.PowerReal, cooling.PowerReal);
            EXPECT_EQ(stored.PowerNeeded, 77);
        }
    }
}

TEST_F(HKDetailsTest, CouplingAddsItsRadiatorsOnceAndCancelTakesThemBack)
{
    cHKProgPrjEleRad* record = Searched(105, 900);
    ASSERT_NE(record, nullptr);
    const cHKDataRecord found = record->GetRadData().GetCalcData();
    int conditions = 0;
    // Returning false means the conditions were left without confirming, so the apply made before
    // them remains open to being undone by Cancel.
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) {
        ++conditions;
        return false;
    });
    const QStringList before = Snapshot();
    // Cancel after the conditions applied the coupling: nothing of it stays.
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        ChooseCoupling(form);
        ClickButton(form, "ButShowConditions");
        // Counted while the dialog is still open: the found radiator and its one coupled partner
        // are already in the project.
        EXPECT_EQ(project.GetCount(), 2);
        ClickButton(form, "ButCancel");
    }));
    EXPECT_EQ(conditions, 1);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(record->GetRadData().GetCalcData().LenNo, found.LenNo);
    EXPECT_EQ(record->GetRadData().PeekConnection(), nullptr);

    // Applied twice: the coupled radiator is there once, and the first radiator keeps the
    // definition of its place.
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        ChooseCoupling(form);
        ClickButton(form, "ButShowConditions");
        ClickOk(form);
    }));
    // The conditions applied the coupling once and OK applied it again. If the second apply did
    // not first remove what the first had added, there would be 3 positions.
    EXPECT_EQ(project.GetCount(), 2);
    EXPECT_EQ(ConnectionCodes(), QStringList({"K-A", "K-E"}));
    ASSERT_NE(record->GetRadData().PeekConnection(), nullptr);
    EXPECT_GT(record->GetRadData().PeekConnection()->Count(), 0);
}

// Two and three radiators coupled from a search result: every radiator carries the definition of
// its place, and the first one's arrangement surcharge is charged.
TEST_F(HKDetailsTest, CoupledInstallationGivesEveryRadiatorTheDefinitionOfItsPlace)
{
    struct Case {
        int radiators;
        QStringList codes;
    };
    for (const Case& c : {Case{2, {"K-A", "K-E"}}, Case{3, {"K-A", "K-M", "K-E"}}}) {
        SCOPED_TRACE(c.radiators);
        project.ClearElements();
        cHKProgPrjEleRad* record = Searched(105, 900);
        ASSERT_NE(record, nullptr);
        // The price before coupling is the base for both price checks below.
        const double single = record->GetPrice();
        ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
            ChooseCoupling(form);
            // The coupling starts with two radiators. For three the loop runs once, with n = 2,
            // and clicks Rad3; for two it does not run at all.
            for (int n = 2; n < c.radiators; ++n)
                Click(form.FrameCoupling->findChild<QToolButton*>(QStringLiteral("Rad%1").arg(n + 1)));
            EXPECT_EQ(form.FrameCoupling->RadCount(), c.radiators);
            ClickOk(form);
        }));
        EXPECT_EQ(ConnectionCodes(), c.codes);
        for (int i = 0; i < project.GetCount(); ++i) {
            auto* rad = dynamic_cast<cHKProgPrjEleRad*>(project.GetElement(i));
            ASSERT_NE(rad, nullptr);
            ASSERT_NE(rad->GetRadData().PeekConnection(), nullptr) << i;
            EXPECT_GT(rad->GetRadData().PeekConnection()->Count(), 0) << i;
        }
        // The first radiator's layout costs 20.00 more; the others' nothing.
        ASSERT_TRUE(record->GetRadData().PeekConnection()->GetAddPrice().IsActive());
        // The tolerance of half a cent absorbs floating-point noise in the difference but not a
        // wrong cent.
        EXPECT_NEAR(record->GetPrice() - single, 20.0, 0.005);
        EXPECT_NEAR(project.GetElement(project.GetCount() - 1)->GetPrice(), single, 0.005);
    }
}

TEST_F(HKDetailsTest, AsStandardNeedsTheConnectionFrameAndStandardRestoresWhatWasStored)
{
    cHKProgPrjEleRad* record = Radiator();
    WithConnection(*record);
    ASSERT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        // While the coupling is shown there is no single connection to store, so the action
        // answers with message 1029. Back in the connection frame the same action stores colour
        // and connection.
        form.showCoupling();
        form.ActionAsStandard->trigger();
        EXPECT_TRUE(Shown(1029));
        form.showAccessions();
        form.EditColor->setText("Eigenrot");
        form.ActionAsStandard->trigger();
        form.ActionCancel->trigger();
    }));
    EXPECT_TRUE(Shown(1028));
    // Read after the run was cancelled: what the action stored as standard is a setting, not part
    // of the position, and survives Cancel.
    cProgIniFileUAC settings;
    EXPECT_EQ(settings.GetIni()->ReadString("defaultcolor", "100", ""), "Eigenrot");
    EXPECT_FALSE(settings.GetIni()->ReadString("defaultaccession", "100", "").isEmpty());
    // The default -1 would reveal a missing key, so 0 here means that the flags were really
    // written.
    EXPECT_EQ(settings.GetIni()->ReadInteger("defaultcolor", "100Flags", -1), 0);
}

TEST_F(HKDetailsTest, DispatchOpensTheDialogOfTheRecordsKindWithItsPosition)
{
    struct Case {
        int index;
        int expected;
    };
    AddRadiator(1, 1000, 500, 20);
    auto acc = std::make_unique<cHKProgPrjEleAcc>();
    acc->SetAccData(cHKProgAccData(0, 1, "BM-KK", "x", nullptr));
    cHKProgPrjEleAcc* accessory = acc.get();
    project.AddElement(std::move(acc));
    // The accessory is at index 1, and positions count from 1, so it gets 2. The element below was
    // never added to the project, and 2 is expected for it as well.
    EXPECT_EQ(cShowPropertiesDialog::GetPositionNo(project, *accessory), 2);
    cHKProgPrjEleCustom outside;
    EXPECT_EQ(cShowPropertiesDialog::GetPositionNo(project, outside), 2);

    cShowPropertiesDialog dispatch;
    QString position;
    {
        // Each script has its own block, so the first is destroyed before the second starts to
        // poll for a different kind of window.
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
    // Set by the second dialog: an article outside the project shows entry number 0, and
    // cancelling it adds nothing, so the count stays at 2.
    EXPECT_EQ(position, "0");
    EXPECT_EQ(project.GetCount(), 2);
}

// The captions of the record's executions, in their order.
QStringList ExecutionCaptions(cHKProgPrjEleRad& record)
{
    // A missing list and an empty list give the same result, so a test that has to tell them apart
    // asks HasExecutions as well.
    QStringList captions;
    if (const cHKProgExecutionList* executions = record.GetRadData().PeekExecutions())
        for (const cHKProgExecution& execution : *executions)
            captions << execution.getCaption();
    return captions;
}

// Gives the texts as listed in the frame, which need not equal the captions stored in the record.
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
    // The conditions dialog sees the position as edited so far.
    QStringList seenByConditions;
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) {
        ++conditions;
        seenByConditions = ExecutionCaptions(*record);
        return false;
    });
    auto tick = [](TFrmHKDetails& form, int row, bool on) {
        QListWidgetItem* item = form.FrameVariants->LBExecutions->item(row);
        ASSERT_NE(item, nullptr);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        // The position has no length of its own, so each tick also selects one; otherwise OK would
        // be refused for the missing length.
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
        // The callback read the record while the dialog was open, so one caption here means the
        // tick was applied before the conditions appeared.
        EXPECT_EQ(seenByConditions.size(), 1);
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
    // List text and stored caption may differ in extent, so it is enough that one contains the
    // other.
    EXPECT_TRUE(offered.contains(stored[0]) || stored[0].contains(offered)) << offered.toStdString();
    // An execution without exclusion leaves the colour chosen.
    ASSERT_TRUE(record->GetRadData().HasMainColor());
    EXPECT_EQ(record->GetRadData().PeekMainColor()->GetCode(), "9016");

    // Opened again it shows the tick; unticked and applied, then cancelled: the execution stays,
    // and so does its surcharge. The recalculation took the model's own connection group.
    WithConnection(*record);
    // Taken after the connection was set again, so the comparison after Cancel covers the
    // execution's surcharge and not that change.
    const double priceWith = record->GetPrice();
    QStringList shown;
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        shown = TickedEntries(*form.FrameVariants);
        tick(form, 0, false);
        form.ActionConditions->trigger();
        EXPECT_TRUE(seenByConditions.isEmpty());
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
    // The group is switched directly in the heating record, because both executions of the cases
    // have to be offered by it. A missing one is reported by the step, which still cancels.
    record->GetRadData().GetHeatingData().ProductGroup = 210;
    for (const Case& c : {Case{"Mittelanschluss", true}, Case{"Sonderform gebogen", false}}) {
        QString colourBefore;
        QString colourAfter;
        bool enabledAfter = true;
        EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
            // Searched by the beginning, since the list text may go on after the name.
            const QList<QListWidgetItem*> items = form.FrameVariants->LBExecutions->findItems(QString::fromUtf8(c.execution),
                                                                                              Qt::MatchStartsWith);
            colourBefore = form.EditColor->text();
            if (items.isEmpty()) {
                ADD_FAILURE() << "not offered: " << c.execution;
            } else {
                // Ticking alone has to change the colour field, without OK, so the state is read
                // straight afterwards.
                items.front()->setCheckState(Qt::Checked);
                colourAfter = form.EditColor->text();
                // True only if both ways of choosing a colour are open. The expected false is
                // therefore met as soon as one of the two is disabled.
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

// A confirmed conditions run holds as a whole: cancelling the radiator dialog afterwards keeps
// what it gave every position, this one included, as the conditions dialog showed it.
TEST_F(HKDetailsTest, CancelAfterConfirmedConditionsKeepsTheConditionsOfEveryPosition)
{
    // A second position that the dialog is not opened on, to show that the confirmed conditions
    // hold beyond the edited one.
    cHKProgPrjEleRad* other = Searched(100, 800);
    cHKProgPrjEleRad* record = Searched(105, 900);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(record, nullptr);
    // A factor of 0.9 leaves 90 of a price of 100, which is the 10 % of the name.
    const cDiscount tenPercent(0.9, 2, 0);
    // What the conditions dialog does when the user gives every position 10 % and confirms.
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject& p, cHTMLHelp*) {
        for (int i = 0; i < p.GetCount(); ++i) {
            // The whole set is taken, slot 0 replaced and the set written back, so the other
            // discounts of the position stay as they are.
            cDiscounts discounts = p.GetElement(i)->GetDiscounts();
            discounts.set(0, tenPercent);
            p.GetElement(i)->SetDiscounts(discounts);
        }
        // Confirmed, unlike in the other tests, and this answer is what makes the discounts
        // outlast the Cancel below.
        return true;
    });
    // The answer is still false although the discounts have changed, so a caller cannot conclude
    // from it that the project is untouched.
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        ClickButton(form, "ButStandard");
        ClickButton(form, "ButShowConditions");
        ClickButton(form, "ButCancel");
    }));
    EXPECT_TRUE(other->GetDiscounts().get(0) == tenPercent);
    EXPECT_TRUE(record->GetDiscounts().get(0) == tenPercent);
    // The rest of the apply is taken back: the connection the dialog chose is not kept.
    EXPECT_EQ(record->GetRadData().PeekConnection(), nullptr);
}

// A position of an older project whose execution the catalogue no longer offers: opened and
// confirmed, the execution and its price stay.
TEST_F(HKDetailsTest, AnExecutionNoLongerOfferedSurvivesOpeningAndConfirming)
{
    cHKProgPrjEleRad* record = Searched(210, 1000);
    ASSERT_NE(record, nullptr);
    const double plain = record->GetPrice();
    const cHKDataRecord& calc = record->GetRadData().GetCalcData();
    record->GetRadData().SetExecutions(
        {cHKProgExecution(cConstructionDispatchKey(1, calc.ProductGroup, 1, 99, 99), QStringLiteral("Sondergriff"),
                          cDiscount(1.0, 2, 0), QStringLiteral("alt"), 55.0, 0, 0, 0)});
    // Measured as a difference instead of assuming the fixed 55, so the test holds whatever else
    // goes into the price.
    const double surcharge = record->GetPrice() - plain;
    ASSERT_GT(surcharge, 0);
    QStringList shown;
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        shown = TickedEntries(*form.FrameVariants);
        if (form.CBLen->currentIndex() < 0)
            form.CBLen->setCurrentIndex(0);
        ClickButton(form, "ButStandard");
        ClickOk(form);
    }));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Sondergriff"))) << shown[0].toStdString();
    EXPECT_EQ(ExecutionCaptions(*record), QStringList{"Sondergriff"});
    ASSERT_NE(record->GetRadData().PeekExecutions(), nullptr);
    EXPECT_DOUBLE_EQ(record->GetRadData().PeekExecutions()->front().getPriceFix(), 55.0);
    // The execution is removed from a clone, so the record keeps its own. Both prices come from
    // the data as they are after OK, so other effects of the recalculation cancel out and only the
    // surcharge is left.
    std::unique_ptr<cHKProgProjectElement> without = record->Clone();
    static_cast<cHKProgPrjEleRad&>(*without).GetRadData().FreeExecutions();
    EXPECT_NEAR(record->GetPrice() - without->GetPrice(), surcharge, 0.005);
    for (const auto& message : display.shown)
        EXPECT_FALSE(message.text.contains(QStringLiteral("fatal"))) << message.text.toStdString();
}

// "&Standard" recalls the stored definition only while a layout of the group still admits it.
TEST_F(HKDetailsTest, StandardWarnsOfAStoredDefinitionNoLayoutAdmitsAndTakesTheStandardLayout)
{
    cHKProgPrjEleRad* record = Searched(105, 900);
    ASSERT_NE(record, nullptr);
    // A flow alone at the bottom middle: no layout of the group has it.
    cProgIniFileUAC settings;
    // Written before the dialog opens, under the number of the searched position's product group,
    // where the dialog looks up the stored definition.
    settings.GetIni()->WriteString(QStringLiteral("defaultaccession"), QStringLiteral("105"), QStringLiteral("1;X;;;;;;1;5,2,3"));
    QString standard;
    EXPECT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        // The text is copied inside the step, because the frame belongs to the dialog and cannot
        // be relied on after Run returns.
        ClickButton(form, "ButStandard");
        if (form.FrameAccessions->StandardData())
            standard = form.FrameAccessions->StandardData()->getText();
        ClickOk(form);
    }));
    // Fetched from the translator by its keys, so the comparison follows the active language.
    const QString warning = GetTranslator()->GetText(QStringLiteral("FrameAccessions"), QStringLiteral("StoredDefinitionUnfit"),
                                                     true);
    bool warned = false;
    for (const auto& message : display.shown)
        warned = warned || message.text == warning;
    EXPECT_TRUE(warned);
    EXPECT_FALSE(standard.isEmpty());
    ASSERT_NE(record->GetRadData().PeekConnection(), nullptr);
    // The record carries the layout that the frame named as standard, and the unfit definition has
    // not been taken over.
    EXPECT_EQ(record->GetRadData().PeekConnection()->GetCode(), standard);
    EXPECT_GT(record->GetRadData().PeekConnection()->Count(), 0);
}

class HKDetailsElectricTest : public HKDetailsTest {
protected:
    // The sample's electric bathroom radiator, 1800 W, in white, two of them, as the main window
    // calculates a chosen electric model (flow and return 0).
    cHKProgPrjEleRad* ElectricRadiator()
    {
        // The calculation is given 0 as needed output, so the 1800 is entered afterwards. The
        // quantity of 2 makes it visible whether control articles follow the number of radiators.
        cHKDataRecord calc{};
        CalcRadDataForModel(cTempInfo(0, 0, 0), calc, cModellKey(1, 310, 2), 1, 0, 0);
        calc.PowerNeeded = 1800;
        cHKProgRadData data;
        data.SetHeatingData(calc);
        return AddPosition(data, 2);
    }
    // The grid row of a control by its material number; -1 when it is not listed.
    static int RowOf(const TFrameElektrosteuerung& frame, int materialNo)
    {
        // The material number is stored one place past the last grid column: with 4 columns these
        // have the indexes 0 to 3 and the number is at 4. Row 0 is left out of the search.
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
        // Rows found start at 1, so this also catches the -1 of a control that is not listed.
        ASSERT_GT(row, 0) << materialNo;
        form.FrameElectrocontrol->DrawGridTable->setCurrentCell(row, 0);
    }
    // The accessory records after the radiator: material number and quantity.
    QStringList Accessories() const
    {
        // Radiators fail the cast and drop out; the rest keeps project order, so comparing the
        // lists also checks where new articles are put.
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
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) {
        ++conditions;
        return false;
    });
    const QStringList before = Snapshot();
    // Compared exactly after Cancel, so the prices have to come back unchanged and not merely
    // close.
    const std::vector<double> pricesBefore = Prices();

    // Applied twice through the conditions, then cancelled: nothing of it stays.
    bool electricShown = false;
    QStringList applied;
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        // For this electric product group the control box takes the place of the connection box.
        electricShown = !form.GBSteuerung->isHidden() && form.GBConnection->isHidden();
        ChooseControl(form, 1010);
        form.ActionConditions->trigger();
        form.ActionConditions->trigger();
        // Read after two applies in a row. If the second did not replace the first, the list would
        // hold four entries instead of two.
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
    // One radiator position, the regulator and the wall holder.
    EXPECT_EQ(project.GetCount(), 3);
    EXPECT_EQ(record->GetRadData().GetCalcData().ProductGroup, 310);
}

// The control articles belong to their radiator: opened again and confirmed, the position keeps
// one set of them; another control replaces them; Cancel after an apply leaves them as they were;
// a mounting article of the radiator is no control article and stays.
TEST_F(HKDetailsElectricTest, ReopenedPositionReplacesItsOwnControlArticlesOnly)
{
    cHKProgPrjEleRad* record = ElectricRadiator();
    ASSERT_GT(record->GetRadData().GetCalcData().PowerReal, 0u);
    recorddialogs::SetConditionsDialog([](QWidget*, cKIVOProject&, cHTMLHelp*) { return false; });
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        ChooseControl(form, 1010);
        ClickOk(form);
    }));
    EXPECT_EQ(Accessories(), QStringList({"1010 x2", "1011 x2"}));
    ASSERT_NE(record->GetRelation(), nullptr);
    // Starts at 1 because the radiator itself is element 0. Each article names the radiator's
    // relationship id as its parent, which ties it to this position.
    for (int i = 1; i < project.GetCount(); ++i) {
        ASSERT_NE(project.GetElement(i)->GetRelation(), nullptr) << i;
        EXPECT_EQ(project.GetElement(i)->GetRelation()->GetParentID(), record->GetRelation()->GetRelationshipID()) << i;
    }
    // The mounting material the main window adds next.
    auto mounting = std::make_unique<cHKProgPrjEleAcc>();
    mounting->SetAccData(cHKProgAccData(104, 2.5, QStringLiteral("BM-DS"), QStringLiteral("Dübel"), nullptr));
    mounting->SetQuantity(8);
    // Linked before the move below, which empties the pointer. The material now has the same
    // parent as the control articles, so the parent alone does not tell which articles a new
    // control may replace.
    cHKProgEleRelation::Link(record, mounting.get());
    project.AddElement(std::move(mounting));

    // Opened again and confirmed as it is.
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) { ClickOk(form); }));
    EXPECT_EQ(Accessories(), QStringList({"1010 x2", "1011 x2", "104 x8"}));

    // Another control applied through the conditions, then cancelled.
    const QStringList before = Snapshot();
    QStringList applied;
    EXPECT_FALSE(Run(record, [&](TFrmHKDetails& form) {
        ChooseControl(form, 1012);
        ClickButton(form, "ButShowConditions");
        applied = Accessories();
        ClickButton(form, "ButCancel");
    }));
    // Control 1012 brings no further article, so the holder 1011 has to go together with 1010,
    // while the mounting material stays.
    EXPECT_EQ(applied, QStringList({"1012 x2", "104 x8"}));
    EXPECT_EQ(Snapshot(), before);

    // Confirmed: it replaces the first control.
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        ChooseControl(form, 1012);
        ClickOk(form);
    }));
    // The new control stands before the mounting material, in the place the old articles had.
    EXPECT_EQ(Accessories(), QStringList({"1012 x2", "104 x8"}));
}

TEST_F(HKDetailsElectricTest, AnotherControlReplacesTheOneTheFirstApplyAdded)
{
    cHKProgPrjEleRad* record = ElectricRadiator();
    recorddialogs::SetConditionsDialog([](QWidget*, cKIVOProject&, cHTMLHelp*) { return false; });
    ASSERT_TRUE(Run(record, [&](TFrmHKDetails& form) {
        ChooseControl(form, 1010);
        form.ActionConditions->trigger();
        // The first control is already in the project when the second is chosen. OK has to remove
        // both its articles, the regulator and the holder, although the record was opened without
        // any.
        ChooseControl(form, 1012);
        Confirm(form);
    }));
    EXPECT_EQ(Accessories(), QStringList({"1012 x2"}));
}

} // namespace
