// The progress window as users see it, translated from the shipped language files and designed
// with the program look. Set KIVO_SCREENSHOT_DIR to keep the pictures.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/testing/ShippedLanguages.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/DlgProgress.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"

#include "platform/testing/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Case {
    int language;
    const char* caption;
    const char* cancel;
};

} // namespace

TEST(ShippedLook, ProgressWindowInGermanAndFrench)
{
    kivotest::ProgramWithShippedLanguages();
    cHKProgDesigner::GetInstance()->Activate();

    for (const Case& c : {Case{1, "Fortschrittsanzeige", "Abbrechen"}, Case{2, "Progression", "Annuler"}}) {
        cDialogSprache().SetNewLanguage(c.language);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        TFrmProgress form;
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        // Showing and activating leave part of their work to the event loop; these 20 ms let it
        // finish before texts, colours and the picture are read.
        QTest::qWait(20);
        EXPECT_EQ(form.windowTitle(), c.caption);
        // The accelerator mark is dropped before comparing, so "&Abbrechen" counts as "Abbrechen".
        EXPECT_EQ(form.ButCancel->text().remove('&'), c.cancel);
        EXPECT_EQ(form.PanelButCancel->Color(), cHKProgDesigner::ButtonPanelColor());
        EXPECT_EQ(form.Panel2->Color(), QColor(Qt::white));
        const QImage shot = form.grab().toImage();
        // grab() renders in device pixels, so 370 by 62 is the window's size at a pixel ratio of
        // 1.
        EXPECT_EQ(shot.size(), QSize(370, 62));
        // Without the variable nothing is written. The language number goes into the name, giving
        // progress-1.png and progress-2.png, so one run does not overwrite its own pictures.
        if (const char* dir = std::getenv("KIVO_SCREENSHOT_DIR"))
            shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/progress-%1.png").arg(c.language));
    }
    platform::OverrideProgramFile(QString());
}
