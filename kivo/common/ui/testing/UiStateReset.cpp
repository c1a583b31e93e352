// The window side's process-wide state (the program look, the busy progress's delay), put back
// after every test.

#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/DlgProgress.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kLook("program look", [] { cHKProgDesigner::GetInstance()->Reset(); });
const kivotest::StateResetRegistrar kBusyDelay("busy progress delay",
                                               [] { cBusyProgressKIVO::SetShowAfter(cBusyProgressKIVO::DefaultShowAfter); });

} // namespace
