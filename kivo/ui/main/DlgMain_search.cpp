// The main window's catalogue panes: filling the model and length lists, calculating and showing
// the chosen model, the radiator and ceiling-panel searches, the extended search, going to a
// model by its code, the model list's hints and the picture and CAD views.
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/DlgProgress.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/pricing/ClsHKSearcher.h"
#include "kivo/pricing/ClsModellFilter.h"
#include "kivo/pricing/ClsModellTextEdits.h"
#include "kivo/pricing/ClsSeekCriteria.h"
#include "kivo/print/bindings/Clsuseqk07api.h"
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/ui/frames/ClsFrameAirConsole.h"
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/ui/frames/ClsKIVOHKResultFrameFiller.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "kivo/ui/main/DlgMassskizze.h"
#include "kivo/ui/main/DlgSeekExtended.h"
#include "platform/Ansi.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QInputDialog>
#include <QListWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

#include <cstring>

namespace {

// The pictures of mounting material.
constexpr int kFixingPictureType = 113;

} // namespace

// Connects the catalogue panes with the cache, the calculator and the searcher: an action reads
// the selected group, model and length from the frames, gets its data and writes the outcome back.
// Reloading the models ends in reloading the lengths, while the results are calculated only when
// ActionReshowResults is triggered, so code that moves the selection goes through group, model,
// length and results in that order. A selected model is known by the combined number stored with
// its row, and a negative number means none. On the ceiling-panel tab, temperatures and comparison
// come from that tab's own frame.
cHKCompInfo TFrmMain::GetCompInfo() const
{
    return IsDSPTab() ? FrameCalcParamsDSP->getCompInfo() : FrameIstSollComp->getCompInfo();
}

// The panel frame holds heating and cooling values together, the radiator panes have one frame for
// each. Purely electric groups get three zeros; ShowProject later takes equal flow and return
// temperatures as the sign of such a record.
cTempInfo TFrmMain::GetTempInfo(bool cooling) const
{
    if (IsDSPTab())
        return FrameCalcParamsDSP->getTempInfo(cooling);
    if (FrameProductGroup->isElektroOnly())
        return cTempInfo(0, 0, 0);
    return cooling ? FrameTempCool->getTempInfo() : FrameTempHeat->getTempInfo();
}

void TFrmMain::FocusLengthCheckBox()
{
    if (IsDSPTab())
        FrameCalcParamsDSP->CheckBoxLen->setFocus();
    else
        FrameIstSollComp->CheckBoxLen->setFocus();
}

void TFrmMain::UpdateDeviations()
{
    if (IsDSPTab())
        FrameCalcParamsDSP->updateDeviations();
    else
        FrameIstSollComp->updateDeviations();
}

// Leaves the record untouched when no group or model is selected, so the caller has to clear it
// beforehand.
void TFrmMain::CalcSelectedRecord(cHKDataRecord& record, bool cooling)
{
    const int model = SelectedModelNo();
    if (FrameProductGroup->getSelectedProductGroupNr() < 1 || model < 0)
        return;
    // Step 0 stands for no fan. isHidden() asks for the console's own state, so the step also
    // counts while the window itself is not on screen.
    const int fanStep = FrameAirConsole1->isHidden() ? 0 : FrameAirConsole1->getStep();
    CalcRadDataForModel(GetTempInfo(cooling), record, cModellKey(model), FrameLaengen->getSelected(), 0, fanStep);
}

// Without a group, or when the cache has no model list for it, the list box ends up empty. The
// models stay with the cache; only their strings and numbers go into the list.
void TFrmMain::ActionReloadModelleExecute()
{
    const int group = FrameProductGroup->getSelectedProductGroupNr();
    if (group < 1) {
        LBModelle->clear();
    } else {
        // FillStrings gets plain pointers, so both objects have to live until it returns. Outside
        // the electric groups text stays null.
        std::unique_ptr<cHKProgFilter> filter;
        std::unique_ptr<cTextEdit> text;
        if (FrameProductGroup->isElektroOnly()) {
            filter = std::make_unique<cModellFilterElektro>();
            text = std::make_unique<cTextEditPureElektro>();
        } else {
            filter = std::make_unique<cModellFilterNoElektro>();
        }
        cListBoxStrings items(*LBModelle);
        if (const cModellListe* models = GetQK97Cache().getModellListe(this, cProdukteGruppeKey(GetHerstellerNr(), group),
                                                                       LoadProgress))
            models->FillStrings(items, filter.get(), text.get());
        else
            items.Clear();
    }
    // Runs after clearing too: with no model selected it empties the length list, which would
    // otherwise keep the lengths of the previous model.
    ActionReloadLenOrGlieder->trigger();
}

