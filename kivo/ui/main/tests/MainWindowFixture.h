#pragma once
// The main window on the shipped sample catalogue: the program file moved to the build's dist
// folder (catalogue, language files, pictures), the program's services installed and the
// messages recorded instead of shown. No test reaches the update server.

#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/ProgramStart.h"

#include <memory>

struct MainWindowFixture : Installation {
    std::unique_ptr<RecordingDisplay> display;
    std::unique_ptr<TFrmMain> window;

    void SetUp() override
    {
        Installation::SetUp();
        platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
        InstallProgramServices();
        display = std::make_unique<RecordingDisplay>(); // after the program's own display
        GetQK97Cache().clear();
        WriteUserIni("[user]\nnoupdatecheck=1\n");
    }
    void TearDown() override
    {
        window.reset();
        GetQK97Cache().clear();
        display.reset();
        Installation::TearDown();
    }
    TFrmMain& Start()
    {
        window = std::make_unique<TFrmMain>();
        window->FormCreate();
        return *window;
    }
};
