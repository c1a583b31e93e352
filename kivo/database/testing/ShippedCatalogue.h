#pragma once
// The shipped sample catalogue of the built program folder and the shipped language files, as
// the registered database, with a cleared product-data cache around each test.

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/database/ClsQK97Cache.h"
#include "platform/System.h"

#include <gtest/gtest.h>

#include <memory>

class ShippedCatalogue : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
        ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
        cHKProgOptions options;
        database = CreateDatabase(options, true);
        registration = std::make_unique<cHKDatabaseRegistration>(*database);
        GetQK97Cache().clear();
    }
    void TearDown() override
    {
        GetQK97Cache().clear();
        registration.reset();
        database.reset();
        Installation::TearDown();
    }

    RecordingDisplay display;
    std::unique_ptr<cHKDatabase> database;
    std::unique_ptr<cHKDatabaseRegistration> registration;
};
