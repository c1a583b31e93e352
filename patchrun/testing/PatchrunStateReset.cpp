/*
 * Registers a reset that makes cCommand forget this run's backups.
 */
#include "patchrun/Clscommand.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kCommands("patchrun commands", [] { cCommand::ForgetBackupsOfThisRun(); });

} // namespace
