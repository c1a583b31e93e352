/*
 * Runs the updater's main window inside the test process and checks how it ends: closing by
 * countdown, staying open after a failure, or offering a restart. The fixture points the program
 * at a fresh folder and swaps the reboot command for one that only writes a marker file. Each test
 * writes the main settings first, then calls Run, which builds and shows the window and waits
 * until its run has finished. The checks read child widgets by object name, so renaming a widget
 * breaks them.
 */
#include "patchrun/Dlgexeupdater.h"

#include "patchrun/ClsPatchrunTexts.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "shared/process/Clsprocesswork.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UpdaterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = kivotest::NewFolder("window");
        // The program path is overridden so that the Patchrun.ini written beside it applies; its
        // phone number turns up in the failure warning.
        platform::OverrideProgramFile(m_root + "/bin/Patchrun");
        kivotest::WriteFile(m_root + "/bin/Patchrun.ini", "[Programs]\nProgram1=NoSuchMakerProgram\n[Support]\nPhone=012 345\n");
        m_reboot = m_root + "/rebooted";
        // The single quotes keep the path one shell word even if it contains spaces.
        SetRebootCommand({"/bin/sh", "-c", "echo yes > '" + m_reboot + "'"});
    }
    void TearDown() override { platform::OverrideProgramFile(QString()); }

    // The path doesn't depend on m_root, so each test writes the content it needs before Run.
    void MainSettings(const QByteArray& text)
    {
        kivotest::WriteFile(platform::ToNativePath("C:\\KALWIN\\TXDAT") + "/TXINIT.INI", text);
    }

    // The pause does nothing, so the run isn't slowed, and messages are collected in m_shown
    // instead of being displayed. The callback holds the fixture's pointer, so the window must not
    // outlive the test.
    std::unique_ptr<TFrmExeUpdateMain> Run(const QStringList& arguments)
    {
        cUpdaterUi ui;
        ui.pause = [](int) {};
        ui.show = [this](const QString& text) { m_shown << text; };
        auto window = std::make_unique<TFrmExeUpdateMain>(arguments, ui);
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->RunFinished(); }, 5000));
        return window;
    }

    // EXPECT is used because ASSERT needs a function returning void; a missing child is reported
    // by name and comes back as null.
    template <class T>
    static T* Child(QWidget& window, const char* name)
    {
        T* child = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QString m_root;
    // Exists only once the reboot command from SetUp has run.
    QString m_reboot;
    QStringList m_shown;
};

TEST_F(UpdaterWindow, ASuccessfulRunClosesAfterItsCountdown)
{
    MainSettings("[Webrenew]\n");
    auto window = Run({});
    auto* close = Child<QPushButton>(*window, "ButClose");
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(Child<QListWidget>(*window, "LVLog")->isVisible());
    // Waiting for the text with "1" proves that the countdown reaches its last second before the
    // window closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return close->text() == PatchrunText(10022).replace('@', "1"); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 4000));
}

TEST_F(UpdaterWindow, DoNotCloseStopsTheCountdownAndDebugModeShowsTheLog)
{
    MainSettings("[Webrenew]\ndebug=1\n");
    auto window = Run({});
    auto* log = Child<QListWidget>(*window, "LVLog");
    auto* close = Child<QPushButton>(*window, "ButClose");
    auto* doNotClose = Child<QPushButton>(*window, "ButDoNotClose");
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(window->CloseTag(), 25);
    // Makes sure that the item read next exists.
    ASSERT_GE(log->count(), 2);
    EXPECT_EQ(log->item(log->count() - 1)->text(), PatchrunText(10074)) << "the closing line is written before the sinks go";
    QTest::mouseClick(doNotClose, Qt::LeftButton);
    EXPECT_EQ(close->text(), PatchrunText(10));
    EXPECT_FALSE(doNotClose->isVisible());
    // Real time has to pass here: a countdown still running would have lowered the tag from 25.
    QTest::qWait(1500);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CloseTag(), 25);
}

TEST_F(UpdaterWindow, AFatalErrorShowsTheWarningAndStays)
{
    MainSettings("[Webrenew]\n");
    // The parameter file named here is never created, which makes the run fail.
    auto window = Run({"/file:" + m_root + "/missing.dta"});
    EXPECT_TRUE(Child<QFrame>(*window, "PanelTopWarner")->isVisible());
    EXPECT_EQ(Child<QLabel>(*window, "LabelWarn1")->text(), PatchrunText(10072));
    EXPECT_EQ(Child<QLabel>(*window, "LabelWarn2")->text(), PatchrunText(10028).replace('@', "012 345"));
    EXPECT_TRUE(Child<QListWidget>(*window, "LVLog")->isVisible());
    EXPECT_EQ(Child<QPushButton>(*window, "ButClose")->text(), PatchrunText(10));
    EXPECT_FALSE(Child<QPushButton>(*window, "ButDoNotClose")->isVisible());
    QTest::qWait(5000);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(UpdaterWindow, ARunThatNeedsARestartOffersIt)
{
    MainSettings("[Webrenew]\n");
    {
        auto window = Run({"/reboot"});
        EXPECT_EQ(window->windowTitle(), PatchrunText(10019));
        EXPECT_EQ(Child<QLabel>(*window, "LabelMsg")->text(), PatchrunText(10020) + "\r\n\r\n" + PatchrunText(10021));
        EXPECT_FALSE(Child<QListWidget>(*window, "LVLog")->isVisible());
        EXPECT_FALSE(Child<QFrame>(*window, "PanelTopWarner")->isVisible());
        EXPECT_FALSE(QFileInfo::exists(m_reboot)) << "the window offers the restart, the engine does not do it";
        auto* later = Child<QPushButton>(*window, "ButDoNotClose");
        EXPECT_EQ(later->text(), PatchrunText(10018));
        QTest::mouseClick(later, Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(QFileInfo::exists(m_reboot));
    }
    {
        // A failed run shows its log and warning even when a restart was requested as well.
        auto window = Run({"/reboot", "/file:" + m_root + "/missing.dta"});
        EXPECT_TRUE(Child<QListWidget>(*window, "LVLog")->isVisible());
        EXPECT_TRUE(Child<QFrame>(*window, "PanelTopWarner")->isVisible());
    }
    {
        // "Restart now" restarts through the platform and leaves the window open.
        auto window = Run({"/reboot"});
        auto* now = Child<QPushButton>(*window, "ButClose");
        EXPECT_EQ(now->text(), PatchrunText(10017));
        QTest::mouseClick(now, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(m_reboot); }, 3000));
        EXPECT_TRUE(window->isVisible());
        // Without the right to restart, the user is told.
        SetRebootCommand({"/bin/false"});
        QTest::mouseClick(now, Qt::LeftButton);
        // One message in all also shows that the earlier runs and the successful restart reported
        // nothing.
        ASSERT_EQ(m_shown.size(), 1);
        EXPECT_TRUE(m_shown[0].startsWith(PatchrunText(10080)));
    }
}

} // namespace
