#include "platform/IniFile.h"

#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using kivotest::ReadFile;
using kivotest::WriteFile;
using platform::IniFile;

namespace {

QString NewIni(const QByteArray& content)
{
    return WriteFile(kivotest::NewFolder(QStringLiteral("ini")) + QStringLiteral("/test.ini"), content);
}

// Another writer's change that leaves size, inode and modification time as they were (as a change
// within one tick of a coarse file clock does): written in place, the old time put back.
void ChangeKeepingSizeInodeAndTime(const QString& path, const QByteArray& content)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);
    ASSERT_EQ(qsizetype(before.st_size), content.size());
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, content.constData(), size_t(content.size()), 0), ssize_t(content.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    struct stat after {};
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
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
    struct IntCase {
        const char* key;
        int expected;
    };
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
    ini.WriteString("a", "y", "20");  // replaced in place, original spelling of the key kept
    ini.WriteString("A", "new", "n"); // appended after the last key of the section
    ini.WriteString("C", "c", "c");   // new section at the end
    EXPECT_EQ(ReadFile(path), QByteArray("; keep me\r\n[A]\r\nx=1\r\nY=20\r\nnew=n\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nc=c\r\n"));
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    EXPECT_EQ(ReadFile(path), QByteArray("; keep me\r\n[A]\r\nY=20\r\nnew=n\r\n\r\n[C]\r\nc=c\r\n"));
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_TRUE(ini.ValueExists("c", "C"));
}

// The program writes its view settings at every exit, mostly as they were: a write that changes
// no line leaves the file alone (its encoding, its time), alone or in a batch.
TEST(IniFile, AWriteOfTheValueThereLeavesTheFileAlone)
{
    const QByteArray cp1252("[user]\nName=M\xFCller\nViewToolBar=0\n");
    const QString path = NewIni(cp1252);
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);
    IniFile ini(path);
    ini.WriteString("User", "name", QString::fromUtf8("Müller"));
    ini.WriteBool("user", "ViewToolBar", false);
    {
        IniFile::WriteBatch batch(ini);
        ini.WriteBool("user", "ViewToolBar", false);
        ini.WriteString("user", "Name", QString::fromUtf8("Müller"));
    }
    struct stat after {};
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFile(path), cp1252);
    // A changed value is written, in the file's spelling of the key, as UTF-8.
    ini.WriteBool("USER", "viewtoolbar", true);
    EXPECT_EQ(ReadFile(path), QByteArray("[user]\nName=Müller\nViewToolBar=1\n"));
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

// A read scope holds the file as its outermost scope found it; its own writes show at once,
// another writer's change from the end of the scope on, and a write made inside never puts back
// what the other writer changed.
TEST(IniFile, AReadScopeReadsTheFileAsItBeganAndItsOwnWrites)
{
    const QString path = NewIni("[s]\nk=old\nw=1\n");
    IniFile ini(path);
    {
        const IniFile::ReadScope scope(&ini);
        EXPECT_EQ(ini.ReadString("s", "k", ""), "old");
        WriteFile(path, "[s]\nk=new\nw=1\n");
        {
            const IniFile::ReadScope inner(&ini);
            EXPECT_EQ(ini.ReadString("s", "k", ""), "old");
        }
        EXPECT_EQ(ini.ReadString("s", "k", ""), "old");
        EXPECT_TRUE(ini.ValueExists("s", "w"));
        ini.WriteString("s", "w", "2");
        EXPECT_EQ(ini.ReadString("s", "w", ""), "2");
        EXPECT_EQ(ini.ReadString("s", "k", ""), "new");
        WriteFile(path, "[s]\nk=third\nw=2\n");
        EXPECT_EQ(ini.ReadString("s", "k", ""), "new");
    }
    EXPECT_EQ(ini.ReadString("s", "k", ""), "third");
    EXPECT_EQ(ReadFile(path), "[s]\nk=third\nw=2\n");
}

// The options object and the temperature writer of the settings hold the same file for long: a
// write through one must never put back what the other changed, however coarse the file clock.
// (Where the file clock is fine, as for ext4 on kernels with multigrain times, the times alone
// would tell; run with TMPDIR on a ramfs to see a coarse one.)
TEST(IniFile, StaleObjectsWriteKeepsAnotherWritersChange)
{
    for (int round = 0; round < 20; ++round) {
        const QString path = NewIni("[s]\nk=old\nn=1\n");
        IniFile stale(path);
        IniFile other(path);
        ASSERT_EQ(stale.ReadString("s", "k", ""), "old");
        ChangeKeepingSizeInodeAndTime(path, "[s]\nk=new\nn=1\n");
        EXPECT_EQ(stale.ReadString("s", "k", ""), "new") << round;
        stale.WriteString("s", "n", "2");
        EXPECT_EQ(ReadFile(path), QByteArray("[s]\nk=new\nn=2\n")) << round;

        // The same through an object that has just written: its own write is no proof either.
        ChangeKeepingSizeInodeAndTime(path, "[s]\nk=mid\nn=2\n");
        EXPECT_EQ(other.ReadString("s", "k", ""), "mid") << round;
        stale.WriteString("s", "x", "y");
        EXPECT_EQ(other.ReadString("s", "k", ""), "mid") << round;
        EXPECT_EQ(ReadFile(path), QByteArray("[s]\nk=mid\nn=2\nx=y\n")) << round;
    }
}

