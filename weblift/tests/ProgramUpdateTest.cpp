// The program update from the server to the hand-over, with a real HTTPS server and a stand-in
// updater that records what it was given, the update status window that runs it, and the queries
// behind the library's update exports.

#include "weblift/ClsFileInfo.h"
#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsUpdateQueries.h"
#include "weblift/ClsVEXOProgUpdate.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/DlgDownloadStatus.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "shared/process/Clsprocesswork.h"
#include "weblift/tests/WebliftTestServer.h"
#include "weblift/tests/WebliftTestSupport.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

// One file for the test server together with what its list claims about it. With just a name and
// content the claim is true, because ListLine derives size and digest from the content. The last
// three members falsify it one by one: another size, another digest, or a listed file the server
// does not hold.
struct ServedFile {
    ServedFile(const QString& name, const QByteArray& content, int kind = cFileInfo::Always, int listedSize = -1,
               const QByteArray& listedDigest = {}, bool served = true)
        : name(name), content(content), kind(kind), listedSize(listedSize), listedDigest(listedDigest), served(served)
    {
    }
    // Serves as the key of the list line, as the last part of the target path and as the file's
    // name on the server, so it must not contain the list's separators "=" and ",".
    QString name;
    QByteArray content;
    // Flags of cFileInfo, combined with | for setups and written to the list as a decimal number:
    // Always, 0x040, appears there as 64.
    int kind;
    // What the list says, when it differs from the content.
    int listedSize;
    // Empty means that ListLine computes the SHA-256 of the content, "-" leaves the field blank,
    // and other text goes into the list as it stands. Sixty-four equal letters have the length of
    // a real hex digest, so such a file fails on the comparison and not on the form.
    QByteArray listedDigest;
    // When false, ServeProgram lists the file but does not put it on the server, so a request for
    // it fails.
    bool served;
};

QString ListLine(const ServedFile& f, const QString& folder)
{
    // "-" lists the file without a digest, as older servers do.
    const QByteArray digest = f.listedDigest.isEmpty() ? QCryptographicHash::hash(f.content, QCryptographicHash::Sha256).toHex()
                            : f.listedDigest == "-"    ? QByteArray()
                                                       : f.listedDigest;
    // The first arg() fills both places marked %1, and the following ones fill the lowest marker
    // still left, so their order matters. For the size, -2 writes an empty field, a value from 0
    // up is written as given, and the default -1 takes the real length: listedSize 4 with the
    // content "abc" claims 4 for a file of 3 bytes.
    return QStringLiteral("%1=%2,%3\\%1,%4,0,01.01.2024 10:00:00,1.0.0.0,%5\n")
        .arg(f.name)
        .arg(f.kind)
        .arg(folder)
        .arg(f.listedSize == -2 ? QString() : QString::number(f.listedSize >= 0 ? f.listedSize : f.content.size()))
        .arg(QString::fromLatin1(digest));
}

bool WaitForFile(const QString& path, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        // Keeps this thread's timers and other events moving during the wait, which a plain sleep
        // would hold up.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

class ProgramUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        weblifttest::UseSettings("");
        ASSERT_TRUE(server.IsRunning());
        // Maps the two program keys to base addresses. The server's address is known only at run
        // time, so the text is built here. Tests that need a slow, stalled or cut transfer replace
        // this file so that "kivo" leads to another path prefix.
        server.Put("dl/prglinks.txt",
                   ("kivo=" + server.Url("kivo/") + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
        ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("dl/")));
        // The library's own info file names no file lists, so a run finds nothing to replace in
        // the library itself and its result speaks for "kivo" alone.
        server.Put("vexoweblift/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n");

        program = kivotest::NewFolder("program");
        // The place of the program decides two things the tests check: "${mypath}" in a list
        // resolves to this folder, and the updater is told to restart this very file.
        platform::OverrideProgramFile(program + "/KIVO");
        qputenv("TEMP", kivotest::NewFolder("temp").toUtf8());
        weblifttest::WriteMainSettings("[Login]\nEXEPfad=C:\\KALWIN\\THERMOX\n");
        updaterFolder = platform::ToNativePath("C:\\KALWIN\\THERMOX");
        QDir().mkpath(updaterFolder);
        record = kivotest::NewFolder("record");
        // The test home is the process's: no parameter file of an earlier test may count.
        QFile::remove(updaterFolder + "/Patchrun.dta");
        WriteUpdater(updaterFolder + "/Patchrun");
        // Takes the place of the dialog that asks the user. The lambda reads the member "answer"
        // when a question comes, so a test may change the reply between two runs.
        weblift::SetQuestionSink([this](const QString& text, const QString&) {
            questions << text;
            return answer;
        });
        SetCommandPause(0);
    }
    // The override belongs to the process and would outlast this fixture, so it is cleared for the
    // tests that follow.
    void TearDown() override { platform::OverrideProgramFile(QString()); }

    // The library reads a program's server files once; a test that changes them reads them anew.
    void Reread()
    {
        // Changing a file on the server has no effect on a run while its old text is cached. The
        // alternate server is named again after the reset, so the next lookups go to the test
        // server. A changed prglinks.txt has to be in place before this call, and entries a test
        // inserts into the cache itself have to come after it.
        ResetUpdateStatusList();
        ResetServerCaches();
        ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("dl/")));
    }

    // The stand-in updater: records its arguments, one a line, and a copy of its parameter file.
    void WriteUpdater(const QString& path) const
    {
        // The script first copies the file named by its /file: argument to param.dta, then writes
        // its arguments to args.tmp and renames that to args. Because of this order, a test that
        // has waited for "args" can read param.dta at once, and it does not see half a list of
        // arguments.
        kivotest::WriteFile(path,
                            ("#!/bin/sh\nout='" + record
                             + "'\n"
                               "for a in \"$@\"; do case \"$a\" in /file:*) cp \"${a#/file:}\" \"$out/param.dta\";; esac; done\n"
                               "printf '%s\\n' \"$@\" > \"$out/args.tmp\"\nmv \"$out/args.tmp\" \"$out/args\"\n")
                                .toUtf8());
        // The file is written as plain data; without the right to execute it could not be started
        // as the updater.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Describes "kivo" on the server with one file list in the folder 240101. The text in "info"
    // lands between the version line and the file marks, so it can carry single settings as well
    // as whole blocks, such as setup marks or variable data. A cached program is seen anew only
    // after Reread.
    void ServeProgram(const QList<ServedFile>& files, const QString& info = "allowautoupdate=1\n")
    {
        QString list = "filelist\n";
        for (const ServedFile& f : files) {
            list += ListLine(f, "${mypath}");
            if (f.served)
                server.Put("kivo/240101/" + f.name, f.content);
        }
        server.Put("kivo/240101/filelist.txt", list.toUtf8());
        // A program without files has no list at all: an empty list is invalid.
        const QString marks = files.isEmpty() ? "" : "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n";
        // In a mark line the left side is the time of a list as yyMMdd_hhmmss and the right side
        // is the folder that holds it. 240101_000000=240101 is therefore the list of 1 January
        // 2024, found in kivo/240101/.
        server.Put("kivo/info.txt", ("vexowebliftinfo\nfileversion=1.0\n" + info + marks).toUtf8());
    }

    QStringList RecordedArguments() const
    {
        // The output ends with a line break, whose empty rest is skipped here. An empty argument
        // would vanish the same way.
        return QString::fromUtf8(kivotest::ReadFile(record + "/args")).split('\n', Qt::SkipEmptyParts);
    }

    // Runs one update of "kivo" to its end and keeps the detail text and the download folder,
    // which the tests need after the run object is gone. In these tests 0 means handed over, 1
    // nothing to do, 2 the library itself was replaced, and a negative number a failure or
    // refusal. Another call overwrites both kept values.
    int Run()
    {
        cVEXOProgUpdate run(nullptr, 0, "kivo", "");
        const int result = run.Run();
        detail = run.GetDetailText();
        downloadFolder = run.GetDownloadFolder();
        return result;
    }

    weblifttest::WebServer server;
    QString program;
    // Native form of the folder in the settings. The updater and its parameter file Patchrun.dta
    // are expected here; the program folder serves when this one does not exist.
    QString updaterFolder;
    QString record;
    // Collects over the whole test, so a loop that looks at the questions of one case has to clear
    // it first.
    QStringList questions;
    // What the user is taken to reply: true goes on, false stops.
    bool answer = true;
    QString detail;
    // The folder outlasts the run. After a hand-over it still holds the downloaded files, because
    // the updater installs them from there.
    QString downloadFolder;
};

