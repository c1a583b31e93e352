/*
 * Hands the registry one entry per dialog class, keyed by a string spelled like the class. The
 * compiler doesn't tie the two together, so renaming a class means changing its key by hand too.
 */
#include "kivo/ui/output/OutputForms.h"

#include "kivo/common/ui/FormRegistry.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/DlgMail.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrintPreview.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/DlgREK.h"
#include "kivo/ui/output/DlgRabatte.h"

void RegisterOutputForms(cFormRegistry& registry)
{
    registry.AddOwned<TFrmPrjData>("TFrmPrjData");
    registry.AddOwned<TFrmRabatte>("TFrmRabatte");
    registry.AddOwned<TFrmPrint>("TFrmPrint");
    registry.AddOwned<TFrmAngebotDetails>("TFrmAngebotDetails");
    registry.AddOwned<TFrmPrintPreview>("TFrmPrintPreview");
    registry.AddOwned<TFrmSendMail>("TFrmSendMail");
    registry.AddOwned<TFrmREK>("TFrmREK");
}
