#pragma once
// The main window on the shipped sample catalogue: the program file moved to the build's dist
// folder (catalogue, language files, pictures), the program's services installed and the
// messages recorded instead of shown. No test reaches the update server.

#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "kivo/ui/main/ProgramStart.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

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
    // The first radiator model of a group with its fourth length (or its last), targets at
    // 70/55/20, as the user picks them in the main window's lists.
    static void ChooseModelAndLength(TFrmMain& w, const QString& output, int group = 100)
    {
        TFrameProduktegruppe* groups = w.FrameProductGroup;
        groups->SelectProductGroup(group, false);
        groups->AnyHKLBClick(group == 100 ? groups->LBMassHK : groups->LBDesignHK);
        w.FrameTempHeat->setTempInfo(cTempInfo(70, 55, 20));
        w.FrameIstSollComp->CheckBoxQ->setChecked(true);
        w.FrameIstSollComp->EditQSoll->setText(output);
        cListBoxStrings::Select(*w.LBModelle, 0);
        w.ActionReloadLenOrGlieder->trigger();
        QListWidget* lengths = w.FrameLaengen->LBLenGlieder;
        lengths->setCurrentRow(std::min(3, lengths->count() - 1));
        w.FrameLaengen->LBLenGliederClick();
        w.UpdateControls();
    }
    // A change the user made, as a remark typed into the project data is.
    static void ChangeProject(TFrmMain& w) { w.Project.SetComment(w.Project.GetComment() + QStringLiteral(" geändert")); }
    TFrmMain& Start()
    {
        window = std::make_unique<TFrmMain>();
        window->FormCreate();
        return *window;
    }
    // Answers the next text query, such as the go-to box, with `text` once it is open.
    static void AnswerTextQuery(const QString& text)
    {
        QTimer::singleShot(0, [text] {
            auto* query = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!query) {
                AnswerTextQuery(text);
                return;
            }
            query->setTextValue(text);
            query->accept();
        });
    }
};
