// The main window's view state and the glue between its panes: restoring and saving the view,
// the frames' notifications, the selected record shown in the search panes and the action states.
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/ui/frames/ClsFrameAirConsole.h"
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsFrameNavigation.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "platform/IniFile.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QToolBar>

namespace {

// Keeps the panes in step with each other and with the selected record. RestoreView hooks the
// frames' notifications up to methods here: changed parameters and lengths lead to a new
// calculation, a changed group rebuilds the panes that depend on it. ShowProject works the other
// way and sets the panes from a record, in the order group, model, length, parameters, results.
// UpdateControls derives the action states from the current selection and has to run after it
// changes. RestoreView and SaveState share the ini section named here.
const QString kUser = QStringLiteral("user");

platform::IniFile* UserIni(cProgIniFileUAC& file)
{
    return file.GetIniFile();
}

// The one radiator or ceiling-panel record of a selection, told apart by a visit.
struct cSelectedKind : cHKProgEleVisitor {
    // Both pointers stay null for any other kind of element, so a caller tests them instead of
    // asking for the type.
    cHKProgPrjEleRad* rad = nullptr;
    cHKProgPrjEleDSP* dsp = nullptr;
    void visitRad(cHKProgPrjEleRad& record) override { rad = &record; }
    void visitDSP(cHKProgPrjEleDSP& record) override { dsp = &record; }
};

// Gives null for no record, for another kind and for a radiator without data. The result points
// into the record's own data, so use it at once and do not keep it.
const cHKDataRecord* RadCalcData(const cHKProgProjectElement* record)
{
    if (!record)
        return nullptr;
    cSelectedKind kind;
    // accept() is not const; the visitor only notes the pointer and changes nothing.
    const_cast<cHKProgProjectElement*>(record)->accept(kind);
    if (!kind.rad || !kind.rad->PeekRadData())
        return nullptr;
    return &kind.rad->PeekRadData()->GetCalcData();
}

} // namespace

// Brings back the stored view and connects the frames. Values go into the temperature, group and
// length frames before their callbacks are set, so filling them does not yet call back into this
// window.
void TFrmMain::RestoreView()
{
    cProgIniFileUAC file;
    platform::IniFile* ini = UserIni(file);
    ResetCompareData = ini->ReadBool(kUser, QStringLiteral("resetcomparedata"), false);
    // trigger() flips the check mark and runs the handler, so mark and bar change together. This
    // counts on the marks being off at the start: a trigger on a mark already set would hide the
    // bar.
    if (ini->ReadBool(kUser, QStringLiteral("ViewToolBar"), false))
        ActionViewToolBar->trigger();
    if (ini->ReadBool(kUser, QStringLiteral("ViewToolBarEdit"), false))
        ActionViewToolBarRec->trigger();
    if (ini->ReadBool(kUser, QStringLiteral("ViewActionBar"), true))
        ActionViewActionBar->trigger();

    cHKProgOptions options;
    FrameTempHeat->setTempInfo(*options.GetTempInfoHeating());
    FrameTempHeat->initFrame();
    // The frame has to know that it is the cooling one before it gets its values.
    FrameTempCool->setCooling(true);
    FrameTempCool->setTempInfo(*options.GetTempInfoCooling());
    FrameTempCool->initFrame();
    // Stays off until ProductGroupChanged meets a group that allows cooling.
    FrameTempCool->setEnabled(false);

    FrameTempHeat->setOnChange([this](QObject*) { ParamsChanged(); });
    FrameTempCool->setOnChange([this](QObject*) { ParamsChanged(); });
    FrameProductGroup->initFrame();
    FrameProductGroup->setOnChange([this](QObject*) { ProductGroupChanged(); });
    FrameCalcParamsDSP->setOnChange([this](QObject*) { ParamsChanged(); });
    FrameNavigator->initFrame();
    FrameNavigator->setOnCommand([this](QObject*) { NavigatorCommand(); });
    // ProductGroupChanged sets the same 250 for radiators and 0 for panels; keep the two places
    // alike.
    FrameLaengen->setMaxWeight(250);
    FrameLaengen->initFrame();
    FrameLaengen->setOnChange([this](QObject*) { LengthChanged(); });
    FrameLaengen->setOnUpdate([this](QObject*) { LengthListChanged(); });
    FrameAirConsole1->setOnChange([this](QObject*) { ParamsChanged(); });

    ActionAddDummy->setVisible(options.GetUser()->IsInternalUser());

    // Only 1 and 2 set a mark here. Any other number, the default 0 included, leaves the marks as
    // the window was built.
    const int view = ini->ReadInteger(kUser, QStringLiteral("ImageViewType"), 0);
    if (view == 1)
        ActionViewImageAlways->setChecked(true);
    else if (view == 2)
        ActionViewImageNever->setChecked(true);
    PanelPicture->setVisible(!ActionViewImageNever->isChecked());
}

