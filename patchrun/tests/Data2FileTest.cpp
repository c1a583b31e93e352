/*
 * Checks the small key/value file in which cData2 keeps its state: where it lies, how repeated
 * keys join, how bytes become text, and when a load or save is refused. The fixture points the
 * program path into a fresh folder, and because the file name follows from that path, the tests
 * never meet each other's file. The round trips fill one object, save it, load a second one and
 * compare Entries(). The reading tests put raw bytes at the same path instead.
 */
#include "patchrun/Clsdata2file.h"

#include "platform/System.h"
#include "platform/testing/Cost.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class StateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = kivotest::NewFolder("patchrun");
        platform::OverrideProgramFile(m_folder + "/Patchrun");
    }
    // One test leaves the folder at mode 0555, so write permission comes back first; otherwise
    // nothing in the folder could be removed later.
    void TearDown() override
    {
        ::chmod(QFile::encodeName(m_folder).constData(), 0755);
        platform::OverrideProgramFile(QString());
    }
    QString m_folder;
};

TEST_F(StateFile, LiesBesideTheProgram)
{
    EXPECT_EQ(cData2::GetFileName(), m_folder + "/Patchrun.dt2");
    platform::OverrideProgramFile(m_folder + "/Patchrun.EXE");
    EXPECT_EQ(cData2::GetFileName(), m_folder + "/Patchrun.dt2");
}

TEST_F(StateFile, JoinsRepeatedValuesAndWritesKeysInOrdinalOrder)
{
    cData2 data;
    EXPECT_TRUE(data.IsEmpty());
    data.AddValue("exec", "/opt/a/setup");
    data.AddValue("appname", "KIVO");
    data.AddValue("exec", "/opt/b/setup");
    data.AddValue("run", "a");
    // An empty value still adds its separator, so "a" followed by "" gives "a;" and the second
    // item is not lost.
    data.AddValue("run", "");
    data.AddValue("B", "1");
    data.AddValue("C", "2");
    data.AddValue("a", "3");
    EXPECT_EQ(data.GetValue("exec"), "/opt/a/setup;/opt/b/setup");
    EXPECT_EQ(data.GetValue("run"), "a;");
    EXPECT_EQ(data.GetValue("Run"), QString());
    ASSERT_TRUE(data.SaveToFile());
    // Ordinal order compares character codes: B (0x42) and C (0x43) come before a (0x61), where a
    // dictionary order would put a first.
    EXPECT_EQ(kivotest::ReadFile(cData2::GetFileName()),
              "B=1\r\nC=2\r\na=3\r\nappname=KIVO\r\nexec=/opt/a/setup;/opt/b/setup\r\nrun=a;\r\n");

    cData2 back;
    // The stale entry must vanish: loading replaces what the object held and does not merge.
    back.AddValue("stale", "x");
    ASSERT_TRUE(back.LoadFromFile());
    EXPECT_EQ(back.Entries(), data.Entries());
}

