/*
 * Checks how server info files are read into a cUpdateStatus and what the result then answers.
 * Most tests put an info file and the lists it names into the server file cache and let the
 * constructor read them, so the lists must be in place before Read is called. The tests near the
 * end go through GetUpdateStatusList and a local web server instead, which brings in real
 * requests, stored results and failures. Trouble shows as error -9 or, for a plain http request,
 * as an exception. Cache, settings and program folder are reached through global functions, so a
 * test sets what it depends on before it reads.
 */
#include "weblift/ClsUpdateStatus.h"

#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/WebliftBase.h"
#include "weblift/tests/WebliftTestServer.h"
#include "weblift/tests/WebliftTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kInfo = "https://upd.example/kivo/info.txt";
// Has the length a list line needs in its digest field; the three characters "abc" in the same
// place make the list invalid further down.
const QString kDigest(64, u'c');

// Gives a moment as the number that keys the lists. One day counts as 1, so a stamp at noon is the
// date plus 0.5 and one second is 1.0 / 86400.
double StatusDate(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return weblift::ToDateTime(QDateTime(QDate(y, m, d), QTime(hh, mm, ss)));
}

// The address must match the one the reader builds, character for character, doubled slashes and
// ".." included. Several tests serve the same address again and rely on the new content being
// read.
void Serve(const QString& url, const QByteArray& content)
{
    GetServerInfoFileCache().Insert(url, content);
}

// Puts the two lines in front that a valid info file starts with. The body must add at least one
// line, because a file of only these two lines is refused with -9.
QByteArray Info(const QByteArray& body)
{
    return "vexowebliftinfo\nfileversion=1.0\n" + body;
}

// The constructor does all the reading, so the lists named in the info file have to be served
// beforehand. The outcome is found in GetError. Each call replaces the content at kInfo, while a
// status read earlier keeps its values.
std::unique_ptr<cUpdateStatus> Read(const QByteArray& info)
{
    Serve(kInfo, info);
    return std::make_unique<cUpdateStatus>("kivo", kInfo, nullptr);
}

class UpdateStatus : public ::testing::Test {
protected:
    void SetUp() override { weblifttest::UseSettings(""); }
};

// Plain key lines and the lines between the vardata marks are separate sets: "progversion=9"
// inside the section must not touch the 2.15 above it. Unknown keys and lines without "=" are
// passed over without an error.
TEST_F(UpdateStatus, KeyLinesAndVarDataFillTheStatus)
{
    const auto s = Read(Info("progversion=2.15\ndbversion=3\nallowautoupdate=1\ncompression=1\n"
                             "progfilename=setup.exe\nunknown=1\nno sign here\n"
                             "%%vardatastart%%\nnews=first\xA2second\nnews=again\nprogversion=9\nplain\n%%vardataend%%\n"
                             "allowautoupdate = 0\n"));
    EXPECT_EQ(s->GetError(), 0);
    EXPECT_DOUBLE_EQ(s->GetFileVersion(), 1.0);
    EXPECT_DOUBLE_EQ(s->GetProgVersion(), 2.15);
    EXPECT_DOUBLE_EQ(s->GetDbVersion(), 3);
    EXPECT_TRUE(s->GetAllowAutoUpdate()) << "a key with blanks around \"=\" is another key";
    EXPECT_EQ(s->GetCompression(), 1);
    EXPECT_EQ(s->GetProgFileName(), "https://upd.example/kivo/setup.exe");
    // The byte A2 stands for a line break within one value and comes back as CR LF. Of the two
    // "news" lines the first one counts.
    EXPECT_EQ(s->GetVarData("news"), "first\r\nsecond");
    EXPECT_EQ(s->GetVarData("progversion"), "9");
    EXPECT_EQ(s->GetVarData(""), "");
    EXPECT_EQ(s->GetVarData("missing"), "");
    EXPECT_TRUE(s->IsHttps());

    // Only a bare file name gets the folder of the info file in front. A name with a drive or with
    // its own scheme is kept as written.
    EXPECT_EQ(Read(Info("progfilename=C:\\x\\setup.exe\n"))->GetProgFileName(), "C:\\x\\setup.exe");
    EXPECT_EQ(Read(Info("progfilename=https://other/setup.exe\n"))->GetProgFileName(), "https://other/setup.exe");
    // Values that are not numbers count as off or 0 for these two keys and are no error, whereas
    // the same in "progversion" makes the whole file invalid.
    EXPECT_FALSE(Read(Info("allowautoupdate=yes\n"))->GetAllowAutoUpdate());
    EXPECT_EQ(Read(Info("compression=zlib\n"))->GetCompression(), 0);
}