TEST_F(ProgramUpdate, AnUpdateIsDownloadedCheckedAndHandedOverToTheUpdater)
{
    // The second file has 70000 bytes, more than one block of 65536, so the comparison below also
    // covers a body that goes beyond 64 KiB.
    ServeProgram({{"main.txt", "new main program\n"}, {"data.bin", QByteArray(70000, 'd')}});
    // An entry left by an earlier run. The count of 2 below proves that the file is replaced; an
    // append would give 3. Fields are separated by the byte 0xAC, and the literal is broken after
    // it wherever a digit follows, because a hex escape swallows all hex digits after it: "\xAC1"
    // would be read as one escape.
    kivotest::WriteFile(updaterFolder + "/Patchrun.dta", "0\xAC/tmp/old\xAC/tmp/target\xAC"
                                                         "1\xAC"
                                                         "0\xAC"
                                                         "01.01.2024\xAC"
                                                         "1.0.0.0\r\n");
    ASSERT_EQ(Run(), 0) << detail.toStdString();
    EXPECT_EQ(questions, QStringList{LoadLibraryText(10002)}) << "the program must close: the user is asked first";

    ASSERT_TRUE(WaitForFile(record + "/args"));
    const QString paramFile = updaterFolder + "/Patchrun.dta";
    // After files alone the updater starts the program again, as the question promised.
    EXPECT_EQ(RecordedArguments(), (QStringList{"/autoshutdown", "/shutdownpid:0", "/file:" + paramFile, "/vexoprog:kivo",
                                                "/webliftpath:" + updaterFolder, "/restart:" + program + "/KIVO"}));
    cFileInfoLst handed;
    handed.LoadFromParamFile(record + "/param.dta");
    ASSERT_EQ(handed.Count(), 2);
    const QByteArray contents[] = {"new main program\n", QByteArray(70000, 'd')};
    const QString targets[] = {program + "/main.txt", program + "/data.bin"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(handed[i].GetTargetPath(), targets[i]);
        EXPECT_TRUE(handed[i].GetSource().startsWith(downloadFolder)) << handed[i].GetSource().toStdString();
        EXPECT_EQ(kivotest::ReadFile(handed[i].GetSource()), contents[i]);
        EXPECT_TRUE(handed[i].SourcePassesCheck()) << "the updater can check what it installs";
        EXPECT_FALSE(QFileInfo::exists(targets[i])) << "only the updater installs program files";
    }
    // Other users of the machine must not reach the downloads the updater will install.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(downloadFolder).constData(), &st), 0);
    // The octal mask 077 covers the rights of the group and of others. A folder with 0700 gives 0
    // here, one with 0755 gives 055 and fails.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(ProgramUpdate, TheRunFetchesWhatTheRequestOfferedTheNewestListsFileOnce)
{
    // Two lists name the same file the program always takes; the older one also names a file the
    // server no longer has. No legacy settings: the last update is recorded for the user.
    QFile::remove(weblifttest::WriteMainSettings(""));
    // The later list is dated tomorrow so that it stays newer than an update recorded today, while
    // the one of 240101 falls behind it. A fixed date would lose this property as time goes on.
    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyMMdd");
    const ServedFile oldNews{"news.txt", "Neuigkeiten 2025"};
    // Listed in the second half of the test but not put on the server, so a run that still looked
    // at the older list would fail when it fetched this file.
    const ServedFile gone{"gone.txt", "weg", cFileInfo::Always, -1, {}, false};
    const ServedFile newNews{"news.txt", "Neuigkeiten 2026, überarbeitet"};
    server.Put("kivo/240101/news.txt", oldNews.content);
    server.Put("kivo/" + tomorrow + "/news.txt", newNews.content);
    server.Put("kivo/" + tomorrow + "/filelist.txt", ("filelist\n" + ListLine(newNews, "${mypath}")).toUtf8());
    // Writes the older list with or without the entry that cannot be fetched, and ends with Reread
    // so that the next run sees the change.
    const auto serveInfo = [&](bool withGone) {
        server.Put(
            "kivo/240101/filelist.txt",
            ("filelist\n" + ListLine(oldNews, "${mypath}") + (withGone ? ListLine(gone, "${mypath}") : QString())).toUtf8());
        server.Put("kivo/info.txt",
                   ("vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n%%filemarkstart%%\n240101_000000=240101\n" + tomorrow
                    + "_000000=" + tomorrow + "\n%%filemarkend%%\n")
                       .toUtf8());
        Reread();
    };
    // Run has written the parameter file by the time it returns 0, so it is read in place, without
    // waiting for the updater's copy.
    const auto handedNews = [&] {
        cFileInfoLst handed;
        handed.LoadFromParamFile(updaterFolder + "/Patchrun.dta");
        return handed;
    };

    // Never updated: both lists count, and of the file they share the newer list's is fetched.
    serveInfo(false);
    ASSERT_EQ(Run(), 0) << detail.toStdString();
    cFileInfoLst handed = handedNews();
    // Both lists name the same target, so they give one entry and not two.
    ASSERT_EQ(handed.Count(), 1);
    EXPECT_EQ(kivotest::ReadFile(handed[0].GetSource()), newNews.content);
    EXPECT_FALSE(server.Requests().contains("/kivo/240101/news.txt")) << "the older list's copy is not fetched";
    // Ends the first hand-over, so that the entry found after the second run can only come from
    // that run.
    AbandonHandOver(updaterFolder + "/Patchrun.dta");

    // Updated since the older list: the request and the run both count from that update, so the
    // older list, broken now, is not looked at.
    ASSERT_TRUE(!weblift::RecordAutoUpdate("kivo", "")) << "recorded for the user";
    serveInfo(true);
    char bytes[30];
    char seconds[50];
    int task = 0;
    // The request accepts only the number of an open task; Open writes that number into the
    // variable.
    GetTaskList().Open(task);
    EXPECT_EQ(weblift::AutoUpdateRequest(task, "kivo", bytes, sizeof bytes, seconds, sizeof seconds), 1);
    // The size counts bytes and not characters: the "ü" in the newer text takes two bytes in
    // UTF-8. Equality with this one file shows that the older list added nothing.
    EXPECT_EQ(QByteArray(bytes), QByteArray::number(newNews.content.size())) << "the request offers the newer file alone";
    ASSERT_EQ(Run(), 0) << detail.toStdString();
    handed = handedNews();
    ASSERT_EQ(handed.Count(), 1);
    EXPECT_EQ(kivotest::ReadFile(handed[0].GetSource()), newNews.content);
    EXPECT_FALSE(server.Requests().contains("/kivo/240101/gone.txt"));
}

TEST_F(ProgramUpdate, SetupsOfEveryKindAreHandedOverAfterTheProgramFiles)
{
    // A setup the updater runs but does not copy (0x800), and one it copies first; both are
    // fetched whenever listed (0x040).
    const QList<ServedFile> setups{{"setup.sh", "#!/bin/sh\n", cFileInfo::Setup | cFileInfo::Always | cFileInfo::CopyDisabled},
                                   {"copied.sh", "#!/bin/sh\nexit 0\n", cFileInfo::Setup | cFileInfo::Always}};
    QString list = "filelist\n";
    for (const ServedFile& f : setups) {
        list += ListLine(f, "${mypath}");
        server.Put("kivo/240102/" + f.name, f.content);
    }
    server.Put("kivo/240102/filelist.txt", list.toUtf8());
    // Setups have a mark block and a folder of their own. The block is passed in through "info"
    // and so stands before the file marks, yet the setups are expected after the program file in
    // the hand-over.
    ServeProgram({{"main.txt", "m"}}, "allowautoupdate=1\n%%setupmarkstart%%\n240102_000000=240102\n%%setupmarkend%%\n");
    ASSERT_EQ(Run(), 0) << detail.toStdString();
    ASSERT_TRUE(WaitForFile(record + "/args"));
    cFileInfoLst handed;
    handed.LoadFromParamFile(record + "/param.dta");
    ASSERT_EQ(handed.Count(), 3);
    EXPECT_EQ(handed[0].GetTargetPath(), program + "/main.txt");
    // Entry 0 is the program file, so setup i is found at i + 1. The kind must arrive unchanged,
    // because it tells the updater whether to copy the setup or just to run it.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(setups[i].name.toStdString());
        EXPECT_EQ(handed[i + 1].GetKind(), setups[i].kind);
        EXPECT_EQ(handed[i + 1].GetTargetPath(), program + "/" + setups[i].name);
        EXPECT_EQ(kivotest::ReadFile(handed[i + 1].GetSource()), setups[i].content);
        EXPECT_TRUE(handed[i + 1].SourcePassesCheck());
    }
}

