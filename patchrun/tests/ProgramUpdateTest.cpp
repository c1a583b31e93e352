// The program update from the update server to the replaced program: the update library finds the
// newer files on a real local HTTPS server, downloads and checks them and hands them over to the
// updater program, which replaces them, removes the downloads and records the update.
#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsVEXOProgUpdate.h"
#include "weblift/WebliftBase.h"
#include "weblift/tests/WebliftTestServer.h"
#include "weblift/tests/WebliftTestSupport.h"
#include "patchrun/tests/ServerLists.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms)
{
    for (int i = 0; i < ms / 20 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return done();
}

const auto ListLine = patchruntest::ServerListLine;

TEST(ProgramUpdateOverServer, FromTheServerToTheReplacedProgram)
{
    weblifttest::UseSettings("");
    weblifttest::WebServer server;
    ASSERT_TRUE(server.IsRunning());
    server.Put("dl/prglinks.txt", ("kivo=" + server.Url("kivo/") + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
    ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("dl/")));
    server.Put("vexoweblift/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n");

    // The installation: the program, and the updater beside the maker's programs.
    const QString program = kivotest::NewFolder("program");
    const QByteArray binary = kivotest::ReadFile(QStringLiteral(INSTALLED_PROGRAM));
    kivotest::WriteFile(program + "/KIVO", binary + "version 1");
    QFile::setPermissions(program + "/KIVO", QFile::permissions(program + "/KIVO") | QFile::ExeOwner);
    platform::OverrideProgramFile(program + "/KIVO");
    qputenv("TEMP", kivotest::NewFolder("temp").toUtf8());
    const QString mainSettings = weblifttest::WriteMainSettings("[Login]\nEXEPfad=C:\\KALWIN\\THERMOX\n[Webrenew]\n");
    const QString updaterFolder = platform::ToNativePath("C:\\KALWIN\\THERMOX");
    QDir().mkpath(updaterFolder);
    QFile::remove(updaterFolder + "/Patchrun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PATCHRUN_BINARY), updaterFolder + "/Patchrun"));
    QFile::setPermissions(updaterFolder + "/Patchrun", QFile::permissions(updaterFolder + "/Patchrun") | QFile::ExeOwner);
    kivotest::WriteFile(updaterFolder + "/Patchrun.ini",
                        QStringLiteral("[Programs]\nProgram1=KivoPu%1\n").arg(QCoreApplication::applicationPid()).toUtf8());

    // The server's program: a new program file and a new catalogue.
    const QByteArray newProgram = binary + "version 2";
    const QByteArray catalogue = "catalogue 2";
    kivotest::WriteFile(program + "/db/KIVO.db", "catalogue 1");
    server.Put("kivo/240101/KIVO", newProgram);
    server.Put("kivo/240101/KIVO.db", catalogue);
    server.Put("kivo/240101/filelist.txt",
               ("filelist\n" + ListLine("KIVO", newProgram, 0x040, "${mypath}\\KIVO") + ListLine("KIVO.db", catalogue, 0x040, "${mypath}\\db\\KIVO.db")).toUtf8());
    server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
    weblift::SetQuestionSink([](const QString&, const QString&) { return true; });

    QWidget caller;
    caller.show();
    {
        cVEXOProgUpdate update(nullptr, caller.winId(), "kivo", "");
        ASSERT_EQ(update.Run(), 0) << update.GetDetailText().toStdString();
    }
    weblift::SetQuestionSink({});
    ASSERT_TRUE(WaitFor([&] { return kivotest::ReadFile(program + "/KIVO") == newProgram; }, 30000)) << "the updater replaced the program";
    EXPECT_TRUE(WaitFor([&] { return kivotest::ReadFile(program + "/db/KIVO.db") == catalogue; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return !platform::IniFile(mainSettings).ReadString("Webrenew", "kivo", "").isEmpty(); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(updaterFolder + "/Patchrun.dta"));
    platform::OverrideProgramFile(QString());
    ResetUpdateStatusList();
    ResetServerCaches();
}

} // namespace