TEST(IniFile, WriteBatchReplacesTheFileOnceAtItsEnd)
{
    const QString path = NewIni("; keep\n[a]\nx=1\n[b]\ny=2\n");
    const auto inode = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    };
    IniFile ini(path);
    const auto first = inode();
    {
        IniFile::WriteBatch batch(ini);
        ini.WriteString("a", "x", "10");
        {
            IniFile::WriteBatch inner(ini); // a nested scope saves with the outer one
            ini.WriteInteger("c", "z", 3);
        }
        ini.DeleteKey("b", "y");
        EXPECT_EQ(ini.ReadString("a", "x", ""), "10"); // reads see the batch's writes
        EXPECT_EQ(ini.ReadInteger("c", "z", 0), 3);
        EXPECT_EQ(ReadFile(path), QByteArray("; keep\n[a]\nx=1\n[b]\ny=2\n"));
        EXPECT_EQ(inode(), first);
        // Another writer's change meanwhile stays: the batch goes on top of it.
        IniFile(path).WriteString("b", "w", "other");
    }
    EXPECT_EQ(ReadFile(path), QByteArray("; keep\n[a]\nx=10\n[b]\nw=other\n\n[c]\nz=3\n"));
    EXPECT_EQ(ini.ReadString("b", "w", ""), "other");

    // A batch that cannot save raises at its end and leaves nothing of its writes behind.
    const QString dir = kivotest::NewFolder();
    IniFile lost(dir + "/gone/x.ini");
    const auto failing = [&] {
        IniFile::WriteBatch batch(lost);
        lost.WriteString("s", "k", "v");
        lost.WriteString("s", "l", "w");
    };
    EXPECT_THROW(failing(), platform::EIniFileException);
    EXPECT_EQ(lost.ReadString("s", "k", "-"), "-");
    // Nor does it raise while another exception unwinds it.
    try {
        IniFile::WriteBatch batch(lost);
        lost.WriteString("s", "k", "v");
        throw std::runtime_error("caller's");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "caller's");
    }
}

TEST(IniFile, SharedObjectPerFile)
{
    const QString path = NewIni("[s]\nk=v\n");
    const auto a = IniFile::Shared(path);
    EXPECT_EQ(IniFile::Shared(QFileInfo(path).absolutePath() + "/./test.ini").get(), a.get());
    EXPECT_NE(IniFile::Shared(NewIni("")).get(), a.get());
    EXPECT_EQ(a->FileName(), path);
    WriteFile(path, "[s]\nk=w\n");
    EXPECT_EQ(IniFile::Shared(path)->ReadString("s", "k", ""), "w");
}

// Such a key would come back as a section header, taking the section's later entries along, or as
// another key.
TEST(IniFile, KeysThatWouldNotReadBackAreRefused)
{
    const QByteArray content = "[s]\na=1\nb=2\n";
    const QString path = NewIni(content);
    IniFile ini(path);
    for (const char* key : {"[x]", " [x]y", "[", "k=v", "=", "a\nb", "a\r", "\n[x]"}) {
        try {
            ini.WriteString("s", key, "v");
            ADD_FAILURE() << "accepted " << key;
        } catch (const platform::EIniFileException& e) {
            EXPECT_TRUE(e.Message().contains("test.ini")) << key;
        }
    }
    EXPECT_EQ(ReadFile(path), content);
    ini.WriteString("s", "x[y]", "v"); // a bracket later in the key is harmless
    EXPECT_EQ(ini.ReadSection("s"), QStringList({"a", "b", "x[y]"}));
}