// The fan steps depend on model and length, so the length list is filled before its selection is
// read for the key.
void TFrmMain::ActionReloadLenOrGliederExecute()
{
    const int model = SelectedModelNo();
    if (model < 0 || FrameProductGroup->getSelectedProductGroupNr() < 1) {
        FrameLaengen->Fill(nullptr);
        return;
    }
    const cModellKey key(model);
    FramePicture1->showModellPicture(key);
    FrameLaengen->Fill(&key);
    if (!FrameAirConsole1->isHidden())
        FrameAirConsole1->setFanSteps(cLaengenKey(key, FrameLaengen->getSelected()));
}

void TFrmMain::ActionReshowResultsExecute()
{
    const bool dsp = IsDSPTab();
    // In this mode the picture gives way to the results only when space is short: with a length
    // selected it shows at a width of 650 but not at 600, and without a length it shows at either
    // width. Panels do not get it.
    if (ActionViewImageNoLenOnly->isChecked())
        PanelPicture->setVisible(!dsp && (PanelResults->width() > 600 || FrameLaengen->getSelected() < 1));
    else
        PanelPicture->setVisible(ActionViewImageAlways->isChecked());

    cHKDataRecord heating;
    cHKDataRecord cooling;
    // CalcSelectedRecord can return without writing, so both records start out as zeros.
    std::memset(static_cast<void*>(&heating), 0, sizeof heating);
    std::memset(static_cast<void*>(&cooling), 0, sizeof cooling);
    if (FrameProductGroup->getSelectedProductGroupNr() < 1 || SelectedModelNo() < 0) {
        FrameResults->clear();
        return;
    }
    // Heating comes first because the check for cooling below takes producer and group from the
    // calculated record.
    CalcSelectedRecord(heating, false);
    cKIVOHKResultFrameFiller filler;
    cHKProgOptions options;
    const bool withCooling =
        dsp || cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(cProdukteGruppeKey(heating.Producer, heating.ProductGroup));
    if (withCooling) {
        CalcSelectedRecord(cooling, true);
        FrameResults->Fill(&filler, &heating, &cooling, GetTempInfo(true).GetTemperaturRoom(), &options);
    } else {
        FrameResults->Fill(&filler, &heating, nullptr, 0, &options);
    }
    // Cooling power counts as an actual value only for panels. A radiator group that allows
    // cooling shows it in the results, but passes 0 here.
    SetActualValues(cHKCompInfo(heating.PowerReal, dsp ? double(cooling.PowerReal) : 0.0, heating.Len, heating.Height, -1));
}

// Moves the panes to the searcher's best hit; a length below 1 means there is none. The length can
// be selected only after the reload has filled the list for the new model, and the results are
// calculated last, from the finished selection.
void TFrmMain::ShowBestResult(const cHKSearcher& searcher)
{
    const cLaengenKey best = searcher.GetBestResult();
    if (best.GetLaenge() < 1) {
        ShowInfoById(textid::NoFittingRadiator);
        return;
    }
    cListBoxStrings::Select(*LBModelle, cListBoxStrings::IndexOfObject(*LBModelle, best.GetModellKey().GetCombinedNo()));
    ActionReloadLenOrGlieder->trigger();
    FrameLaengen->selectItem(best.GetLaenge());
    ActionReshowResults->trigger();
}

