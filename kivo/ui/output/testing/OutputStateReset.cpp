/*
 * Registers a callback that puts these hooks and services back to empty, so what one test installs
 * or replaces doesn't carry over into the next.
 */
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrintPreview.h"
#include "platform/testing/StateReset.h"

namespace {
const kivotest::StateResetRegistrar kOutput("output dialogs' file dialog, print services and conditions hook", [] {
    SetFileDialog({});
    PrintDialogServices() = cPrintDialogServices();
    recorddialogs::SetConditionsDialog({});
    TFrmPrintPreview::SetPrinterDialog({});
});
}
