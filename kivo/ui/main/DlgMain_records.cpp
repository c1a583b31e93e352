// The main window's actions on the positions of the open project: adding, editing, replacing,
// copying, moving, sorting, deleting, mounting material and optimising.
#include "kivo/ui/main/DlgMain.h"

void TFrmMain::ConnectRecordActions()
{
}
