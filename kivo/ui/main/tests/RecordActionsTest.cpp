// The main window's actions on the positions of the project, on the shipped sample catalogue:
// moving, copying, deleting, sorting, replacing, adding with the record dialogs answered as a user
// does, the turbulator, mounting material and optimising.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/ui/dialogs/DlgBefMat.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/dialogs/DlgOptimize.h"
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/dialogs/tests/DialogTestSupport.h"
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/DlgSortTypeSelection.h"
#include "kivo/project/DataRecordFields.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "kivo/ui/main/tests/MainWindowFixture.h"
#include "kivo/ui/records/ClsDrawGridFiller.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "platform/IniFile.h"
#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QTest>
#include <QTableWidget>

#include <cstring>
#include <functional>
#include <limits>

namespace {

class RecordActionsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The price notices have their own tests and must not stop a dialog here.
        WriteUserIni("[user]\nnoupdatecheck=1\n"
                     "[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\nexceutionsurcharge=1\n"
                     "pricecalcimpossible=1\nelectroheatsurcharge=1\n");
    }
    void SetUserValue(const QString& section, const QString& key, const QString& value)
    {
        platform::IniFile::Shared(UserIni())->WriteString(section, key, value);
    }
    // Accessory positions named by their room numbers, shown in the list.
    void AddRooms(TFrmMain& w, const QStringList& rooms)
    {
        for (const QString& room : rooms) {
            auto record = std::make_unique<cHKProgPrjEleAcc>();
            record->SetRoomNo(room);
            w.Project.AddElement(std::move(record));
        }
        w.FrameObjRecListe->refresh(true);
        w.UpdateControls();
        // The project as the user has it when the test begins.
        w.Project.MarkUnchanged();
    }
    static QString Rooms(const TFrmMain& w)
    {
        QStringList rooms;
        for (int i = 0; i < w.Project.GetCount(); ++i)
            rooms << w.Project.GetElement(i)->GetRoomNo();
        return rooms.join(QLatin1Char(' '));
    }
    // The rows the user marks in the article list, top to bottom; the window follows the
    // selection as it does after a click.
    static void SelectRows(TFrmMain& w, int top, int bottom)
    {
        if (top == bottom) {
            w.FrameObjRecListe->selectRow(top);
        } else {
            cDrawGridFiller* grid = w.FrameObjRecListe->filler();
            w.FrameObjRecListe->GridProject->selectionModel()->select(
                QItemSelection(grid->index(top, 0), grid->index(bottom, grid->columnCount() - 1)),
                QItemSelectionModel::ClearAndSelect);
        }
        w.UpdateControls();
    }
    bool Shown(int id) const
    {
        const QString text = GetTextById(id);
        for (const auto& shown : display->shown)
            if (shown.text == text)
                return true;
        return false;
    }
    QStringList Messages() const
    {
        QStringList out;
        for (const auto& shown : display->shown)
            out << shown.text;
        return out;
    }
    // The first model of the list at its first length.
    static void ChooseFirstModelAndLength(TFrmMain& w)
    {
        cListBoxStrings::Select(*w.LBModelle, 0);
        w.ActionReloadLenOrGlieder->trigger();
        QListWidget* lengths = w.FrameLaengen->LBLenGlieder;
        ASSERT_GT(lengths->count(), 0);
        lengths->setCurrentRow(0);
        w.FrameLaengen->LBLenGliederClick();
    }
    // The electric bathroom radiators, chosen with the electric switch on.
    static void ChooseElectricGroup(TFrmMain& w)
    {
        TFrameProduktegruppe* groups = w.FrameProductGroup;
        groups->SelectProductGroup(300, false);
        groups->ChkBoxElektro->setChecked(true);
        groups->SelectProductGroup(310, true);
        groups->AnyHKLBClick(groups->LBDesignHK);
        ASSERT_EQ(groups->getSelectedProductGroupNr(), 310);
        ASSERT_TRUE(groups->isElektroOnly());
        ASSERT_GT(w.LBModelle->count(), 0);
        ChooseFirstModelAndLength(w);
        w.UpdateControls();
    }
    // The radiator dialog wants a complete connection: the group's standard one, then OK.
    static void ConfirmWithStandardConnection(TFrmHKDetails& form)
    {
        form.ActionStandard->trigger();
        form.ActionOk->trigger();
        if (form.isVisible()) {
            ADD_FAILURE() << "the radiator dialog refused OK";
            form.ActionCancel->trigger();
        }
    }
    // The radiator dialog of an electric radiator: a length, then OK.
    static void ConfirmWithALength(TFrmHKDetails& form)
    {
        if (form.CBLen->currentIndex() < 0)
            form.CBLen->setCurrentIndex(0);
        form.ActionOk->trigger();
        if (form.isVisible()) {
            ADD_FAILURE() << "the radiator dialog refused OK";
            form.ActionCancel->trigger();
        }
    }
    static cHKProgEleRelation LinkAsChild(cHKProgProjectElement& parent, cHKProgProjectElement& child)
    {
        cHKProgEleRelation::Link(&parent, &child);
        return *child.GetRelation();
    }
};

// ---- moving -------------------------------------------------------------------------------

TEST_F(RecordActionsTest, MovesKeepTheOthersInOrderAndChangeTheProjectWhenTheyMove)
{
    struct Case {
        const char* what;
        QAction* TFrmMain::*action;
        int from;
        QString order;
        int selected;
    };
    const Case cases[] = {
        {"to the top from 3", &TFrmMain::ActionMoveRecordToTop, 3, "r3 r0 r1 r2 r4", 0},
        {"to the bottom from 1", &TFrmMain::ActionMoveRecordToBottom, 1, "r0 r2 r3 r4 r1", 4},
        {"up from 2", &TFrmMain::ActionMoveRecordUp, 2, "r0 r2 r1 r3 r4", 1},
        {"down from 2", &TFrmMain::ActionMoveRecordDown, 2, "r0 r1 r3 r2 r4", 3},
        {"up from the first", &TFrmMain::ActionMoveRecordUp, 0, "r0 r1 r2 r3 r4", 0},
        {"down from the last", &TFrmMain::ActionMoveRecordDown, 4, "r0 r1 r2 r3 r4", 4},
    };
    TFrmMain& w = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Project.ClearElements();
        AddRooms(w, {"r0", "r1", "r2", "r3", "r4"});
        w.Project.MarkUnchanged();
        SelectRows(w, c.from, c.from);
        const cHKProgProjectElement* moved = w.Project.GetElement(c.from);
        (w.*c.action)->trigger();
        EXPECT_EQ(Rooms(w), c.order);
        // A move that beeps at the end of the list moves nothing, and changes nothing.
        EXPECT_EQ(w.Project.IsChanged(), c.order != QStringLiteral("r0 r1 r2 r3 r4"));
        std::vector<cHKProgProjectElement*> selection;
        w.FrameObjRecListe->getSelectedRecords(selection);
        ASSERT_EQ(selection.size(), 1u);
        EXPECT_EQ(selection.front(), moved);
        EXPECT_EQ(w.Project.IndexOf(moved), c.selected);
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
}

