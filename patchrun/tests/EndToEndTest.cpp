// One update as a user lives it: the main program's own check loads the update library from the
// program folder, the library's wizard is answered as the user answers it, the new files come from
// a local HTTPS server, the updater replaces them and runs the server's setup program, the setup
// calls the updater back, and the called-back updater starts the updated program again.
#include "kivo/print/bindings/Clsupdatecheck.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/DynamicLibrary.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "patchrun/tests/ServerLists.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/tests/WebliftTestServer.h"

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using patchruntest::ServerListLine;

bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return done();
}

class UpdateEndToEnd : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        // The shipped program settings hold the access text of the update library.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/KIVO.INI"), ProgramIni()));
        ASSERT_TRUE(server.IsRunning());
    }

    // The library with its settings file beside it, naming the test server as the update server.
    void InstallUpdateLibrary() const
    {
        const QString name = platform::LibraryFileName("VexoWeblift.dll");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/") + name, Prog() + name));
        const QByteArray code =
            platform::IniFile(KIVO_DIST_DIR "/libVexoWeblift.ini").ReadString("weblift", "accesscode", "").toLatin1();
        kivotest::WriteFile(Prog() + "libVexoWeblift.ini", "[weblift]\naccesscode=" + code + "\nupdatehost=localhost:"
                                                               + QByteArray::number(server.Port()) + "\n");
    }

    static void MakeExecutable(const QString& path) { QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner); }

    weblifttest::WebServer server;
    RecordingDisplay display;
};

TEST_F(UpdateEndToEnd, FromTheProgramsCheckToTheRestartedProgram)
{
    // The installation: the program (a stand-in that marks each start beside itself), its
    // catalogue, the update library and the updater in the program folder, which the legacy
    // settings name as the maker's program folder.
    const QByteArray binary = kivotest::ReadFile(QStringLiteral(INSTALLED_PROGRAM));
    ASSERT_FALSE(binary.isEmpty());
    const QString program = Prog() + "KIVO";
    kivotest::WriteFile(program, binary + "version 1");
    MakeExecutable(program);
    kivotest::WriteFile(Prog() + "db/KIVO.db", "catalogue 1");
    InstallUpdateLibrary();
    ASSERT_TRUE(QFile::copy(QStringLiteral(PATCHRUN_BINARY), Prog() + "Patchrun"));
    MakeExecutable(Prog() + "Patchrun");
    // Only a program of a name of this test's own may be ended by the updater.
    kivotest::WriteFile(Prog() + "Patchrun.ini",
                        QStringLiteral("[Programs]\nProgram1=KivoE2e%1\n").arg(QCoreApplication::applicationPid()).toUtf8());
    const QString mainSettings = platform::ToNativePath("C:\\KALWIN\\TXDAT") + "/TXINIT.INI";
    kivotest::WriteFile(mainSettings, "[Login]\nEXEPfad=" + Prog().chopped(1).toUtf8() + "\n[Webrenew]\n");

    // The server: the library is current; the program has a new program file and catalogue, and a
    // setup program that is run, not copied, and calls the updater back at once.
    const QString record = kivotest::NewFolder("e2e-record");
    server.Put("downloads/vxprgdl/prglinks.txt",
               ("kivo=" + server.Url("kivo/") + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
    server.Put("vexoweblift/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n");
    const QByteArray newProgram = binary + "version 2";
    const QByteArray catalogue = "catalogue 2";
    const QByteArray setup =
        ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "/setup-args'\n\"$2\" /setupfinished >/dev/null 2>&1 &\n").toUtf8();
    server.Put("kivo/240101/KIVO", newProgram);
    server.Put("kivo/240101/KIVO.db", catalogue);
    server.Put("kivo/240101/filelist.txt", ("filelist\n" + ServerListLine("KIVO", newProgram, 0x040, "${exepath}\\KIVO")
                                            + ServerListLine("KIVO.db", catalogue, 0x040, "${exepath}\\db\\KIVO.db"))
                                               .toUtf8());
    server.Put("kivo/240102/setup.sh", setup);
    server.Put("kivo/240102/filelist.txt",
               ("filelist\n" + ServerListLine("setup.sh", setup, 0x841, "${exepath}\\KIVO")).toUtf8());
    server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n"
                                "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n"
                                "%%setupmarkstart%%\n240102_000000=240102\n%%setupmarkend%%\n");

    // The user: Continue on every page of the wizard; any other box is noted and closed.
    QStringList pages, boxes;
    QTimer user;
    user.setInterval(50);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->reject();
            return;
        }
        auto* next = modal->findChild<QPushButton*>("ButContinue");
        auto* page = modal->findChild<QLabel*>("LabelResult");
        if (next && page && next->isEnabled()) {
            pages << page->text();
            QTest::mouseClick(next, Qt::LeftButton);
        }
    });
    user.start();
    QWidget mainWindow;
    mainWindow.show();
    CheckForUpdate(true, true, mainWindow.winId());
    user.stop();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    EXPECT_TRUE(display.shown.isEmpty()) << (display.shown.isEmpty() ? "" : display.shown[0].text.toStdString());
    // At least the offered update and the hand-over to the updater were confirmed.
    EXPECT_GE(pages.size(), 2) << pages.join(" | ").toStdString();
    EXPECT_EQ(kivosettings::ReadDate(kivosettings::LastUpdateCheck).date(), QDate::currentDate()) << "the check ran";

    // The updater replaces the files, runs the setup, and the run the setup calls back starts the
    // program again and records the update.
    ASSERT_TRUE(WaitUntil([&] { return kivotest::ReadFile(program) == newProgram; }, 60000)) << "the program file was replaced";
    // The updater replaces one file after the other: the catalogue may follow the program a
    // moment later.
    WaitUntil([&] { return kivotest::ReadFile(Prog() + "db/KIVO.db") == catalogue; }, 30000);
    EXPECT_EQ(kivotest::ReadFile(Prog() + "db/KIVO.db"), catalogue);
    // The setup's shell creates the file before it writes it: the test waits for the whole list.
    const auto setupArgumentsWritten = [&] {
        return QString::fromUtf8(kivotest::ReadFile(record + "/setup-args")).split('\n', Qt::SkipEmptyParts);
    };
    ASSERT_TRUE(WaitUntil([&] { return setupArgumentsWritten().size() >= 3; }, 30000)) << "the setup ran";
    const QStringList setupArguments = setupArgumentsWritten();
    ASSERT_EQ(setupArguments.size(), 3);
    EXPECT_EQ(setupArguments[0], "/weblift");
    EXPECT_EQ(setupArguments[1], Prog() + "Patchrun");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(program + ".started"); }, 60000))
        << "the updated program was started again";
    EXPECT_TRUE(WaitUntil([&] { return !platform::IniFile(mainSettings).ReadString("Webrenew", "kivo", "").isEmpty(); }, 30000))
        << "the update was recorded";
    EXPECT_TRUE(WaitUntil([&] { return !QFileInfo::exists(Prog() + "Patchrun.dt2"); }, 30000))
        << "the called-back run finished the state";
    EXPECT_FALSE(QFileInfo::exists(Prog() + "Patchrun.dta"));
}

