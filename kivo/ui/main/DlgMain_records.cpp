// The main window's actions on the positions of the open project: adding, editing, replacing,
// copying, moving, sorting, deleting, mounting material and optimising.
//
// A new record is in the project while its dialog is open, so the dialog shows its final
// position number; a cancelled dialog takes it out again. Every change ends with the article
// list brought in step (its rows are cached until refresh).
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsDefaultColor.h"
#include "kivo/project/ClsDefaultColorRecords.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/evaluation/ClsREKDiscounts.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/ClsShowPropertiesDialog.h"
#include "kivo/ui/dialogs/DlgBefMat.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/DlgOptimize.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/main/DlgSortTypeSelection.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>

#include <cmath>
#include <cstring>

namespace {

// The text ids of the record actions.
constexpr int kTextNoSelection = 1003;
constexpr int kTextReplaceParent = 1057;
constexpr int kTextNoFastening = 1062;
constexpr int kTextNoRadiators = 1063;

// The connection type of a thermostatic valve.
constexpr std::int16_t kThermostaticValve = 1;

// A target output as the data record holds it: whole watts, truncated. -1 stands for "no target";
// the field is unsigned, so nothing below 0 may reach it.
std::uint32_t NeededOutput(double target)
{
    if (!(target > 0.0))
        return 0;
    if (target >= 4294967295.0)
        return 4294967295u;
    return std::uint32_t(std::trunc(target));
}

cHKDataRecord ZeroRecord()
{
    cHKDataRecord record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    return record;
}

// The radiator among the records, null for every other kind.
struct cRadiatorOf : cHKProgEleVisitor {
    cHKProgPrjEleRad* found = nullptr;
    void visitRad(cHKProgPrjEleRad& record) override { found = &record; }
};

cHKProgPrjEleRad* RadiatorOf(cHKProgProjectElement& record)
{
    cRadiatorOf visitor;
    record.accept(visitor);
    return visitor.found;
}

// Takes a record out again whose dialog was cancelled (or failed) right after it was added. No
// question: the user has just declined it. Records that name it as their parent and stand after it can only
// have come from that dialog and go with it, so no child is left pointing at nothing.
void DropNewRecord(cKIVOProject& project, cHKProgProjectElement* record)
{
    const int at = project.IndexOf(record);
    if (at < 0)
        return;
    const cHKProgEleRelation* relation = record->GetRelation();
    const int id = relation ? relation->GetRelationshipID() : -1;
    if (id > 0) {
        for (int i = project.GetCount() - 1; i > at; --i) {
            const cHKProgEleRelation* other = project.GetElement(i)->GetRelation();
            if (other && other->GetParentID() == id)
                project.GetElements().Delete(project.GetElement(i));
        }
    }
    project.GetElements().Delete(record);
}

// The record dialog of a record just added; a dialog that fails takes the record with it, so a
// failure leaves the project as it was before the action.
bool ShowNewRecord(TFrmMain& w, cHKProgProjectElement* record)
{
    cShowPropertiesDialog dialog;
    bool confirmed = false;
    try {
        confirmed = dialog.Show(&w, &w.Project, w.GetHTMLHelp(), *record);
    } catch (...) {
        DropNewRecord(w.Project, record);
        throw;
    }
    if (!confirmed)
        DropNewRecord(w.Project, record);
    return confirmed;
}

enum class eMove { Up, Down, ToTop, ToBottom };

// The four moves share their checks: two records at least, else nothing happens at all; exactly
// one selected. Past the first check the project counts as modified, whatever followed.
void MoveSelectedRecord(TFrmMain& w, eMove move)
{
    cKIVOProject& project = w.Project;
    if (project.GetCount() < 2) {
        ShowErrorById(kTextNoSelection);
        return;
    }
    std::vector<cHKProgProjectElement*> selection;
    w.FrameObjRecListe->getSelectedRecords(selection);
    const int index = selection.size() == 1 ? project.IndexOf(selection.front()) : -1;
    if (index < 0) {
        ShowErrorById(kTextNoSelection);
    } else {
        const int last = project.GetCount() - 1;
        switch (move) {
        case eMove::Up:
            if (index == 0) {
                QApplication::beep();
            } else {
                project.SwapElements(index, index - 1);
                w.FrameObjRecListe->selectRow(index - 1);
            }
            break;
        case eMove::Down:
            if (index == last) {
                QApplication::beep();
            } else {
                project.SwapElements(index, index + 1);
                w.FrameObjRecListe->selectRow(index + 1);
            }
            break;
        case eMove::ToTop:
            for (int i = index; i > 0; --i)
                project.SwapElements(i, i - 1);
            w.FrameObjRecListe->selectRow(0);
            break;
        case eMove::ToBottom:
            for (int i = index; i < last; ++i)
                project.SwapElements(i, i + 1);
            w.FrameObjRecListe->selectRow(last);
            break;
        }
    }
    w.ProjectChanged = true;
    w.FrameObjRecListe->refresh(false);
    w.UpdateControls();
}

} // namespace