TEST_F(RecordActionsTest, MovesRefuseASingleRecordAndMoreThanOneSelected)
{
    TFrmMain& w = Start();
    AddRooms(w, {"r0"});
    SelectRows(w, 0, 0);
    // The window offers no move here; the handlers refuse on their own as well.
    EXPECT_FALSE(w.ActionMoveRecordDown->isEnabled());
    w.ActionMoveRecordDownExecute();
    EXPECT_TRUE(Shown(1003));
    EXPECT_FALSE(w.Project.IsChanged());

    display->shown.clear();
    AddRooms(w, {"r1", "r2"});
    SelectRows(w, 0, 1);
    EXPECT_FALSE(w.ActionMoveRecordToBottom->isEnabled());
    w.ActionMoveRecordToBottomExecute();
    EXPECT_TRUE(Shown(1003));
    EXPECT_EQ(Rooms(w), QStringLiteral("r0 r1 r2"));
}

// ---- copying and deleting -----------------------------------------------------------------

TEST_F(RecordActionsTest, CopiesGoToTheEndInRowOrderAsRecordsOfTheirOwn)
{
    TFrmMain& w = Start();
    AddRooms(w, {"r0", "r1", "r2", "r3", "r4"});
    LinkAsChild(*w.Project.GetElement(0), *w.Project.GetElement(2));
    SelectRows(w, 1, 3);
    w.ActionCopyLine->trigger();
    EXPECT_EQ(Rooms(w), QStringLiteral("r0 r1 r2 r3 r4 r1 r2 r3"));
    EXPECT_TRUE(w.Project.IsChanged());
    // The copied child stands alone; the original keeps its parent.
    EXPECT_EQ(w.Project.GetElement(6)->GetRelation(), nullptr);
    EXPECT_TRUE(w.Project.HasChildren(w.Project.GetElement(0)));
    EXPECT_EQ(w.FrameObjRecListe->filler()->rowCount(), 9); // eight records and the totals

    // Nothing selected: the error, no copy.
    w.FrameObjRecListe->selectRow(-1);
    w.FrameObjRecListe->GridProject->selectionModel()->clear();
    w.FrameObjRecListe->GridProject->setCurrentIndex(QModelIndex());
    w.ActionCopyLineExecute();
    EXPECT_TRUE(Shown(1003));
    EXPECT_EQ(w.Project.GetCount(), 8);
}

TEST_F(RecordActionsTest, DeletingAParentAsksFirstAndNothingSelectedIsAnError)
{
    TFrmMain& w = Start();
    AddRooms(w, {"parent", "child", "other"});
    LinkAsChild(*w.Project.GetElement(0), *w.Project.GetElement(1));

    display->answer = iMessageDisplay::No;
    SelectRows(w, 0, 0);
    w.ActionErasePrjRec->trigger();
    EXPECT_EQ(display->asked, QStringList({GetTextById(1056)}));
    EXPECT_EQ(Rooms(w), QStringLiteral("parent child other"));

    display->answer = iMessageDisplay::Yes;
    SelectRows(w, 1, 2);
    w.ActionErasePrjRec->trigger();
    EXPECT_EQ(Rooms(w), QStringLiteral("parent"));
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_EQ(w.FrameObjRecListe->filler()->rowCount(), 2);

    w.Project.ClearElements();
    w.FrameObjRecListe->refresh(true);
    w.Project.MarkUnchanged();
    w.ActionErasePrjRecExecute();
    EXPECT_TRUE(Shown(1003));
    EXPECT_FALSE(w.Project.IsChanged());
}

// ---- sorting ------------------------------------------------------------------------------

