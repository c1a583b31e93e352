/*
 * Adds the seven record dialog classes to the registry of forms it is given, each as a template
 * argument together with its class name as text, so a new dialog of this folder needs its own line
 * here.
 */
#include "kivo/ui/dialogs/DialogForms.h"

#include "kivo/common/ui/FormRegistry.h"
#include "kivo/ui/dialogs/DlgBefMat.h"
#include "kivo/ui/dialogs/DlgDSPDetails.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/dialogs/DlgOptimize.h"
#include "kivo/ui/dialogs/DlgSpecialInfo.h"
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"

void RegisterDialogForms(cFormRegistry& registry)
{
    registry.Add<TFrmSpecialInfo>("TFrmSpecialInfo");
    registry.Add<TFrmZubehoerDetails>("TFrmZubehoerDetails");
    registry.Add<TFrmFreeArticleDef>("TFrmFreeArticleDef");
    registry.Add<TFrmBefMat>("TFrmBefMat");
    registry.Add<TFrmOptimize>("TFrmOptimize");
    registry.Add<TFrmHKDetails>("TFrmHKDetails");
    registry.Add<TFrmDSPDetails>("TFrmDSPDetails");
}