TEST_F(UpdateStatus, InvalidInfoFilesGiveMinusNineAndStopReading)
{
    struct Case {
        const char* name;
        QByteArray info;
        int error;
    };
    // The line "x" brings a case to three lines, so that it is not refused for its length alone.
    // The lowest accepted format lies between 0.98 and 0.99. A start mark inside another open
    // section is an error, but an end mark without an open section is passed over.
    const Case cases[] = {
        {"two lines", "vexowebliftinfo\nfileversion=1.0\n", -9},
        {"first line with a blank", "vexowebliftinfo \nfileversion=1.0\nx\n", -9},
        {"first line in capitals", "VEXOWEBLIFTINFO\nfileversion=1.0\nx\n", -9},
        {"format 0.99", "vexowebliftinfo\nfileversion=0.99\nx\n", 0},
        {"format 0.98", "vexowebliftinfo\nfileversion=0.98\nprogversion=5\n", -9},
        {"regional comma", "vexowebliftinfo\nfileversion=1,5\nx\n", -9},
        {"version not a number", "vexowebliftinfo\nprogversion=new\nx\n", -9},
        {"other mark inside a file mark", "vexowebliftinfo\nx\n%%filemarkstart%%\n%%dllmarkstart%%\n", -9},
        {"end of a closed section", "vexowebliftinfo\nx\n%%dllmarkend%%\n%%filemarkend%%\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = Read(c.info);
        EXPECT_EQ(s->GetError(), c.error);
        EXPECT_DOUBLE_EQ(s->GetProgVersion(), 0) << "nothing after the error is read";
    }
    // Not loaded at all.
    EXPECT_EQ(cUpdateStatus("kivo", "https://127.0.0.1:1/none/info.txt", nullptr).GetError(), -9);
    // No program folder: nothing is read, not even an "info.txt" of the current folder.
    EXPECT_EQ(cUpdateStatus("kivo", "", nullptr).GetError(), -9);
}

// Follows a mark line from its stamp and folder to the list it loads. File and setup marks both
// load "filelist.txt", library marks load "dlllist.txt". In "sub/../other" the step back is
// resolved to "other", but the leading ".." of "../common" has nothing before it to remove and
// stays in the address.
TEST_F(UpdateStatus, MarkLinesNameStampedListsBesideTheInfoFile)
{
    const QByteArray list = "filelist\nA.DLL=256,${mypath}\\A.DLL,10,0,01.03.2024 10:00:00,1.0.0.1\n";
    Serve("https://upd.example/kivo/240301/filelist.txt", list);
    Serve("https://upd.example/kivo/other/filelist.txt", list);
    Serve("https://upd.example/kivo/../common/dlllist.txt", "dlllist\n=1,lib,5,0,01.03.2024,2.0\n");
    const auto s = Read(Info("%%filemarkstart%%\n240301_120000=240301\n240302_000000=sub/../other\n%%filemarkend%%\n"
                             "%%setupmarkstart%%\n240303_000001=240301\n%%setupmarkend%%\n"
                             "%%dllmarkstart%%\n240301_00005=../common\n%%dllmarkend%%\n"));
    ASSERT_EQ(s->GetError(), 0);
    ASSERT_EQ(s->FileLists().size(), 2u);
    // The time part is hhmmss: 120000 is noon, half a day after the date.
    EXPECT_DOUBLE_EQ(s->FileLists().begin()->first, StatusDate(2024, 3, 1) + 0.5);
    EXPECT_EQ(s->FileLists().begin()->second->GetName(), "https://upd.example/kivo/240301/");
    EXPECT_EQ((*s->FileLists().begin()->second)[0].GetSource(), "https://upd.example/kivo/240301/A.DLL");
    EXPECT_EQ((*s->FileLists().begin()->second)[0].GetTargetPath(), platform::ProgramFolder() + "A.DLL");
    EXPECT_DOUBLE_EQ(s->SetupLists().begin()->first, StatusDate(2024, 3, 3) + 1.0 / 86400);
    ASSERT_EQ(s->DllLists().size(), 1u);
    // The five digits of a library mark are a sequence and not a time: 00005 adds 5 / 10000 of a
    // day. The sum of two doubles may be off in the last digits, hence the tolerance.
    EXPECT_NEAR(s->DllLists().begin()->first, StatusDate(2024, 3, 1) + 0.0005, 1e-9);
    const cFileInfo& lib = (*s->DllLists().begin()->second)[0];
    // This library line has an empty name before its "=", so the address ends after the folder and
    // its slash. A file list drops such a line, a library list keeps it.
    EXPECT_EQ(lib.GetSource(), "https://upd.example/kivo/../common//");
    EXPECT_EQ(lib.GetTargetPath(), "lib");
    // Missing parts of a version are filled with zeros.
    EXPECT_EQ(lib.GetVersion(), (tFileVersion{2, 0, 0, 0}));

    // The same stamp twice: the first list stays.
    Serve("https://upd.example/kivo/b/filelist.txt", "filelist\nB=0,${mypath}\\B,1,0,01.01.2024,1\n");
    // The list in "b" is valid on its own, so only the repeated stamp can keep it out, and that is
    // no error.
    const auto twice = Read(Info("%%filemarkstart%%\n240301_120000=240301\n240301_120000=b\n%%filemarkend%%\n"));
    EXPECT_EQ(twice->GetError(), 0);
    ASSERT_EQ(twice->FileLists().size(), 1u);
    EXPECT_EQ(twice->FileLists().begin()->second->GetName(), "https://upd.example/kivo/240301/");
}

TEST_F(UpdateStatus, BadMarkLinesAndListsGiveMinusNine)
{
    Serve("https://upd.example/kivo/ok/filelist.txt", "filelist\nA=0,${mypath}\\A,1,0,01.01.2024,1\n");
    // A slash is appended to the folder even if it already ends in one, so "ok/" is looked up with
    // two slashes.
    Serve("https://upd.example/kivo/ok//dlllist.txt", "dlllist\nA=0,x,1,0,01.01.2024,1\n");
    // The header alone is not a list: without a line after it the status gets -9.
    Serve("https://upd.example/kivo/only/filelist.txt", "filelist\n");
    Serve("https://upd.example/kivo/case/filelist.txt", "FileList\nA=0,${mypath}\\A,1,0,01.01.2024,1\n");
    struct Case {
        const char* name;
        QByteArray section;
        int error;
    };
    // The sections are left open at the end of the file, which is accepted. Dates and times need
    // six digits each and library sequences five, and 241301 fails because there is no month 13.
    // The year 99 has to be read as 2099, since as 1999 the list would be old and accepted. A time
    // later today is still allowed, two days ahead is not; tomorrow is not covered.
    const Case cases[] = {
        {"file mark", "%%filemarkstart%%\n240101_000000=ok\n", 0},
        {"date of 5", "%%filemarkstart%%\n24010_000000=ok\n", -9},
        {"time of 5", "%%filemarkstart%%\n240101_00000=ok\n", -9},
        {"no date", "%%filemarkstart%%\n241301_000000=ok\n", -9},
        {"time not a number", "%%setupmarkstart%%\n240101_12ab00=ok\n", -9},
        {"list of one line", "%%filemarkstart%%\n240101_000000=only\n", -9},
        {"list header case", "%%filemarkstart%%\n240101_000000=case\n", -9},
        {"missing list", "%%filemarkstart%%\n240101_000000=none\n", -9},
        {"dll sequence of 5", "%%dllmarkstart%%\n240101_00001=ok/\n", 0},
        {"dll sequence of 6", "%%dllmarkstart%%\n240101_000001=ok/\n", -9},
        // A list stamped in the future would be newer than every update to come.
        {"file list of 2099", "%%filemarkstart%%\n991231_000000=ok\n", -9},
        {"setup list of 2099", "%%setupmarkstart%%\n991231_000000=ok\n", -9},
        {"library list of 2099", "%%dllmarkstart%%\n991231_00001=ok/\n", -9},
        {"today, late", "%%filemarkstart%%\n" + QDate::currentDate().toString("yyMMdd").toLatin1() + "_235959=ok\n", 0},
        {"the day after tomorrow",
         "%%filemarkstart%%\n" + QDate::currentDate().addDays(2).toString("yyMMdd").toLatin1() + "_000000=ok\n", -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases of 2099 share the stamp 991231 and follow each other, so a text left from one
        // would satisfy the check of the next.
        LibraryState().lastErrorText.clear();
        EXPECT_EQ(Read(Info(c.section))->GetError(), c.error);
        if (QByteArray(c.name).contains("2099")) {
            EXPECT_TRUE(LibraryState().lastErrorText.contains("991231")) << "the user learns which list";
        }
    }
}

// One list covers the forms a line may take. Seven lines give four entries: the one without a name
// and the one without "=" are dropped, and the last replaces the first.
TEST_F(UpdateStatus, FileListLinesBecomeEntriesWithConfinedTargets)
{
    // ${offpath} takes its folder from this setting, so it has to be written before the list is
    // read.
    weblifttest::WriteMainSettings("[Login]\nOffPfad=C:\\Angebote\n");
    const QString mine = platform::ProgramFolder();
    Serve("https://upd.example/kivo/l/filelist.txt", "filelist\n"
                                                     "A.DLL=256,  ${mypath}\\A.DLL  ,3000000000,32,05.03.2024 14:07:09,2.4.0.117,"
                                                         + kDigest.toLatin1()
                                                         + "\n"
                                                           "=1,${mypath}\\skipped,1,0,01.01.2024\n"
                                                           "no sign\n"
                                                           "B.DAT=1024,${offpath}\\b.dat,,y,01.01.2024,1.2\n"
                                                           "C.DAT=128,${adrpath}\\c.dat,5,0,01.01.2024 00:00\n"
                                                           "D=0,,7,0,01.01.2024\n"
                                                           "a.dll=256,${mypath}\\a.DLL,1,0,01.01.2024,2.4.0.118\n");
    const auto s = Read(Info("%%filemarkstart%%\n240101_000000=l\n%%filemarkend%%\n"));
    ASSERT_EQ(s->GetError(), 0);
    const cFileInfoLst& list = *s->FileLists().begin()->second;
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0].GetSource(), "https://upd.example/kivo/l/a.dll") << "newer by version: replaced in place";
    EXPECT_EQ(list[0].GetTargetPath(), mine + "a.DLL");
    EXPECT_EQ(list[0].GetVersion(), (tFileVersion{2, 4, 0, 118}));
    EXPECT_EQ(list[1].GetTargetPath(), platform::ToNativePath("C:\\Angebote") + "/b.dat");
    // The size field of this line is empty. It counts as 1 byte, so IsSizeKnown must be asked
    // before the size is compared with a real file. The attribute "y" is not a number and becomes
    // 0.
    EXPECT_EQ(list[1].GetSize(), 1u);
    EXPECT_FALSE(list[1].IsSizeKnown()) << "an older list leaves the size out";
    EXPECT_TRUE(list[0].IsSizeKnown());
    EXPECT_EQ(list[1].GetAttributes(), 0);
    EXPECT_EQ(list[1].GetVersion(), (tFileVersion{1, 2, 0, 0}));
    // The settings written above give no folder for ${adrpath}, and a fixed default folder is
    // expected.
    EXPECT_EQ(list[2].GetTargetPath(), platform::ToNativePath("C:\\KALWIN\\THERMOX") + "/c.dat");
    // An empty target is allowed and stays empty, while a target that is filled in has to resolve
    // to a permitted folder.
    EXPECT_EQ(list[3].GetTargetPath(), "");
    EXPECT_EQ(list[3].GetSize(), 7u);

    // The first line before the merge: size of 3 GB, digest and date kept.
    Serve("https://upd.example/kivo/m/filelist.txt",
          "filelist\nA.DLL=256,${mypath}\\A.DLL,3000000000,32,05.03.2024 14:07:09,2.4.0.117," + kDigest.toLatin1() + "\n");
    const auto one = Read(Info("%%filemarkstart%%\n240101_000000=m\n"));
    const cFileInfo& a = (*one->FileLists().begin()->second)[0];
    // 3000000000 is above 2147483647, the largest signed 32-bit number, so the size must not pass
    // through a signed int on its way.
    EXPECT_EQ(a.GetSize(), 3000000000u);
    EXPECT_EQ(a.GetAttributes(), 32);
    EXPECT_DOUBLE_EQ(a.GetDateTime(), StatusDate(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(a.GetDigest(), kDigest.toLatin1());
}

// A single bad target refuses the whole list, and with it the status, so that no part of such a
// list can be used.
TEST_F(UpdateStatus, TargetsOutsideTheInstallationMakeTheListInvalid)
{
    // Refused are absolute paths, names without a placeholder, system folders and placeholders
    // that stay unresolved, even after a valid one. A ".." is refused wherever it stands:
    // "sub\..\x.dll" would end up inside the folder and is still not taken. The two folders of the
    // user's data are open only for certain subfolders, as the accepted targets further down show.
    const QString bad[] = {
        "C:\\Windows\\evil.dll",
        "/usr/lib/evil.so",
        "evil.dll",
        "${mypath}\\..\\evil.dll",
        "${mypath}\\sub\\..\\x.dll",
        "${winpath}\\evil.dll",
        "${syspath}\\evil.dll",
        "${sys32path}\\evil.dll",
        "${unknown}\\x",
        "${mypath}${unknown}",
        "${localappdatapath}\\applications\\evil.desktop",
        "${appdatapath}\\evil",
    };
    for (const QString& target : bad) {
        SCOPED_TRACE(target.toStdString());
        Serve("https://upd.example/kivo/t/filelist.txt", "filelist\nX=0," + target.toUtf8() + ",1,0,01.01.2024\n");
        const auto s = Read(Info("%%filemarkstart%%\n240101_000000=t\n"));
        EXPECT_EQ(s->GetError(), -9);
        EXPECT_TRUE(s->FileLists().empty());
    }
    // The placeholder values are read once and handed to each ResolveTarget call, which returns
    // whether the target is permitted and puts the path into its last argument.
    const auto values = cUpdateStatus::ReadPathValues();
    QString target;
    // A folder of the installation that is a link to elsewhere: what lies below it is outside.
    const QString outside = kivotest::NewFolder("outside");
    const QString linked = platform::ProgramFolder() + "linked";
    // QFile::link fails if the name already exists, so a link left from an earlier run has to go
    // first. Removing a link leaves the folder it points to alone.
    QFile::remove(linked);
    ASSERT_TRUE(QFile::link(outside, linked));
    // In the second target the folder "new" does not exist yet. The link has to be noticed at a
    // parent folder, as a path that does not exist cannot be resolved as a whole.
    for (const QString& written : {QString("${mypath}\\linked\\evil.so"), QString("${mypath}\\linked\\new\\evil.so")}) {
        SCOPED_TRACE(written.toStdString());
        EXPECT_FALSE(cUpdateStatus::ResolveTarget(written, values, target));
        Serve("https://upd.example/kivo/t/filelist.txt", "filelist\nX=0," + written.toUtf8() + ",1,0,01.01.2024\n");
        EXPECT_EQ(Read(Info("%%filemarkstart%%\n240101_000000=t\n"))->GetError(), -9);
    }
    // The link lies in the program's own folder, where other tests would meet it.
    QFile::remove(linked);
    EXPECT_TRUE(cUpdateStatus::ResolveTarget("${localappdatapath}\\VEXO\\KIVO\\x.ini", values, target));
    // The resolved path uses "/" although the list writes backslashes.
    EXPECT_EQ(target, *platform::KnownFolderPath(platform::KnownFolder::LocalAppData) + "/VEXO/KIVO/x.ini");
    EXPECT_TRUE(cUpdateStatus::ResolveTarget("${appdatapath}\\VEXO\\x", values, target));
    // Server dates and digests have one form.
    for (const QByteArray& line :
         {QByteArray("X=0,${mypath}\\x,1,0,2024-01-01,1"), QByteArray("X=0,${mypath}\\x,1,0,,1"),
          QByteArray("X=0,${mypath}\\x,1,0,31.02.2024,1"), QByteArray("X=0,${mypath}\\x,1,0,01.01.2024,1,abc"),
          // A size is a whole number of bytes within 32 bits, or the line is refused.
          QByteArray("X=0,${mypath}\\x,-9,0,01.01.2024,1"), QByteArray("X=0,${mypath}\\x,1'024,0,01.01.2024,1"),
          QByteArray("X=0,${mypath}\\x,4294967296,0,01.01.2024,1"), QByteArray("X=0,${mypath}\\x,x,0,01.01.2024,1")}) {
        // 31.02.2024 has the right form but is no real day. 4294967296 is 2 to the power of 32,
        // one above the largest size accepted. An empty date is refused, unlike an empty size.
        SCOPED_TRACE(line.constData());
        Serve("https://upd.example/kivo/t/filelist.txt", "filelist\n" + line + "\n");
        EXPECT_EQ(Read(Info("%%filemarkstart%%\n240101_000000=t\n"))->GetError(), -9);
    }
}

TEST_F(UpdateStatus, NormalizeUrlCollapsesFoldersAndAlwaysEnds)
{
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"http://h\\a\\b\\..\\c", "http://h/a/c"},
        {"https://h/a/b/../c", "https://h/a/c"},
        {"https://h\\a\\..\\c", "https://h\\a\\..\\c"},
        {"../common", "../common"},
        {"a/../b", "a/b"},
        {"/../x", "/x"},
        {"x/../../y", "x/y"},
        {"a/b/c/../../d", "a/d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cUpdateStatus::NormalizeUrl(c.in), c.out) << c.in.toStdString();
    QString before, after;
    cUpdateStatus::SplitAt("=x", u'=', before, after);
    EXPECT_EQ(before, "");
    // A separator at the first position gives an empty first part and is still a split. Without a
    // separator both parts are empty, so the text itself does not come back in either of them.
    EXPECT_EQ(after, "x");
    cUpdateStatus::SplitAt("ab", u'=', before, after);
    EXPECT_EQ(before + after, "");
    // The replacement contains the searched text. The search has to go on behind what was
    // inserted, or it would find "info.txt" again without end.
    EXPECT_EQ(cUpdateStatus::ReplaceAll("info.txt/info.txt", "info.txt", "info.txt2"), "info.txt2/info.txt2");
}

// A folder name of a server's info file is outside input: megabytes of "/.." must not cost a copy
// of the whole address per step.
TEST_F(UpdateStatus, NormalizeUrlOfMegabyteAddressesIsLinear)
{
    // Gives addresses of about two million characters: 400000 folders of two and as many steps
    // back of three. No time is measured here; a copy of the address per step would show as a very
    // long run.
    const int steps = 400'000;
    const QString folders = "https://h" + QString("/f").repeated(steps) + QString("/..").repeated(steps) + "/x";
    EXPECT_EQ(cUpdateStatus::NormalizeUrl(folders), "https://h/x");
    // There is no folder to remove here, so each of the 400000 steps is dropped and the long first
    // part stays.
    const QString noFolder = QString("a").repeated(steps) + QString("/..").repeated(steps) + "/x";
    EXPECT_EQ(cUpdateStatus::NormalizeUrl(noFolder), QString("a").repeated(steps) + "/x");
    const QString backslashes = "http://h" + QString("\\f").repeated(steps) + QString("\\..").repeated(steps) + "\\y";
    EXPECT_EQ(cUpdateStatus::NormalizeUrl(backslashes), "http://h/y");
}

TEST_F(UpdateStatus, NewerListsAnswerWhichFilesAreNewAndNeeded)
{
    const QString dir = kivotest::NewFolder();
    // A binary of this build carries the project version; a catalogue file its data version.
    const QString lib = dir + "/lib.so";
    // The version is read from the file itself, so a real library is needed; a text file with this
    // name would not carry one.
    QFile::copy(QStringLiteral(KIVO_DIST_DIR "/libVexoWeblift.so"), lib);
    kivotest::WriteFile(dir + "/catalog.ini", "[Version]\nMainVers=3\nSubVers=1\n");

    // Target paths must lie in the program's folder: the test program's folder stands in for it.
    platform::OverrideProgramFile(dir + "/KIVO");
    Serve("https://upd.example/kivo/old/filelist.txt", "filelist\nshared.txt=0,${mypath}\\s.txt,1,0,01.01.2023,1\n");
    Serve("https://upd.example/kivo/new1/filelist.txt", "filelist\nshared.txt=0,${mypath}\\s.txt,1,0,01.01.2024,1\n"
                                                        "lib.so=256,${mypath}\\lib.so,1,0,01.01.2024,0.0.0.1\n"
                                                        "cat.ini=1024,${mypath}\\catalog.ini,1,0,01.01.2024,3.2\n"
                                                        "new.so=256,${mypath}\\new.so,1,0,01.01.2024,0.0.0.1\n");
    Serve("https://upd.example/kivo/new2/filelist.txt",
          "filelist\nSHARED.TXT=0,${mypath}\\s.txt,2,0,01.01.2024,1\nshared.txt=0,${mypath}\\t.txt,3,0,01.01.2024,1\n"
          "lib.so=256,${mypath}\\lib.so,1,0,01.01.2024,999.0\n");
    // Targets are resolved while the lists are read, so the replaced program folder is needed only
    // for this call. The entries keep their full paths afterwards.
    const auto s = Read(Info("%%filemarkstart%%\n230101_000000=old\n240101_000000=new1\n240201_000000=new2\n"));
    // Stands before the assertion, which leaves the test on failure and would pass the replaced
    // folder on to later tests.
    platform::OverrideProgramFile(QString());
    ASSERT_EQ(s->GetError(), 0);

    QStringList names;
    // Takes the lists stamped after the given date: "old" of January 2023 is left out. Names come
    // list by list in the order of their lines. "new2/shared.txt" is missing because it differs
    // from "new2/SHARED.TXT" in case only.
    s->GetNewerFileNames("", StatusDate(2023, 6, 1), names);
    const QString base = "https://upd.example/kivo/";
    EXPECT_EQ(names, (QStringList{base + "new1/shared.txt", base + "new1/lib.so", base + "new1/cat.ini", base + "new1/new.so",
                                  base + "new2/SHARED.TXT", base + "new2/lib.so"}));
    // The index counts in the same order as the names above. An index past the end gives an empty
    // entry and no error.
    EXPECT_EQ(s->GetNewerFile("", StatusDate(2023, 6, 1), 1).GetSource(), base + "new1/lib.so");
    EXPECT_TRUE(s->GetNewerFile("", StatusDate(2023, 6, 1), names.size()).GetSource().isEmpty());
    EXPECT_TRUE(s->GetNewerFile("2024", StatusDate(2023, 6, 1), 0).GetSource().isEmpty()) << "no such edition";
    QStringList none;
    // The date equals the stamp of "new2" exactly, and equal is not newer.
    s->GetNewerFileNames("", StatusDate(2024, 2, 1), none);
    EXPECT_TRUE(none.isEmpty());

    cFileInfoLst needed("n");
    // Compares the entries with the files on disk, which the name list above does not do. Both
    // spellings of the shared text are kept here, because their targets s.txt and t.txt differ.
    s->CollectFileUpdates("", needed, StatusDate(2023, 6, 1));
    QStringList sources;
    for (const cFileInfo& e : needed)
        sources << e.GetSource().mid(base.size());
    // lib.so 0.0.0.1 is older than the built one, 999.0 newer; the catalogue 3.1 is older than 3.2;
    // new.so is missing; the text files need no test. Of s.txt, which both lists name, the newer
    // list's entry is taken.
    EXPECT_EQ(sources, (QStringList{"new1/cat.ini", "new1/new.so", "new2/SHARED.TXT", "new2/shared.txt", "new2/lib.so"}));
}

class UpdateStatusServer : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so no test works without its
    // server. The link file, which leads from a program name to its folder, is stored before the
    // server is made the alternate one.
    void SetUp() override
    {
        weblifttest::UseSettings("");
        ASSERT_TRUE(server.IsRunning());
        server.Put("dl/prglinks.txt", ("kivo=" + server.Url("kivo") + "\n").toUtf8());
        ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("dl/")));
    }
    weblifttest::WebServer server;
};