// Stores the bars, lets the frames store their own settings and notes the project to load at the
// next start. Without that option the method ends early and an entry already stored stays as it
// is.
void TFrmMain::SaveState()
{
    cProgIniFileUAC file;
    platform::IniFile* ini = UserIni(file);
    // The frames keep their settings in the same file: it is written once for all of them.
    platform::IniFile::WriteBatch batch(*ini);
    ini->WriteBool(kUser, QStringLiteral("ViewToolBar"), ActionViewToolBar->isChecked());
    ini->WriteBool(kUser, QStringLiteral("ViewToolBarEdit"), ActionViewToolBarRec->isChecked());
    ini->WriteBool(kUser, QStringLiteral("ViewActionBar"), ActionViewActionBar->isChecked());
    FrameIstSollComp->exitFrame();
    FrameCalcParamsDSP->exitFrame();
    FrameObjRecListe->exitFrame();
    FrameTempHeat->exitFrame();
    FrameTempCool->exitFrame();
    FrameProductGroup->exitFrame();
    FrameLaengen->exitFrame();
    FramePicture1->exitFrame();

    cHKProgOptions options;
    if (!(options.GetFlags() & cHKProgOptions::FlagLoadProjectOnStart))
        return;
    // The full file name comes first; if it is empty or the file is gone, the short name is tried
    // in the project folder. If neither leads to an existing path the entry is deleted, so the
    // next start does not look for a lost file.
    QString last = Project.GetFileName();
    if (last.isEmpty() || !QFileInfo::exists(last)) {
        last = QDir(options.GetProjectPath()).filePath(Project.GetShortFileName());
        // With an empty short name filePath() gives the folder itself, which exists, so the name
        // has to be tested as well.
        if (Project.GetShortFileName().isEmpty() || !QFileInfo::exists(last))
            last.clear();
    }
    if (last.isEmpty())
        ini->DeleteKey(kUser, QStringLiteral("lastobject"));
    else
        ini->WriteString(kUser, QStringLiteral("lastobject"), last);
}

bool TFrmMain::IsDSPTab() const
{
    return FrameProductGroup->isDSPTab();
}

// Adapts every pane that depends on the group. Besides the frame's notification,
// ActionGotoModellExecute and ShowProject call it directly after selecting a group. It ends by
// reloading the models, so a model, length or comparison to be shown has to be set after this
// call.
void TFrmMain::ProductGroupChanged()
{
    const int groupNo = FrameProductGroup->getSelectedProductGroupNr();
    const cProdukteGruppeKey key(GetHerstellerNr(), groupNo);
    const cProdukteGruppe* group = nullptr;
    if (const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(this, nullptr))
        group = groups->find(key);
    FramePicture1->showProductGroupPicture(key);
    const bool elektro = FrameProductGroup->isElektroOnly();
    FrameTempHeat->setEnabled(!elektro);
    // Cooling needs both: a group that is not purely electric and one that the filter lets
    // through.
    FrameTempCool->setEnabled(!elektro && cProdukteGruppeFilterCoolingAllowed().IsValid(group));
    // The property is unset, and so reads as 0, until this method has run once. The first group
    // change therefore does not reset the comparison, even with ResetCompareData on; later ones
    // do.
    if (FrameIstSollComp->property("kivoTag").toInt() != 0 && ResetCompareData)
        ResetComparison();
    else
        SetActualValues(cHKCompInfo(0, -1, 0, 0, 0));
    // Decided anew on each change, because limits set for the previous group would otherwise stay
    // in force.
    if (cProdukteGruppeFilterPreventCondensation().IsValid(group))
        FrameTempCool->resetLimits();
    else
        FrameTempCool->setCoolingLimits(cTempInfo(16, 19, 22), cTempInfo(20, 25, 35));
    FrameIstSollComp->setProperty("kivoTag", 1);

    const bool dsp = IsDSPTab();
    FrameCalcParamsDSP->setVisible(dsp);
    GBVoreinstellungen->setVisible(!dsp);
    // Always and never decide by themselves. The middle mode goes by tab and length here; the
    // width of the results panel comes in with the next ActionReshowResults.
    if (ActionViewImageNever->isChecked() || ActionViewImageAlways->isChecked())
        PanelPicture->setVisible(ActionViewImageAlways->isChecked());
    else
        PanelPicture->setVisible(!dsp && FrameLaengen->getSelected() <= 0);
    FrameLaengen->setMaxWeight(dsp ? 0 : 250);
    // Has to come before the reload, which sets fan steps only while the console is not hidden.
    // Without a record the console starts at its default step.
    UpdateAirConsole(nullptr);
    ActionReloadModelle->trigger();
    UpdateControls();
}

