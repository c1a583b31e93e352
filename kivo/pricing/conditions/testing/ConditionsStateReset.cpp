// The process-wide state of the purchase conditions, put back after every test.

#include "kivo/pricing/conditions/ClsREK.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kConditions("purchase-conditions dialog", [] { cREK::SetDialog({}); });

} // namespace
