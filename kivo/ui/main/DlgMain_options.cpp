// The main window's options action: the options dialog, and a new dialog language taking effect in
// the catalogue, the window and the help.
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/DlgProgress.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/main/DlgOptions.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"

#include <QAction>

void TFrmMain::ActionOptionsExecute()
{
    const int before = cDialogSprache().GetValue();
    cHKProgOptions options;
    // The answer does not matter: a new language is stored and loaded by the dialog itself.
    TFrmOptions::Execute(this, &options, GetHTMLHelp());
    if (cDialogSprache().GetValue() != before)
        DialogLanguageChanged();
}

void TFrmMain::DialogLanguageChanged()
{
    setEnabled(false);
    // The window comes back however the reload ends; a failed load passes on to the caller.
    struct cEnableAgain {
        TFrmMain* window;
        ~cEnableAgain()
        {
            window->setEnabled(true);
            window->raise();
            window->activateWindow();
        }
    } enableAgain{this};
    cProgressKIVO progress(this, textid::LoadingProductGroups);
    cQK97Cache& cache = GetQK97Cache();
    cache.clear();
    cache.loadAll(this, progress.GetDisplay());

    // The caption without the version: the language file may give the window its own caption,
    // and without one the version must not be added a second time.
    const QString version = cKIVOVersion().GetVersionText();
    QString base = MainCaption;
    if (!version.isEmpty() && base.endsWith(QLatin1Char(' ') + version))
        base.chop(version.size() + 1);
    setWindowTitle(base);
    cVCLTranslator::GetInstance()->TranslateComponent(objectName(), this, &TranslateExclusions);
    MainCaption = windowTitle() + QLatin1Char(' ') + version;
    setWindowTitle(MainCaption);

    // The group, model and length chosen stay chosen under their names in the new language.
    const int group = FrameProductGroup->getSelectedProductGroupNr();
    const bool electric = FrameProductGroup->isElektroOnly();
    const int length = FrameLaengen->getSelected();
    const int model = SelectedModelNo();
    FrameProductGroup->FillProductGroups();
    FrameProductGroup->SelectProductGroup(group, electric);
    ActionReloadModelle->trigger();
    cListBoxStrings::Select(*LBModelle, cListBoxStrings::IndexOfObject(*LBModelle, model));
    ActionReloadLenOrGlieder->trigger();
    FrameLaengen->selectItem(length);
    ActionReshowResults->trigger();
    UpdateControls();
    FrameObjRecListe->refresh(true);
    SetHelpFile();
    // Its hints are texts of the old language; the model list makes a new one when it needs it.
    HintServer.reset();
    // The translation put the article list's plain caption back; the open file and project follow.
    UpdateCaption();
}

void TFrmMain::ConnectOptionsAction()
{
    connect(ActionOptions, &QAction::triggered, this, Guarded(this, &TFrmMain::ActionOptionsExecute));
}
