// The process-wide state of the common services, put back after every test.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ProgramEnvironment.h"
#include "platform/System.h"
#include "platform/testing/StateReset.h"

#include <QLocale>

namespace {

// A default-constructed QLocale copies the default locale of that moment, here at static
// initialization, before a test can change it.
const QLocale kStartLocale;

const kivotest::StateResetRegistrar kCommon("common services", [] {
    SetMessageDisplay(nullptr);
    cKIVOErrorHandler::GetInstance()->SetTarget(nullptr);
    GetTranslator()->Reset();
    cVCLTranslator::RemoveQtTranslation();
    platform::OverrideProgramFile(QString());
    // An empty list, as Installation sets it, stands for a start without arguments; std::nullopt
    // holds no list at all.
    OverrideProgramArguments(std::nullopt);
    OverrideAdministrator(std::nullopt);
    QLocale::setDefault(kStartLocale);
});

} // namespace