void TFrmMain::ConnectRecordActions()
{
    auto on = [this](QAction* action, void (TFrmMain::*handler)()) {
        connect(action, &QAction::triggered, this, Guarded(this, handler));
    };
    // The buttons ButAddHK, ButAddDSP and ButAddAcc, the menus and the popup menu show these
    // actions, so they reach the handlers through them.
    on(ActionAddHK, &TFrmMain::ActionAddHKExecute);
    on(ActionAddDSP, &TFrmMain::ActionAddHKExecute);
    on(ActionAddHKOrDSP, &TFrmMain::ActionAddHKOrDSPExecute);
    on(ActionAddZubehoer, &TFrmMain::ActionAddZubehoerExecute);
    on(ActionAddDummy, &TFrmMain::ActionAddDummyExecute);
    on(ActionEditPosition, &TFrmMain::ActionEditPositionExecute);
    on(ActionErasePrjRec, &TFrmMain::ActionErasePrjRecExecute);
    on(ActionCopyLine, &TFrmMain::ActionCopyLineExecute);
    on(ActionMoveRecordUp, &TFrmMain::ActionMoveRecordUpExecute);
    on(ActionMoveRecordDown, &TFrmMain::ActionMoveRecordDownExecute);
    on(ActionMoveRecordToTop, &TFrmMain::ActionMoveRecordToTopExecute);
    on(ActionMoveRecordToBottom, &TFrmMain::ActionMoveRecordToBottomExecute);
    on(ActionSortRecords, &TFrmMain::ActionSortRecordsExecute);
    on(ActionReplace, &TFrmMain::ActionReplaceExecute);
    on(ActionFastening, &TFrmMain::ActionFasteningExecute);
    on(ActionOptimize, &TFrmMain::ActionOptimizeExecute);
    // The article list's own edit request (its tool-bar button, a double click in the grid) opens
    // the record's dialog, which may change the record even when cancelled (its conditions
    // button writes at once); the frame runs its dialog first, being connected before this.
    connect(FrameObjRecListe->ActionEditPosition, &QAction::triggered, this, Guarded([this] {
                ProjectChanged = true;
                UpdateControls();
            }));
}

std::unique_ptr<cHKProgPrjEleRad> TFrmMain::MakeHKRecord()
{
    cHKDataRecord heating = ZeroRecord();
    cHKDataRecord cooling = ZeroRecord();
    CalcSelectedRecord(heating, false);
    CalcSelectedRecord(cooling, true);
    heating.PowerNeeded = NeededOutput(GetCompInfo().GetQSollHeat());
    cooling.PowerNeeded = 0;

    cHKProgRadData data;
    data.SetHeatingData(heating);
    data.SetCoolingData(cooling);
    SetDefaultColorRad(data);
    data.SetRoomTemperatureHeat(GetTempInfo(false).GetTemperaturRoom());
    data.SetRoomTemperatureCool(GetTempInfo(true).GetTemperaturRoom());
    data.SetFlags(FrameProductGroup->isElektroOnly() ? cHKProgRadData::FlagChosenElectric : cHKProgRadData::FlagChosen);

    auto record = std::make_unique<cHKProgPrjEleRad>();
    record->SetQuantity(1);
    // Without a chosen model the record stays without data; the discounts would create some.
    if (!LBModelle->selectedItems().isEmpty()) {
        record->SetRadData(data);
        ApplyREKDiscountsRad(&Project, *record);
    }
    return record;
}

std::unique_ptr<cHKProgPrjEleDSP> TFrmMain::MakeDSPRecord()
{
    const cHKCompInfo targets = GetCompInfo();
    cHKDataRecord heating = ZeroRecord();
    CalcSelectedRecord(heating, false);
    heating.PowerNeeded = NeededOutput(targets.GetQSollHeat());
    cHKDataRecord cooling = ZeroRecord();
    CalcSelectedRecord(cooling, true);
    cooling.PowerNeeded = NeededOutput(targets.GetQSollCool());

    cHKProgDSPData data;
    data.SetRoomTemperatureHeat(GetTempInfo(false).GetTemperaturRoom());
    data.SetRoomTemperatureCool(GetTempInfo(true).GetTemperaturRoom());
    auto record = std::make_unique<cHKProgPrjEleDSP>();
    record->SetQuantity(1.0);
    if (!LBModelle->selectedItems().isEmpty()) {
        data.SetHeatingData(heating);
        data.SetCoolingData(cooling);
        // The default colour is the model's: it can only be found once the model is in the data.
        SetDefaultColorDSP(data);
        record->SetDSPData(data);
    }
    return record;
}