// Editions are statuses of their own below the program's status, each read from the info file in
// its folder. The edition "2024" is listed twice and the first folder, y2024, is used.
TEST_F(UpdateStatusServer, AProgramsStatusIsReadOnceWithItsEditions)
{
    server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\nprogversion=1.05\n"
                                "%%dirliststart%%\n2024=y2024\n2024=other\nmissing=nothere\nself=.\n%%dirlistend%%\n"
                                "%%filemarkstart%%\n240101_000000=240101\n%%filemarkend%%\n");
    server.Put("kivo/240101/filelist.txt", "filelist\nmain.txt=0,${mypath}\\main.txt,1,0,01.01.2024\n");
    server.Put("kivo/y2024/info.txt", "vexowebliftinfo\nfileversion=1.0\n"
                                      "%%filemarkstart%%\n240101_000000=f\n%%filemarkend%%\n");
    server.Put("kivo/y2024/f/filelist.txt", "filelist\nedition.txt=0,${mypath}\\e.txt,1,0,01.01.2024\n");

    cUpdateStatus* s = GetUpdateStatusList().GetStatus("kivo");
    ASSERT_EQ(s->GetError(), 0);
    EXPECT_TRUE(s->IsHttps());
    EXPECT_DOUBLE_EQ(s->GetProgVersion(), 1.05);
    // The part after the colon names an edition but does not lead to another object: the program's
    // status is returned, and SubStatus gives access to the edition.
    EXPECT_EQ(GetUpdateStatusList().GetStatus("kivo:2024"), s);
    ASSERT_NE(s->SubStatus("2024"), nullptr);
    EXPECT_EQ(s->SubStatus("2024")->GetError(), 0);
    EXPECT_EQ(s->SubStatus("missing")->GetError(), -9) << "its info file is missing; the parent keeps 0";
    // An edition whose folder is the program's own reads the same list of editions: it takes
    // none of its own, or the reading would never end.
    ASSERT_NE(s->SubStatus("self"), nullptr);
    EXPECT_EQ(s->SubStatus("self")->GetError(), 0);
    EXPECT_EQ(s->SubStatus("self")->SubStatus("self"), nullptr);

    QStringList names;
    // The date 0 lies before the stamps used here, so no list is left out for its age.
    s->GetNewerFileNames("2024", 0, names);
    // The folder of the program link ends in a backslash, which the requests send as "/".
    EXPECT_EQ(names, QStringList{server.Url("kivo\\y2024/f/edition.txt")});
    names.clear();
    s->GetNewerFileNames("", 0, names);
    EXPECT_EQ(names, QStringList{server.Url("kivo\\240101/main.txt")});
    // Each server file was fetched once; the edition "self" names the same file another way.
    EXPECT_EQ(server.Requests().count("/kivo/info.txt"), 2);
    EXPECT_EQ(server.Requests().count("/dl/prglinks.txt"), 1);

    // A program without a line has no folder and nothing is fetched for it.
    const int requests = server.Requests().size();
    // The unchanged number of requests shows that the error is found before anything is sent.
    EXPECT_EQ(GetUpdateStatusList().GetStatus("other")->GetError(), -9);
    EXPECT_EQ(server.Requests().size(), requests);
}

