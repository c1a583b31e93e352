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
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks about every 20 ms and runs pending events in between, because the updater is a process of
// its own that goes on after the library has returned. 10000 ms makes 500 rounds; time spent in
// the check or in events comes on top. The condition is tested once more at the end, so it must
// bear repeated calls.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    for (int i = 0; i < ms / 20 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return done();
}

const auto ListLine = patchruntest::ServerListLine;

class ProgramUpdateOverServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        weblifttest::UseSettings("");
        ASSERT_TRUE(server.IsRunning());
        // Gives the library the folder of each program on the local server. It has to be there
        // before the alternate server is set, and every later request then stays on this machine.
        server.Put("dl/prglinks.txt",
                   ("kivo=" + server.Url("kivo/") + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
        ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("dl/")));
        server.Put("vexoweblift/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n");

        // The installation: the program, and the updater beside the maker's programs.
        program = kivotest::NewFolder("program");
        binary = kivotest::ReadFile(QStringLiteral(INSTALLED_PROGRAM));
        // Bytes after the end of an executable do not keep it from running, so the appended text
        // makes versions that differ in content and still start.
        kivotest::WriteFile(program + "/KIVO", binary + "version 1");
        QFile::setPermissions(program + "/KIVO", QFile::permissions(program + "/KIVO") | QFile::ExeOwner);
        platform::OverrideProgramFile(program + "/KIVO");
        qputenv("TEMP", kivotest::NewFolder("temp").toUtf8());
        // The maker's program folder is the program's: the updater lies beside the program.
        mainSettings = weblifttest::WriteMainSettings(("[Login]\nEXEPfad=" + program + "\n[Webrenew]\n").toUtf8());
        updaterFolder = program;
        QDir().mkpath(updaterFolder);
        // QFile::copy does not overwrite, so an updater left from before would make the copy fail.
        QFile::remove(updaterFolder + "/Patchrun");
        QFile::remove(updaterFolder + "/Patchrun.dta");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PATCHRUN_BINARY), updaterFolder + "/Patchrun"));
        QFile::setPermissions(updaterFolder + "/Patchrun", QFile::permissions(updaterFolder + "/Patchrun") | QFile::ExeOwner);
        // The process id makes the name in the updater's program table unique to this run, so that
        // no foreign program running on the machine matches it.
        kivotest::WriteFile(updaterFolder + "/Patchrun.ini",
                            QStringLiteral("[Programs]\nProgram1=KivoPu%1\n").arg(QCoreApplication::applicationPid()).toUtf8());
        // Nobody is there to answer, so each question the library asks gets a yes.
        weblift::SetQuestionSink([](const QString&, const QString&) { return true; });
        caller.show();
    }
    // The question sink, the program file, the status list and the server caches live outside the
    // fixture and would carry over into the next test.
    void TearDown() override
    {
        weblift::SetQuestionSink({});
        platform::OverrideProgramFile(QString());
        ResetUpdateStatusList();
        ResetServerCaches();
    }

    // The server's program: these list lines in one list of 1 January 2024.
    void Serve(const QString& lines)
    {
        // The mark in info.txt leads to the folder 240101, where the list lies, so the two names
        // must agree.
        server.Put("kivo/240101/filelist.txt", ("filelist\n" + lines).toUtf8());
        server.Put(
            "kivo/info.txt",
            "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
        // What was learned from an earlier list must go, or a second Serve in the same test would
        // not be noticed. The alternate server is set again after the caches are emptied.
        ResetUpdateStatusList();
        ResetServerCaches();
        ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("dl/")));
    }

    // A result of 0 means that the files were handed to the updater, not that they are in place
    // yet, so tests wait for the effect afterwards. The detail text has to be fetched before the
    // update object goes.
    int Run(QString* detail = nullptr)
    {
        cVEXOProgUpdate update(nullptr, caller.winId(), "kivo", "");
        const int result = update.Run();
        if (detail)
            *detail = update.GetDetailText();
        return result;
    }

    weblifttest::WebServer server;
    QString program, mainSettings, updaterFolder;
    QByteArray binary;
    QWidget caller;
};

