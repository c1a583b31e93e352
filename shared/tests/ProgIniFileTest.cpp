/*
 * Pins down where the program's ini files lie and who may read them, inside a test home folder.
 * The fixture fakes the program's path, from which folder and file names are derived, and
 * XDG_DATA_HOME picks the per-user base; cProgIniFileUAC::BuildPath turns both into a path, and
 * the wrapper classes open it through a shared ini object. Tests that change the program path or
 * XDG_DATA_HOME rely on TearDown to put them back.
 */
#include "shared/ClsProgIniFile.h"

#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

class ProgIniFile : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramFile(kivotest::Home() + "/Prog/KIVO"); }
    void TearDown() override
    {
        // Both settings outlast a single test, so one that points them elsewhere would mislead the
        // next without this reset.
        platform::OverrideProgramFile(QString());
        kivotest::SetEnv("XDG_DATA_HOME", Local());
    }
    QString Local() const { return kivotest::Home() + "/.local/share"; }
    QString Common() const { return kivotest::Home() + "/programdata"; }
};

TEST_F(ProgIniFile, PerUserFileLiesInTheMakersFolderWhichIsCreated)
{
    EXPECT_EQ(cProgIniFileUAC::BuildPath(false), Local() + "/VEXO/KIVO/KIVO.INI");
    EXPECT_TRUE(QFileInfo(Local() + "/VEXO/KIVO").isDir());
    EXPECT_FALSE(QFileInfo::exists(Local() + "/VEXO/KIVO/KIVO.INI"));
}

TEST_F(ProgIniFile, BaseNameIsThePartBeforeTheFirstDot)
{
    // The two names are cut at different dots: a.b.exe gives the folder a, up to the first dot,
    // but the file a.b.INI, where just the last extension is replaced.
    platform::OverrideProgramFile(kivotest::Home() + "/Prog/a.b.exe");
    EXPECT_EQ(cProgIniFileUAC::BuildPath(false), Local() + "/VEXO/a/a.b.INI");
}

TEST_F(ProgIniFile, FallsBackToTheProgramFolderWhenTheKnownFolderFails)
{
    kivotest::SetEnv("XDG_DATA_HOME", "");
    EXPECT_EQ(cProgIniFileUAC::BuildPath(false), kivotest::Home() + "/Prog/KIVO.INI");
    // A folder that cannot be created counts the same.
    kivotest::WriteFile(kivotest::Home() + "/plainfile", "x");
    kivotest::SetEnv("XDG_DATA_HOME", kivotest::Home() + "/plainfile");
    EXPECT_EQ(cProgIniFileUAC::BuildPath(false), kivotest::Home() + "/Prog/KIVO.INI");
}

TEST_F(ProgIniFile, CommonFileOnlyWhenWritable)
{
    // The common path is chosen even when no file lies there yet; an existing file without write
    // access, as below, sends the caller to the per-user one.
    EXPECT_EQ(cProgIniFileUAC::BuildPath(true), Common() + "/VEXO/KIVO/KIVO.INI");
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write everywhere";
    const QString file = kivotest::WriteFile(Common() + "/VEXO/KIVO/KIVO.INI", "[global]\n");
    ::chmod(QFile::encodeName(file).constData(), 0444);
    EXPECT_EQ(cProgIniFileUAC::BuildPath(true), Local() + "/VEXO/KIVO/KIVO.INI");
}

TEST_F(ProgIniFile, WrapperReadsAndWritesThroughItsIniObject)
{
    {
        cProgIniFileUAC uac;
        uac.GetIniFile()->WriteString("user", "name", "Anna");
    }
    cProgIniFileUAC again;
    EXPECT_EQ(again.GetIniFile()->FileName(), Local() + "/VEXO/KIVO/KIVO.INI");
    // Section and key are found without regard to case: written as user and name, read as USER and
    // NAME.
    EXPECT_EQ(again.GetIniFile()->ReadString("USER", "NAME", ""), "Anna");
    // Every wrapper of the file hands out the same ini object, which has the file parsed already.
    EXPECT_EQ(cProgIniFileUAC().GetIniFile(), again.GetIniFile());
    EXPECT_EQ(cProgIniFileUAC().GetIniFile(), platform::IniFile::Shared(again.GetIniFile()->FileName()).get());

    // A wrapper without an ini object answers null from both getters and does not throw.
    cIniFile empty(nullptr);
    EXPECT_EQ(empty.GetIni(), nullptr);
    EXPECT_EQ(empty.GetIniFile(), nullptr);
}

TEST_F(ProgIniFile, WinIniLiesInTheWindowsFolder)
{
    QDir().mkpath(kivotest::Home() + "/.config/VEXO");
    cWinIniFile win;
    EXPECT_EQ(win.GetIniFile()->FileName(), kivotest::Home() + "/.config/VEXO/win.ini");
    win.GetIniFile()->WriteString("Vexo", "Dir", "C:\\KALWIN");
    EXPECT_EQ(cWinIniFile().GetIniFile()->ReadString("vexo", "dir", ""), "C:\\KALWIN");
}

TEST(FileErrors, CarryTheirMessage)
{
    try {
        throw eFileNotFound("TXINIT.INI not found");
    } catch (const eFileError& e) {
        EXPECT_EQ(e.Message(), "TXINIT.INI not found");
        EXPECT_STREQ(e.what(), "TXINIT.INI not found");
    }
}

TEST_F(ProgIniFile, PerUserFileIsReadableByItsOwnerOnly)
{
    // The permission bits of a file; a failed stat gives 0, which cannot pass for 0600.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    const QString path = Local() + "/VEXO/KIVO/KIVO.INI";
    // An earlier test writes this same path, and the check that reading creates nothing needs it
    // absent.
    QFile::remove(path);
    ::umask(022);
    {
        cProgIniFileUAC uac;
        EXPECT_EQ(uac.GetIniFile()->ReadString("global", "mailpassword", "-"), "-");
        EXPECT_FALSE(QFileInfo::exists(path)) << "opening and reading create no file";
        uac.GetIniFile()->WriteString("global", "mailpassword", "scrambled");
        // Under umask 022 an ordinary new file would get 0644, so 0600 shows that the rights are
        // set explicitly.
        EXPECT_EQ(mode(path), 0600u) << "the first write creates it for its owner";
        uac.GetIniFile()->WriteString("global", "mailpassword", "again");
    }
    EXPECT_EQ(mode(path), 0600u) << "a write keeps the rights";

    // A file from before gets its group and other rights taken away and keeps its content.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    // Opening is enough to narrow 0644 to 0600; no write happens in between.
    EXPECT_EQ(cProgIniFileUAC().GetIniFile()->ReadString("global", "mailpassword", ""), "again");
    EXPECT_EQ(mode(path), 0600u);

    // The machine-wide file is shared and stays as it is.
    const QString common = kivotest::WriteFile(Common() + "/VEXO/KIVO/KIVO.INI", "[global]\n");
    ::chmod(QFile::encodeName(common).constData(), 0664);
    cProgIniFileUAC shared(true);
    EXPECT_EQ(shared.GetIniFile()->FileName(), common);
    EXPECT_EQ(mode(common), 0664u);
}
