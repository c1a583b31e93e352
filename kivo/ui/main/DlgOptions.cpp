#include "kivo/ui/main/DlgOptions.h"

TFrmOptions::TFrmOptions(QWidget* owner) : TUrForm(owner)
{
}

bool TFrmOptions::Execute(QWidget*, cHKProgOptions*, cHTMLHelp*)
{
    return false;
}
