// The process-wide state of the outside-library bindings, put back after every test.

#include "kivo/print/bindings/OutsideLibrary.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kBindings("outside-library bindings", [] { SetOutsideLibraryBeep(nullptr); });

} // namespace
