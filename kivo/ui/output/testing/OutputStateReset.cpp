#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgPrint.h"
#include "platform/testing/StateReset.h"

namespace {
const kivotest::StateResetRegistrar kOutput("output dialogs' file dialog and print services", [] {
    SetFileDialog({});
    PrintDialogServices() = cPrintDialogServices();
});
}