TEST_F(RecordActionsTest, SortingByTheChosenOrderIsAChangeAndCancelSortsNothing)
{
    TFrmMain& w = Start();
    AddRooms(w, {"C", "A", "B"});
    {
        dlgtest::ModalScript script;
        script.Then<TFrmSortTypeSelection>([](TFrmSortTypeSelection& form) { form.ActionCancelExecute(); });
        w.ActionSortRecords->trigger();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(Rooms(w), QStringLiteral("C A B"));
    EXPECT_FALSE(w.Project.IsChanged());
    {
        dlgtest::ModalScript script;
        script.Then<TFrmSortTypeSelection>([](TFrmSortTypeSelection& form) {
            form.RGSortType->SetItemIndex(1);
            form.ActionOkExecute();
        });
        w.ActionSortRecords->trigger();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(Rooms(w), QStringLiteral("A B C"));
    // A new order is saved with the project, so closing must ask.
    EXPECT_TRUE(w.Project.IsChanged());
}

// ---- making and adding radiators ----------------------------------------------------------

TEST_F(RecordActionsTest, TargetOutputBecomesWholeWattsOfTheNewRadiator)
{
    TFrmMain& w = Start();
    const struct {
        QString target;
        std::uint32_t needed;
    } cases[] = {{"1234.9", 1234}, {"1200", 1200}, {"-1", 0}, {"-5", 0}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        ChooseModelAndLength(w, c.target);
        const std::unique_ptr<cHKProgPrjEleRad> record = MakeHKRecord(w.Project, w.NewRecordChoice());
        ASSERT_NE(record->PeekRadData(), nullptr);
        const cHKDataRecord* heating = record->PeekRadData()->PeekHeatingData();
        ASSERT_NE(heating, nullptr);
        EXPECT_EQ(heating->PowerNeeded, c.needed);
        EXPECT_EQ(heating->ProductGroup, 100);
        EXPECT_GT(heating->PowerReal, 0);
        ASSERT_NE(record->PeekRadData()->PeekCoolingData(), nullptr);
        EXPECT_EQ(record->PeekRadData()->PeekCoolingData()->PowerNeeded, 0u);
        // A group without cooling gives no cooling output, so the radiator is no cooling position.
        EXPECT_EQ(record->PeekRadData()->PeekCoolingData()->PowerReal, 0);
        EXPECT_EQ(record->PeekRadData()->GetRoomTemperatureHeat(), 20);
        EXPECT_EQ(record->PeekRadData()->GetFlags(), cHKProgRadData::FlagChosen);
        EXPECT_EQ(record->GetQuantity(), 1);
        EXPECT_EQ(w.Project.GetCount(), 0); // not yet in the project
    }
}

TEST_F(RecordActionsTest, NewCeilingPanelTakesBothTargetsItsTemperaturesAndItsDefaultColour)
{
    TFrmMain& w = Start();
    TFrameProduktegruppe* groups = w.FrameProductGroup;
    groups->TabControlTyp->setCurrentIndex(2);
    groups->TabControlTypChange(groups->TabControlTyp);
    cListBoxStrings::Select(*groups->LBDeckenstrahler, cListBoxStrings::IndexOfObject(*groups->LBDeckenstrahler, 120));
    groups->AnyHKLBClick(groups->LBDeckenstrahler);
    ASSERT_TRUE(groups->isDSPTab());
    TFrameExtCalcParams* params = w.FrameCalcParamsDSP;
    params->setTemperatures(false, 35, 30, 21);
    params->setTemperatures(true, 16, 19, 25);
    params->CheckBoxQ->setChecked(true);
    params->EditQSollHeat->setText(QStringLiteral("800.7"));
    params->EditQSollCool->setText(QStringLiteral("450.2"));
    ChooseFirstModelAndLength(w);

    const std::unique_ptr<cHKProgPrjEleDSP> panel = MakeDSPRecord(w.NewRecordChoice());
    cHKProgDSPData& data = panel->GetDSPData();
    EXPECT_EQ(data.GetHeatingData().ProductGroup, 120);
    EXPECT_EQ(data.GetHeatingData().PowerNeeded, 800u);
    EXPECT_EQ(data.GetCoolingData().PowerNeeded, 450u);
    EXPECT_EQ(data.GetCoolingData().OutgoingTemperature, 16);
    EXPECT_EQ(data.GetRoomTemperatureHeat(), 21);
    EXPECT_EQ(data.GetRoomTemperatureCool(), 25);
    // The colour is the model's default, found once the model is in the data.
    EXPECT_TRUE(data.HasColor());
    EXPECT_EQ(panel->GetQuantity(), 1);
}

TEST_F(RecordActionsTest, CancelledOrFailedNewRadiatorLeavesNothingBehind)
{
    TFrmMain& w = Start();
    AddRooms(w, {"r0"});
    // Without a chosen model the radiator has no data; the radiator dialog cannot show one and
    // fails: its error is reported and the record goes again.
    EXPECT_EQ(MakeHKRecord(w.Project, w.NewRecordChoice())->PeekRadData(), nullptr);
    GuardedCall([&] { w.ActionAddHKExecute(); });
    EXPECT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Rooms(w), QStringLiteral("r0"));
    EXPECT_FALSE(w.Project.IsChanged());

    // Cancelled, with a model: the record is in the project while its dialog is open, and a
    // child the dialog left behind goes with it, without a question.
    ChooseModelAndLength(w, "1200");
    int countInDialog = 0;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([&](TFrmHKDetails& form) {
            countInDialog = w.Project.GetCount();
            auto child = std::make_unique<cHKProgPrjEleAcc>();
            LinkAsChild(*w.Project.GetElement(1), *child);
            w.Project.AddElement(std::move(child));
            form.ActionCancel->trigger();
        });
        w.ActionAddHKExecute();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(countInDialog, 2);
    EXPECT_EQ(Rooms(w), QStringLiteral("r0"));
    EXPECT_TRUE(display->asked.isEmpty());
    EXPECT_EQ(w.FrameObjRecListe->filler()->rowCount(), 2);
}

TEST_F(RecordActionsTest, ConfirmedRadiatorIsAChangeAndTheMountingMaterialFollows)
{
    TFrmMain& w = Start();
    ChooseModelAndLength(w, "1200");
    bool offered = false;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([](TFrmHKDetails& form) { ConfirmWithStandardConnection(form); })
            .Then<TFrmBefMat>([&](TFrmBefMat& form) {
                offered = form.LVArtikel->topLevelItemCount() > 0;
                for (int i = 0; i < form.LVArtikel->topLevelItemCount(); ++i)
                    form.LVArtikel->topLevelItem(i)->setCheckState(0, i == 0 ? Qt::Checked : Qt::Unchecked);
                form.ActionOk->trigger();
            });
        w.ActionAddHKExecute();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(offered);
    ASSERT_EQ(w.Project.GetCount(), 2) << Messages().join(" | ").toStdString();
    auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0));
    ASSERT_NE(radiator, nullptr);
    ASSERT_NE(radiator->PeekRadData(), nullptr);
    EXPECT_EQ(radiator->PeekRadData()->GetCalcData().PowerNeeded, 1200u);
    EXPECT_TRUE(w.Project.HasChildren(radiator));
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_EQ(w.FrameObjRecListe->filler()->rowCount(), 3);

    // Switched off, the mounting material does not follow.
    SetUserValue("user", "showfastening", "0");
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([](TFrmHKDetails& form) { ConfirmWithStandardConnection(form); });
        w.ActionAddHKExecute();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(w.Project.GetCount(), 3);
}

// The articles an electric control brings are no coupled radiators: the mounting material of
// one electric radiator is counted for one radiator.
TEST_F(RecordActionsTest, MountingMaterialOfAnElectricRadiatorWithItsControlCountsOneRadiator)
{
    TFrmMain& w = Start();
    ChooseElectricGroup(w);

    QString caption;
    QStringList quantities;
    QStringList controls;
    {
        dlgtest::ModalScript script;
        script
            .Then<TFrmHKDetails>([&](TFrmHKDetails& form) {
                ConfirmWithALength(form);
                for (int i = 1; i < w.Project.GetCount(); ++i)
                    if (auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(w.Project.GetElement(i)); acc && acc->PeekAccData())
                        controls << QString::number(acc->PeekAccData()->GetMaterialNo());
            })
            .Then<TFrmBefMat>([&](TFrmBefMat& form) {
                caption = form.windowTitle();
                for (int i = 0; i < form.LVArtikel->topLevelItemCount(); ++i)
                    if (form.LVArtikel->topLevelItem(i)->checkState(0) == Qt::Checked
                        && form.LVArtikel->topLevelItem(i)->text(0).toInt() > 0)
                        quantities << form.LVArtikel->topLevelItem(i)->text(0);
                form.ActionOk->trigger();
            });
        w.ActionAddHKExecute();
        EXPECT_EQ(script.Pending(), 0u) << Messages().join(" | ").toStdString();
    }
    // The control the frame chose for the radiator's output brought its further article.
    EXPECT_GE(controls.size(), 2) << controls.join(' ').toStdString();
    const QString forText = GetTranslator()->GetText("FrmBefMat", "CaptionFor", false);
    EXPECT_TRUE(caption.startsWith(forText)) << caption.toStdString();
    EXPECT_FALSE(caption.contains(GetTranslator()->GetText("FrmBefMat", "CaptionCoupled", false))) << caption.toStdString();
    EXPECT_FALSE(caption.contains(" x ")) << caption.toStdString();
    ASSERT_FALSE(quantities.isEmpty());
    // The mounting articles follow the controls, each as often as listed for one radiator.
    QStringList taken;
    for (int i = 1 + int(controls.size()); i < w.Project.GetCount(); ++i)
        taken << QString::number(w.Project.GetElement(i)->GetQuantity());
    EXPECT_EQ(taken, quantities);
}