TEST_F(UpdateStatusServer, AStatusAskedForAgainWhileItIsReadIsTheOneStored)
{
    server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\nprogversion=1.05\n");
    // Reading processes pending events: a handler that asks for the same program meanwhile.
    cUpdateStatus* inner = nullptr;
    // The timer can fire only when events are processed, which here happens inside the GetStatus
    // call below. That inner is set afterwards proves that the second request ran within the
    // first.
    QTimer::singleShot(0, [&] { inner = GetUpdateStatusList().GetStatus("kivo"); });
    cUpdateStatus* outer = GetUpdateStatusList().GetStatus("kivo");
    ASSERT_NE(inner, nullptr);
    // The outer call has to return the status stored meanwhile. Putting its own in the place of
    // that one could leave the handler with a pointer to a deleted object.
    EXPECT_EQ(outer, inner);
    EXPECT_EQ(GetUpdateStatusList().GetStatus("kivo"), outer);
    EXPECT_DOUBLE_EQ(outer->GetProgVersion(), 1.05);
}

} // namespace

namespace {

// Uses its own server because the fixture's one speaks https. The two protocols differ after a
// failure: http throws and may be tried again, https leaves a status with -9 that is returned from
// then on.
TEST(UpdateStatusPlainHttp, AFailedRequestStoresNoStatusAndAFailedHttpsOneStays)
{
    weblifttest::UseSettings("allowhttp=1\n");
    weblifttest::WebServer plain(true);
    ASSERT_TRUE(plain.IsRunning());
    plain.Put("dl/prglinks.txt", ("kivo=" + plain.Url("kivo/") + "\nsecure=https://127.0.0.1:1/none/\n").toUtf8());
    ASSERT_TRUE(GetServerPathCache().SetAlternateServer(plain.Url("dl/")));
    // The info file is not on the server yet. After it is put there the same call succeeds, which
    // it could not if the failed attempt had been stored.
    EXPECT_THROW(GetUpdateStatusList().GetStatus("kivo"), EServerFileError);
    plain.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\nprogversion=2\n");
    cUpdateStatus* s = GetUpdateStatusList().GetStatus("kivo");
    EXPECT_EQ(s->GetError(), 0);
    EXPECT_DOUBLE_EQ(s->GetProgVersion(), 2);
    EXPECT_FALSE(s->IsHttps());

    cUpdateStatus* secure = GetUpdateStatusList().GetStatus("secure");
    EXPECT_EQ(secure->GetError(), -9);
    // The same pointer shows that the failed status was kept and not read anew, also when an
    // edition is asked for.
    EXPECT_EQ(GetUpdateStatusList().GetStatus("secure:2024"), secure);
}

} // namespace
