/*
 * Registers a reset named "processes" that restores the default restart command.
 */
#include "shared/process/Clsprocesswork.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kProcesses("processes", [] { ResetRebootCommand(); });

} // namespace