void TFrmMain::AddTKMTurbulator(int quantity)
{
    const QString code = kivosettings::ReadText(kivosettings::TkmTurbulatorArtNr);
    const cBefMatArtikel* article = nullptr;
    // An empty code would find the first article without a maker code.
    const cBefMatListe* catalogue = code.trimmed().isEmpty() ? nullptr : GetQK97Cache().getBefMatListe(this);
    if (catalogue) {
        int parentID = 0;
        int type = 0;
        int number = 0;
        if (catalogue->getArtikelInfo(code, parentID, type, number))
            if (const cBefMatListe::cBefMatGroup* group = catalogue->getGroup(type))
                article = group->getArtikel(number);
    }
    if (!article) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("Fehler bei der Suche des TKM Turbulators"),
                                                      QStringLiteral("KIVO"));
        return;
    }
    cHKProgAccData data(article->getBefestigungNr(), article->GetPrice(), article->getHerstellerCode(),
                        article->getBezeichnungKurz(), nullptr);
    data.SetAddPrice(article->GetAddPrice());
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetAccData(data);
    record->SetQuantity(double(quantity));
    ApplyREKDiscountsAcc(&Project, *record);
    if (recorddialogs::PurchaseConditionsApply())
        Project.GetREK().visitAcc(*record);
    Project.AddElement(std::move(record));
}

void TFrmMain::ActionAddHKExecute()
{
    cHKProgPrjEleRad* radiator = nullptr;
    std::unique_ptr<cHKProgProjectElement> made;
    if (IsDSPTab()) {
        made = MakeDSPRecord();
    } else {
        auto rad = MakeHKRecord();
        radiator = rad.get();
        made = std::move(rad);
    }
    cHKProgProjectElement* record = made.get();
    Project.AddElement(std::move(made));
    const int firstCount = Project.GetCount();

    if (ShowNewRecord(*this, record)) {
        if (radiator) {
            if (kivosettings::ReadBool(kivosettings::ShowFastening)) {
                // Only the coupled radiators count; an electric control's articles are no radiators.
                int coupled = 1;
                for (int i = firstCount; i < Project.GetCount(); ++i)
                    if (RadiatorOf(*Project.GetElement(i)))
                        ++coupled;
                TFrmBefMat::Execute(this, &Project, GetHTMLHelp(), radiator, coupled);
            }
            const cHKProgRadData* data = radiator->PeekRadData();
            const cAnschlussDef* connection = data ? data->PeekConnection() : nullptr;
            if (connection && connection->FindTyp(kThermostaticValve) >= 0) {
                const cHKDataRecord* calc = data->PeekHeatingData() ? data->PeekHeatingData() : data->PeekCoolingData();
                if (calc && cProdukteGruppeFilterKIVOTyp::IsDesign(cProdukteGruppeKey(GetHerstellerNr(), calc->ProductGroup)))
                    AddTKMTurbulator(int(std::trunc(radiator->GetQuantity())));
            }
        }
        ProjectChanged = true;
    }
    FrameObjRecListe->refresh(true);
    UpdateControls();
}

void TFrmMain::ActionAddHKOrDSPExecute()
{
    if (ActionAddHK->isVisible())
        ActionAddHK->trigger();
    else if (ActionAddDSP->isVisible())
        ActionAddDSP->trigger();
}

void TFrmMain::ActionAddZubehoerExecute()
{
    auto made = std::make_unique<cHKProgPrjEleAcc>();
    cHKProgPrjEleAcc* record = made.get();
    Project.AddElement(std::move(made));
    ApplyREKDiscountsAcc(&Project, *record);
    if (ShowNewRecord(*this, record))
        ProjectChanged = true;
    FrameObjRecListe->refresh(true);
    UpdateControls();
}

void TFrmMain::ActionAddDummyExecute()
{
    TFrmFreeArticleDef::Execute(this, &Project, GetHTMLHelp(), nullptr);
    ProjectChanged = true;
    FrameObjRecListe->refresh(true);
    UpdateControls();
}

void TFrmMain::ActionEditPositionExecute()
{
    FrameObjRecListe->ActionEditPosition->trigger();
}

void TFrmMain::ActionErasePrjRecExecute()
{
    const std::vector<cHKProgProjectElement*> selection = SelectedRecords();
    if (selection.empty()) {
        ShowErrorById(kTextNoSelection);
    } else {
        ProjectChanged = true;
        for (cHKProgProjectElement* record : selection)
            Project.DeleteElement(record);
    }
    FrameObjRecListe->refresh(true);
    UpdateControls();
}