TEST_F(ProgramUpdate, WhatCannotBeHandedOverIsToldApartFromAHandOver)
{
    // One way for a run to end without a hand-over, with the result it must give. -11 stands for
    // an update that is not allowed, -201 for the user's refusal, -13 for a file that fails its
    // check or has no digest where one is required, and -9 for a file the server does not deliver.
    // A reason of 0 leaves the detail text unchecked.
    struct Case {
        const char* what;
        QList<ServedFile> files;
        QString info;
        bool answer;
        int expected;
        int reason = 0; // the text that tells the failure on the error page
    } cases[] = {
        {"nothing listed", {}, "allowautoupdate=1\n", true, 1},
        {"automatic update not allowed", {{"main.txt", "x"}}, "allowautoupdate=0\n", true, -11},
        {"the user keeps the program open", {{"main.txt", "x"}}, "allowautoupdate=1\n", false, -201},
        {"wrong size", {{"main.txt", "abc", cFileInfo::Always, 4}}, "allowautoupdate=1\n", true, -13, 10044},
        {"changed on the way",
         {{"main.txt", "abc", cFileInfo::Always, -1, QByteArray(64, 'a')}},
         "allowautoupdate=1\n",
         true,
         -13,
         10050},
        {"missing on the server", {{"gone.txt", "abc", cFileInfo::Always, -1, {}, false}}, "allowautoupdate=1\n", true, -9},
        {"a program listed without digest",
         {{"tool.sh", "#!/bin/sh\n", cFileInfo::Always, -1, "-"}},
         "allowautoupdate=1\n",
         true,
         -13,
         10051},
        {"a setup listed without digest",
         {{"setup.txt", "x", cFileInfo::Setup | cFileInfo::Always, -1, "-"}},
         "allowautoupdate=1\n",
         true,
         -13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one server and one program key. Without the reset a case would be judged
        // by the lists cached in the one before.
        Reread();
        ServeProgram(c.files, c.info);
        answer = c.answer;
        EXPECT_EQ(Run(), c.expected);
        if (c.reason) {
            EXPECT_TRUE(detail.contains(LoadLibraryText(c.reason))) << detail.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(updaterFolder + "/Patchrun.dta"));
        for (const ServedFile& f : c.files)
            if (f.listedDigest == "-") {
                // The request log covers the whole test, but each of the two names listed without
                // digest appears in one case, so filtering by name is enough.
                EXPECT_TRUE(server.Requests().filter(f.name).isEmpty()) << "nothing is fetched that could not be installed";
            }
    }
    // That something does not happen cannot be waited for, so an updater started by mistake gets
    // 200 ms to leave its trace.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(record + "/args")) << "no updater may start without a hand-over";
    // Each failure has its own text.
    EXPECT_NE(ResultCodeText(-13), ResultCodeText(-1));
}

// The byte 0xAC separates the fields of the parameter file, and the target path in this list
// contains it as part of the UTF-8 form C2 AC. Written out, the entry would fall apart into wrong
// fields, so the run must fail with -4 and name the entry.
TEST_F(ProgramUpdate, AListTheParameterFileCannotHoldFailsTheHandOverAndNamesTheEntry)
{
    // A parameter file an earlier run left is never handed over with another run's files.
    const QString paramFile = updaterFolder + "/Patchrun.dta";
    kivotest::WriteFile(paramFile, "0\xAC/tmp/old\xAC/tmp/target\xAC"
                                   "1\xAC"
                                   "0\xAC"
                                   "01.01.2024\xAC"
                                   "1.0.0.0\r\n");
    const QByteArray digest = QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex();
    server.Put("kivo/240101/main.txt", "x");
    // Size and digest fit the content "x", so the download passes its check and the failure can
    // only come from writing the parameter file.
    server.Put("kivo/240101/filelist.txt",
               "filelist\nmain.txt=64,${mypath}\\main\xC2\xACx.txt,1,0,01.01.2024 10:00:00,1.0.0.0," + digest + "\n");
    server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n"
                                "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
    EXPECT_EQ(Run(), -4);
    EXPECT_TRUE(detail.contains(QString::fromUtf8("main\xC2\xACx.txt"))) << detail.toStdString();
    // The older file must be gone as well: if it stayed, a later start of the updater could
    // install files this run had nothing to do with.
    EXPECT_FALSE(QFileInfo::exists(paramFile));
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(record + "/args"));
}

TEST_F(ProgramUpdate, AFileListedWithoutItsSizeIsCheckedByWhatTheListGives)
{
    // Older lists leave the size out (-2 here): the digest decides, and a data file without either
    // came over the verified connection alone. Either way the updater is told the real size.
    ServeProgram({{"data.txt", "some data", cFileInfo::Always, -2}, {"old.txt", "older data", cFileInfo::Always, -2, "-"}});
    ASSERT_EQ(Run(), 0) << detail.toStdString();
    ASSERT_TRUE(WaitForFile(record + "/args"));
    cFileInfoLst handed;
    handed.LoadFromParamFile(record + "/param.dta");
    ASSERT_EQ(handed.Count(), 2);
    // "some data" has 9 bytes and "older data" has 10. Neither number is in the list, so both were
    // taken from the downloaded files.
    EXPECT_EQ(handed[0].GetSize(), 9u);
    EXPECT_EQ(handed[1].GetSize(), 10u);
    EXPECT_TRUE(handed[0].SourcePassesCheck());

    // A changed file is still caught by its digest.
    QFile::remove(record + "/args");
    Reread();
    ServeProgram({{"data.txt", "some data", cFileInfo::Always, -2, QByteArray(64, 'c')}});
    // Without a listed size the digest alone has to refuse the file, with the same result as a
    // wrong size.
    EXPECT_EQ(Run(), -13);
}

TEST_F(ProgramUpdate, TheFirstFailedDownloadStopsTheList)
{
    // The good file before the gap shows that what was already fetched is removed again, and the
    // good one after it shows that the run does not go on.
    ServeProgram({{"one.txt", "1"}, {"two.txt", "2", cFileInfo::Always, -1, {}, false}, {"three.txt", "3"}});
    EXPECT_EQ(Run(), -9);
    EXPECT_EQ(server.Requests().filter("one.txt").size(), 1);
    EXPECT_EQ(server.Requests().filter("three.txt").size(), 0);
    // A later run fetches anew: nothing of a failed one is kept.
    EXPECT_TRUE(QDir(downloadFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(updaterFolder + "/Patchrun.dta"));
}

TEST_F(ProgramUpdate, WithoutTheUpdaterFolderTheParameterFileGoesToTheProgramFolder)
{
    // The settings now name a folder that does not exist, so both the search for the updater and
    // the place of the parameter file move to the program folder.
    weblifttest::WriteMainSettings("[Login]\nEXEPfad=C:\\NOWHERE\\PROGS\n");
    ServeProgram({{"main.txt", "m"}});
    // Without an updater the hand-over fails, and says which one it looked for.
    EXPECT_EQ(Run(), -4);
    EXPECT_TRUE(detail.endsWith("/Patchrun")) << detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(program + "/Patchrun.dta"));
    // The updater beside the program serves.
    WriteUpdater(program + "/Patchrun");
    Reread();
    ASSERT_EQ(Run(), 0) << detail.toStdString();
    ASSERT_TRUE(WaitForFile(record + "/args"));
    // In this fallback the path passed on ends with a slash, while the folder taken from the
    // settings is passed without one.
    EXPECT_TRUE(RecordedArguments().contains("/webliftpath:" + program + "/")) << RecordedArguments().join(' ').toStdString();
    const QString paramFile = program + "/Patchrun.dta";
    EXPECT_TRUE(QFileInfo::exists(paramFile));
    cFileInfoLst handed;
    handed.LoadFromParamFile(paramFile);
    ASSERT_EQ(handed.Count(), 1);
    EXPECT_EQ(handed[0].GetTargetPath(), program + "/main.txt");
}

