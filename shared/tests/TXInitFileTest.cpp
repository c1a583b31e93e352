/*
 * Walks through the search for the legacy data folder and the choice of section and user file
 * inside it. A pointer file beside the program counts before the registry, and both the registry
 * and a data folder beside the program's Thermox folder count before win.ini and its default.
 * cMainTXInitFile then reads TXINIT.INI from that folder, and its entries pick the file for
 * cUserTXInitFile. The fixture writes these sources as plain files under a new root folder, so a
 * source that a test does not write is absent.
 */
#include "shared/ClsTXInitFile.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include "platform/testing/PrintQString.h"

#include <gtest/gtest.h>

using kivotest::WriteFile;

namespace {

const char* const kConfigKey = "SOFTWARE\\Vexo Systemhaus AG\\Config";

// Each test gets its own registry hives, win.ini and program folder.
class TXInitFile : public ::testing::Test {
protected:
    // Registry hives and configuration folder are redirected through the environment, so this has
    // to run before a test builds an ini or registry object. m_root comes first because the other
    // paths hang on it.
    void SetUp() override
    {
        m_root = kivotest::NewFolder("txinit");
        m_hkcu = m_root + "/hkcu.ini";
        m_hklm = m_root + "/hklm.ini";
        kivotest::SetEnv("KIVO_REGISTRY_HKCU", m_hkcu);
        kivotest::SetEnv("KIVO_REGISTRY_HKLM", m_hklm);
        kivotest::SetEnv("XDG_CONFIG_HOME", m_root + "/config");
        SetProgram("/prog/bin/Patchrun");
    }
    void TearDown() override
    {
        platform::OverrideProgramFile(QString());
        kivotest::SetEnv("XDG_CONFIG_HOME", kivotest::Home() + "/.config");
        kivotest::UnsetEnv("WORK_STATION_1");
    }

    void SetProgram(const QString& relative) { platform::OverrideProgramFile(m_root + relative); }
    QString Folder(const QString& relative)
    {
        QDir().mkpath(m_root + relative);
        return m_root + relative;
    }
    // Overwrites the whole hive file: values from an earlier call are gone, which the station test
    // uses to drop WorkStation again.
    void Registry(const QString& hiveFile, const QString& body)
    {
        WriteFile(hiveFile, ("[" + QString(kConfigKey) + "]\n" + body).toUtf8());
    }
    // Writes beside the current program file, so SetProgram has to come before it.
    void LocalIni(const QString& vexoPath)
    {
        WriteFile(platform::ProgramFolder() + "VEXOLOCAL.INI", ("[TXINIT]\nVEXOPath=" + vexoPath + "\n").toUtf8());
    }
    void WinIni(const QString& iniDirectory)
    {
        WriteFile(m_root + "/config/VEXO/win.ini", ("[VEXODir]\nIniDirectory=" + iniDirectory + "\n").toUtf8());
    }

    QString m_root, m_hkcu, m_hklm;
};

} // namespace

TEST_F(TXInitFile, PointerFileComesFirstAndTakesWindowsPaths)
{
    // The registry names an existing folder as well, so the result proves that the pointer file
    // wins.
    Registry(m_hkcu, "Dir=" + Folder("/regdir") + "\n");
    const QString mapped = platform::ToNativePath("C:\\Vexo\\Data");
    QDir().mkpath(mapped);
    LocalIni("C:\\Vexo\\Data");
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), mapped);
    EXPECT_EQ(cMainTXInitFile().GetIniFile()->FileName(), mapped + "/TXINIT.INI");
}

TEST_F(TXInitFile, MissingPointerFolderFallsToTheRegistry)
{
    LocalIni(m_root + "/does-not-exist");
    Registry(m_hkcu, "Dir=" + Folder("/regdir") + "\n");
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), m_root + "/regdir");
}

TEST_F(TXInitFile, UserKeyWithEmptyDirHidesTheMachineKey)
{
    // The user's key exists but has no Dir. That ends the registry search with an empty result;
    // the machine key is not consulted.
    Registry(m_hkcu, "WorkStation=1\n");
    Registry(m_hklm, "Dir=" + Folder("/machine") + "\n");
    WinIni(Folder("/fromwinini"));
    EXPECT_EQ(cMainTXInitFile::FindDirFromRegistry(), "");
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), m_root + "/fromwinini");

    // Without the user's key the machine's counts.
    QFile::remove(m_hkcu);
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), m_root + "/machine");
}

TEST_F(TXInitFile, ProgramBelowThermoxFindsTheDataFolderBesideIt)
{
    // From /Apps/Thermox/Bin the search goes up to the Thermox folder and looks for the data
    // folder next to it, in /Apps.
    SetProgram("/Apps/Thermox/Bin/Patchrun");
    WinIni(Folder("/fromwinini"));
    // Not there yet: win.ini decides.
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), m_root + "/fromwinini");
    // Names match without regard to case, as on the maker's file systems.
    Folder("/Apps/txdat");
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), m_root + "/Apps/txdat");
}