// Collects the pointers anew on each call. Callers only look at the records and do not delete
// them.
std::vector<cHKProgProjectElement*> TFrmMain::SelectedRecords() const
{
    std::vector<cHKProgProjectElement*> records;
    FrameObjRecListe->getSelectedRecords(records);
    return records;
}

// Shows the one selected record in the search panes. No selection, several records, another kind
// of element or a record without data all empty the panes.
void TFrmMain::ShowProject()
{
    const std::vector<cHKProgProjectElement*> selection = SelectedRecords();
    cSelectedKind kind;
    if (selection.size() == 1)
        selection.front()->accept(kind);
    if (kind.rad && kind.rad->PeekRadData()) {
        // A copy, so the values stay the same while the panes are switched and recalculated.
        const cHKDataRecord data = kind.rad->PeekRadData()->GetCalcData();
        // Equal flow and return temperatures mark a purely electric radiator: 70 and 55 select a
        // water-heated group, 0 and 0 an electric one.
        FrameProductGroup->SelectProductGroup(data.ProductGroup, data.OutgoingTemperature == data.ReturnTemperature);
        ProductGroupChanged();
        ActionReloadModelle->trigger();
        cListBoxStrings::Select(
            *LBModelle,
            cListBoxStrings::IndexOfObject(*LBModelle, cModellKey(data.Producer, data.ProductGroup, data.Model).GetCombinedNo()));
        ActionReloadLenOrGlieder->trigger();
        FrameLaengen->selectItem(data.LenNo);
        // Both calls have to follow ProductGroupChanged, which may reset the comparison and puts
        // the console on its default step, and precede the calculation, which reads the step.
        SetCompTarget(kind.rad);
        UpdateAirConsole(kind.rad);
        ActionReshowResults->trigger();
    } else if (kind.dsp && kind.dsp->PeekDSPData()) {
        cHKProgDSPData* dspData = kind.dsp->PeekDSPData();
        const cHKDataRecord heating = dspData->GetHeatingData();
        const cHKDataRecord cooling = dspData->GetCoolingData();
        // Group, model and length come from the heating record; the cooling record adds only its
        // temperatures.
        FrameProductGroup->SelectProductGroup(heating.ProductGroup, heating.OutgoingTemperature == heating.ReturnTemperature);
        // The frame tells of the tab change before the group is selected; the panes follow the group.
        ProductGroupChanged();
        ActionReloadModelle->trigger();
        cListBoxStrings::Select(
            *LBModelle, cListBoxStrings::IndexOfObject(
                            *LBModelle, cModellKey(heating.Producer, heating.ProductGroup, heating.Model).GetCombinedNo()));
        ActionReloadLenOrGlieder->trigger();
        FrameLaengen->selectItem(heating.LenNo);
        // The first argument tells cooling from heating. The room temperatures are kept beside the
        // two records, not in them.
        FrameCalcParamsDSP->setTemperatures(false, heating.OutgoingTemperature, heating.ReturnTemperature,
                                            dspData->GetRoomTemperatureHeat());
        FrameCalcParamsDSP->setTemperatures(true, cooling.OutgoingTemperature, cooling.ReturnTemperature,
                                            dspData->GetRoomTemperatureCool());
        ActionReshowResults->trigger();
    } else {
        // Group 0 means no group. The lists and results are emptied explicitly, so nothing of the
        // previous record stays on show.
        FrameProductGroup->SelectProductGroup(0, false);
        ProductGroupChanged();
        cListBoxStrings::Select(*LBModelle, -1);
        LBModelle->clear();
        FrameLaengen->Fill(nullptr);
        FrameResults->clear();
        ResetComparison();
    }
    // Reloading the lengths has put up the model's picture; the group's picture replaces it at the
    // end.
    FramePicture1->showProductGroupPicture(cProdukteGruppeKey(GetHerstellerNr(), FrameProductGroup->getSelectedProductGroupNr()));
    UpdateControls();
}