TEST_F(ProgramUpdate, TheLibrarysOwnFilesArePutInPlaceOnlyWhenTheyPassTheirCheck)
{
    // A name in the library's own list resolves to the program folder too, so the installed
    // library is expected beside the program.
    const QString library = program + "/libVexoWeblift.so";
    // Replacing the library ends the run with 2. A refused file leads to question 10036: with "no"
    // the run ends with -9, with "yes" it goes on to the program, which has nothing listed here
    // and so gives 1.
    struct Case {
        const char* what;
        QByteArray listedDigest;
        bool answer;
        int expected;
        QByteArray installed;
    } cases[] = {
        {"a checked file replaces the library", {}, true, 2, "new library"},
        {"a changed file leaves the old one, the user stops", QByteArray(64, 'b'), false, -9, "old library"},
        {"a changed file leaves the old one, the user goes on", QByteArray(64, 'b'), true, 1, "old library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reread();
        questions.clear();
        // The first case really replaces the file, so the old content is restored before each
        // case.
        kivotest::WriteFile(library, "old library");
        const ServedFile own{"libVexoWeblift.so", "new library", cFileInfo::Always, -1, c.listedDigest};
        server.Put("vexoweblift/240101/libVexoWeblift.so", own.content);
        server.Put("vexoweblift/240101/filelist.txt", ("filelist\n" + ListLine(own, "${mypath}")).toUtf8());
        server.Put("vexoweblift/info.txt", "vexowebliftinfo\nfileversion=1.0\n"
                                           "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
        // With no files for "kivo" a run that gets past the library ends with 1, which tells it
        // apart from a run that stopped there.
        ServeProgram({});
        answer = c.answer;
        EXPECT_EQ(Run(), c.expected);
        EXPECT_EQ(kivotest::ReadFile(library), c.installed);
        EXPECT_EQ(questions.contains(LoadLibraryText(10036)), c.expected != 2);
        // The filter matches a part of the name, so a temporary copy that carries the library's
        // name with an addition would raise the count above 1.
        EXPECT_TRUE(QDir(program).entryList(QDir::Files | QDir::Hidden).filter("libVexoWeblift").size() == 1)
            << "no half-written copy is left beside the library";
        EXPECT_TRUE(QDir(downloadFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nor a refused one";
    }
}

// The margin of 0.0001 days is 8.64 seconds. A file 5 seconds older than the listed time is inside
// it and nothing is fetched; one 60 seconds older is outside and is fetched.
TEST_F(ProgramUpdate, AFileStampedByDateKeepsItsDateUntilTheUpdaterReplacesIt)
{
    // Within the margin of 0.0001 days a file counts as current.
    const QString target = program + "/dated.txt";
    kivotest::WriteFile(target, "installed");
    const QDateTime listed(QDate(2024, 1, 1), QTime(10, 0));
    QFile f(target);
    // QFile can set a file time only while the file is open, which is why the file is opened
    // although its content stays as it is.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(listed.addSecs(-5), QFileDevice::FileModificationTime));
    f.close();
    ServeProgram({{"dated.txt", "newer", cFileInfo::ByDate}});
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(server.Requests().filter("dated.txt").size(), 0);

    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(listed.addSecs(-60), QFileDevice::FileModificationTime));
    f.close();
    Reread();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(server.Requests().filter("dated.txt").size(), 1);
    ASSERT_TRUE(WaitForFile(record + "/args"));
    EXPECT_EQ(QFileInfo(target).lastModified(), listed.addSecs(-60)) << "the old file is not yet the new one";
    EXPECT_EQ(kivotest::ReadFile(target), "installed");
    // The hand-over was abandoned (the updater never ran): the next run fetches the file again.
    QFile::remove(record + "/args");
    Reread();
    EXPECT_EQ(Run(), 0);
    // Two requests in all: the earlier download did not change the target's date, so the file
    // still counts as outdated and is fetched again.
    EXPECT_EQ(server.Requests().filter("dated.txt").size(), 2);
    ASSERT_TRUE(WaitForFile(record + "/args"));
    cFileInfoLst handed;
    handed.LoadFromParamFile(record + "/param.dta");
    ASSERT_EQ(handed.Count(), 1);
    EXPECT_EQ(handed[0].GetTargetPath(), target);
}

// The command goes out as pairs of numbers. The first pair is the marker 0x7FFFFFFF with the
// text's length plus 4; the others are a byte offset and four bytes of text packed with the first
// byte on top, so "1234" at offset 0 is 0x31323334. The receiver finds the end by a zero byte.
TEST(UpdaterCommand, TextsAreSentAsAHeaderAndFourByteChunks)
{
    using M = process::cUpdaterMessage;
    struct Case {
        QByteArray text;
        // A text whose length is a multiple of 4 needs a chunk of its own for the zero: 8 bytes
        // give chunks at 0 and 4 and a zero chunk at 8. With 9 bytes the last chunk holds "9" and
        // three zero bytes, 0x39000000, and ends the text by itself.
        std::vector<M> messages;
    } cases[] = {
        {"", {{0x7FFFFFFF, 4}, {0, 0}}},
        {"12345678", {{0x7FFFFFFF, 12}, {0, 0x31323334}, {4, 0x35363738}, {8, 0}}},
        {"123456789", {{0x7FFFFFFF, 13}, {0, 0x31323334}, {4, 0x35363738}, {8, 0x39000000}}},
        // Bytes are packed as unsigned values.
        {"a\xE4\xFF"
         "b",
         {{0x7FFFFFFF, 8}, {0, 0x61E4FF62}, {4, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdaterCommandMessages(c.text), c.messages) << c.text.toHex().constData();
    // Fields are joined by "?" and an empty field keeps its place, hence the two marks after 4711
    // and the one at the end. An empty digest adds no separator.
    EXPECT_EQ(UpdaterCommandText(4711, "", "C:\\a.exe", "C:\\tmp\\TMP1.$$$", ""), "4711??C:\\a.exe?C:\\tmp\\TMP1.$$$?");
    // The digest of the file to put in place follows as a field of its own.
    EXPECT_EQ(UpdaterCommandText(4711, "", "/p/a", "/t/a", "", QByteArray(64, 'c')), "4711?\?/p/a?/t/a??" + QByteArray(64, 'c'));
}

// Undoes what the receiving updater does: the bytes of the chunks up to the first zero byte.
QByteArray Reassemble(const QStringList& lines)
{
    QByteArray buffer;
    for (const QString& line : lines) {
        const qint64 w = line.section(' ', 0, 0).toLongLong();
        const qint64 l = line.section(' ', 1, 1).toLongLong();
        // The header's first number is a marker and not an offset. Taken as one, it would ask for
        // a buffer of about 2 GB.
        if (w == 0x7FFFFFFF)
            continue;
        if (buffer.size() < w + 4)
            buffer.resize(w + 4);
        // The byte for offset w + i sits 24 - 8 * i bits up: i = 0 takes the top byte and i = 3
        // the lowest. 0x61E4FF62 gives 61, E4, FF, 62. The mask also makes this right if the
        // number was recorded as negative.
        for (int i = 0; i < 4; ++i)
            buffer[w + i] = char((l >> (24 - 8 * i)) & 0xFF);
    }
    // Relies on the zero byte that the last chunk supplies, either as padding or as a chunk of its
    // own.
    return buffer.left(buffer.indexOf('\0'));
}

TEST(UpdaterCommand, ARunningUpdaterGetsTheCommandOverItsChannel)
{
    SetCommandPause(0);
    const QString updater = kivotest::NewFolder("bin") + "/Patchrun";
    // A running updater is looked up by its process name, so the helper program is copied under
    // the name Patchrun.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PROCESS_TEST_HELPER), updater));
    const QByteArray text = UpdaterCommandText(77, "", "/opt/kivo/KIVO", "/tmp/vexoweblift/TMP3.$$$", "");
    // The helper is told how many messages to expect, which lets it end by itself and lets the
    // test wait for its exit.
    const int messages = int(UpdaterCommandMessages(text).size());
    const QString recordFile = kivotest::NewFolder("record") + "/messages.txt";
    QProcess running;
    running.start(updater, {"listen-updater", recordFile, QString::number(messages)});
    ASSERT_TRUE(running.waitForStarted(5000));
    // The helper's first output shows that it is up. A command sent earlier might find no
    // listener.
    ASSERT_TRUE(running.waitForReadyRead(10000));

    EXPECT_EQ(StartUpdaterForProgram(77, "", "/opt/kivo/KIVO", "/tmp/vexoweblift/TMP3.$$$", ""), 0);
    ASSERT_TRUE(running.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(kivotest::ReadFile(recordFile)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), messages);
    // 2147483647 is 0x7FFFFFFF in decimal, so this is the header with the text's length plus 4.
    EXPECT_EQ(lines[0], QString("2147483647 %1").arg(text.size() + 4));
    EXPECT_EQ(Reassemble(lines), text);

    // No updater runs and this program is not the library: nothing can be started.
    EXPECT_EQ(StartUpdaterForProgram(77, "", "a", "b", ""), -1);

    // An updater that does not listen for this user (another user's) takes nothing: the command
    // is not reported as handed over.
    QProcess deaf;
    deaf.start(updater, {"sleep"});
    ASSERT_TRUE(deaf.waitForStarted(5000));
    ASSERT_TRUE(deaf.waitForReadyRead(10000));
    // Makes sure that a process of that name is found, so that the -1 below comes from the refused
    // command and not from a search without result.
    ASSERT_NE(FindProcessId("Patchrun"), 0u);
    EXPECT_EQ(StartUpdaterForProgram(77, "", "a", "b", ""), -1);
    deaf.kill();
    deaf.waitForFinished(5000);
}

TEST(UpdateStatusTexts, EstimatesAreRoundedToTensAndShownInTheirUnit)
{
    // The estimate arrives as text. Its leading digits count and are rounded to the nearest ten,
    // with 5 going up: "44" gives 40, "5" gives 10 and "17abc" gives 20. Text without leading
    // digits gives 0.
    struct Case {
        QByteArray seconds;
        int rounded;
    } rounding[] = {{"4", 0}, {"5", 10}, {"44", 40}, {"", 0}, {"x3", 0}, {"3599", 3600}, {"17abc", 20}};
    for (const auto& c : rounding)
        EXPECT_EQ(TFrmUpdateStatus::RoundEstimate(c.seconds), c.rounded) << c.seconds.constData();
    const QString lead = LoadLibraryText(10015);
    // Covers the edges between the units. A negative estimate shows nothing, and up to 10 seconds
    // a fixed text stands in for the number. 60 is still shown in seconds, 70 is split into 1 and
    // 10, 3600 is shown as 60 of the larger unit, and 3610 gets a fixed text again.
    struct Shown {
        int seconds;
        QString text;
    } shown[] = {
        {-10, ""},
        {0, lead + LoadLibraryText(10018)},
        {10, lead + LoadLibraryText(10018)},
        {60, lead + " 60" + LoadLibraryText(10016)},
        {70, lead + " 1" + LoadLibraryText(10017) + " 10" + LoadLibraryText(10016)},
        {3600, lead + " 60" + LoadLibraryText(10017)},
        {3610, lead + LoadLibraryText(10046)},
    };
    for (const auto& c : shown)
        EXPECT_EQ(TFrmUpdateStatus::EstimateText(c.seconds), c.text) << c.seconds;
}

// Adds an open task to the update fixture, which the status window and the queries need. The tests
// drive the window as a user would and follow it by the headline of its current page.
class UpdateStatusWindow : public ProgramUpdate {
protected:
    void SetUp() override
    {
        ProgramUpdate::SetUp();
        GetTaskList().Open(task);
        ASSERT_GT(task, 0);
    }

    // Waits until the window shows the page of that headline.
    static bool WaitForPage(TFrmUpdateStatus& w, int headline)
    {
        QDeadlineTimer deadline(15000);
        // The headline is compared in the language of the calling thread, so a test that changes
        // the language has to do so before this call and restore it afterwards. qWait runs the
        // event loop, without which the window could not change its page.
        while (w.LabelResult->text() != LoadLibraryText(headline)) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    int task = 0;
};

TEST_F(UpdateStatusWindow, WithoutUpdatesContinueClosesWithOneAndTheCloseButtonWithZero)
{
    ServeProgram({});
    // Both ways out of the page without updates: Continue must answer 1, closing the window 0.
    for (const bool byContinue : {true, false}) {
        TFrmUpdateStatus w(nullptr, task, 0, "kivo");
        w.open();
        ASSERT_TRUE(WaitForPage(w, 10009)) << w.LabelStatus->text().toStdString();
        EXPECT_FALSE(w.ButCancel->isEnabled());
        EXPECT_FALSE(w.ButBack->isEnabled());
        EXPECT_TRUE(w.ButDetails->isVisible());
        EXPECT_EQ(w.ButContinue->text(), LoadLibraryText(9));
        if (byContinue)
            QTest::mouseClick(w.ButContinue, Qt::LeftButton);
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Answer(w.result()), byContinue ? 1 : 0);
    }
}

TEST_F(UpdateStatusWindow, AHandOverTheUserLeavesLeavesNothingBehind)
{
    ServeProgram({{"main.txt", "new main"}});
    TFrmUpdateStatus w(nullptr, task, 0, "kivo");
    w.open();
    ASSERT_TRUE(WaitForPage(w, 10014));
    // The click runs the whole update. The page with headline 10003 then stands between the
    // finished hand-over and the start of the updater: the parameter file exists and nothing has
    // been started.
    QTest::mouseClick(w.ButContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitForPage(w, 10003));
    const QString paramFile = updaterFolder + "/Patchrun.dta";
    cFileInfoLst handed;
    handed.LoadFromParamFile(paramFile);
    ASSERT_EQ(handed.Count(), 1);
    // The user closes the last page instead of going on.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFileInfo::exists(paramFile));
    // The path comes from the parameter file read before the window was closed, because by now
    // that file has been deleted too.
    EXPECT_FALSE(QFileInfo::exists(handed[0].GetSource()));
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(record + "/args"));
}

TEST_F(UpdateStatusWindow, AStalledDownloadEndsWithinASecondByEscapeCloseOrCancel)
{
    // The lists come at once; the file trickles two bytes a second, nothing comes after its
    // length, or the file's server takes the connection and never answers. The user ends the
    // download on its page.
    const QByteArray big(4000, 'x');
    // At two bytes a second these 4000 bytes would take over half an hour, so a run that ends
    // within seconds was ended by the user.
    server.Put("kivo/240101/big.bin", big);
    QProcess mute;
    // Python chooses a free port and prints it with a flush so that the test can read it at once.
    // Accepted connections are kept in a list: a dropped socket object would be closed, and the
    // client would see an error in place of silence.
    mute.start("/usr/bin/python3",
               {"-c", "import socket\ns = socket.socket()\ns.bind(('127.0.0.1', 0))\ns.listen()\n"
                      "print(s.getsockname()[1], flush=True)\nheld = []\nwhile True:\n    held.append(s.accept())\n"});
    ASSERT_TRUE(mute.waitForReadyRead(10000));
    const QString muteServer = "https://localhost:" + QString::fromLatin1(mute.readLine().trimmed()) + "/kivo/";
    const auto escape = [](TFrmUpdateStatus& w) { QTest::keyClick(&w, Qt::Key_Escape); };
    const struct {
        const char* what;
        QString base;
        std::function<void(TFrmUpdateStatus&)> end;
    } cases[] = {
        {"Escape, trickling", server.Url("trickle/kivo/"), escape},
        {"Escape, stalled", server.Url("stall/kivo/"), escape},
        {"Escape, never answered", muteServer, escape},
        {"the window's close button", server.Url("stall/kivo/"), [](TFrmUpdateStatus& w) { w.close(); }},
        {"Abbruch", server.Url("stall/kivo/"), [](TFrmUpdateStatus& w) { QTest::mouseClick(w.ButCancel, Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Put("dl/prglinks.txt", ("kivo=" + c.base + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
        Reread();
        // Under these paths the lists would be held up like the file itself, so they are put
        // straight into the cache. This has to follow Reread, which empties it.
        GetServerInfoFileCache().Insert(c.base + "info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n"
                                                             "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
        GetServerInfoFileCache().Insert(c.base + "240101/filelist.txt",
                                        ("filelist\n" + ListLine({"big.bin", big}, "${mypath}")).toUtf8());
        TFrmUpdateStatus w(nullptr, task, 0, "kivo");
        w.open();
        ASSERT_TRUE(WaitForPage(w, 10014));
        QElapsedTimer clock;
        qint64 pressed = -1;
        bool cancelEnabled = false;
        // The click below returns only when the run is over, so the user's action is scheduled
        // beforehand and fires from the event loop that the run keeps going. It notes whether
        // Abbruch could be pressed and when the action came.
        QTimer::singleShot(1500, &w, [&] {
            cancelEnabled = w.ButCancel->isEnabled() && w.LabelResult->text() == LoadLibraryText(10012);
            pressed = clock.elapsed();
            c.end(w);
        });
        clock.start();
        // The run goes on inside the click until it returns.
        QTest::mouseClick(w.ButContinue, Qt::LeftButton);
        const qint64 stopped = clock.elapsed();
        // A value still at -1 means that the timer did not fire during the run, and the time
        // measured below would say nothing.
        ASSERT_GE(pressed, 0) << "the run ended before the user ended it";
        EXPECT_TRUE(cancelEnabled) << "Abbruch can be pressed on the download page";
        EXPECT_LT(stopped - pressed, 1000);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Answer(w.result()), 0);
        const QString downloads = cVEXOProgUpdate::GetDownloadFolderPath();
        EXPECT_TRUE(QDir(downloads).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing half written stays";
        EXPECT_FALSE(QFileInfo::exists(updaterFolder + "/Patchrun.dta"));
    }
    EXPECT_TRUE(server.Requests().contains("/stall/kivo/240101/big.bin"));
    mute.kill();
    mute.waitForFinished();
}

TEST_F(UpdateStatusWindow, ACutTransferIsNamedOnTheErrorPageAndTheMemoSpeaksTheDialogLanguage)
{
    // The lists come at once; the file comes half, under the length of the whole.
    const QByteArray big(20000, 'x');
    server.Put("kivo/240101/big.bin", big);
    const QString base = server.Url("truncate/kivo/");
    server.Put("dl/prglinks.txt", ("kivo=" + base + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
    Reread();
    GetServerInfoFileCache().Insert(base + "info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n"
                                                       "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
    GetServerInfoFileCache().Insert(base + "240101/filelist.txt",
                                    ("filelist\n" + ListLine({"big.bin", big}, "${mypath}")).toUtf8());
    const int language = GetThreadLanguage();
    // Set before the window is created, so that its texts and memo lines are produced in this
    // language from the start.
    ASSERT_TRUE(SetThreadLanguage(DialogLanguageToLcid(2)));
    TFrmUpdateStatus w(nullptr, task, 0, "kivo");
    w.open();
    ASSERT_TRUE(WaitForPage(w, 10014));
    QTest::mouseClick(w.ButContinue, Qt::LeftButton);
    // The result is kept and checked later. A failing ASSERT returns from the test at once and
    // would leave the thread in French for the tests that follow, so texts are collected first,
    // then the language is restored, then the checks run.
    const bool failed = WaitForPage(w, 10005);
    const QString status = w.LabelStatus->text();
    const QString memo = w.MemoStatus->toPlainText();
    const QString cut = ResultCodeText(-17);
    const QString unknown = ResultCodeText(-1);
    const QString newer = LoadLibraryText(10059);
    SetThreadLanguage(language);
    ASSERT_TRUE(failed) << status.toStdString();
    EXPECT_TRUE(status.contains(cut)) << status.toStdString();
    EXPECT_FALSE(status.contains(unknown)) << "a cut transfer is no unknown failure";
    EXPECT_TRUE(memo.contains(newer)) << memo.toStdString();
    EXPECT_FALSE(memo.contains("Neuere Dateien")) << "the French memo holds no German line";
    w.close();
}

TEST_F(ProgramUpdate, ADownloadIsCutOffAtTheSizeItsListGives)
{
    // The lists come at once; the listed file of 14 bytes comes without a length and without end.
    server.Put("dl/prglinks.txt",
               ("kivo=" + server.Url("endless/kivo/") + "\nvexoweblift=" + server.Url("vexoweblift/") + "\n").toUtf8());
    Reread();
    const QString base = server.Url("endless/kivo/");
    GetServerInfoFileCache().Insert(base + "info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n"
                                                       "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
    // "Neuigkeiten 1" and its line break make 14 bytes, which ListLine writes as the size. As the
    // body neither ends nor announces a length, only this number can stop the download, and the
    // error text has to contain it.
    GetServerInfoFileCache().Insert(base + "240101/filelist.txt",
                                    ("filelist\n" + ListLine({"news.txt", "Neuigkeiten 1\n"}, "${mypath}")).toUtf8());
    ASSERT_EQ(Run(), -13) << detail.toStdString();
    EXPECT_TRUE(server.Requests().contains("/endless/kivo/240101/news.txt"));
    EXPECT_TRUE(detail.contains("14")) << detail.toStdString();
    EXPECT_TRUE(QDir(downloadFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing of it stays";
    EXPECT_FALSE(QFileInfo::exists(updaterFolder + "/Patchrun.dta"));
}

TEST_F(UpdateStatusWindow, AnUpdateRunsAgainAfterAnErrorAndIsHandedOver)
{
    // Listed but not on the server, so the window can offer the update and the run then fails with
    // -9.
    ServeProgram({{"main.txt", "new main", cFileInfo::Always, -1, {}, false}});
    TFrmUpdateStatus w(nullptr, task, 0, "kivo");
    w.open();
    ASSERT_TRUE(WaitForPage(w, 10014));
    EXPECT_TRUE(w.LabelStatus->text().startsWith(LoadLibraryText(10013) + "\n\n" + LoadLibraryText(10015)));
    EXPECT_TRUE(w.ButCancel->isEnabled());
    EXPECT_EQ(w.ButContinue->text(), LoadLibraryText(8));

    // The file is missing on the server: the run fails and shows why.
    QTest::mouseClick(w.ButContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitForPage(w, 10005)) << w.LabelStatus->text().toStdString();
    EXPECT_TRUE(w.LabelStatus->text().contains(ResultCodeText(-9)));
    EXPECT_TRUE(w.ButBack->isEnabled());
    EXPECT_TRUE(questions.isEmpty()) << "the window itself tells the user that the program closes";

    // The file appears between the two runs. Back leads to the offer again, and the second run
    // fetches the file although the first one failed on it.
    server.Put("kivo/240101/main.txt", "new main");
    QTest::mouseClick(w.ButBack, Qt::LeftButton);
    ASSERT_TRUE(WaitForPage(w, 10014));
    QTest::mouseClick(w.ButContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitForPage(w, 10003));
    EXPECT_TRUE(w.MemoStatus->toPlainText().contains("* " + program + "/main.txt"));
    EXPECT_FALSE(QFileInfo::exists(record + "/args")) << "the updater starts only when the user confirms";

    // This second click on Continue is the confirmation that starts the updater; the one before it
    // only downloaded the file and wrote the parameter file.
    QTest::mouseClick(w.ButContinue, Qt::LeftButton);
    EXPECT_EQ(w.Answer(w.result()), 1);
    ASSERT_TRUE(WaitForFile(record + "/args"));
    const QString paramFile = updaterFolder + "/Patchrun.dta";
    // The window starts the updater with what the run handed over.
    EXPECT_EQ(RecordedArguments(), (QStringList{"/autoshutdown", "/shutdownpid:0", "/file:" + paramFile, "/vexoprog:kivo",
                                                "/webliftpath:" + updaterFolder, "/restart:" + program + "/KIVO"}));
    cFileInfoLst handed;
    handed.LoadFromParamFile(record + "/param.dta");
    ASSERT_EQ(handed.Count(), 1);
    EXPECT_EQ(kivotest::ReadFile(handed[0].GetSource()), "new main");
}

TEST_F(UpdateStatusWindow, ARunThatFindsAllCurrentRecordsTheUpdateDate)
{
    // Needed when the server is asked; current once the user runs the update.
    const QString target = program + "/lib.so";
    ServeProgram({{"lib.so", "x", cFileInfo::ByFileVersion}});
    TFrmUpdateStatus w(nullptr, task, 0, "kivo");
    w.open();
    ASSERT_TRUE(WaitForPage(w, 10014));
    // Placed after the window has found the update but before the run, which checks again and now
    // finds a file version that counts as current. The run then has nothing to fetch and shows the
    // page 10041.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/libVexoWeblift.so"), target));
    QTest::mouseClick(w.ButContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitForPage(w, 10041));
    EXPECT_EQ(w.Answer(w.result()), 0) << "Continue closes this page with Cancel";
    QTest::mouseClick(w.ButContinue, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());

    platform::IniFile main(updaterFolder.left(0) + platform::ToNativePath("C:\\KALWIN\\TXDAT") + "/TXINIT.INI");
    double recorded = 0;
    ASSERT_TRUE(weblift::ParseDateTimeText(main.ReadString("Webrenew", "kivo", ""), recorded));
    // Both values are in days, so 0.01 allows about 14 minutes between the recording and this
    // check.
    EXPECT_NEAR(recorded, weblift::Now(), 0.01);
    EXPECT_FALSE(main.ValueExists("Webrenew", "kivo_Year")) << "a key without a year writes none";
    EXPECT_NEAR(weblift::LastAutoUpdateDate("kivo", ""), recorded, 1e-6);
    // The update was recorded without a year, so a question for 2019 gets the starting date in
    // 1900 and not today's. The bound is one day after that date.
    EXPECT_LT(weblift::LastAutoUpdateDate("kivo", "2019"), 1.0 + weblift::ToDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
}

class UpdateQueries : public UpdateStatusWindow {
protected:
    // Stands in for the connection test and reports that there is none. It is static because its
    // plain address is handed over.
    static bool Offline() { return false; }
};

TEST_F(UpdateQueries, TheAutomaticRequestAnswersTheSizeAndTimeOfWhatIsToFetch)
{
    ServeProgram({{"a.txt", QByteArray(1500, 'a')}, {"b.txt", QByteArray(2500, 'b')}});
    char bytes[30];
    char seconds[50];
    // Filling both buffers with "x" makes visible what the call writes: even a refused task number
    // must leave two empty strings, not the old bytes.
    std::memset(bytes, 'x', sizeof bytes);
    std::memset(seconds, 'x', sizeof seconds);
    EXPECT_EQ(weblift::AutoUpdateRequest(task + 1, "kivo", bytes, sizeof bytes, seconds, sizeof seconds), -101);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(seconds[0], 0);

    // 1500 and 2500 bytes make 4000. At 50000 bytes a second that is 0.08 seconds, which is
    // reported as 1 and not as 0.
    ASSERT_EQ(weblift::AutoUpdateRequest(task, "kivo", bytes, sizeof bytes, seconds, sizeof seconds), 1);
    EXPECT_STREQ(bytes, "4000");
    EXPECT_STREQ(seconds, "1") << "no speed samples yet: 50000 bytes a second";
    // Four digits and 26 zero bytes fill the 30: the call clears the buffer to its end and does
    // not just terminate the text.
    EXPECT_EQ(QByteArray(bytes, sizeof bytes), QByteArray("4000") + QByteArray(26, '\0'));
    // Even "0" needs two bytes.
    EXPECT_EQ(weblift::AutoUpdateRequest(task, "kivo", bytes, 1, seconds, sizeof seconds), -5);
    // The size is written before the buffer for the seconds is checked, so it stays valid although
    // the call fails.
    EXPECT_EQ(weblift::AutoUpdateRequest(task, "kivo", bytes, sizeof bytes, seconds, 1), -5);
    EXPECT_STREQ(bytes, "4000") << "the size stays written";

    // A sub key other than the one of the last update makes every listed file a candidate.
    weblifttest::WriteMainSettings("[Login]\nEXEPfad=C:\\KALWIN\\THERMOX\n[Webrenew]\nkivo=01.06.2024\nkivo_Year=2018\n");
    EXPECT_NEAR(weblift::LastAutoUpdateDate("kivo", ""), weblift::ToDateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0))), 1e-9);
    EXPECT_NEAR(weblift::LastAutoUpdateDate("kivo", "2018"), weblift::ToDateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0))),
                1e-9);
    EXPECT_NEAR(weblift::LastAutoUpdateDate("kivo", "2019"), weblift::ToDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
                1e-9);
    // The listed files are of 1 January 2024 and the recorded update is of 1 June, so nothing is
    // left to fetch and the size is "0".
    EXPECT_EQ(weblift::AutoUpdateRequest(task, "kivo", bytes, sizeof bytes, seconds, sizeof seconds), 0)
        << "the files are older than the last update";
    EXPECT_STREQ(bytes, "0");
}

TEST_F(UpdateQueries, VersionFileAndValueQueries)
{
    // The announced version lies 0.000005 above 2, inside the tolerance of 0.00001, so "2" counts
    // as current while "1.9" does not. Text that is no number gives -5.
    ServeProgram({{"a.txt", "a"}, {"b.txt", "b"}},
                 "allowautoupdate=1\nprogversion=2.000005\n%%vardatastart%%\nmotd=Hallo\n%%vardataend%%\n");
    EXPECT_EQ(weblift::HasProgramUpdate(task, "kivo", "2", 1), 0) << "within 0.00001";
    EXPECT_EQ(weblift::HasProgramUpdate(task, "kivo", "1.9", 1), 1);
    EXPECT_EQ(weblift::HasProgramUpdate(task, "kivo", "zwei", 1), -5);
    EXPECT_FALSE(LibraryState().lastErrorText.isEmpty());
    // The result is the number of files newer than the date. Both are listed for 1 January 2024,
    // so 31 December gives 2 and 2 January gives 0. Dates must be written day first with dots.
    EXPECT_EQ(weblift::HasFileUpdate(task, "kivo", "31.12.2023", 1), 2);
    EXPECT_EQ(weblift::HasFileUpdate(task, "kivo", "02.01.2024", 1), 0);
    EXPECT_EQ(weblift::HasFileUpdate(task, "kivo", "2023-12-31", 1), -5);

    // "Hallo" needs five bytes and a terminating zero, so 6 just fits and 5 is refused. An unknown
    // name is no error and gives an empty text.
    char value[6];
    EXPECT_EQ(weblift::GetDataUpdate(task, "kivo", "motd", value, sizeof value, 1), 0);
    EXPECT_STREQ(value, "Hallo");
    EXPECT_EQ(weblift::GetDataUpdate(task, "kivo", "motd", value, 5, 1), -5);
    EXPECT_EQ(weblift::GetDataUpdate(task, "kivo", "none", value, sizeof value, 1), 0);
    EXPECT_STREQ(value, "");

    // Without a connection the checking queries stop before any other work.
    Reread();
    // The last argument of these queries decides: with 0 the connection is tested first and the
    // call ends with -2, with 1 the test is skipped. That is why the final query here succeeds
    // while the override still reports no connection.
    weblift::OverrideConnectionTest(&Offline);
    const int requests = server.Requests().size();
    EXPECT_EQ(weblift::HasProgramUpdate(task, "kivo", "1", 0), -2);
    EXPECT_EQ(weblift::HasFileUpdate(task, "kivo", "01.01.2000", 0), -2);
    EXPECT_EQ(weblift::GetDataUpdate(task, "kivo", "motd", value, sizeof value, 0), -2);
    EXPECT_EQ(server.Requests().size(), requests);
    EXPECT_EQ(weblift::HasProgramUpdate(task, "kivo", "1", 1), 1);

    // A server that delivers lists which cannot be read answers with its error, not with "none".
    Reread();
    // The mark names a folder without a file list. Even the query for a value, which is present in
    // the info file, then answers -9.
    server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\n%%vardatastart%%\nmotd=Hallo\n%%vardataend%%\n"
                                "%%filemarkstart%%\n240101_000000=missing\n%%filemarkend%%\n");
    EXPECT_EQ(weblift::HasFileUpdate(task, "kivo", "31.12.2023", 1), -9);
    EXPECT_EQ(weblift::GetDataUpdate(task, "kivo", "motd", value, sizeof value, 1), -9);
}

TEST_F(UpdateQueries, AllServerFilesOfAProgramShareOneTimeBudget)
{
    // The limits are shared by the whole process, so they are saved here and put back at the end.
    const tTransferLimits saved = TransferLimits();
    TransferLimits().serverFileSeconds = 3;
    // The info file comes at once; the three lists it names come slowly (20 KiB a second), each
    // within the bound of one file (2 s of 3), all three not (6 s).
    server.Put("dl/prglinks.txt", ("kivo=" + server.Url("slow/kivo/") + "\n").toUtf8());
    Reread();
    GetServerInfoFileCache().Insert(server.Url("slow/kivo/info.txt"),
                                    "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n%%filemarkstart%%\n"
                                    "240101_000000=a\n240102_000000=b\n240103_000000=c\n%%filemarkend%%\n");
    QByteArray filler;
    // Adds lines of 101 bytes until 40 KiB are reached, which happens with 406 lines or 41006
    // bytes. At 20 KiB a second one such list takes about 2 seconds.
    while (filler.size() < 40 * 1024)
        filler += "=" + QByteArray(99, '#') + "\n";
    for (const char* folder : {"a", "b", "c"})
        server.Put(QString("kivo/%1/filelist.txt").arg(folder), "filelist\n" + filler);
    QElapsedTimer clock;
    clock.start();
    char bytes[30];
    char seconds[50];
    EXPECT_NE(weblift::AutoUpdateRequest(task, "kivo", bytes, sizeof bytes, seconds, sizeof seconds), 1);
    // The three lists in full would take about 6 seconds, so a call that ends below 5.5 was
    // stopped by the shared budget.
    EXPECT_LT(clock.elapsed(), 5500) << "one budget of 3 s, not 3 s for each list";
    TransferLimits() = saved;
}

TEST_F(UpdateQueries, SingleFilesAndTheProgramFileAreDownloaded)
{
    ServeProgram({{"a.txt", "first", cFileInfo::ByDate}, {"b.txt", "second"}}, "allowautoupdate=1\nprogfilename=KIVO.new\n");
    server.Put("kivo/KIVO.new", "new program");
    const QString folder = kivotest::NewFolder("fetched");
    char name[200];
    int32_t kind = -1;
    // The index counts from 0 in list order, so 1 is b.txt. The content goes to the path the
    // caller gives, while "name" receives the place where the program expects the file.
    ASSERT_EQ(weblift::GetFile(task, "kivo", "31.12.2023", 1, (folder + "/b").toUtf8(), name, sizeof name, &kind), 0);
    EXPECT_EQ(kivotest::ReadFile(folder + "/b"), "second");
    EXPECT_EQ(QString::fromUtf8(name), program + "/b.txt");
    EXPECT_EQ(kind, int(cFileInfo::Always));

    // A file that is not what the list says never takes the caller's name; one that would be run
    // is not fetched without its digest.
    Reread();
    ServeProgram({{"a.txt", "first", cFileInfo::ByDate},
                  {"b.txt", "second", cFileInfo::Always, 9},
                  {"c.so", "lib", cFileInfo::Always, -1, "-"},
                  {"d.txt", "changed", cFileInfo::Always, -1, QByteArray(64, 'e')}},
                 "allowautoupdate=1\nprogfilename=KIVO.new\n");
    // Three ways to be refused: 9 bytes listed for a content of 6, a library without digest, and a
    // digest that does not fit. In all three the result is -13, the kind is set to 0 and no file
    // appears under the caller's name.
    for (const int index : {1, 2, 3}) {
        SCOPED_TRACE(index);
        const QString bad = folder + "/bad" + QString::number(index);
        EXPECT_EQ(weblift::GetFile(task, "kivo", "31.12.2023", index, bad.toUtf8(), name, sizeof name, &kind), -13);
        EXPECT_EQ(kind, 0);
        EXPECT_FALSE(QFileInfo::exists(bad));
    }
    EXPECT_TRUE(server.Requests().filter("c.so").isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"b"}) << "nothing is left beside the target";

    const QByteArray target = (program + "/a.txt").toUtf8();
    EXPECT_EQ(weblift::GetFile(task, "kivo", "31.12.2023", 4, (folder + "/c").toUtf8(), name, sizeof name, &kind), -6);
    // The buffer size passed is the length of the path without room for the terminating zero, so
    // it is one byte short. The index 4 in the call before lies one past the last of the four
    // files.
    EXPECT_EQ(weblift::GetFile(task, "kivo", "31.12.2023", 0, (folder + "/a").toUtf8(), name, int(target.size()), &kind), -5);
    EXPECT_EQ(kind, 0);
    // The failed calls must also have taken back their entry in the count of running downloads.
    EXPECT_EQ(LibraryState().runningDownloads, 0);
    EXPECT_FALSE(QFileInfo::exists(folder + "/a"));

    // The program file is run: without its digest it is not fetched, and a file that is not the
    // announced one does not stay.
    int32_t resultKind = -1;
    EXPECT_EQ(weblift::DownloadProgram(task, "kivo", "", (folder + "/KIVO").toUtf8(), 0, &resultKind), -13);
    EXPECT_EQ(resultKind, 0);
    EXPECT_TRUE(server.Requests().filter("KIVO.new").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + "/KIVO"));
    const QByteArray digest = QCryptographicHash::hash("new program", QCryptographicHash::Sha256).toHex();
    // The wrong digest comes first because its refused file does not stay. After the successful
    // second pass the target exists, and a further download to it is refused with -10.
    for (const QByteArray& announced : {QByteArray(64, 'e'), digest}) {
        Reread();
        ServeProgram({{"a.txt", "first", cFileInfo::ByDate}},
                     "allowautoupdate=1\nprogfilename=KIVO.new\nprogfiledigest=" + announced + "\n");
        server.Put("kivo/KIVO.new", "new program");
        const int32_t expected = announced == digest ? 0 : -13;
        EXPECT_EQ(weblift::DownloadProgram(task, "kivo", "", (folder + "/KIVO").toUtf8(), 0, &resultKind), expected);
        EXPECT_EQ(resultKind, expected == 0 ? 2 : 0);
        EXPECT_EQ(QFileInfo::exists(folder + "/KIVO"), expected == 0);
    }
    EXPECT_EQ(kivotest::ReadFile(folder + "/KIVO"), "new program");
    // A download that fails (its target exists now) hands nothing to the updater.
    EXPECT_EQ(weblift::DownloadProgram(task, "kivo", "", (folder + "/KIVO").toUtf8(), 4711, &resultKind), -10);
    EXPECT_EQ(resultKind, 0);
    EXPECT_EQ(LibraryState().runningDownloads, 0);
}

} // namespace