TEST_F(StateFile, ReadsLinesAsTheyStand)
{
    // The first equals sign splits a line, so "check=a=b=c" keeps "a=b=c" as its value. The UTF-16
    // cases give their length of 8 explicitly, because the text holds zero bytes that would
    // otherwise end it.
    struct Case {
        const char* name;
        QByteArray file;
        std::map<QString, QString> entries;
    } cases[] = {
        {"value keeps further equals signs", "check=a=b=c\r\n", {{"check", "a=b=c"}}},
        {"blanks are kept", " key = value \r\n", {{" key ", " value "}}},
        {"line without equals sign", "lonely\r\n\r\n\r\nx=\r\n", {{"lonely", ""}, {"x", ""}}},
        {"repeated keys joined in file order", "run=2\r\nexec=e\r\nrun=1\r\n", {{"exec", "e"}, {"run", "2;1"}}},
        {"empty lines only", "\r\n\r\n\n", {}},
        {"bare line feeds and carriage returns", "a=1\nb=2\rc=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"Windows-1252 without mark", "appname=K\xe4lte \x80\r\n", {{"appname", QString::fromUtf8("Kälte €")}}},
        {"UTF-8 with mark",
         "\xEF\xBB\xBF"
         "appname=K\xc3\xa4lte\r\n",
         {{"appname", QString::fromUtf8("Kälte")}}},
        {"UTF-16 with mark",
         QByteArray("\xFF\xFE"
                    "a\0=\0\xe4\0",
                    8),
         {{"a", QString::fromUtf8("ä")}}},
        {"UTF-16 with half a surrogate pair",
         QByteArray("\xFE\xFF\0a\0=\xd8\0", 8),
         {{"a", QString(QChar::ReplacementCharacter)}}},
    };
    for (const Case& c : cases) {
        kivotest::WriteFile(cData2::GetFileName(), c.file);
        cData2 data;
        // True means the file was read, not that it held entries: the case with empty lines only
        // succeeds too.
        EXPECT_TRUE(data.LoadFromFile()) << c.name;
        EXPECT_EQ(data.Entries(), c.entries) << c.name;
        EXPECT_EQ(data.IsEmpty(), c.entries.empty()) << c.name;
    }
}

TEST_F(StateFile, KeepsCharactersOutsideTheCodePage)
{
    cData2 data;
    data.AddValue("exec", QString::fromUtf8("/home/Пётр/setup"));
    data.AddValue("appname", QString::fromUtf8("Kälte"));
    ASSERT_TRUE(data.SaveToFile());
    // Cyrillic letters have no code in Windows-1252, so the save has to switch to UTF-8 and mark
    // the file for the next load.
    EXPECT_TRUE(kivotest::ReadFile(cData2::GetFileName()).startsWith("\xEF\xBB\xBF"));
    cData2 back;
    ASSERT_TRUE(back.LoadFromFile());
    EXPECT_EQ(back.Entries(), data.Entries());

    // Windows-1252 text that begins like a byte-order mark.
    for (const char* key : {"\xc3\xaf\xc2\xbb\xc2\xbfkey", "\xc3\xbf\xc3\xbekey"}) {
        // In Windows-1252 these keys would begin with the bytes EF BB BF and FF FE. Written that
        // way, the load would take them for a mark and lose them from the key.
        cData2 marked;
        marked.AddValue(QString::fromUtf8(key), "v");
        ASSERT_TRUE(marked.SaveToFile());
        cData2 read;
        ASSERT_TRUE(read.LoadFromFile());
        EXPECT_EQ(read.Entries(), marked.Entries()) << key;
    }
}

TEST_F(StateFile, NeverReplacesAGoodFileWithABadOne)
{
    cData2 good;
    good.AddValue("appname", "KIVO");
    ASSERT_TRUE(good.SaveToFile());
    const QByteArray before = kivotest::ReadFile(cData2::GetFileName());

    // Entries that would not read back as they were.
    for (auto [key, value] : {std::pair<QString, QString>{"a=b", "1"}, {"a\nb", "1"}, {"a", "1\r\nexec=/bin/evil"}}) {
        // "a=b" with value "1" would come back as key "a" with value "b=1", and a line break would
        // start a second entry.
        cData2 bad;
        bad.AddValue(key, value);
        EXPECT_FALSE(bad.CanSave()) << qPrintable(key + value);
        EXPECT_FALSE(bad.SaveToFile()) << qPrintable(key + value);
        EXPECT_EQ(kivotest::ReadFile(cData2::GetFileName()), before);
    }

    // Permission bits do not bind root, so the check makes sense for other users only. The file
    // itself stays writable; the save must fail because the folder takes no new file.
    if (::getuid() != 0) {
        ::chmod(QFile::encodeName(m_folder).constData(), 0555);
        cData2 other;
        other.AddValue("run", "x");
        EXPECT_FALSE(other.SaveToFile());
        EXPECT_EQ(kivotest::ReadFile(cData2::GetFileName()), before);
    }
}

TEST_F(StateFile, MissingFileAndDelete)
{
    cData2 data;
    data.AddValue("x", "1");
    // A failed load also clears what was added before it.
    EXPECT_FALSE(data.LoadFromFile());
    EXPECT_TRUE(data.IsEmpty());
    cData2::DeleteDataFile(); // no file: no error

    kivotest::WriteFile(cData2::GetFileName(), "run=1\r\n");
    cData2::DeleteDataFile();
    EXPECT_FALSE(QFile::exists(cData2::GetFileName()));
}

} // namespace

// The state file is the updater's own, a few lines. One far larger is damaged: its long lists
// took more than a gigabyte at 40 MB. It is left unread and is not replaced, and a file within
// the bound costs what its size costs.
TEST_F(StateFile, AFileBeyondItsBoundIsNeitherReadNorReplaced)
{
    // Grows one long line in steps of 15 bytes until the wanted size is reached, so the result
    // overshoots slightly and is never shorter.
    const auto list = [](qsizetype bytes) {
        QByteArray content = "appname=KIVO\r\nrun=";
        while (content.size() < bytes)
            content += "/opt/kivo/KIVO;";
        return content + "\r\n";
    };
    const QByteArray large = list(cData2::kMaxFileBytes + 1);
    {
        QFile file(cData2::GetFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(large);
    }
    cData2 state;
    EXPECT_FALSE(state.LoadFromFile());
    EXPECT_TRUE(state.IsEmpty());
    // The refused load leaves a mark on the object: adding a value afterwards does not make it
    // savable again.
    EXPECT_FALSE(state.CanSave());
    state.AddValue("run", "/opt/kivo/KIVO");
    EXPECT_FALSE(state.SaveToFile());
    EXPECT_EQ(QFileInfo(cData2::GetFileName()).size(), large.size());

    // The size grows 4000 / 512, about 7.8 times. Linear cost stays near that and under 12, while
    // quadratic cost would come to about 61.
    const double ratio = kivotest::CostRatio(
        [&](int kb) {
            {
                QFile file(cData2::GetFileName());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(list(qsizetype(kb) << 10));
            }
            cData2 within;
            ASSERT_TRUE(within.LoadFromFile());
            EXPECT_FALSE(within.GetValue("run").isEmpty());
        },
        512, 4000, 3, 12);
    EXPECT_LE(ratio, 12) << "4000 KB cost " << ratio << " times 512 KB";
}