// Works out all action states from scratch, so it can be called at any time and in any state. The
// order within counts: the add, replace and panel states are read from the search actions, which
// have to be set first.
void TFrmMain::UpdateControls()
{
    const std::vector<cHKProgProjectElement*> selection = SelectedRecords();
    const bool one = selection.size() == 1;
    const bool any = !selection.empty();
    const int group = FrameProductGroup->getSelectedProductGroupNr();
    const bool model = SelectedModelNo() >= 0;
    const bool length = FrameLaengen->getSelected() >= 0;
    const bool dsp = IsDSPTab();
    const int records = Project.GetCount();

    ActionCloseProject->setEnabled(Project.HasFileName());
    ActionDeleteProject->setEnabled(Project.HasFileName());
    for (QAction* a : {ActionCopyLine, ActionErasePrjRec, ActionEditPosition})
        a->setEnabled(any);
    // isVisibleTo() also answers correctly while the window is not yet on screen, where
    // isVisible() would still be false.
    const bool dspFrame = FrameCalcParamsDSP->isVisibleTo(this) && !FrameCalcParamsDSP->isHidden();
    ActionSuchenHK->setEnabled(group != 0 && LBModelle->count() > 0);
    // With m_reduced set, only the enabled states change here; what is visible is left alone.
    if (!m_reduced)
        ActionSuchenHK->setVisible(!dspFrame);
    ActionSuchenErweitert->setEnabled(ActionSuchenHK->isEnabled());
    ActionAddHK->setEnabled(length && model && ActionSuchenHK->isEnabled() && !dsp);
    ActionSuchenDSP->setEnabled(group != 0);
    ActionAddDSP->setEnabled(length && model && ActionSuchenHK->isEnabled() && dsp);
    if (!m_reduced) {
        ActionAddHK->setVisible(ActionSuchenHK->isVisible());
        ActionSuchenDSP->setVisible(dspFrame);
        ActionAddDSP->setVisible(ActionSuchenDSP->isVisible());
    }
    ActionAddZubehoer->setEnabled(true);
    // Replacing needs exactly one record to replace and a complete selection to put in its place,
    // which one of the two add actions already vouches for.
    ActionReplace->setEnabled(one && (ActionAddHK->isEnabled() || ActionAddDSP->isEnabled()));
    for (QAction* a : {ActionMoveRecordUp, ActionMoveRecordDown, ActionMoveRecordToTop, ActionMoveRecordToBottom})
        a->setEnabled(one && records > 1);
    ActionSortRecords->setEnabled(records > 1);
    ActionFastening->setEnabled(one);
    for (QAction* a : {ActionViewMoreImages, ActionViewMoreCAD, ActionViewFixingImages})
        a->setEnabled(group != 0);
    PanelButSearchHK->setVisible(ActionSuchenHK->isVisible());
    PanelButAddHK->setVisible(ActionSuchenHK->isVisible());
    PanelButSearchDSP->setVisible(ActionSuchenDSP->isVisible());
    PanelButAddDSP->setVisible(ActionSuchenDSP->isVisible());

    cHKProgDesigner::GetInstance()->UpdateSpeedButtons(PanelFunctions);
    UpdateDeviations();
    FrameNavigator->UpdateButtons(model);
}

void TFrmMain::ResetComparison()
{
    if (IsDSPTab())
        FrameCalcParamsDSP->resetComparison();
    else
        FrameIstSollComp->resetComparison();
}

// The radiator frame gets the values on the panel tab too, so it does not keep those of an earlier
// calculation.
void TFrmMain::SetActualValues(const cHKCompInfo& values)
{
    if (IsDSPTab())
        FrameCalcParamsDSP->setActualValues(values);
    FrameIstSollComp->setActualValues(values);
}