// An electric radiator heats with its element whatever the water temperatures: it cools nothing.
// The article list shows it without a cooling output, and each output column's total is the sum
// of the column.
TEST_F(RecordActionsTest, AnElectricRadiatorCoolsNothingAndTheOutputTotalsAddUpTheRows)
{
    TFrmMain& w = Start();
    ChooseElectricGroup(w);
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([](TFrmHKDetails& form) { form.ActionOk->trigger(); }).Then<TFrmBefMat>([](TFrmBefMat& form) {
            form.ActionOk->trigger();
        });
        w.ActionAddHK->trigger();
        EXPECT_EQ(script.Pending(), 0u) << Messages().join(" | ").toStdString();
    }
    ASSERT_GE(w.Project.GetCount(), 2) << "the radiator and its control";
    const cDrawGridFiller& grid = *w.FrameObjRecListe->filler();
    const int totals = grid.rowCount() - 1;
    ASSERT_EQ(totals, w.Project.GetCount());
    EXPECT_FALSE(grid.hasCooling());
    int outputs = 0;
    for (int column = 1; column < grid.columnCount(); ++column) {
        const int kind = grid.kindOfColumn(column);
        const QString caption = grid.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (kind == 22 || kind == 23)
            ADD_FAILURE() << "a cooling column " << caption.toStdString() << " reads "
                          << grid.index(0, column).data().toString().toStdString() << ", its total "
                          << grid.index(totals, column).data().toString().toStdString();
        if (kind != 12 && kind != 13 && (kind < 20 || kind > 23))
            continue;
        ++outputs;
        double sum = 0;
        for (int row = 0; row < totals; ++row)
            sum += grid.index(row, column).data().toString().toDouble();
        EXPECT_EQ(grid.index(totals, column).data().toString().toStdString(), QString::number(sum).toStdString())
            << caption.toStdString();
    }
    EXPECT_GE(outputs, 2);
}

TEST_F(RecordActionsTest, TurbulatorComesFromTheMountingCatalogueByItsArticleCode)
{
    TFrmMain& w = Start();
    // An article code the catalogue does not hold adds nothing and says so.
    SetUserValue("global", "tkmturbulatorartnr", "999999");
    AddTKMTurbulator(w.Project, 2);
    EXPECT_EQ(w.Project.GetCount(), 0);
    EXPECT_EQ(Messages().join(" | "), GetTextById(1076));
    // The message speaks the dialog language.
    const auto french = platform::IniFile::Shared(QStringLiteral(KIVO_DIST_DIR "/language/french.ini"));
    cDialogSprache().SetNewLanguage(2);
    ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
    display->shown.clear();
    AddTKMTurbulator(w.Project, 2);
    EXPECT_EQ(Messages().join(" | "), french->ReadString(QStringLiteral("strings"), QStringLiteral("1076"), QStringLiteral("?")));
    cDialogSprache().SetNewLanguage(1);
    ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
    EXPECT_EQ(w.Project.GetCount(), 0);

    // Nor does an empty code stand for an article without one.
    SetUserValue("global", "tkmturbulatorartnr", "");
    AddTKMTurbulator(w.Project, 1);
    EXPECT_EQ(w.Project.GetCount(), 0);

    const struct {
        const char* code; // empty: the setting's default
        const char* artNo;
        int materialNo;
        double price;
    } cases[] = {{"", "919010", 501, 14.5}, {"BM-DS", "BM-DS", 104, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.artNo);
        w.Project.Clear();
        if (*c.code)
            SetUserValue("global", "tkmturbulatorartnr", c.code);
        else
            platform::IniFile::Shared(UserIni())->DeleteKey("global", "tkmturbulatorartnr");
        AddTKMTurbulator(w.Project, 2);
        ASSERT_EQ(w.Project.GetCount(), 1);
        auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(w.Project.GetElement(0));
        ASSERT_NE(acc, nullptr);
        ASSERT_NE(acc->PeekAccData(), nullptr);
        EXPECT_EQ(acc->PeekAccData()->GetArtNo(), c.artNo);
        EXPECT_EQ(acc->PeekAccData()->GetMaterialNo(), c.materialNo);
        EXPECT_DOUBLE_EQ(acc->PeekAccData()->GetPrice(), c.price);
        EXPECT_EQ(acc->GetQuantity(), 2);
        EXPECT_TRUE(acc->GetRoomNo().isEmpty());
        EXPECT_EQ(acc->GetRelation(), nullptr);
    }
}

TEST_F(RecordActionsTest, DesignRadiatorWithAThermostaticValveBringsItsTurbulator)
{
    const struct {
        int group;
        int turbulators;
    } cases[] = {{210, 1}, {100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        TFrmMain& w = Start();
        SetUserValue("global", "tkmturbulatorartnr", "BM-DS");
        ChooseModelAndLength(w, "1200", c.group);
        ASSERT_GT(w.LBModelle->count(), 0);
        // The mounting-material dialog comes between; there the radiator stands as the user
        // made it: 2.5 of them, with a thermostatic valve.
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([](TFrmHKDetails& form) { ConfirmWithStandardConnection(form); })
            .Then<TFrmBefMat>([&](TFrmBefMat& form) {
                auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0));
                if (radiator) {
                    radiator->SetQuantity(2.5);
                    cAnschlussDef connection(true);
                    connection.Add(cAnschluss(1, 3, 1));
                    radiator->GetRadData().SetConnection(connection);
                }
                form.ActionCancel->trigger();
            });
        w.ActionAddHKExecute();
        EXPECT_EQ(script.Pending(), 0u) << Messages().join(" | ").toStdString();
        ASSERT_EQ(w.Project.GetCount(), 1 + c.turbulators) << Messages().join(" | ").toStdString();
        if (c.turbulators) {
            auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(w.Project.GetElement(1));
            ASSERT_NE(acc, nullptr);
            EXPECT_EQ(acc->PeekAccData()->GetArtNo(), "BM-DS");
            EXPECT_EQ(acc->GetQuantity(), 2);
        }
    }
}

// ---- purchase conditions ------------------------------------------------------------------

// The user works under purchase conditions, but the project has none: what the window adds keeps
// the project's object discounts, and with them the offer's totals.
TEST_F(RecordActionsTest, WithoutPurchaseConditionsNewPositionsKeepTheObjectDiscounts)
{
    SetUserValue("user", "setREK", "1");
    TFrmMain& w = Start();
    ASSERT_FALSE(w.Project.GetREK().IsDefined());
    const cPrjDiscountData objectDiscounts(0.85, 0.88, 0.97, true, true); // 12 % and 3 %
    w.Project.SetDiscountData(objectDiscounts);

    // An electric radiator with its control articles and mounting material, then an accessory.
    ChooseElectricGroup(w);
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>(ConfirmWithALength).Then<TFrmBefMat>([](TFrmBefMat& form) {
            for (int i = 0; i < form.LVArtikel->topLevelItemCount(); ++i)
                form.LVArtikel->topLevelItem(i)->setCheckState(0, i == 0 ? Qt::Checked : Qt::Unchecked);
            form.ActionOk->trigger();
        });
        w.ButAddHK->click();
        EXPECT_EQ(script.Pending(), 0u) << Messages().join(" | ").toStdString();
    }
    const int withRadiator = w.Project.GetCount();
    EXPECT_GE(withRadiator, 4) << "radiator, control articles and mounting material";
    {
        dlgtest::ModalScript script;
        script.Then<TFrmZubehoerDetails>([](TFrmZubehoerDetails& form) {
            form.ActionOk->trigger();
            if (form.isVisible()) {
                ADD_FAILURE() << "OK refused";
                form.ActionCancel->trigger();
            }
        });
        w.ButAddAcc->click();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(w.Project.GetCount(), withRadiator + 1);

    EXPECT_TRUE(w.Project.GetDiscountData() == objectDiscounts);
    for (int i = 0; i < w.Project.GetCount(); ++i) {
        const cDiscounts& own = w.Project.GetElement(i)->GetDiscounts();
        EXPECT_TRUE(own.get(0) == cDiscounts().get(0) && own.get(1) == cDiscounts().get(1)) << "position " << i + 1;
    }
    // The offer's totals: the positions at the object discounts of 12 % and 3 %.
    cKIVOProject asEntered;
    asEntered = w.Project;
    asEntered.SetDiscountData(objectDiscounts);
    EXPECT_EQ(cPrjStatistik(&w.Project).GetNetPriceText(), cPrjStatistik(&asEntered).GetNetPriceText());
    EXPECT_NE(cPrjStatistik(&w.Project).GetNetPriceText(), cPrjStatistik(&w.Project).GetGrossPriceText());
}

