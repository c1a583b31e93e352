// The main window's actions on the positions of the open project: adding, editing, replacing,
// copying, moving, sorting, deleting, mounting material and optimising.
//
// A new record is in the project while its dialog is open, so the dialog shows its final
// position number; a cancelled dialog takes it out again. Every change ends with the article
// list brought in step (its rows are cached until refresh).
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/TextIds.h"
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

// The record dialog of a record just added; a dialog that fails takes the record with it, so a
// failure leaves the project as it was before the action.
bool ShowNewRecord(TFrmMain& w, cHKProgProjectElement* record)
{
    cShowPropertiesDialog dialog;
    bool confirmed = false;
    try {
        confirmed = dialog.Show(&w, &w.Project, w.GetHTMLHelp(), *record);
    } catch (...) {
        w.Project.DropNewRecord(record);
        throw;
    }
    if (!confirmed)
        w.Project.DropNewRecord(record);
    return confirmed;
}

enum class eMove { Up, Down, ToTop, ToBottom };

// The four moves share their checks: two records at least, else nothing happens at all; exactly
// one selected. A move that moves nothing (the first record up) changes nothing.
void MoveSelectedRecord(TFrmMain& w, eMove move)
{
    cKIVOProject& project = w.Project;
    if (project.GetCount() < 2) {
        ShowErrorById(textid::NotPossibleWithSelection);
        return;
    }
    std::vector<cHKProgProjectElement*> selection;
    w.FrameObjRecListe->getSelectedRecords(selection);
    const int index = selection.size() == 1 ? project.IndexOf(selection.front()) : -1;
    if (index < 0) {
        ShowErrorById(textid::NotPossibleWithSelection);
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
    // the record's dialog; the frame runs its dialog first, being connected before this.
    connect(FrameObjRecListe->ActionEditPosition, &QAction::triggered, this, Guarded([this] { UpdateControls(); }));
}

cNewRecordChoice TFrmMain::NewRecordChoice()
{
    cNewRecordChoice choice;
    choice.modelChosen = !LBModelle->selectedItems().isEmpty();
    CalcSelectedRecord(choice.heating, false);
    CalcSelectedRecord(choice.cooling, true);
    const cHKCompInfo targets = GetCompInfo();
    choice.targetHeat = targets.GetQSollHeat();
    choice.targetCool = targets.GetQSollCool();
    choice.roomHeat = GetTempInfo(false).GetTemperaturRoom();
    choice.roomCool = GetTempInfo(true).GetTemperaturRoom();
    choice.electricOnly = FrameProductGroup->isElektroOnly();
    return choice;
}

void TFrmMain::ActionAddHKExecute()
{
    cHKProgPrjEleRad* radiator = nullptr;
    std::unique_ptr<cHKProgProjectElement> made;
    if (IsDSPTab()) {
        made = MakeDSPRecord(NewRecordChoice());
    } else {
        auto rad = MakeHKRecord(Project, NewRecordChoice());
        radiator = rad.get();
        made = std::move(rad);
    }
    cHKProgProjectElement* record = Project.AddTentatively(std::move(made));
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
            if (NeedsTurbulator(*radiator, GetHerstellerNr()))
                AddTKMTurbulator(Project, int(std::trunc(radiator->GetQuantity())));
        }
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
    ApplyREKDiscountsAcc(&Project, *made);
    ShowNewRecord(*this, Project.AddTentatively(std::move(made)));
    FrameObjRecListe->refresh(true);
    UpdateControls();
}

void TFrmMain::ActionAddDummyExecute()
{
    TFrmFreeArticleDef::Execute(this, &Project, GetHTMLHelp(), nullptr);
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
        ShowErrorById(textid::NotPossibleWithSelection);
    } else {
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
        ShowErrorById(textid::NotPossibleWithSelection);
    } else {
        for (const cHKProgProjectElement* record : selection)
            Project.AddElement(record->Clone());
    }
    FrameObjRecListe->refresh(false);
    UpdateControls();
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
    case 0: Project.SortByCaption(); break;
    case 1: Project.SortByRoomNo(); break;
    case 2: Project.SortByType(); break;
    case 3: Project.SortByProductGroup(); break;
    default: FrameObjRecListe->refresh(true); return;
    }
    FrameObjRecListe->refresh(true);
}

void TFrmMain::ActionReplaceExecute()
{
    const std::vector<cHKProgProjectElement*> selection = SelectedRecords();
    if (selection.size() != 1) {
        ShowErrorById(textid::NotPossibleWithSelection);
        return;
    }
    cHKProgProjectElement* old = selection.front();
    const int index = Project.IndexOf(old);
    if (index < 0) {
        ShowErrorText(QStringLiteral("selection error in function TFrmMain::ActionReplaceExecute"));
        return;
    }
    if (Project.HasChildren(old) && AskQuestionById(textid::AskReplaceParent, false) != iMessageDisplay::Yes)
        return;

    std::unique_ptr<cHKProgProjectElement> made;
    if (IsDSPTab())
        made = MakeDSPRecord(NewRecordChoice());
    else
        made = MakeHKRecord(Project, NewRecordChoice());
    cHKProgProjectElement* record = made.get();
    // A clone carries no relation; the one put back on Cancel must be the old position whole, or
    // its children (or its parent) would lose it.
    std::unique_ptr<cHKProgProjectElement> kept = old->Clone();
    kept->SetRelation(old->GetRelation());
    Project.ReplaceTentatively(index, std::move(made));

    // Cancelled or failed, the old position goes back in place of the new one, and the list
    // shows it again.
    auto putBack = [&] { Project.PutBack(record, std::move(kept)); };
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
    if (!confirmed)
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
        FrameObjRecListe->refresh(true);
        UpdateControls();
        return;
    }
    ShowErrorById(textid::NoMountingMaterial);
}

void TFrmMain::ActionOptimizeExecute()
{
    cPrjStatistik statistics(&Project);
    if (statistics.GetRadiatorCount() < 1) {
        ShowErrorById(textid::NoRadiatorsToOptimise);
        return;
    }
    cHKProgOptions options;
    TFrmOptimize::Execute(this, &Project, options.GetSearchRanges(), GetHTMLHelp());
    FrameObjRecListe->refresh(true);
    UpdateControls();
}