TEST_F(TXInitFile, WinIniValueAndItsDefaultAreTakenAsTheyAre)
{
    // This folder does not exist and is still returned: unlike the pointer file's folder, the one
    // from win.ini is not checked.
    WinIni("D:\\Nowhere");
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), platform::ToNativePath("D:\\Nowhere"));
    QFile::remove(m_root + "/config/VEXO/win.ini");
    EXPECT_EQ(cMainTXInitFile::FindDataDir(), platform::ToNativePath("C:\\KALWIN\\TXDAT"));
    // The main file of a missing folder reads as empty.
    cMainTXInitFile main;
    EXPECT_EQ(main.ReadString("Login", "EXEPfad", "C:\\KALWIN\\THERMOX"), "C:\\KALWIN\\THERMOX");
    EXPECT_FALSE(main.IsMultiApp());
}

TEST_F(TXInitFile, StationSectionOverridesOnlyOnMultiAppInstallations)
{
    const QString data = Folder("/data");
    Registry(m_hkcu, "Dir=" + data + "\n");
    WriteFile(data + "/txinit.ini", "[LOGIN]\nUserKuerz=AB\nTXPfad=common\n"
                                    "[Network]\nInstalled=1\nMultiApp=0\n"
                                    "[Karte7]\nTXPfad=station\nLastUser=CD\n");
    {
        cMainTXInitFile main;
        EXPECT_EQ(main.GetIniFile()->FileName(), data + "/txinit.ini"); // found without regard to case
        EXPECT_FALSE(main.IsMultiApp());
        EXPECT_EQ(main.GetStationSection(), "Login");
        EXPECT_EQ(main.ReadString("Login", "TXPfad", "x"), "common");
        // The file name is TXINIT plus the value of UserKuerz plus .INI, so AB gives TXINITAB.INI.
        EXPECT_EQ(cUserTXInitFile().GetIniFile()->FileName(), data + "/TXINITAB.INI");
    }

    WriteFile(data + "/txinit.ini", "[LOGIN]\nUserKuerz=AB\nTXPfad=common\nOffPfad=only-common\n"
                                    "[NetWork]\nInstalled=1\nMultiApp=1\n"
                                    "[Karte7]\nTXPfad=station\nLastUser=CD\n");
    // No work-station name in the registry and no "EnvirName": WORK_STATION_1 names it.
    kivotest::SetEnv("WORK_STATION_1", "7");
    cMainTXInitFile main;
    EXPECT_TRUE(main.IsMultiApp());
    EXPECT_EQ(main.GetStationSection(), "Karte7");
    EXPECT_EQ(main.ReadString("Login", "TXPfad", "x"), "station");
    EXPECT_EQ(main.ReadString("Login", "OffPfad", "x"), "only-common");
    // LastUser of the station section counts here, not UserKuerz: CD gives TXINITCD.INI.
    EXPECT_EQ(cUserTXInitFile().GetIniFile()->FileName(), data + "/TXINITCD.INI");

    // The registry's work-station name comes before the environment.
    Registry(m_hkcu, "Dir=" + data + "\nWorkStation=9\n");
    EXPECT_EQ(cMainTXInitFile().GetStationSection(), "Karte9");
    Registry(m_hkcu, "Dir=" + data + "\n");
    kivotest::UnsetEnv("WORK_STATION_1");
    EXPECT_EQ(cMainTXInitFile().GetStationSection(), "Login");
}

TEST_F(TXInitFile, UserFileDefaultsToZZAndRefusesNamesWithFolders)
{
    const QString data = Folder("/data");
    Registry(m_hkcu, "Dir=" + data + "\n");
    WriteFile(data + "/TXINITZZ.INI", "[Login]\nDialogSprache=2\n");
    cUserTXInitFile user;
    // No TXINIT.INI exists at this point, so no user is named and the ZZ file is opened.
    EXPECT_EQ(user.GetIniFile()->ReadInteger("Login", "DialogSprache", 1), 2);

    WriteFile(data + "/TXINIT.INI", "[Login]\nUserKuerz=../../elsewhere/x\n");
    cUserTXInitFile refused;
    // Constructing the object does not throw; the refusal shows as null from GetIni and as an
    // exception from GetIniFile.
    EXPECT_EQ(refused.GetIni(), nullptr);
    try {
        refused.GetIniFile();
        FAIL() << "no exception";
    } catch (const eFileNotFound& e) {
        EXPECT_EQ(e.Message(), "no access to main ini file - check registry, file dll and user settings");
    }
}

TEST(Registry, KeysAndValuesCompareWithoutCaseAndSubkeysOpenTheirParents)
{
    const QString hive = kivotest::WriteFile(kivotest::NewFolder("reg") + "/hkcu.ini",
                                             "[\\Software\\Vexo\\Sub\\]\nName=\"quoted value\"\n");
    kivotest::SetEnv("KIVO_REGISTRY_HKCU", hive);
    platform::Registry reg(platform::RegistryHive::CurrentUser);
    EXPECT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\VEXO\\SUB"));
    EXPECT_EQ(reg.ReadString("name"), "quoted value");
    EXPECT_FALSE(reg.ValueExists("other"));
    // The parent key has no section of its own and counts as present through its subkey, with no
    // values.
    EXPECT_TRUE(reg.OpenKeyReadOnly("\\software\\vexo\\"));
    EXPECT_EQ(reg.ReadString("Name"), "");
    // Vex is just the beginning of Vexo, and whole key names must match. The failed call also
    // leaves no key open, although one was open before.
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Vex"));
    EXPECT_FALSE(reg.HasOpenKey());
    kivotest::UnsetEnv("KIVO_REGISTRY_HKCU");
}
