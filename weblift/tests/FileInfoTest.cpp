/*
 * Tests the entries that describe the files of an update, from their text form to their
 * installation. An entry is written as one line of separated fields, lists merge such entries by
 * target path and store them in a parameter file, and a checked entry is then copied to its
 * target. Further tests cover the rule that a target must lie within a root folder, and the
 * version comparisons that decide whether an installed file is older. Files are created in new
 * test folders, and some tests also bound processor time and memory for large input.
 */
#include "weblift/ClsFileInfo.h"

#include "platform/Ansi.h"
#include "platform/testing/Cost.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/WebliftBase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// The character between the fields of a line. In the ANSI parameter file it is the single byte
// 0xAC.
const QString kSep = QString(QChar(0x00AC));

double Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return weblift::ToDateTime(QDateTime(QDate(y, m, d), QTime(hh, mm, ss)));
}

// Size 10 and attributes 0 are fixed here, so a list's total size is ten times its count.
cFileInfo Entry(const QString& source, const QString& target, int32_t kind, double date = 0, tFileVersion v = {0, 0, 0, 0})
{
    return cFileInfo(source, target, kind, 10, 0, date, v);
}

TEST(FileInfoLine, WritesTheSevenFieldsAndReadsThemBack)
{
    // The size lies above 2147483647, the largest signed 32-bit value, so a signed conversion on
    // the way would show. The kind 0x100 is written in decimal, as 256.
    cFileInfo e("/tmp/dl/a.dll", "/opt/kivo/A.DLL", 0x100, 3000000000u, 32, Date(2024, 3, 5, 14, 7, 9), {2, 4, 0, 117});
    EXPECT_EQ(e.AsText(), "256" + kSep + "/tmp/dl/a.dll" + kSep + "/opt/kivo/A.DLL" + kSep + "3000000000" + kSep + "32" + kSep
                              + "05.03.2024 14:07:09" + kSep + "2.4.0.117");
    const cFileInfo back(e.AsText());
    EXPECT_EQ(back.GetKind(), 0x100);
    EXPECT_EQ(back.GetSource(), "/tmp/dl/a.dll");
    EXPECT_EQ(back.GetTargetPath(), "/opt/kivo/A.DLL");
    // Sizes of 2 GiB and more come back whole, not as the "not a number" default.
    EXPECT_EQ(back.GetSize(), 3000000000u);
    EXPECT_EQ(back.GetAttributes(), 32);
    EXPECT_DOUBLE_EQ(back.GetDateTime(), e.GetDateTime());
    EXPECT_EQ(back.GetVersion(), (tFileVersion{2, 4, 0, 117}));
    // A line of seven fields is complete; the digest is simply absent.
    EXPECT_TRUE(back.GetDigest().isEmpty());
}

TEST(FileInfoLine, MidnightHasNoTimeAndTheDigestIsAnEighthField)
{
    // A time of 00:00:00 is left out of the text, and reading the date alone gives midnight again,
    // so nothing is lost.
    cFileInfo e("s", "t", 0, 1, 0, Date(2023, 12, 31), {1, 0, 0, 0});
    e.SetDigest(QByteArray(64, 'a'));
    EXPECT_EQ(e.AsText(), "0" + kSep + "s" + kSep + "t" + kSep + "1" + kSep + "0" + kSep + "31.12.2023" + kSep + "1.0.0.0" + kSep
                              + QString(64, u'a'));
    const cFileInfo back(e.AsText());
    EXPECT_DOUBLE_EQ(back.GetDateTime(), Date(2023, 12, 31));
    EXPECT_EQ(back.GetDigest(), QByteArray(64, 'a'));
}