void TFrmMain::ActionCopyLineExecute()
{
    const std::vector<cHKProgProjectElement*> selection = SelectedRecords();
    if (selection.empty()) {
        ShowErrorById(kTextNoSelection);
    } else {
        for (const cHKProgProjectElement* record : selection)
            Project.AddElement(record->Clone());
    }
    FrameObjRecListe->refresh(false);
    UpdateControls();
    ProjectChanged = true;
}

void TFrmMain::ActionMoveRecordUpExecute()
{
    MoveSelectedRecord(*this, eMove::Up);
}

void TFrmMain::ActionMoveRecordDownExecute()
{
    MoveSelectedRecord(*this, eMove::Down);
}

void TFrmMain::ActionMoveRecordToTopExecute()
{
    MoveSelectedRecord(*this, eMove::ToTop);
}

void TFrmMain::ActionMoveRecordToBottomExecute()
{
    MoveSelectedRecord(*this, eMove::ToBottom);
}

void TFrmMain::ActionSortRecordsExecute()
{
    switch (TFrmSortTypeSelection::Execute(this, GetHTMLHelp())) {
    case 0:
        Project.SortByCaption();
        break;
    case 1:
        Project.SortByRoomNo();
        break;
    case 2:
        Project.SortByType();
        break;
    case 3:
        Project.SortByProductGroup();
        break;
    default:
        FrameObjRecListe->refresh(true);
        return;
    }
    // The order of the positions is saved with the project: a new order is a change to keep.
    ProjectChanged = true;
    FrameObjRecListe->refresh(true);
}

void TFrmMain::ActionReplaceExecute()
{
    const std::vector<cHKProgProjectElement*> selection = SelectedRecords();
    if (selection.size() != 1) {
        ShowErrorById(kTextNoSelection);
        return;
    }
    cHKProgProjectElement* old = selection.front();
    const int index = Project.IndexOf(old);
    if (index < 0) {
        ShowErrorText(QStringLiteral("selection error in function TFrmMain::ActionReplaceExecute"));
        return;
    }
    if (Project.HasChildren(old) && AskQuestionById(kTextReplaceParent, false) != iMessageDisplay::Yes)
        return;

    std::unique_ptr<cHKProgProjectElement> made;
    if (IsDSPTab())
        made = MakeDSPRecord();
    else
        made = MakeHKRecord();
    cHKProgProjectElement* record = made.get();
    // A clone carries no relation; the one put back on Cancel must be the old position whole, or
    // its children (or its parent) would lose it.
    std::unique_ptr<cHKProgProjectElement> kept = old->Clone();
    kept->SetRelation(old->GetRelation());
    Project.ReplaceElement(index, std::move(made));

    // Cancelled or failed, the old position goes back in place of the new one, and the list
    // shows it again.
    auto putBack = [&] {
        const int at = Project.IndexOf(record);
        if (at >= 0)
            Project.ReplaceElement(at, std::move(kept));
        else
            Project.AddElement(std::move(kept));
    };
    cShowPropertiesDialog dialog;
    bool confirmed = false;
    try {
        confirmed = dialog.Show(this, &Project, GetHTMLHelp(), *record);
    } catch (...) {
        putBack();
        FrameObjRecListe->refresh(true);
        UpdateControls();
        throw;
    }
    if (confirmed)
        ProjectChanged = true;
    else
        putBack();
    FrameObjRecListe->refresh(true);
    UpdateControls();
}

void TFrmMain::ActionFasteningExecute()
{
    const std::vector<cHKProgProjectElement*> selection = SelectedRecords();
    if (selection.size() != 1 || Project.IndexOf(selection.front()) < 0)
        return;
    cHKProgPrjEleRad* radiator = RadiatorOf(*selection.front());
    if (radiator && TFrmBefMat::Execute(this, &Project, GetHTMLHelp(), radiator, 1)) {
        ProjectChanged = true;
        FrameObjRecListe->refresh(true);
        UpdateControls();
        return;
    }
    ShowErrorById(kTextNoFastening);
}

void TFrmMain::ActionOptimizeExecute()
{
    cPrjStatistik statistics(&Project);
    if (statistics.GetRadiatorCount() < 1) {
        ShowErrorById(kTextNoRadiators);
        return;
    }
    cHKProgOptions options;
    // True means results were taken over into the project.
    if (TFrmOptimize::Execute(this, &Project, options.GetSearchRanges(), GetHTMLHelp()))
        ProjectChanged = true;
    FrameObjRecListe->refresh(true);
    UpdateControls();
}