// ---- accessories and free articles --------------------------------------------------------

TEST_F(RecordActionsTest, CancelledAccessoryIsRemovedAndAFreeArticleIsAddedByItsDialog)
{
    TFrmMain& w = Start();
    AddRooms(w, {"r0"});
    int countInDialog = 0;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
            countInDialog = w.Project.GetCount();
            form.ActionCancel->trigger();
        });
        w.ButAddAcc->click();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(countInDialog, 2);
    EXPECT_EQ(Rooms(w), QStringLiteral("r0"));
    EXPECT_FALSE(w.Project.IsChanged());

    {
        dlgtest::ModalScript script;
        script.Then<TFrmFreeArticleDef>([](TFrmFreeArticleDef& form) {
            form.FrameRecDetails->EditArticle->setCurrentText(QStringLiteral("Montage"));
            form.EditPrice->setText(QStringLiteral("120"));
            form.ActionOk->trigger();
            if (form.isVisible()) {
                ADD_FAILURE() << "OK refused";
                form.ActionCancel->trigger();
            }
        });
        w.ActionAddDummy->trigger();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(w.Project.GetCount(), 2);
    EXPECT_NE(dynamic_cast<cHKProgPrjEleCustom*>(w.Project.GetElement(1)), nullptr);
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_EQ(w.FrameObjRecListe->filler()->rowCount(), 3);
}

