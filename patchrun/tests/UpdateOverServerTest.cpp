// An update from the update server to the restarted program: the files are downloaded over HTTPS
// from a real local server into the download folder, listed in the parameter file with their
// digests, and the updater program, started as the update library hands over, ends the running
// program, replaces its files, restarts it and records the update.
#include "weblift/ClsFileDownload.h"
#include "weblift/ClsFileInfo.h"
#include "weblift/tests/WebliftTestServer.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(UpdateOverServer, DownloadsReplacesAndRestarts)
{
    weblifttest::WebServer server;
    ASSERT_TRUE(server.IsRunning());
    const QString root = kivotest::NewFolder("e2e");
    const QString bin = root + "/bin/";
    const QString prog = root + "/prog/";
    const QString program = QStringLiteral("KivoE2e%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(bin);
    ASSERT_TRUE(QFile::copy(QStringLiteral(PATCHRUN_BINARY), bin + "Patchrun"));
    QFile::setPermissions(bin + "Patchrun", QFile::permissions(bin + "Patchrun") | QFile::ExeOwner);
    kivotest::WriteFile(bin + "Patchrun.ini", ("[Programs]\nProgram1=" + program + "\n").toUtf8());
    const QString mainSettings = platform::ToNativePath("C:\\KALWIN\\TXDAT") + "/TXINIT.INI";
    kivotest::WriteFile(mainSettings, ("[Login]\nEXEPfad=" + prog + "\n[Webrenew]\n").toUtf8());

    const QByteArray binary = kivotest::ReadFile(QStringLiteral(INSTALLED_PROGRAM));
    kivotest::WriteFile(prog + program, binary + "version 1");
    QFile::setPermissions(prog + program, QFile::permissions(prog + program) | QFile::ExeOwner);
    kivotest::WriteFile(prog + "db/catalogue.db", "catalogue 1");
    server.Put("kivo/" + program, binary + "version 2");
    server.Put("kivo/catalogue.db", "catalogue 2");

    // The library's side: download into the download folder and list the files.
    // The updater runs with TEMP set to the test's folder, where its download folder lies.
    const QString download = root + "/vexoweblift/";
    QDir().mkpath(download);
    cFileInfoLst list;
    for (const auto& [file, target] :
         std::vector<std::pair<QString, QString>>{{program, prog + program}, {"catalogue.db", prog + "db/catalogue.db"}}) {
        auto downloader = NewFileDownload({}, {}, {}, 0, {}, {}, {}, 0, 2);
        ASSERT_EQ(downloader->DownloadToFile(server.Url("kivo/" + file), download + file + ".tmp", 0, nullptr), kDownloadOk);
        cFileInfo entry(download + file + ".tmp", target, cFileInfo::ByDate, FileSizeOf(download + file + ".tmp"), 0, 45000.0,
                        {2, 0, 0, 0});
        entry.SetDigest(FileDigest(download + file + ".tmp"));
        list.Append(entry);
    }
    const QString paramFile = download + "Patchrun.dta";
    ASSERT_TRUE(list.SaveToParamFile(paramFile, false));

    QProcess caller;
    caller.start(prog + program, {"wait"});
    ASSERT_TRUE(caller.waitForStarted());

    QProcess updater;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TEMP", root);
    updater.setProcessEnvironment(env);
    updater.start(bin + "Patchrun", {"/autoshutdown", "/shutdownpid:" + QString::number(caller.processId()), "/file:" + paramFile,
                                     "/vexoprog:" + program + ":2025", "/restart:" + prog + program});
    ASSERT_TRUE(updater.waitForStarted());
    EXPECT_TRUE(caller.waitForFinished(10000)) << "the updater ends the running program";
    if (!updater.waitForFinished(30000)) {
        updater.kill();
        updater.waitForFinished();
        FAIL() << "the updater did not end";
    }
    EXPECT_EQ(kivotest::ReadFile(prog + program), binary + "version 2");
    EXPECT_EQ(kivotest::ReadFile(prog + "db/catalogue.db"), "catalogue 2");
    EXPECT_FALSE(QFileInfo::exists(paramFile));
    EXPECT_TRUE(QDir(download).entryList(QDir::Files).isEmpty()) << "the updater removes the downloads it put in place";
    for (int i = 0; i < 250 && !QFileInfo::exists(prog + program + ".started"); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(prog + program + ".started")) << "the updated program was started again";
    const platform::IniFile settings(mainSettings);
    EXPECT_FALSE(settings.ReadString("Webrenew", program, "").isEmpty());
    EXPECT_EQ(settings.ReadString("Webrenew", program + "_Year", ""), "2025");
}

} // namespace
