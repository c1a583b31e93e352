// The main window's options action: the options dialog, and a new dialog language taking effect in
// the catalogue, the window and the help.
#include "kivo/ui/main/DlgMain.h"

void TFrmMain::ConnectOptionsAction()
{
}
