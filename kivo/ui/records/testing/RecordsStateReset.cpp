// The process-wide state of the record views, put back after every test.

#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kRecordDialogs("article-list dialogs", [] {
    TFrameObjRecList::SetRecordDialog({});
    TFrameObjRecList::SetConditionsDialog({});
});

} // namespace
