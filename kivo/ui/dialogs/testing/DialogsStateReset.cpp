// The process-wide state of the record dialogs, put back after every test.

#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kDialogHooks("record dialogs' conditions, sketch and picture hooks", [] {
    recorddialogs::SetConditionsDialog({});
    recorddialogs::SetSketchViewer({});
    recorddialogs::SetAccessoryPictureViewer({});
});

} // namespace
