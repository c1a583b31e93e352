#include "platform/IniFile.h"

#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using platform::IniFile;
using kivotest::ReadFile;
using kivotest::WriteFile;

namespace {

QString NewIni(const QByteArray& content)
{
    return WriteFile(kivotest::NewFolder(QStringLiteral("ini")) + QStringLiteral("/test.ini"), content);
}

} // namespace

TEST(IniFile, ReadsIgnoringCaseBlanksAndOneQuotePair)
{
    const QString path = NewIni("; comment\n"
                                "[Global]\n"
                                "  DataBaseFile =  \"cat alog.db\"  \n"
                                "single='x'\n"
                                "twice=\"\"a\"\"\n"
                                "mixed=\"a'\n"
                                "noequals\n"
                                "dup=first\n"
                                "dup=second\n"
                                "[other]\n"
                                "key=value\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("GLOBAL", "databasefile", "-"), "cat alog.db");
    EXPECT_EQ(ini.ReadString("global", "single", "-"), "x");
    EXPECT_EQ(ini.ReadString("global", "twice", "-"), "\"a\"");
    EXPECT_EQ(ini.ReadString("global", "mixed", "-"), "\"a'");
    EXPECT_EQ(ini.ReadString("global", "noequals", "-"), "-");
    EXPECT_EQ(ini.ReadString("global", "dup", "-"), "first");
    EXPECT_EQ(ini.ReadString("global", "key", "-"), "-");
    EXPECT_EQ(ini.ReadString("OTHER", "KEY", "-"), "value");
    EXPECT_EQ(ini.ReadString("missing", "key", "-"), "-");
    EXPECT_EQ(ini.ReadSection("global"), QStringList({"DataBaseFile", "single", "twice", "mixed", "dup"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Global", "other"}));
}

TEST(IniFile, TypedReads)
{
    const QString path = NewIni("[s]\nint=42\nneg=-7\nhex=$1F\nhex2=0x10\nbad=12a\n"
                                "b1=1\nb0=0\nbword=true\n"
                                "f1=1.5\nf2=2,25\nf3=abc\n"
                                "d1=24.12.2026 18:30:05\nd2=2026-01-02T03:04:05\nd3=24.12.2026\n");
    IniFile ini(path);
    struct IntCase { const char* key; int expected; };
    for (const IntCase& c : {IntCase{"int", 42}, {"neg", -7}, {"hex", 31}, {"hex2", 16}, {"bad", 99}, {"none", 99}})
        EXPECT_EQ(ini.ReadInteger("s", c.key, 99), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("s", "b1", false));
    EXPECT_FALSE(ini.ReadBool("s", "b0", true));
    EXPECT_TRUE(ini.ReadBool("s", "bword", true));
    EXPECT_FALSE(ini.ReadBool("s", "bword", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f1", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f2", 0), 2.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f3", -1), -1);
    EXPECT_EQ(ini.ReadDateTime("s", "d1", {}), QDateTime(QDate(2026, 12, 24), QTime(18, 30, 5)));
    EXPECT_EQ(ini.ReadDateTime("s", "d2", {}), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(ini.ReadDateTime("s", "d3", {}).date(), QDate(2026, 12, 24));
}

TEST(IniFile, FirstWriteCreatesTheFileAndReadsSeeIt)
{
    const QString path = kivotest::NewFolder() + QStringLiteral("/new.ini");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("a", "b", "default"), "default");
    EXPECT_FALSE(QFileInfo::exists(path));
    ini.WriteString("user", "Name", "Müller");
    ini.WriteInteger("user", "count", 3);
    ini.WriteFloat("user", "price", 1234567.89);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ReadFile(path), QByteArray("[user]\nName=Müller\ncount=3\nprice=1234567.89\n"));
    IniFile other(path);
    EXPECT_EQ(other.ReadString("USER", "name", ""), "Müller");
    EXPECT_DOUBLE_EQ(other.ReadFloat("user", "price", 0), 1234567.89);
}

TEST(IniFile, WritesKeepUntouchedLinesAndOrder)
{
    const QString path = NewIni("; keep me\r\n[A]\r\nx=1\r\nY = 2 \r\n\r\n[B]\r\nz=3\r\n");
    IniFile ini(path);
    ini.WriteString("a", "y", "20");   // replaced in place, original spelling of the key kept
    ini.WriteString("A", "new", "n");  // appended after the last key of the section
    ini.WriteString("C", "c", "c");    // new section at the end
    EXPECT_EQ(ReadFile(path), QByteArray("; keep me\r\n[A]\r\nx=1\r\nY=20\r\nnew=n\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nc=c\r\n"));
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    EXPECT_EQ(ReadFile(path), QByteArray("; keep me\r\n[A]\r\nY=20\r\nnew=n\r\n\r\n[C]\r\nc=c\r\n"));
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_TRUE(ini.ValueExists("c", "C"));
}

TEST(IniFile, LineBreaksInAValueCannotAddEntries)
{
    const QString path = NewIni("[user]\nname=a\n[global]\ndatabasefile=db.db\n");
    IniFile ini(path);
    ini.WriteString("user", "name", "Anna\r\n[global]\ndatabasefile=other.db\rx");
    EXPECT_EQ(ini.ReadString("user", "name", ""), "Anna [global] databasefile=other.db x");
    EXPECT_EQ(ini.ReadString("global", "databasefile", ""), "db.db");
    EXPECT_EQ(ini.ReadSections(), QStringList({"user", "global"}));
}

TEST(IniFile, SeesAnotherWritersEditBetweenTwoReads)
{
    const QString path = NewIni("[s]\nk=old\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("s", "k", ""), "old");
    // Same size, written in place by someone else.
    WriteFile(path, "[s]\nk=new\n");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "new");
    // And through a second object of ours.
    IniFile other(path);
    other.WriteString("s", "k", "third");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "third");
}

TEST(IniFile, UnwritableFileRaisesAndKeepsTheFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write everywhere";
    const QString dir = kivotest::NewFolder();
    const QString path = WriteFile(dir + "/ro.ini", "[s]\nk=v\n");
    ::chmod(QFile::encodeName(dir).constData(), 0555);
    IniFile ini(path);
    EXPECT_THROW(ini.WriteString("s", "k", "changed"), platform::EIniFileException);
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    EXPECT_EQ(ReadFile(path), QByteArray("[s]\nk=v\n"));
    EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
}

TEST(IniFile, WriteThatRunsOutOfRoomRaisesAndKeepsTheFile)
{
    const QString dir = kivotest::NewFolder();
    const QString path = WriteFile(dir + "/full.ini", "[s]\nk=v\n");
    IniFile ini(path);
    // The file size limit makes the write fail as a full disk would, whatever the user's rights.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        ini.WriteString("s", "big", QString(4096, u'x'));
    } catch (const platform::EIniFileException& e) {
        raised = e.Message().contains("full.ini");
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadFile(path), QByteArray("[s]\nk=v\n"));
    EXPECT_EQ(ini.ReadString("s", "big", "-"), "-");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"full.ini"}));
}