TEST_F(ProgramUpdateOverServer, FromTheServerToTheReplacedProgram)
{
    const QByteArray newProgram = binary + "version 2";
    const QByteArray catalogue = "catalogue 2";
    kivotest::WriteFile(program + "/db/KIVO.db", "catalogue 1");
    server.Put("kivo/240101/KIVO", newProgram);
    server.Put("kivo/240101/KIVO.db", catalogue);
    // The list writes its targets with "${mypath}" and backslashes; they have to arrive in the
    // program folder and its "db" subfolder.
    Serve(ListLine("KIVO", newProgram, 0x040, "${mypath}\\KIVO")
          + ListLine("KIVO.db", catalogue, 0x040, "${mypath}\\db\\KIVO.db"));
    QString detail;
    ASSERT_EQ(Run(&detail), 0) << detail.toStdString();
    ASSERT_TRUE(WaitFor([&] { return kivotest::ReadFile(program + "/KIVO") == newProgram; }, 30000))
        << "the updater replaced the program";
    // The updater works through its steps one after another, so each result gets a wait of its
    // own.
    EXPECT_TRUE(WaitFor([&] { return kivotest::ReadFile(program + "/db/KIVO.db") == catalogue; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return !platform::IniFile(mainSettings).ReadString("Webrenew", "kivo", "").isEmpty(); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(updaterFolder + "/Patchrun.dta"));
    // The installed program leaves this mark only when started without arguments, which is how the
    // updater restarts it.
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(program + "/KIVO.started"); }, 10000)) << "the program was started again";
}

TEST_F(ProgramUpdateOverServer, AnAbandonedHandOverIsFetchedAgainAndThenInstalled)
{
    // A file judged by its date, older than the server's.
    const QString dated = kivotest::WriteFile(program + "/dated.txt", "installed");
    QFile f(dated);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Qt sets a file's time only while the file is open. June 2023 lies before the 1 January 2024
    // of the server's list, so the file counts as out of date.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 6, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
    f.close();
    server.Put("kivo/240101/dated.txt", "newer");
    Serve(ListLine("dated.txt", "newer", 0x080, "${mypath}\\dated.txt"));

    // The first hand-over never reaches the updater: it is not where the library looks.
    QFile::rename(updaterFolder + "/Patchrun", updaterFolder + "/Patchrun.away");
    // The download may well succeed, but without an updater to take it the run ends with -4, and
    // neither the file nor the record changes.
    EXPECT_EQ(Run(), -4);
    EXPECT_EQ(kivotest::ReadFile(dated), "installed");
    EXPECT_TRUE(platform::IniFile(mainSettings).ReadString("Webrenew", "kivo", "").isEmpty()) << "nothing is recorded";

    QFile::rename(updaterFolder + "/Patchrun.away", updaterFolder + "/Patchrun");
    // Clears the status list and the caches as well, so the second run judges the file afresh
    // instead of relying on what the first one noted.
    Serve(ListLine("dated.txt", "newer", 0x080, "${mypath}\\dated.txt"));
    QString detail;
    ASSERT_EQ(Run(&detail), 0) << "the file is still out of date: " << detail.toStdString();
    EXPECT_TRUE(WaitFor([&] { return kivotest::ReadFile(dated) == "newer"; }, 30000));
    // The installed file carries the date of the list, not the time of installation; otherwise the
    // next comparison by date would go wrong.
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(dated).lastModified() == QDateTime(QDate(2024, 1, 1), QTime(10, 0)); }, 10000))
        << "the updater gives the installed file the server's date";
    EXPECT_TRUE(WaitFor([&] { return !platform::IniFile(mainSettings).ReadString("Webrenew", "kivo", "").isEmpty(); }, 10000));
}

TEST_F(ProgramUpdateOverServer, WhatCouldLeadOutOfTheInstallationOrRunUncheckedIsRefused)
{
    const QString outside = kivotest::NewFolder("outside");
    // By its text the target lies inside the program folder, but the link would take the file to
    // "outside".
    ASSERT_TRUE(QFile::link(outside, program + "/plugins"));
    server.Put("kivo/240101/evil.so", "evil");
    // If this script were ever run it would leave "setup.sh.ran" beside itself, which is looked
    // for at the end.
    server.Put("kivo/240101/setup.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
    struct Case {
        const char* what;
        QString line;
        int expected;
    } cases[] = {
        {"a target through a linked folder", ListLine("evil.so", "evil", 0x040, "${mypath}\\plugins\\evil.so"), -9},
        {"a setup without digest", "setup.sh=2113,${mypath}\\setup.sh,21,0,01.01.2024 10:00:00,1.0.0.0\n", -13},
    };
    // The refusal has to come from the library itself: each case has its own code, and no
    // hand-over file may be written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(c.line);
        EXPECT_EQ(Run(), c.expected);
        EXPECT_FALSE(QFileInfo::exists(updaterFolder + "/Patchrun.dta")) << "nothing is handed over";
    }
    // An updater started in spite of the refusal would work in the background, so it gets a moment
    // to show itself before the folders are checked.
    QThread::msleep(300);
    EXPECT_TRUE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(program + "/setup.sh"));
    EXPECT_FALSE(QFileInfo::exists(program + "/setup.sh.ran"));
}

} // namespace
