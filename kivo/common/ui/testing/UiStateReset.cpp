// The program look's process-wide state, put back after every test.

#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kLook("program look", [] { cHKProgDesigner::GetInstance()->Reset(); });

} // namespace