// Whether the project asks to be saved is the project's own count of its changes: every action
// of the window, confirmed or cancelled, leaves the project changed exactly when it changed it.
TEST_F(RecordActionsTest, AnActionChangesTheProjectOnlyWhenItChangedSomething)
{
    SetUserValue("user", "showfastening", "0");
    TFrmMain& w = Start();
    ChooseModelAndLength(w, "1200");
    const auto cancel = [](auto& form) { form.ActionCancel->trigger(); };
    // Answers a dialog; OK must close it.
    const auto confirm = [](auto& form) {
        form.ActionOk->trigger();
        if (form.isVisible()) {
            ADD_FAILURE() << "OK refused";
            form.ActionCancel->trigger();
        }
    };
    const auto radiatorConfirmed = [](TFrmHKDetails& f) { ConfirmWithStandardConnection(f); };
    const auto freeArticleConfirmed = [&](TFrmFreeArticleDef& f) {
        f.FrameRecDetails->EditArticle->setCurrentText(QStringLiteral("Montage Küche, 2. Stock"));
        f.EditPrice->setText(QStringLiteral("120"));
        confirm(f);
    };
    const auto sortedByRoom = [](TFrmSortTypeSelection& f) {
        f.RGSortType->SetItemIndex(1);
        f.ActionOkExecute();
    };
    using Answer = std::function<void(dlgtest::ModalScript&)>;
    struct Case {
        const char* what;
        Answer answer;           // the dialog the action opens, answered
        QAction* action;         // triggered, or
        QAbstractButton* button; // clicked, as the user does
        int selected;            // the row selected first; 2 is the totals row, no position
        bool changes;
    };
    const Case cases[] = {
        {"radiator added, cancelled", [&](auto& s) { s.template Then<TFrmHKDetails>(cancel); }, nullptr, w.ButAddHK, 0, false},
        {"radiator added, confirmed", [&](auto& s) { s.template Then<TFrmHKDetails>(radiatorConfirmed); }, nullptr, w.ButAddHK, 0,
         true},
        {"accessory added, cancelled", [&](auto& s) { s.template Then<TFrmZubehoerDetails>(cancel); }, nullptr, w.ButAddAcc, 0,
         false},
        {"accessory added, confirmed", [&](auto& s) { s.template Then<TFrmZubehoerDetails>(confirm); }, nullptr, w.ButAddAcc, 0,
         true},
        {"free article, cancelled", [&](auto& s) { s.template Then<TFrmFreeArticleDef>(cancel); }, w.ActionAddDummy, nullptr, 0,
         false},
        {"free article, confirmed", [&](auto& s) { s.template Then<TFrmFreeArticleDef>(freeArticleConfirmed); }, w.ActionAddDummy,
         nullptr, 0, true},
        {"position edited, cancelled", [&](auto& s) { s.template Then<TFrmZubehoerDetails>(cancel); }, w.ActionEditPosition,
         nullptr, 1, false},
        {"position edited, confirmed", [&](auto& s) { s.template Then<TFrmZubehoerDetails>(confirm); }, w.ActionEditPosition,
         nullptr, 1, true},
        {"replaced, cancelled", [&](auto& s) { s.template Then<TFrmHKDetails>(cancel); }, w.ActionReplace, nullptr, 0, false},
        {"replaced, confirmed", [&](auto& s) { s.template Then<TFrmHKDetails>(radiatorConfirmed); }, w.ActionReplace, nullptr, 0,
         true},
        {"copied with the totals row selected", nullptr, w.ActionCopyLine, nullptr, 2, false},
        {"copied", nullptr, w.ActionCopyLine, nullptr, 1, true},
        {"first moved up", nullptr, w.ActionMoveRecordUp, nullptr, 0, false},
        {"first moved down", nullptr, w.ActionMoveRecordDown, nullptr, 0, true},
        {"sort cancelled", [&](auto& s) { s.template Then<TFrmSortTypeSelection>([](auto& f) { f.ActionCancelExecute(); }); },
         w.ActionSortRecords, nullptr, 0, false},
        {"sorted by room", [&](auto& s) { s.template Then<TFrmSortTypeSelection>(sortedByRoom); }, w.ActionSortRecords, nullptr,
         0, true},
        {"deleted with the totals row selected", nullptr, w.ActionErasePrjRec, nullptr, 2, false},
        {"deleted", nullptr, w.ActionErasePrjRec, nullptr, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Project.ClearElements();
        AddRooms(w, {"Zimmer 2", "Zimmer 1"});
        ASSERT_FALSE(w.Project.IsChanged());
        display->shown.clear();
        SelectRows(w, c.selected, c.selected);
        {
            dlgtest::ModalScript script;
            if (c.answer)
                c.answer(script);
            if (c.button)
                c.button->click();
            else
                c.action->trigger();
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_EQ(w.Project.IsChanged(), c.changes) << Rooms(w).toStdString();
        // Closing asks about saving exactly then.
        display->asked.clear();
        display->answer = iMessageDisplay::No;
        EXPECT_TRUE(w.AskSaveChanges());
        EXPECT_EQ(display->asked, c.changes ? QStringList{GetTextById(1004)} : QStringList{});
    }
}

// ---- replacing ----------------------------------------------------------------------------

TEST_F(RecordActionsTest, CancelledReplacementPutsTheOldPositionBackWithItsRelations)
{
    TFrmMain& w = Start();
    AddRooms(w, {"r0", "parent", "child"});
    cHKProgProjectElement* parent = w.Project.GetElement(1);
    parent->SetQuantity(3);
    parent->SetComment(QStringLiteral("by the window"));
    LinkAsChild(*parent, *w.Project.GetElement(2));
    const int parentId = parent->GetRelation()->GetRelationshipID();
    w.Project.MarkUnchanged(); // the positions as the user has them
    ChooseModelAndLength(w, "1200");
    SelectRows(w, 1, 1);

    // No to the question: nothing happens.
    display->answer = iMessageDisplay::No;
    w.ActionReplace->trigger();
    EXPECT_EQ(display->asked, QStringList({GetTextById(1057)}));
    EXPECT_EQ(w.Project.GetElement(1), parent);

    display->answer = iMessageDisplay::Yes;
    bool newInPlace = false;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([&](TFrmHKDetails& form) {
            newInPlace = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(1)) != nullptr;
            form.ActionCancel->trigger();
        });
        w.ActionReplace->trigger();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(newInPlace);
    EXPECT_EQ(Rooms(w), QStringLiteral("r0 parent child"));
    const cHKProgProjectElement* back = w.Project.GetElement(1);
    EXPECT_NE(dynamic_cast<const cHKProgPrjEleAcc*>(back), nullptr);
    EXPECT_EQ(back->GetQuantity(), 3);
    EXPECT_EQ(back->GetComment(), "by the window");
    ASSERT_NE(back->GetRelation(), nullptr);
    EXPECT_EQ(back->GetRelation()->GetRelationshipID(), parentId);
    EXPECT_TRUE(w.Project.HasChildren(back));
    EXPECT_FALSE(w.Project.IsChanged());
}

TEST_F(RecordActionsTest, FailedReplacementPutsTheOldPositionBackWithItsRelations)
{
    TFrmMain& w = Start();
    AddRooms(w, {"r0", "parent", "child"});
    cHKProgProjectElement* parent = w.Project.GetElement(1);
    parent->SetQuantity(3);
    LinkAsChild(*parent, *w.Project.GetElement(2));
    const int parentId = parent->GetRelation()->GetRelationshipID();
    w.Project.MarkUnchanged(); // the positions as the user has them
    SelectRows(w, 1, 1);
    display->answer = iMessageDisplay::Yes;
    // Without a chosen model the new radiator has no data and its dialog fails (the action is
    // disabled then, so its handler is called as the action would).
    ASSERT_EQ(MakeHKRecord(w.Project, w.NewRecordChoice())->PeekRadData(), nullptr);
    GuardedCall([&] { w.ActionReplaceExecute(); });
    EXPECT_FALSE(Messages().isEmpty());
    ASSERT_EQ(Rooms(w), QStringLiteral("r0 parent child"));
    const cHKProgProjectElement* back = w.Project.GetElement(1);
    EXPECT_NE(dynamic_cast<const cHKProgPrjEleAcc*>(back), nullptr);
    EXPECT_EQ(back->GetQuantity(), 3);
    ASSERT_NE(back->GetRelation(), nullptr);
    EXPECT_EQ(back->GetRelation()->GetRelationshipID(), parentId);
    EXPECT_TRUE(w.Project.HasChildren(back));
    EXPECT_FALSE(w.Project.IsChanged());
    EXPECT_EQ(w.FrameObjRecListe->filler()->rowCount(), 4);
}

TEST_F(RecordActionsTest, ConfirmedReplacementIsANewRadiatorInTheOldPlace)
{
    TFrmMain& w = Start();
    AddRooms(w, {"r0", "old", "r2"});
    w.Project.GetElement(1)->SetQuantity(4);
    ChooseModelAndLength(w, "900");
    SelectRows(w, 1, 1);
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([](TFrmHKDetails& form) { ConfirmWithStandardConnection(form); });
        w.ActionReplace->trigger();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(w.Project.GetCount(), 3) << Messages().join(" | ").toStdString();
    auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(1));
    ASSERT_NE(radiator, nullptr);
    // Nothing of the old position passes over.
    EXPECT_EQ(radiator->GetQuantity(), 1);
    EXPECT_TRUE(radiator->GetRoomNo().isEmpty());
    EXPECT_EQ(radiator->GetRadData().GetCalcData().PowerNeeded, 900u);
    EXPECT_TRUE(w.Project.IsChanged());

    // Two selected: the error, nothing replaced.
    SelectRows(w, 0, 1);
    w.ActionReplaceExecute();
    EXPECT_TRUE(Shown(1003));
    EXPECT_EQ(w.Project.GetElement(1), radiator);
}

// ---- mounting material and optimising -----------------------------------------------------