// Searches the selected group with the comparison as typed, for radiators as well as panels. A
// missing group and a search without a hit end in the same message.
void TFrmMain::ActionSuchenHKExecute()
{
    // A comparison that is on with a value that is no number is the user's typing, not a missing
    // comparison: say which value is wrong.
    if (QLineEdit* wrong = IsDSPTab() ? nullptr : FrameIstSollComp->invalidTarget()) {
        ShowErrorByIdParam(textid::ComparisonNotANumber, wrong->text());
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    const cHKCompInfo comparison = GetCompInfo();
    if (!comparison.HasComparison()) {
        ShowErrorById(textid::SwitchOnAComparison);
        FocusLengthCheckBox();
        return;
    }
    // Radiators are searched for heating only; the panel frame decides for itself.
    const bool heating = IsDSPTab() ? FrameCalcParamsDSP->isHeating() : true;
    cHKProgOptions options;
    cHKSearcher searcher(this, *options.GetSearchRanges(), heating);
    const cProdukteGruppe* group = nullptr;
    if (const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(this, nullptr))
        group = groups->find(cProdukteGruppeKey(GetHerstellerNr(), FrameProductGroup->getSelectedProductGroupNr()));
    // The group is null when the list cannot be had or does not contain it, so it is tested before
    // it is dereferenced. GetTempInfo asks for cooling, hence the negation: a heating search
    // passes false.
    const bool found = group && searcher.Search(GetTempInfo(!heating), comparison, *group, nullptr);
    if (found)
        ShowBestResult(searcher);
    else
        ShowInfoById(textid::NoFittingRadiator);
    UpdateControls();
}

// Serves radiators only and always searches with the heating temperatures. The comparison handed
// to the dialog goes back into the frame only after a successful search, so cancelling or finding
// nothing leaves the frame as it was.
void TFrmMain::ActionSuchenErweitertExecute()
{
    cHKCompInfo comparison = GetCompInfo();
    if (IsDSPTab()) {
        ShowErrorById(textid::NoExtendedSearchForPanels);
        return;
    }
    const cProdukteGruppeKey key(GetHerstellerNr(), FrameProductGroup->getSelectedProductGroupNr());
    cSeekCriteriaList criteria;
    if (!TFrmSeekExtended::Execute(this, GetHTMLHelp(), key, comparison, criteria, nullptr))
        return;
    cHKProgOptions options;
    cHKSearcher searcher(this, *options.GetSearchRanges(), true);
    // The criteria have to be set before Search runs.
    searcher.SetCriteria(criteria);
    cKIVOProgress progress(this);
    const cProdukteGruppe* group = nullptr;
    if (const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(this, nullptr))
        group = groups->find(key);
    if (group && searcher.Search(GetTempInfo(false), comparison, *group, &progress)) {
        // Set before the result is shown, so that the actual values meet the new targets.
        FrameIstSollComp->setCompInfo(comparison);
        ShowBestResult(searcher);
    } else {
        ShowInfoById(textid::NoFittingRadiator);
    }
    UpdateControls();
}

// Cancelling and an empty entry both end without a message. A hit may lie in another group, so the
// group is switched first, then the list is reloaded and the row looked up in it.
void TFrmMain::ActionGotoModellExecute()
{
    bool ok = false;
    const QString typed = QInputDialog::getText(this, GetTextById(textid::GoToModel), GetTextById(textid::ModelName),
                                                QLineEdit::Normal, QString(), &ok);
    if (!ok || typed.isEmpty())
        return;
    cModellKey key(0, 0, 0);
    bool elektro = false;
    {
        // The inner block ends the progress display before an error message appears or the panes
        // are refilled.
        cProgressKIVO progress(this, textid::LoadingModels);
        QString code = typed;
        // Spaces do not count in the search, so "AB 12 C" is looked up as "AB12C"; the error
        // message still shows the text as typed.
        code.remove(QLatin1Char(' '));
        key = FindModellByCode(*Database, code, elektro, progress.GetDisplay());
    }
    // The key starts as zeros, and a combined number of 0 means that no model was found.
    if (key.GetCombinedNo() == 0) {
        ShowErrorByIdParam(textid::ModelNotFound, typed);
        return;
    }
    FrameProductGroup->SelectProductGroup(key.GetProdukteGruppeNr(), elektro);
    // The frame tells of the tab change before the group is selected; the panes follow the group.
    ProductGroupChanged();
    ActionReloadModelle->trigger();
    SelectModel(key);
    ActionReloadLenOrGlieder->trigger();
    ActionReshowResults->trigger();
}

// Hints exist for purely electric groups only; elsewhere, and beside the rows, the old hint is
// removed. The position is in viewport coordinates, as itemAt expects.
void TFrmMain::LBModelleMouseMove(const QPoint& position)
{
    QListWidgetItem* item = LBModelle->itemAt(position);
    const QPoint global = LBModelle->viewport()->mapToGlobal(position);
    if (!FrameProductGroup->isElektroOnly() || !item) {
        LBModelle->setToolTip(QString());
        QToolTip::hideText();
        return;
    }
    const cModell* model = GetQK97Cache().getModell(cModellKey(int(item->data(Qt::UserRole).value<qintptr>())));
    if (!model)
        return;
    // Created at the first hint needed and kept for the later ones.
    if (!HintServer)
        HintServer = std::make_unique<cEMHintServer>();
    const QString hint = HintServer->GetHint(model, item->text());
    // Only a changed text is shown, so moving within a row does not raise the same hint again and
    // again.
    if (hint != LBModelle->toolTip()) {
        LBModelle->setToolTip(hint);
        QToolTip::showText(global, hint, LBModelle);
    }
}

// The list's mouse events arrive at its viewport, not at the list itself, and without a pressed
// button only while mouse tracking is on. The handlers merely watch: the event still goes on to
// the base class.
bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LBModelle->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        GuardedCall([&] { LBModelleMouseMove(at); });
    } else if (watched == PanelResults && event->type() == QEvent::Resize) {
        GuardedCall([&] { PanelResultsResize(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Puts the parts side by side from a width of 501 and below each other up to 500. Without a box
// layout nothing happens.
void TFrmMain::PanelResultsResize()
{
    if (auto* layout = qobject_cast<QBoxLayout*>(PanelResults->layout()))
        layout->setDirection(PanelResults->width() > 500 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Shows the most exact pictures the selection allows: for model and length, for the model alone,
// or for the group. Model number 0 in the key makes TFrmMassskizze look for the group's pictures.
void TFrmMain::ActionViewMoreImagesExecute()
{
    const int group = FrameProductGroup->getSelectedProductGroupNr();
    const int model = SelectedModelNo();
    const int length = FrameLaengen->getSelected();
    if (model < 0) {
        if (group < 1) {
            ShowErrorById(textid::NotPossibleWithSelection);
            return;
        }
        TFrmMassskizze::ExecuteData(this, cModellKey(GetHerstellerNr(), group, 0), true, GetHTMLHelp());
    } else if (length < 0) {
        TFrmMassskizze::ExecuteData(this, cModellKey(model), true, GetHTMLHelp());
    } else {
        TFrmMassskizze::ExecuteModell(this, cLaengenKey(cModellKey(model), length), true, GetHTMLHelp());
    }
}

void TFrmMain::ActionViewFixingImagesExecute()
{
    const int group = FrameProductGroup->getSelectedProductGroupNr();
    const int model = SelectedModelNo();
    cLaengenKey key(cModellKey(GetHerstellerNr(), group, 0), 0);
    if (model < 0) {
        if (group < 1) {
            ShowErrorById(textid::NotPossibleWithSelection);
            return;
        }
    } else {
        // No selected length is reported as a negative number; the key takes 0 instead.
        key = cLaengenKey(cModellKey(model), std::max(0, FrameLaengen->getSelected()));
    }
    if (!TFrmMassskizze::ExecuteFixing(this, key, kFixingPictureType, GetHTMLHelp()))
        ShowErrorById(textid::NoPictures);
}

// Passes the model to the interface by its text in the list, not by its number, so that text has
// to stay a name the interface knows. The check for a model comes first because currentItem() is
// null without a current row.
void TFrmMain::ActionViewMoreCADExecute()
{
    if (SelectedModelNo() < 0) {
        ShowErrorById(textid::NotPossibleWithSelection);
        return;
    }
    const quintptr handle = winId();
    cQK07_API_DLL api(handle, handle, platform::ToAnsi(cKIVOVersion().GetVersionText()));
    if (!api.IsValid()) {
        ShowErrorById(textid::NotPossibleWithSelection);
        return;
    }
    api.create(GetHerstellerNr(), platform::ToAnsi(LBModelle->currentItem()->text()), 0);
}

// Stores 1 for always, 2 for never and 0 for the picture only without a length; RestoreView reads
// the same numbers. The display itself follows the actions' check marks, not the stored value.
void TFrmMain::WriteImageViewType(int type)
{
    cProgIniFileUAC file;
    file.GetIniFile()->WriteInteger(QStringLiteral("user"), QStringLiteral("ImageViewType"), type);
    ActionReshowResults->trigger();
}

void TFrmMain::ActionViewImageAlwaysExecute()
{
    WriteImageViewType(1);
}

void TFrmMain::ActionViewImageNoLenOnlyExecute()
{
    WriteImageViewType(0);
}

void TFrmMain::ActionViewImageNeverExecute()
{
    WriteImageViewType(2);
}