TEST_F(UpdateEndToEnd, AnUpdateLeftInTheWizardIsNotReportedAsNoUpdate)
{
    QDir().mkpath(Prog() + "language");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/language/german.ini"), Prog() + "language/german.ini"));
    ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    ASSERT_NE(GetTextById(1461), "1461");
    kivotest::WriteFile(Prog() + "KIVO", "the program");
    InstallUpdateLibrary();
    const QByteArray program = "the new program";
    server.Put("downloads/vxprgdl/prglinks.txt",
               ("kivo=" + server.Url("kivo/") + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
    server.Put("vexoweblift/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n");
    server.Put("kivo/240101/KIVO", program);
    server.Put("kivo/240101/filelist.txt", ("filelist\n" + ServerListLine("KIVO", program, 0x040, "${mypath}\\KIVO")).toUtf8());
    server.Put("kivo/info.txt",
               "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
    // The user sees the offered update and cancels it.
    QStringList pages;
    QTimer user;
    user.setInterval(50);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* cancel = modal ? modal->findChild<QPushButton*>("ButCancel") : nullptr;
        auto* next = modal ? modal->findChild<QPushButton*>("ButContinue") : nullptr;
        auto* page = modal ? modal->findChild<QLabel*>("LabelResult") : nullptr;
        if (cancel && next && page && cancel->isEnabled() && next->isEnabled()) {
            pages << page->text();
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    user.start();
    CheckForUpdate(true, true);
    user.stop();
    ASSERT_EQ(pages.size(), 1) << "the update was offered";
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, GetTextById(1461));
    EXPECT_EQ(kivotest::ReadFile(Prog() + "KIVO"), "the program");
}

} // namespace