// Takes over only the needed power of a radiator record; the other four values are passed as -1.
// Panels and records without data leave the comparison alone.
void TFrmMain::SetCompTarget(const cHKProgProjectElement* record)
{
    if (IsDSPTab())
        return;
    const cHKDataRecord* data = RadCalcData(record);
    if (!data)
        return;
    FrameIstSollComp->setCompInfo(cHKCompInfo(double(data->PowerNeeded), -1, -1, -1, -1));
}

// Hiding the console also makes CalcSelectedRecord calculate with step 0, so this has to run
// before the results are shown.
void TFrmMain::UpdateAirConsole(const cHKProgProjectElement* record)
{
    const bool visible = FrameProductGroup->isAirConsoleSelected();
    FrameAirConsole1->setVisible(visible);
    if (!visible)
        return;
    if (const cHKDataRecord* data = RadCalcData(record)) {
        FrameAirConsole1->setFanSteps(cLaengenKey(cModellKey(data->Producer, data->ProductGroup, data->Model), data->LenNo));
        // A stored step of 0 becomes 2, the same default as without a record; a stored 3 stays 3.
        FrameAirConsole1->setStep(data->VentilatorStep != 0 ? data->VentilatorStep : 2);
        return;
    }
    FrameAirConsole1->setModell(cProdukteGruppeKey(GetHerstellerNr(), FrameProductGroup->getSelectedProductGroupNr()));
    FrameAirConsole1->setStep(2);
}

// Changes the model but keeps the length where possible. It is noted first because the reload
// refills the length list. A model not in the list leaves the row alone: index -1 with row 4
// current selects row 4 again.
void TFrmMain::SelectModel(const cModellKey& key)
{
    const int length = FrameLaengen->getSelected();
    const int previous = LBModelle->currentRow();
    const int index = cListBoxStrings::IndexOfObject(*LBModelle, key.GetCombinedNo());
    cListBoxStrings::Select(*LBModelle, index >= 0 ? index : previous);
    ActionReloadLenOrGlieder->trigger();
    FrameLaengen->selectItem(length);
    ActionReshowResults->trigger();
}

void TFrmMain::ParamsChanged()
{
    ActionReshowResults->trigger();
}

// The available fan steps depend on the length, so they are renewed before the calculation reads
// the step.
void TFrmMain::LengthChanged()
{
    const int model = SelectedModelNo();
    if (!FrameAirConsole1->isHidden() && model >= 0)
        FrameAirConsole1->setFanSteps(cLaengenKey(cModellKey(model), FrameLaengen->getSelected()));
    ParamsChanged();
}

void TFrmMain::LengthListChanged()
{
    UpdateControls();
}

// Commands 2 and -2 step through the lengths, 1, -1, 3 and -3 go to a neighbouring model. The
// command is taken before the model is checked, so one answered with a beep is not left over.
void TFrmMain::NavigatorCommand()
{
    const int command = FrameNavigator->takeCommand();
    const int model = SelectedModelNo();
    if (model < 0) {
        QApplication::beep();
    } else if (command == 2) {
        FrameLaengen->selectNext();
    } else if (command == -2) {
        FrameLaengen->selectPrev();
    } else if (command == 1 || command == -1 || command == 3 || command == -3) {
        // A model the cache does not have leaves the selection as it is.
        if (const cModell* current = GetQK97Cache().getModell(cModellKey(model)))
            SelectModel(current->GetNeighbourKey(command));
    }
    UpdateControls();
}

// Gives the combined number stored with the row, or -1 without a selection; callers test for a
// negative number.
int TFrmMain::SelectedModelNo() const
{
    return int(cListBoxStrings::SelectedObject(*LBModelle, -1));
}

int TFrmMain::SelectedLength() const
{
    return FrameLaengen->getSelected();
}

// The check marks toggle as the actions run (they are checkable); the bars follow them. Either of
// the two tool-bar marks shows the one tool bar.
void TFrmMain::ActionViewToolBarExecute()
{
    MainToolBar->setVisible(ActionViewToolBar->isChecked() || ActionViewToolBarRec->isChecked());
}

void TFrmMain::ActionViewToolBarRecExecute()
{
    ActionViewToolBarExecute();
}

void TFrmMain::ActionViewActionBarExecute()
{
    ToolBarWorkList->setVisible(ActionViewActionBar->isChecked());
}
