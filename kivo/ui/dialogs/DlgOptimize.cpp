#include "kivo/ui/dialogs/DlgOptimize.h"

TFrmOptimize::TFrmOptimize(QWidget* owner) : TUrForm(owner)
{
}

bool TFrmOptimize::Execute(QWidget*, cKIVOProject*, cHKSearchRanges*, cHTMLHelp*)
{
    return false;
}