TEST(FileInfoLine, BadFieldsKeepTheirDefaults)
{
    // Each field falls back by itself: kind and attributes to 0, size to 1, version parts to 0. A
    // line may also end early, as the first two cases do.
    struct Case {
        const char* name;
        QString line;
        int32_t kind;
        uint32_t size;
        int32_t attributes;
        tFileVersion version;
    };
    const Case cases[] = {
        {"empty line", QString(), 0, 1, 0, {0, 0, 0, 0}},
        {"words for numbers", "x" + kSep + "s" + kSep + "t" + kSep + "big" + kSep + "ro", 0, 1, 0, {0, 0, 0, 0}},
        {"short version",
         "1" + kSep + "s" + kSep + "t" + kSep + "5" + kSep + "2" + kSep + "" + kSep + "5.1",
         1,
         5,
         2,
         {5, 1, 0, 0}},
        {"long version",
         "1" + kSep + "s" + kSep + "t" + kSep + "5" + kSep + "2" + kSep + "" + kSep + "5.1.2.3.4",
         1,
         5,
         2,
         {5, 1, 2, 3}},
        {"version with words", "1" + kSep + kSep + kSep + kSep + kSep + kSep + "5.x.2", 1, 1, 0, {5, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is read before the entry is built, so a date the entry takes from the clock
        // cannot lie earlier than this one, apart from the small tolerance.
        const double before = weblift::Now();
        const cFileInfo e(c.line);
        EXPECT_EQ(e.GetKind(), c.kind);
        EXPECT_EQ(e.GetSize(), c.size);
        EXPECT_EQ(e.GetAttributes(), c.attributes);
        EXPECT_EQ(e.GetVersion(), c.version);
        // No valid date in any of them: the entry takes the current date and time.
        EXPECT_GE(e.GetDateTime(), before - 1e-6);
    }
}

TEST(FileInfoList, MergesByTargetPathIgnoringCaseOnlyWhenNewerByItsKind)
{
    struct Case {
        const char* name;
        cFileInfo second;
        bool replaces;
    };
    const double older = Date(2024, 1, 1), newer = Date(2024, 2, 1);
    // The kind of the entry being added decides, not that of the listed one, which is ByDate
    // throughout. The higher file version therefore wins although its date is 0. The comparison is
    // strict, so an equal version does not replace, and Always keeps the first entry even against
    // a newer date and a higher version.
    const Case cases[] = {
        {"later date by date", Entry("b", "c:\\prog\\a.dll", cFileInfo::ByDate, newer), true},
        {"earlier date by date", Entry("b", "c:\\prog\\a.dll", cFileInfo::ByDate, Date(2023, 1, 1)), false},
        {"higher file version", Entry("b", "c:\\prog\\a.dll", cFileInfo::ByFileVersion, 0, {1, 0, 0, 1}), true},
        {"equal data version", Entry("b", "c:\\prog\\a.dll", cFileInfo::ByDataVersion, 0, {1, 0, 0, 0}), false},
        {"no rule", Entry("b", "c:\\prog\\a.dll", cFileInfo::Always, newer, {9, 0, 0, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cFileInfoLst list("l");
        list.Add(Entry("a", "C:\\Prog\\A.DLL", cFileInfo::ByDate, older, {1, 0, 0, 0}));
        list.Add(c.second);
        // Whichever entry wins, the target is listed once: the paths differ only in letter case.
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list[0].GetSource(), c.replaces ? "b" : "a");
    }
    // An entry without a source is never found, so the same target is listed again.
    cFileInfoLst list("l");
    list.Add(Entry("", "/t", 0));
    // Differs from the first target only in case and would be merged if the first entry had a
    // source.
    list.Add(Entry("x", "/T", 0));
    EXPECT_EQ(list.Count(), 2);
    // Sources are compared with their letter case, unlike targets.
    EXPECT_EQ(list.IndexOfSource("x"), 1);
    EXPECT_EQ(list.IndexOfSource("X"), -1);
    EXPECT_TRUE(list.HasEntries());
    // The entry without a source counts in the total too: 10 + 10.
    EXPECT_EQ(list.TotalSize(), 20u);
}

TEST(ParamFile, WritesCrLfLinesInTheAnsiCodePageAndReadsThemBack)
{
    const QString path = kivotest::NewFolder() + "/Patchrun.dta";
    cFileInfoLst list("l");
    list.Add(Entry("/tmp/dl/Größe.txt", "/opt/kivo/Größe.txt", 0x80, Date(2024, 5, 6, 7, 8, 9)));
    // Has no source, so it gets no line: three entries make two line ends below.
    list.Add(Entry("", "/opt/kivo/skipped", 0));
    list.Add(Entry("/tmp/dl/b", "/opt/kivo/b", 0x100, 0, {1, 2, 3, 4}));
    ASSERT_TRUE(list.SaveToParamFile(path, false));
    const QByteArray bytes = kivotest::ReadFile(path);
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // In the code page ö and ß take one byte each, F6 and DF. The literal is split because the e
    // after \xDF is itself a hex digit and would be read as part of the escape.
    EXPECT_TRUE(bytes.contains("Gr\xF6\xDF"
                               "e.txt\xAC"));

    // Appending keeps the old lines; the reader takes every line.
    cFileInfoLst more("m");
    more.Add(Entry("/tmp/dl/c", "/opt/kivo/c", 0));
    ASSERT_TRUE(more.SaveToParamFile(path, true));
    cFileInfoLst back("b");
    back.LoadFromParamFile(path);
    // Two lines from the first list and one from the second, in the order in which they were
    // written.
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back[0].GetTargetPath(), "/opt/kivo/Größe.txt");
    EXPECT_DOUBLE_EQ(back[0].GetDateTime(), Date(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(back[1].GetVersion(), (tFileVersion{1, 2, 3, 4}));
    EXPECT_EQ(back[2].GetSource(), "/tmp/dl/c");

    // A list without sources, written without append, removes the old file.
    cFileInfoLst none("n");
    none.Add(Entry("", "/x", 0));
    // False here means that no line was written. The old file must go as well, or its three
    // entries would be taken for the current list.
    EXPECT_FALSE(none.SaveToParamFile(path, false));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ParamFile, RefusesAnEntryItsLineCouldNotHoldAndKeepsTheOldFile)
{
    const QString path = kivotest::NewFolder() + "/Patchrun.dta";
    cFileInfoLst good("g");
    good.Add(Entry("/tmp/a", "/opt/a", 0));
    ASSERT_TRUE(good.SaveToParamFile(path, false));
    const QByteArray before = kivotest::ReadFile(path);
    // The three sources cannot stand in a line: one holds the separator and would shift the
    // fields, one holds a line break and would split the entry, and one holds a Cyrillic letter
    // that the code page lacks.
    for (const QString& bad : {QString("/tmp/a" + kSep + "b"), QString("/tmp/a\r\nb"), QString("/tmp/\u0416")}) {
        cFileInfoLst list("l");
        // A good entry comes first, so the test also shows that nothing of the list reaches the
        // file when a later entry is refused.
        list.Add(Entry("/tmp/ok", "/opt/ok", 0));
        list.Add(Entry(bad, "/opt/other", 0));
        EXPECT_FALSE(list.SaveToParamFile(path, false)) << bad.toStdString();
        EXPECT_EQ(kivotest::ReadFile(path), before);
    }
    // An empty line of the file is an entry without a source.
    kivotest::WriteFile(path, "\r\n0\xAC/s\xAC/t\r\n");
    cFileInfoLst back("b");
    back.LoadFromParamFile(path);
    // Reading keeps the entry without a source that writing would skip, so the index in the list
    // still matches the line in the file.
    ASSERT_EQ(back.Count(), 2);
    EXPECT_TRUE(back[0].GetSource().isEmpty());
    EXPECT_EQ(back[1].GetSource(), "/s");
}

TEST(CopyToTarget, InstallsOnlyAFileThatMatchesItsSizeAndDigest)
{
    const QString dir = kivotest::NewFolder();
    const QByteArray content = "new library";
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    const QString source = kivotest::WriteFile(dir + "/dl/TMP1.$$$", content);
    const QString target = dir + "/prog/sub/A.DLL";
    kivotest::WriteFile(target, "old");
    // The attribute 0x01 makes the installed file read-only, and the date becomes its modification
    // time; both are checked after the copy.
    cFileInfo e(source, target, 0, static_cast<uint32_t>(content.size()), 0x01, Date(2020, 6, 1, 12, 0, 0), {});

    // Each refused case spoils one thing and leaves the rest right, so the check's answer names
    // that one cause. The refusals run before the successful copy because that copy removes the
    // source.
    struct Case {
        const char* what;
        uint32_t size;
        QByteArray digest;
        cFileInfo::eCheck check;
    } cases[] = {
        {"a library without digest is never installed", uint32_t(content.size()), {}, cFileInfo::eCheck::NoDigest},
        {"wrong size", 3, digest, cFileInfo::eCheck::WrongSize},
        {"wrong digest", uint32_t(content.size()), QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex(),
         cFileInfo::eCheck::WrongDigest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.SetSize(c.size);
        e.SetDigest(c.digest);
        EXPECT_EQ(e.CheckSource(), c.check);
        // A refusal leaves both sides alone: the old target keeps its content, and the source
        // stays even though its removal was asked for.
        EXPECT_FALSE(e.CopyToTarget(true));
        EXPECT_EQ(kivotest::ReadFile(target), "old");
        EXPECT_TRUE(QFileInfo::exists(source));
    }
    e.SetSize(static_cast<uint32_t>(content.size()));
    e.SetDigest(digest);
    // With true the source is gone after the copy; with false, as further down, it stays.
    ASSERT_TRUE(e.CopyToTarget(true));
    EXPECT_EQ(kivotest::ReadFile(target), content);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(QFileInfo(target).lastModified(), QDateTime(QDate(2020, 6, 1), QTime(12, 0)));
    EXPECT_FALSE(QFileInfo(target).permission(QFile::WriteOwner)) << "read-only attribute";
    // Hidden files are listed as well, so a leftover working copy with a hidden name would also be
    // counted.
    EXPECT_EQ(QDir(dir + "/prog/sub").entryList(QDir::Files | QDir::Hidden).size(), 1) << "no copy left beside it";

    // Data files of an older server, which lists no digests, are checked by size alone.
    const QString data = kivotest::WriteFile(dir + "/dl/TMP3.$$$", content);
    // No digest is set, and neither the name nor the kind of this target demands one, so the
    // matching size is enough.
    const cFileInfo plain(data, dir + "/prog/data.txt", 0, static_cast<uint32_t>(content.size()), 0, 0, {});
    EXPECT_TRUE(plain.CopyToTarget(false));
    EXPECT_EQ(kivotest::ReadFile(dir + "/prog/data.txt"), content);

    // A link in the target's place is replaced; the file it pointed to stays as it was.
    const QString real = kivotest::WriteFile(dir + "/real/B.DLL", "old");
    QFile::link(real, dir + "/prog/B.DLL");
    const QString source2 = kivotest::WriteFile(dir + "/dl/TMP2.$$$", content);
    cFileInfo linked(source2, dir + "/prog/B.DLL", 0, static_cast<uint32_t>(content.size()), 0, 0, {});
    linked.SetDigest(digest);
    // Writing through the link would change the file in the other folder. The link itself has to
    // give way to a regular file.
    ASSERT_TRUE(linked.CopyToTarget(false));
    EXPECT_FALSE(QFileInfo(dir + "/prog/B.DLL").isSymLink());
    EXPECT_EQ(kivotest::ReadFile(dir + "/prog/B.DLL"), content);
    EXPECT_EQ(kivotest::ReadFile(real), "old");
    EXPECT_TRUE(QFileInfo::exists(source2));
}

TEST(CopyToTarget, WhatIsRunOrLoadedNeedsADigest)
{
    const QString dir = kivotest::NewFolder();
    // None of these targets exists yet, so name and kind alone decide. Setup and ByFileVersion
    // demand a digest even for a .txt name; ByDataVersion does not. By name it is demanded for .so
    // with or without a number behind it, for .exe in capitals, for .sh and for a name without an
    // extension.
    struct Case {
        QString target;
        int kind;
        bool needs;
    } cases[] = {
        {dir + "/prog/readme.txt", 0, false},
        {dir + "/prog/catalog.ini", cFileInfo::ByDataVersion, false},
        {dir + "/prog/setup.txt", cFileInfo::Setup, true},
        {dir + "/prog/data.txt", cFileInfo::ByFileVersion, true},
        {dir + "/prog/libVexoPDF32.so", 0, true},
        {dir + "/prog/libx.so.1", 0, true},
        {dir + "/prog/KIVO", 0, true},
        {dir + "/prog/SETUP.EXE", 0, true},
        {dir + "/prog/run.sh", 0, true},
        {dir + "/prog/tool.x", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(cFileInfo("s", c.target, c.kind, 1, 0, 0, {}).NeedsDigest(), c.needs);
    }
    // An installed file that is executable stays one that needs its digest, whatever its name.
    kivotest::WriteFile(dir + "/prog/helper.bin", "x");
    // The name alone would not demand a digest; the execute permission of the file already in
    // place does.
    QFile::setPermissions(dir + "/prog/helper.bin", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(cFileInfo("s", dir + "/prog/helper.bin", 0, 1, 0, 0, {}).NeedsDigest());
}

TEST(Containment, ALinkedFolderDoesNotLeadOutOfTheRoot)
{
    const QString dir = kivotest::NewFolder();
    const QString root = dir + "/inst";
    QDir().mkpath(root + "/sub/deeper");
    QDir().mkpath(dir + "/outside");
    ASSERT_TRUE(QFile::link(dir + "/outside", root + "/linked"));
    ASSERT_TRUE(QFile::link(root + "/sub", root + "/inner"));
    ASSERT_TRUE(QFile::link(dir + "/outside/f", root + "/filelink"));
    QDir().mkpath(dir + "/elsewhere/inst");
    ASSERT_TRUE(QFile::link(dir + "/elsewhere/inst", dir + "/moved"));
    // Links in the folders of a path are followed before it is compared with the root, also when
    // the rest does not exist yet: under linked the existing part already leads outside. A link
    // that stays inside, such as inner, is allowed. The folder inst2 shows that a shared beginning
    // of the text is not enough; the match must end at a folder boundary.
    struct Case {
        QString path;
        QString root;
        bool within;
    } cases[] = {
        {root + "/a.dll", root, true},
        {root + "/sub/deeper/new/x", root, true},
        {root + "/linked/evil.so", root, false},
        {root + "/linked/not/yet/there/evil.so", root, false},
        {root + "/inner/x", root, true},
        {root + "/filelink", root, true},             // the link itself is replaced
        {dir + "/moved/a.dll", dir + "/moved", true}, // the root may lie behind a link
        {dir + "/inst2/a", root, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiesWithin(c.path, c.root), c.within) << c.path.toStdString();
}

TEST(Versions, FileAndDataVersionsDecideWhatIsOlder)
{
    const QString dir = kivotest::NewFolder();
    // Parts are compared from the left and the first difference decides: 3 against 4 in the third
    // part settles it, whatever the fourth holds. Equal versions are not less.
    EXPECT_TRUE(IsVersionLess({1, 2, 3, 4}, {1, 2, 4, 0}));
    EXPECT_FALSE(IsVersionLess({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_FALSE(IsVersionLess({2, 0, 0, 0}, {1, 9, 9, 9}));

    // A binary of this build carries the project's version.
    tFileVersion own;
    const QString self = QFileInfo(QStringLiteral(KIVO_DIST_DIR "/libVexoWeblift.so")).absoluteFilePath();
    ASSERT_TRUE(ReadFileVersion(self, own));
    EXPECT_EQ(VersionText(own), KIVO_PROJECT_VERSION);
    EXPECT_TRUE(IsFileVersionOlder(self, {own[0], own[1], own[2], own[3] + 1}));
    EXPECT_FALSE(IsFileVersionOlder(self, own));
    EXPECT_TRUE(IsFileVersionOlder(dir + "/missing.dll", {0, 0, 0, 1}));
    EXPECT_FALSE(IsFileVersionOlder(dir + "/missing.dll", {0, 0, 0, 0}));

    // The catalogue ini file, named in any letter case.
    kivotest::WriteFile(dir + "/Catalog.INI", "[Version]\nMainVers=3\nSubVers=12\n");
    // MainVers and SubVers give the first two parts and the others are 0, so the file stands for
    // 3.12.0.0.
    EXPECT_TRUE(IsDataVersionOlder(dir + "/Catalog.INI", {3, 12, 0, 1}));
    EXPECT_FALSE(IsDataVersionOlder(dir + "/Catalog.INI", {3, 12, 0, 0}));
    // A missing catalogue ini also counts as 0.0.0.0.
    EXPECT_TRUE(IsDataVersionOlder(dir + "/x/catalog.ini", {0, 0, 0, 1}));
    EXPECT_FALSE(IsDataVersionOlder(dir + "/x/catalog.ini", {0, 0, 0, 0}));
}

QByteArray DataFile(const char* first, int markerLine, int count, const char* build)
{
    QByteArray text = QByteArray(first) + "\r\n";
    for (int i = 1; i < markerLine; ++i)
        text += "line\r\n";
    text += "@@@\r\n";
    for (int i = 1; i < 5; ++i)
        text += "x\r\n";
    text += QByteArray::number(count) + "\r\n";
    for (int i = 0; i < count; ++i)
        text += "entry\r\n";
    if (build)
        text += QByteArray(build) + "\r\n";
    return text;
}

// A data file is as large as the catalogue it carries, and only its first lines are the header:
// the header of a file of 40 MB is read without the file's lines held in memory (they took 1.2 GB)
// and at the cost of the lines it needs.
TEST(Versions, ADataFileOfFortyMegabytesIsReadToTheEndOfItsHeaderOnly)
{
    const QString dir = kivotest::NewFolder();
    // The value is a high-water mark that does not fall when memory is freed. The difference taken
    // below therefore shows only growth beyond what creating the files had already needed.
    const auto peakKb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    // Lines of three bytes make about fourteen million of them, so any cost or storage per line
    // becomes visible.
    QByteArray body;
    body.reserve(40 << 20);
    while (body.size() < (40 << 20))
        body += "\xAC\r\n";
    const QString withHeader = kivotest::WriteFile(dir + "/header.dat", DataFile("QVDBHDR03.12", 20, 2, "457") + body);
    const QString noHeader = kivotest::WriteFile(dir + "/none.dat", "QVDBHDR03.12\r\n" + body);
    // The text is released before the measurement, so that it does not add to the memory the
    // reader uses.
    body.clear();
    body.squeeze();
    const long before = peakKb();
    double seconds = 0;
    int32_t build = 0, major = 0;
    seconds = kivotest::ProcessorSeconds([&] { build = cDataFileHeader(withHeader).GetBuild(); }, 1);
    EXPECT_EQ(build, 457);
    EXPECT_LT(seconds, 0.05) << "the lines after the header are not read";
    // The first line is valid but no marker follows, so the header is unknown and the major is -1.
    // Only memory is bounded for this file, not time.
    kivotest::ProcessorSeconds([&] { major = cDataFileHeader(noHeader).GetMajor(); }, 1);
    EXPECT_EQ(major, -1);
    EXPECT_LT(peakKb() - before, 100 * 1024) << "KB more at the peak";
}

TEST(Versions, DataFileHeaderFindsTheBuildBehindItsMarker)
{
    struct Case {
        const char* name;
        QByteArray content;
        int32_t major, minor, build;
    };
    // The first line must have exactly twelve characters, the last five being major and minor. A
    // build is searched for only from minor 11 on and with a major other than 0; otherwise it is 0
    // and the version stands. A search that fails sets all three values to -1, whereas a build
    // line that is found but is not a number gives build 0 and keeps the version.
    const Case cases[] = {
        {"build after the counted lines", DataFile("QVDBHDR03.12", 20, 2, "457"), 3, 12, 457},
        {"minor below 11: no search", DataFile("QVDBHDR03.09", 20, 2, "457"), 3, 9, 0},
        {"major 0", "QVDBHDR00.20\r\nx\r\n", 0, 20, 0},
        {"marker before line 17 is not seen", DataFile("QVDBHDR03.12", 10, 2, "457"), -1, -1, -1},
        {"build line missing", DataFile("QVDBHDR03.12", 20, 2, nullptr), -1, -1, -1},
        {"build not a number", DataFile("QVDBHDR03.12", 20, 0, "abc"), 3, 12, 0},
        {"first line too long", DataFile("QVDBHDR03.123", 20, 2, "457"), -1, -1, -1},
        {"one line only", "QVDBHDR03.12", -1, -1, -1},
    };
    const QString dir = kivotest::NewFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = kivotest::WriteFile(dir + "/data.dat", c.content);
        const cDataFileHeader h(path);
        EXPECT_EQ(h.GetMajor(), c.major);
        EXPECT_EQ(h.GetMinor(), c.minor);
        EXPECT_EQ(h.GetBuild(), c.build);
    }
    EXPECT_EQ(cDataFileHeader(dir + "/none").GetMajor(), -1);
    // An unknown header counts as older than any version.
    kivotest::WriteFile(dir + "/bad.dat", "nothing\r\n");
    EXPECT_TRUE(IsDataVersionOlder(dir + "/bad.dat", {0, 0, 0, 0}));
}

TEST(Versions, ProgramKeyAndFileSize)
{
    const cCodedProgramKey plain("kivo");
    EXPECT_EQ(plain.GetProgramName(), "kivo");
    EXPECT_EQ(plain.GetYear(), "");
    // Only the first colon separates; later ones belong to the year text.
    const cCodedProgramKey year("kivo:2024:b");
    EXPECT_EQ(year.GetProgramName(), "kivo");
    EXPECT_EQ(year.GetYear(), "2024:b");

    const QString dir = kivotest::NewFolder();
    EXPECT_EQ(FileSizeOf(kivotest::WriteFile(dir + "/f", "12345")), 5u);
    // Caught by hand because the error's code is checked too. The failure line is reached only if
    // nothing was thrown.
    try {
        FileSizeOf(dir + "/missing");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code(), 2);
    }
    // A folder has no file size and throws as well.
    EXPECT_THROW(FileSizeOf(dir), EInOutError);
}

} // namespace

// A parameter file holds a line for each file of an update. One far larger is damaged (its
// entries took minutes and 3 GB at 40 MB): none of it is taken, and a file within the bound costs
// what its lines cost.
TEST(ParamFile, AFileBeyondItsBoundAddsNothingAndOneWithinCostsItsLines)
{
    const QString path = kivotest::NewFolder("bound") + "/Patchrun.dta";
    // Writes whole lines of three bytes until the wanted size is reached, so the file may be up to
    // two bytes longer; the reserve allows for that.
    const auto write = [&path](qsizetype bytes) {
        QByteArray content;
        content.reserve(bytes + 3);
        while (content.size() < bytes)
            content += "\xAC\r\n";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    write(cFileInfoLst::kMaxParamFileBytes + 1);
    cFileInfoLst refused(QStringLiteral("r"));
    // The refusal has to be cheap as well as complete: the list stays empty, and the short time
    // shows that the lines were not turned into entries first.
    const double seconds = kivotest::ProcessorSeconds([&] { EXPECT_FALSE(refused.LoadFromParamFile(path)); }, 1);
    EXPECT_EQ(refused.Count(), 0);
    EXPECT_LT(seconds, 0.05);

    // The larger file has 8 times the bytes. Cost in step with the lines gives a ratio near 8,
    // while comparing each entry with all earlier ones would give about 64. The limit of 12 leaves
    // room for measuring noise.
    const double ratio = kivotest::CostRatio(
        [&](int kb) {
            write(qsizetype(kb) << 10);
            cFileInfoLst list(QStringLiteral("w"));
            ASSERT_TRUE(list.LoadFromParamFile(path));
            // The line count is the size divided by three, rounded up: 65536 bytes give 21846
            // lines. None of them has a source, so they are not merged although their targets are
            // equal.
            EXPECT_EQ(list.Count(), (qsizetype(kb) << 10) / 3 + ((qsizetype(kb) << 10) % 3 != 0));
        },
        64, 512, 3, 12);
    EXPECT_LE(ratio, 12) << "512 KB cost " << ratio << " times 64 KB";
}