TEST_F(RecordActionsTest, MountingMaterialOnlyForARadiatorAndOptimisingNeedsOne)
{
    TFrmMain& w = Start();
    AddRooms(w, {"acc"});
    SelectRows(w, 0, 0);
    w.ActionFastening->trigger();
    EXPECT_TRUE(Shown(1062));
    EXPECT_FALSE(w.Project.IsChanged());

    w.ActionOptimize->trigger();
    EXPECT_TRUE(Shown(1063));

    // With a radiator the optimisation is offered; leaving it without taking results over is no
    // change, taking them over is one.
    ChooseModelAndLength(w, "1200");
    w.Project.AddElement(MakeHKRecord(w.Project, w.NewRecordChoice()));
    w.FrameObjRecListe->refresh(true);
    w.Project.MarkUnchanged();
    display->shown.clear();
    {
        dlgtest::ModalScript script;
        script.Then<TFrmOptimize>([](TFrmOptimize& form) { form.ActionCancel->trigger(); });
        w.ActionOptimize->trigger();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_FALSE(Shown(1063));
    EXPECT_FALSE(w.Project.IsChanged());
    {
        dlgtest::ModalScript script;
        script.Then<TFrmOptimize>([](TFrmOptimize& form) {
            form.CheckBoxTemperatures->setChecked(true);
            form.FrameTemps->setTempInfo(cTempInfo(55, 45, 20));
            form.ActionRecalc->trigger();
            form.ActionTakeOver->trigger();
            if (form.isVisible()) {
                ADD_FAILURE() << "nothing to take over";
                form.ActionCancel->trigger();
            }
        });
        w.ActionOptimize->trigger();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_EQ(w.Project.GetElement(1)->GetRoomNo(), QString()); // the radiator stayed in its row
    auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(1));
    ASSERT_NE(radiator, nullptr);
    EXPECT_EQ(radiator->PeekRadData()->GetCalcData().OutgoingTemperature, 55);
}

TEST_F(RecordActionsTest, MessagesOfTheRecordActionsHaveTextsInEveryLanguage)
{
    for (const char* file : {"german", "french", "italian", "de_ch"}) {
        SCOPED_TRACE(file);
        const auto ini =
            platform::IniFile::Shared(QStringLiteral(KIVO_DIST_DIR "/language/") + QLatin1String(file) + QStringLiteral(".ini"));
        for (int id : {1003, 1056, 1057, 1062, 1063})
            EXPECT_FALSE(ini->ReadString(QStringLiteral("strings"), QString::number(id), QString()).isEmpty()) << id;
    }
}

// ---- the first radiator of a new user --------------------------------------------------------

// A fresh installation: nothing stored in the settings but what keeps the update check quiet.
// The best radiator of a search is taken over with Insert and Return, the connection untouched:
// each radiator group of the sample catalogue marks its standard, which the dialog offers.
TEST_F(RecordActionsTest, AFreshUserTakesTheBestRadiatorWithoutTouchingTheConnection)
{
    WriteUserIni("[user]\nnoupdatecheck=1\nshowfastening=0\n");
    for (int group : {100, 105, 210}) {
        SCOPED_TRACE(group);
        TFrmMain& w = Start();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        TFrameProduktegruppe* groups = w.FrameProductGroup;
        groups->SelectProductGroup(group, false);
        for (QListWidget* list : {groups->LBMassHK, groups->LBDesignHK})
            if (cListBoxStrings::IndexOfObject(*list, group) >= 0)
                groups->AnyHKLBClick(list);
        w.FrameTempHeat->setTempInfo(cTempInfo(70, 55, 20));
        w.FrameIstSollComp->CheckBoxQ->setChecked(true);
        w.FrameIstSollComp->EditQSoll->setText(QStringLiteral("1200"));
        QTest::mouseClick(w.ButSearchHK, Qt::LeftButton);
        ASSERT_GT(w.SelectedModelNo(), 0) << Messages().join(" | ").toStdString();
        display->shown.clear();
        int shownConnections = 0;
        bool closed = false;
        {
            dlgtest::ModalScript script;
            script.Then<TFrmHKDetails>([&](TFrmHKDetails& form) {
                shownConnections = form.FrameAccessions->GetDefinition().Count();
                auto* ok = form.findChild<QAbstractButton*>(QStringLiteral("ButOk"));
                ASSERT_NE(ok, nullptr);
                QTest::mouseClick(ok, Qt::LeftButton);
                closed = !form.isVisible();
                if (!closed)
                    form.ActionCancel->trigger();
            });
            w.activateWindow();
            QTest::keyClick(&w, Qt::Key_Insert);
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_TRUE(closed) << Messages().join(" | ").toStdString();
        EXPECT_FALSE(Shown(1029)) << Messages().join(" | ").toStdString();
        ASSERT_EQ(w.Project.GetCount(), 1);
        const auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0));
        ASSERT_NE(radiator, nullptr);
        const cAnschlussDef* connection = radiator->PeekRadData()->PeekConnection();
        ASSERT_NE(connection, nullptr);
        EXPECT_GT(shownConnections, 0) << "the dialog shows the connection it takes";
        EXPECT_EQ(connection->Count(), shownConnections);
        EXPECT_FALSE(connection->GetCode().isEmpty());
        window.reset();
    }
}

// ---- the conditions dialog and the project file ----------------------------------------------

// Types into a cell of a grid as the user does: the cell's editor, the keys, Tab to leave it.
void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    // The editor of the cell left before is hidden but goes only at a later turn of the event loop.
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
}

