/*
 * Fills a form registry with the program's forms, each under its class name as text. One function
 * adds this folder's forms, and the other calls it first and then the registration functions of
 * the other folders, so the main window is the very first entry.
 */
#include "kivo/ui/main/MainForms.h"

#include "kivo/common/ui/FormRegistry.h"
#include "kivo/ui/dialogs/DialogForms.h"
#include "kivo/ui/main/DlgInfo.h"
#include "kivo/ui/main/DlgInit.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/DlgMassskizze.h"
#include "kivo/ui/main/DlgObjList.h"
#include "kivo/ui/main/DlgOptions.h"
#include "kivo/ui/main/DlgSeekExtended.h"
#include "kivo/ui/main/DlgSortTypeSelection.h"
#include "kivo/ui/output/OutputForms.h"

void RegisterMainForms(cFormRegistry& registry)
{
    registry.Add<TFrmMain>("TFrmMain");
    registry.Add<TFrmInit>("TFrmInit");
    // This form takes the user as a constructor argument, so it gets a factory of its own.
    registry.Add("TFrmInfo", [](cHKProgUser* user) { return std::make_unique<TFrmInfo>(nullptr, user); });
    registry.Add<TFrmSortTypeSelection>("TFrmSortTypeSelection");
    registry.Add<TFrmObjList>("TFrmObjList");
    registry.Add<TFrmOptions>("TFrmOptions");
    registry.Add<TFrmMassskizze>("TFrmMassskizze");
    registry.Add<TFrmSeekExtended>("TFrmSeekExtended");
}

void RegisterEveryForm(cFormRegistry& registry)
{
    RegisterMainForms(registry);
    RegisterOutputForms(registry);
    RegisterDialogForms(registry);
    RegisterCommonUiForms(registry);
}