TEST(IniFile, MissingFolderRaisesOnWrite)
{
    IniFile ini(kivotest::Home() + "/no/such/folder/x.ini");
    EXPECT_THROW(ini.WriteString("s", "k", "v"), platform::EIniFileException);
}

TEST(IniFile, DecodesUtf8AndFallsBackToWindows1252)
{
    const QString utf8 = NewIni("[s]\nk=\xC3\xA4\xE2\x82\xAC\n");
    EXPECT_EQ(IniFile(utf8).ReadString("s", "k", ""), QString::fromUtf8("ä€"));
    const QString ansi = NewIni("[s]\nk=\xE4\x80\n");
    EXPECT_EQ(IniFile(ansi).ReadString("s", "k", ""), QString::fromUtf8("ä€"));
    const QString bom = NewIni("\xEF\xBB\xBF[s]\nk=v\n");
    IniFile withBom(bom);
    EXPECT_EQ(withBom.ReadString("s", "k", ""), "v");
    withBom.WriteString("s", "k", "w");
    EXPECT_EQ(ReadFile(bom), QByteArray("\xEF\xBB\xBF[s]\nk=w\n"));
}

TEST(IniFile, NumberTextHelpers)
{
    struct Case { const char* text; bool ok; double value; };
    for (const Case& c : {Case{"1.5", true, 1.5}, {" 2,5 ", true, 2.5}, {"-0.125", true, -0.125}, {"1e3", true, 1000},
                          {"", false, 0}, {"1.2.3", false, 0}, {"nan", false, 0}, {"inf", false, 0}}) {
        double v = 0;
        EXPECT_EQ(IniFile::ParseFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    for (double v : {0.1, 1234567.89, -3.0, 1e-300, 123456789012345.67})
        EXPECT_EQ(IniFile::FormatFloat(v).toDouble(), v);
}
