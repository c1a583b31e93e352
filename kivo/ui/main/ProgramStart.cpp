/*
 * Connects the lower layers to the user interface before the main window exists. Each hook
 * receives an object or function from here, so those layers can show messages, load catalogue
 * data, open picture dialogs or ask for a file name without depending on this folder. Two further
 * steps, the key derivation and the desktop opener, are separate calls.
 */
#include "kivo/ui/main/ProgramStart.h"

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/QtMessageDisplay.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/models/ModelLoaders.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/ClsShowPropertiesDialog.h"
#include "kivo/ui/main/DesktopOpener.h"
#include "kivo/ui/main/DlgMassskizze.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/OutputDialogs.h"

void StartCatalogueKeyDerivation()
{
    cHKProgOptions options;
    DeriveCatalogueKeyAhead(options);
}

void InstallDesktopOpener()
{
    cDesktopOpener::Install();
}

void InstallProgramServices()
{
    // Static because only its address is handed over, and it must outlive this function.
    static cQtMessageDisplay display;
    SetMessageDisplay(&display);
    GetQK97Cache().setLoaders(CatalogueLoaders());
    InstallOutputDialogs();
    InstallRecordDialogs();
    recorddialogs::SetSketchViewer([](QWidget* owner, const cHKDataRecord& record, cHTMLHelp* help) {
        return TFrmMassskizze::ExecuteForRecord(owner, &record, help);
    });
    recorddialogs::SetAccessoryPictureViewer(&TFrmMassskizze::ExecuteAccessory);
    // The project passes four loose values, which are packed into the request with the save flag
    // set.
    cKIVOProject::SetSaveFileChooser([](QWidget* owner, const QString& filter, const QString& folder, const QString& proposal) {
        cFileDialogRequest request;
        request.owner = owner;
        request.save = true;
        request.folder = folder;
        request.filter = filter;
        request.proposal = proposal;
        return ChooseFile(request);
    });
}