TEST(IniFile, Utf16LoneSurrogateReadsAsReplacementAndIsWrittenSo)
{
    // UTF-16LE with BOM: "[s]", "k=" + lone high surrogate + "x", "j=" + lone low surrogate, a pair.
    QByteArray bytes("\xFF\xFE");
    const char16_t text[] = u"[s]\r\nk=\xD800x\r\nj=\xDC00\r\np=\U0001F600\r\n";
    bytes.append(reinterpret_cast<const char*>(text), qsizetype(sizeof text - sizeof(char16_t)));
    const QString path = NewIni(bytes);
    IniFile ini(path);
    const QString replacement(QChar::ReplacementCharacter);
    EXPECT_EQ(ini.ReadString("s", "k", ""), replacement + "x");
    EXPECT_EQ(ini.ReadString("s", "j", ""), replacement);
    EXPECT_EQ(ini.ReadString("s", "p", ""), QString::fromUtf8("\xF0\x9F\x98\x80"));
    ini.WriteString("s", "n", "1");
    IniFile again(path);
    EXPECT_EQ(again.ReadString("s", "k", ""), replacement + "x");
    EXPECT_EQ(again.ReadString("s", "j", ""), replacement);
    EXPECT_EQ(again.ReadString("s", "p", ""), QString::fromUtf8("\xF0\x9F\x98\x80"));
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
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    for (const Case& c : {Case{"1.5", true, 1.5},
                          {" 2,5 ", true, 2.5},
                          {"-0.125", true, -0.125},
                          {"1e3", true, 1000},
                          {"", false, 0},
                          {"1.2.3", false, 0},
                          {"nan", false, 0},
                          {"inf", false, 0}}) {
        double v = 0;
        EXPECT_EQ(IniFile::ParseFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    for (double v : {0.1, 1234567.89, -3.0, 1e-300, 123456789012345.67})
        EXPECT_EQ(IniFile::FormatFloat(v).toDouble(), v);
}

// The writes of a batch keep the object's index as a fresh reading of the result builds it: every
// key reads the same through the writer and through a new object, wherever the write put it.
TEST(IniFile, ABatchReadsAsTheFileItWrites)
{
    const QString path = NewIni("; head\n[a]\nx=1\n\n[B]\ny=2\n; note\n\n[c]\n[a]\nx=later\n");
    IniFile ini(path);
    {
        IniFile::WriteBatch batch(ini);
        ini.WriteString("a", "new", "in a");   // into the first section, before the others
        ini.WriteString("b", "Y", " spaced "); // an existing key in another spelling
        ini.WriteString("b", "z", "\"quoted\"");
        ini.WriteString("c", "k", ""); // into an empty section
        ini.WriteString("d", "k", "new section");
        ini.WriteString("a", "x", "one"); // the first [a], not the later one
        ini.WriteString("a", "x]", "bracket");
        ini.WriteString("e]f", "k", "odd name"); // a section whose header reads as "e"
        ini.WriteString("d", "k2", "after");
        ini.DeleteKey("a", "new");
        ini.WriteString("a", "again", "1");
        ini.WriteString("a", ";c", "comment"); // reads as a comment line
    }
    IniFile fresh(path);
    for (IniFile* reader : {&ini, &fresh}) {
        SCOPED_TRACE(reader == &ini ? "writer" : "fresh");
        EXPECT_EQ(reader->ReadSections(), QStringList({"a", "B", "c", "d", "e"}));
        EXPECT_EQ(reader->ReadSectionValues("a"), QStringList({"x=one", "x]=bracket", "again=1"}));
        EXPECT_EQ(reader->ReadSectionValues("b"), QStringList({"y=spaced", "z=quoted"}));
        EXPECT_EQ(reader->ReadSectionValues("c"), QStringList({"k="}));
        EXPECT_EQ(reader->ReadSectionValues("d"), QStringList({"k=new section", "k2=after"}));
        EXPECT_EQ(reader->ReadSectionValues("e"), QStringList({"k=odd name"}));
        EXPECT_EQ(reader->ReadString("e]f", "k", "-"), "-");
    }
}

// The bound is the file's size, not the size of a read: a file of just the bound reads whole (its
// last key included), one byte more reads as empty.
TEST(IniFile, AFileOfTheBoundReadsWholeAndOneByteMoreReadsEmpty)
{
    constexpr qsizetype bound = qsizetype(4) << 20;
    for (const qsizetype extra : {qsizetype(0), qsizetype(1)}) {
        const QByteArray head = "[t]\nx=1\n;", tail = "\n[u]\ny=2\n";
        const QByteArray content = head + QByteArray(bound + extra - head.size() - tail.size(), 'c') + tail;
        ASSERT_EQ(content.size(), bound + extra);
        IniFile ini(NewIni(content));
        EXPECT_EQ(ini.ReadString("u", "y", "-"), extra == 0 ? "2" : "-") << extra;
        EXPECT_EQ(ini.ReadString("t", "x", "-"), extra == 0 ? "1" : "-") << extra;
    }
}

// A file far beyond any settings (a line of millions of quotes) costs no more than its bound to
// read: it reads as empty, and neither a write nor a batch replaces it with what was read of it.
TEST(IniFile, AFileBeyondAnySettingsReadsEmptyAndIsNeverReplaced)
{
    const QByteArray content = "[s]\nk=" + QByteArray(4 << 20, '"') + "\n[t]\nx=1\n";
    const QString path = NewIni(content);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("t", "x", "-"), "-");
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_THROW(ini.WriteString("t", "x", "2"), platform::EIniFileException);
    const auto batch = [&] {
        IniFile::WriteBatch scope(ini);
        ini.WriteString("t", "x", "3");
    };
    EXPECT_THROW(batch(), platform::EIniFileException);
    EXPECT_EQ(ReadFile(path), content);
    // Once the file is of a settings file's size again, it reads and writes as ever.
    WriteFile(path, "[t]\nx=1\n");
    ini.WriteString("t", "x", "4");
    EXPECT_EQ(ini.ReadString("t", "x", "-"), "4");
}