// Every value the conditions dialog takes is one the saved project gives back as it was; what a
// project file cannot hold (a negative count, a fraction of a counted radiator, a discount that is
// no number) is refused where it is typed.
TEST_F(RecordActionsTest, WhatTheConditionsDialogTakesIsSavedAndOpensAgainUnchanged)
{
    TFrmMain& w = Start();
    SetUserValue("user", "showfastening", "0");
    // Surcharges and discounts beyond 100 % go through: the range is then the file's own.
    SetUserValue("user", "AcceptConditionsOutOfRange", "1");
    ChooseModelAndLength(w, "1200");
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([](TFrmHKDetails& form) { ConfirmWithStandardConnection(form); });
        w.ActionAddHKExecute();
    }
    bool priceRefusedOpen = true;
    // Two custom articles: the first priced at the largest the file holds, the second at the
    // smallest, with the smallest quantity above 0 its five decimals keep.
    const struct {
        const char* name;
        std::vector<const char*> refused;
        const char* price;
        const char* quantity;
    } articles[] = {{"Montage Küche, 2. OG", {"1e39", "inf", "nan"}, "120", nullptr},
                    {"Gutschrift Gerüst, Haus B", {"-3.5e38"}, "-3.4028234e38", "0.00001"}};
    for (const auto& article : articles) {
        dlgtest::ModalScript script;
        script.Then<TFrmFreeArticleDef>([&](TFrmFreeArticleDef& form) {
            form.FrameRecDetails->EditArticle->setCurrentText(QString::fromUtf8(article.name));
            if (article.quantity) {
                form.FrameRecDetails->EditAnzahl->selectAll();
                QTest::keyClicks(form.FrameRecDetails->EditAnzahl, QLatin1String(article.quantity));
            }
            // Numbers the file cannot hold are refused at OK, the dialog stays open.
            for (const char* typed : article.refused) {
                form.EditPrice->selectAll();
                QTest::keyClicks(form.EditPrice, QLatin1String(typed));
                form.ActionOk->trigger();
                priceRefusedOpen = priceRefusedOpen && form.isVisible();
            }
            form.EditPrice->selectAll();
            QTest::keyClicks(form.EditPrice, QLatin1String(article.price));
            form.ActionOk->trigger();
        });
        w.ActionAddDummy->trigger();
    }
    ASSERT_EQ(w.Project.GetCount(), 3) << Messages().join(" | ").toStdString();
    const double largest = std::numeric_limits<float>::max();
    const auto outside = [&](const QString& typed, double low, double high) {
        return GetTextById(1188)
            .replace(QStringLiteral("@1"), typed)
            .replace(QStringLiteral("@2"), NumberLocale().toString(low, 'g', 7))
            .replace(QStringLiteral("@3"), NumberLocale().toString(high, 'g', 7));
    };
    ASSERT_TRUE(GetTextById(1188).contains(QStringLiteral("@3")));
    EXPECT_TRUE(priceRefusedOpen);
    EXPECT_EQ(Messages(), (QStringList{outside("1e39", -largest, largest), outside("inf", -largest, largest),
                                       outside("nan", -largest, largest), outside("-3.5e38", -largest, largest)}));
    EXPECT_EQ(w.Project.GetElement(2)->GetQuantity(), 0.00001);
    display->shown.clear();

    QStringList refusals;
    QString baseAfterRefusal;
    bool openAfterRefusal = false;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmRabatte>([&](TFrmRabatte& d) {
            QTableWidget* grid = d.StringGridPosRabatte;
            d.CheckBoxObjRabatt1->setChecked(false);
            d.CheckBoxObjRabatt2->setChecked(false);
            // One below the smallest quantity, a fraction of a counted radiator, and one above the
            // largest quantity and beyond both ends of a discount: each refused where typed, the
            // range named where the file sets it.
            TypeIntoCell(grid, 1, 1, QStringLiteral("-1"));
            TypeIntoCell(grid, 1, 1, QStringLiteral("2.5"));
            TypeIntoCell(grid, 2, 1, QStringLiteral("1e39"));
            TypeIntoCell(grid, 3, 1, QStringLiteral("-0.00001"));
            TypeIntoCell(grid, 1, 3, QStringLiteral("-3.5e40"));
            TypeIntoCell(grid, 1, 4, QStringLiteral("3.5e40"));
            for (const auto& shown : display->shown)
                refusals << shown.text;
            display->shown.clear();
            // The smallest and largest each field holds go in and come back from the saved file.
            TypeIntoCell(grid, 1, 1, QStringLiteral("0"));
            TypeIntoCell(grid, 2, 1, QStringLiteral("3.4028234e38"));
            TypeIntoCell(grid, 1, 3, QStringLiteral("-3.402823e40"));
            TypeIntoCell(grid, 1, 4, QStringLiteral("3.402823e40"));
            TypeIntoCell(grid, 2, 3, QStringLiteral("12.5"));
            TypeIntoCell(grid, 2, 4, QStringLiteral("7.25"));
            // Letters for the base discount: refused at OK, the field takes its number back; a
            // base discount below the smallest the file holds is refused naming the range.
            d.EditInstRabatt->selectAll();
            QTest::keyClicks(d.EditInstRabatt, QStringLiteral("abc"));
            d.ActionOk->trigger();
            openAfterRefusal = d.isVisible();
            baseAfterRefusal = d.EditInstRabatt->text();
            d.EditInstRabatt->selectAll();
            QTest::keyClicks(d.EditInstRabatt, QStringLiteral("-3.5e40"));
            d.ActionOk->trigger();
            openAfterRefusal = openAfterRefusal && d.isVisible();
            for (const auto& shown : display->shown)
                refusals << shown.text;
            d.EditInstRabatt->selectAll();
            QTest::keyClicks(d.EditInstRabatt, QStringLiteral("-3.402823e40"));
            d.ActionOk->trigger();
        });
        w.ButConditions->click();
        EXPECT_EQ(script.Pending(), 0u);
    }
    const double smallestPercent = 100 - 100 * largest;
    const double largestPercent = 100 + 100 * largest;
    EXPECT_EQ(refusals, (QStringList{outside("-1", 0, largest), GetTextById(1145), outside("1e39", 0, largest),
                                     outside("-0.00001", 0, largest), outside("-3.5e40", smallestPercent, largestPercent),
                                     outside("3.5e40", smallestPercent, largestPercent),
                                     GetTextById(1133).replace(QStringLiteral("@1"), QStringLiteral("abc")),
                                     outside("-3.5e40", smallestPercent, largestPercent)}));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(baseAfterRefusal, QStringLiteral("15"));
    EXPECT_EQ(w.Project.GetElement(0)->GetQuantity(), 0);
    EXPECT_EQ(w.Project.GetElement(1)->GetQuantity(), 3.4028234e38);
    EXPECT_EQ(w.Project.GetElement(2)->GetQuantity(), 0.00001);
    const double smallestBase = 1 + 3.402823e38;
    EXPECT_DOUBLE_EQ(w.Project.GetDiscountData().GetReductionGlobal(), smallestBase);

    // Saved through the window, opened through the window: every value as it was.
    struct Values {
        double quantity;
        cDiscount first, second;
        double price;
    };
    std::vector<Values> before;
    for (int i = 0; i < w.Project.GetCount(); ++i) {
        cHKProgProjectElement* r = w.Project.GetElement(i);
        before.push_back({r->GetQuantity(), r->GetDiscounts().get(0), r->GetDiscounts().get(1), r->GetPrice()});
    }
    const cHKDataRecord radiator = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0))->GetRadData().GetCalcData();
    const QString file = kivotest::NewFolder(QStringLiteral("roundtrip")) + QStringLiteral("/Küche, 2. OG.KIVO");
    w.Project.SetFileName(file);
    w.ActionSave->trigger();
    ASSERT_FALSE(w.Project.IsChanged()) << Messages().join(" | ").toStdString();
    display->shown.clear();
    SetFileDialog([&](const cFileDialogRequest&) { return file; });
    w.ActionOpen->trigger();
    SetFileDialog(nullptr);
    EXPECT_TRUE(display->shown.isEmpty()) << Messages().join(" | ").toStdString();
    ASSERT_EQ(w.Project.GetCount(), int(before.size()));
    for (int i = 0; i < w.Project.GetCount(); ++i) {
        SCOPED_TRACE(i);
        cHKProgProjectElement* r = w.Project.GetElement(i);
        EXPECT_EQ(r->GetQuantity(), before[size_t(i)].quantity);
        EXPECT_EQ(r->GetDiscounts().get(0), before[size_t(i)].first);
        EXPECT_EQ(r->GetDiscounts().get(1), before[size_t(i)].second);
        EXPECT_DOUBLE_EQ(r->GetPrice(), before[size_t(i)].price);
    }
    const cHKDataRecord& reopened = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0))->GetRadData().GetCalcData();
    // Every field as it was; the calculated decimals (mass flow, water content) as the file writes
    // them, to five places.
    for (const datarecordfields::Field& field : datarecordfields::kFields) {
        const char* a = reinterpret_cast<const char*>(&reopened) + field.offset;
        const char* b = reinterpret_cast<const char*>(&radiator) + field.offset;
        if (field.kind == datarecordfields::Kind::Double)
            EXPECT_NEAR(*reinterpret_cast<const double*>(a), *reinterpret_cast<const double*>(b), 5e-6) << field.name;
        else
            EXPECT_EQ(std::memcmp(a, b, datarecordfields::SizeOf(field.kind)), 0) << field.name;
    }
    EXPECT_DOUBLE_EQ(w.Project.GetDiscountData().GetReductionGlobal(), smallestBase);
    EXPECT_FALSE(w.Project.GetDiscountData().IsActivated(0));
}

} // namespace
