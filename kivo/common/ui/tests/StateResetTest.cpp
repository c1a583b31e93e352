// What a test leaves in the process-wide services is gone before the next test begins.

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ProgramEnvironment.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "platform/System.h"
#include "platform/testing/StateReset.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(StateReset, TheServicesLookAsInANewProgramAfterTheResets)
{
    const QString programFile = platform::ProgramFile();
    const QLocale locale;
    auto* display = new RecordingDisplay; // left installed, as a careless test would
    cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    platform::OverrideProgramFile(QStringLiteral("/nowhere/KIVO"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    cHKProgDesigner::GetInstance()->Activate();
    cHKProgDesigner::GetInstance()->SetLabelLook(true, true, Qt::red);

    kivotest::RunStateResets();

    EXPECT_EQ(cKIVOErrorHandler::GetInstance()->Target(), nullptr);
    EXPECT_NE(&MessageDisplay(), static_cast<iMessageDisplay*>(display));
    EXPECT_EQ(platform::ProgramFile(), programFile);
    EXPECT_EQ(QLocale(), locale);
    EXPECT_FALSE(cHKProgDesigner::GetInstance()->IsActive());
    EXPECT_FALSE(GetTranslator()->HasStore());
    // The display is no longer installed, so its destructor must not uninstall another one.
    SetMessageDisplay(display);
    delete display;
}
