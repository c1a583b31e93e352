/*
 * Checks how the options object chooses its settings file, holds its parts and writes changes
 * back, and how the setting keys find their file and default. Most tests write a settings file
 * first and then build an options object, since choices and values once made are held by that
 * object. A second object or a raw IniFile shows what was really stored.
 */
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/common/ClsProgramIniFile.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include "platform/IniFile.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Adds a text form for a set of temperatures, flow/return/room, so one comparison covers all
// three, as in "50/40/21".
class Options : public Installation {
protected:
    static QString Temps(const cTempInfo* t)
    {
        return QStringLiteral("%1/%2/%3").arg(t->GetTemperaturVL()).arg(t->GetTemperaturRL()).arg(t->GetTemperaturRoom());
    }
};

} // namespace

TEST_F(Options, WithoutAnySettingsFile)
{
    cHKProgOptions o;
    EXPECT_EQ(o.GetIniFile()->GetIniFile()->FileName(), UserIni());
    // 2 is the update check flag alone, the one flag that is on without any setting.
    EXPECT_EQ(o.GetFlags(), 2);
    EXPECT_EQ(o.GetProjectPath(), QDir::homePath() + "/Documents/KIVO");
    EXPECT_EQ(Temps(o.GetTempInfoHeating()), "50/40/21");
    EXPECT_EQ(Temps(o.GetTempInfoCooling()), "16/20/26");
    EXPECT_FALSE(o.GetTempInfoCooling()->IsCooling()); // handed out as built
    EXPECT_EQ(o.GetWaehrung()->GetCurrency(), "CHF");
    EXPECT_EQ(o.GetDialogSprache()->GetValue(), 1);
    EXPECT_EQ(o.GetSearchRanges()->GetMaxQOverrun(), 4);
    // 20 is StatusNormal, the result without a switch or a stored status.
    EXPECT_EQ(o.GetUser()->GetStatus(), 20);
    // Reading writes nothing.
    EXPECT_TRUE(platform::IniFile(UserIni()).ReadSections().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ProgramIni()));
    // Parts are kept: the same objects on every call.
    EXPECT_EQ(o.GetWaehrung(), o.GetWaehrung());
    EXPECT_EQ(o.GetUser(), o.GetUser());
}

TEST_F(Options, FlagsMirrorFiveKeys)
{
    struct Case {
        QByteArray user;
        int flags;
    };
    // The bits are 1 for loading the project, 2 for the update check, 4 for mail, 8 for setREK and
    // 16 for price optimization. The two "no" keys are stored inverted: noupdatecheck=1 clears 2,
    // and noindymail=0 sets 4. So setREK and priceoptimization give 2 + 8 + 16 = 26. The row with
    // 31 also shows that the case of a key name does not matter.
    const Case cases[] = {
        {"", 2},
        {"loadprojectonstart=1\n", 3},
        {"noupdatecheck=1\n", 0},
        {"noindymail=0\n", 6},
        {"setREK=1\npriceoptimization=1\n", 26},
        {"loadprojectonstart=1\nnoupdatecheck=0\nnoindymail=0\nsetrek=1\nPRICEOPTIMIZATION=1\n", 31},
        {"loadprojectonstart=ja\n", 2}, // not a number: the default
    };
    // Each row gets a new options object, so flags read for an earlier row cannot carry over.
    for (const Case& c : cases) {
        WriteUserIni("[user]\n" + c.user);
        cHKProgOptions o;
        EXPECT_EQ(o.GetFlags(), c.flags) << c.user.toStdString();
    }
}

TEST_F(Options, SetFlagWritesAllKeysOnlyOnChange)
{
    {
        // Setting a flag to the value it already has must leave the file without any section; only
        // the third call changes something, 2 + 4 = 6.
        cHKProgOptions o;
        o.SetFlag(cHKProgOptions::FlagUpdateCheck, true); // already set
        o.SetFlag(cHKProgOptions::FlagSetREK, false);     // already clear
        EXPECT_TRUE(platform::IniFile(UserIni()).ReadSections().isEmpty());
        o.SetFlag(cHKProgOptions::FlagIndyMail, true);
        EXPECT_EQ(o.GetFlags(), 6);
    }
    platform::IniFile ini(UserIni());
    // One changed flag writes all five keys, so the defaults of the others become stored values
    // too.
    EXPECT_EQ(ini.ReadSection("user"),
              QStringList({"loadprojectonstart", "noupdatecheck", "noindymail", "setREK", "priceoptimization"}));
    // Mail switched on is stored as a false "no" key. The default of true makes the check fail if
    // the key is missing.
    EXPECT_FALSE(ini.ReadBool("user", "noindymail", true));
    EXPECT_FALSE(ini.ReadBool("user", "noupdatecheck", true));
    EXPECT_EQ(cHKProgOptions().GetFlags(), 6);

    cHKProgOptions o;
    // Several flags can be changed in one call. From 6, clearing 1 and 2 leaves 4; bit 1 was clear
    // already.
    o.SetFlag(cHKProgOptions::FlagLoadProjectOnStart | cHKProgOptions::FlagUpdateCheck, false);
    EXPECT_EQ(o.GetFlags(), 4);
    EXPECT_EQ(cHKProgOptions().GetFlags(), 4);
}

TEST_F(Options, NetworkInstallationKeepsOptionsInTheProgramSettingsFile)
{
    // Both files hold a status, 60 and 99, so the result tells which one was read.
    WriteProgramIni("[global]\nnetwork=1\ndatabasetype=3\ndatabasefile=/srv/kivo.db\n[user]\nstatus=60\nsetREK=1\n");
    WriteUserIni("[user]\nstatus=99\nTemperaturVL_H=70\n[language]\ncurrency=EUR\n");
    {
        cHKProgOptions o;
        EXPECT_EQ(o.GetIniFile()->GetIniFile()->FileName(), ProgramIni());
        EXPECT_EQ(o.GetFlags(), 2 + 8);
        EXPECT_EQ(o.GetUser()->GetStatus(), 60);
        EXPECT_EQ(kivosettings::ReadInt(kivosettings::DatabaseType, &o), 3);
        EXPECT_EQ(kivosettings::ReadText(kivosettings::DatabaseFile, &o), "/srv/kivo.db");
        // Per-user values stay per-user.
        EXPECT_EQ(o.GetWaehrung()->GetCurrency(), "EUR");
        EXPECT_EQ(o.GetTempInfoHeating()->GetTemperaturVL(), 70);
        // One setter for each side: path and flag belong to the program settings file, the
        // temperatures to the per-user file.
        o.SetProjectPath(Prog() + "Projekte");
        o.SetFlag(cHKProgOptions::FlagLoadProjectOnStart, true);
        o.SetTempInfoHeating(cTempInfo(60, 45, 20));
    }
    platform::IniFile program(ProgramIni()), user(UserIni());
    // A path inside the program folder is stored relative to it, with the placeholder and a
    // backslash.
    EXPECT_EQ(program.ReadString("user", "projectpath", ""), "$progpath\\Projekte");
    EXPECT_TRUE(program.ReadBool("user", "loadprojectonstart", false));
    // The checks on the other file matter as much: a value written to both would pass the checks
    // above.
    EXPECT_FALSE(user.ValueExists("user", "projectpath"));
    EXPECT_FALSE(user.ValueExists("user", "loadprojectonstart"));
    EXPECT_EQ(user.ReadInteger("user", "TemperaturVL_H", 0), 60);
    EXPECT_FALSE(program.ValueExists("user", "TemperaturVL_H"));
}

TEST_F(Options, FileChoiceIsMadeOncePerObject)
{
    cHKProgOptions o;
    // This call makes the choice. The network=1 written next comes too late for this object, but a
    // new one follows it.
    EXPECT_EQ(o.GetIniFile()->GetIniFile()->FileName(), UserIni());
    WriteProgramIni("[global]\nnetwork=1\n");
    EXPECT_EQ(o.GetIniFile()->GetIniFile()->FileName(), UserIni());
    EXPECT_EQ(cHKProgOptions().GetIniFile()->GetIniFile()->FileName(), ProgramIni());
}

TEST_F(Options, ProjectsGoToTheUsersDocumentsUnlessChosen)
{
    // The program folder of an installed program is not the user's: the default is the user's
    // documents folder as the desktop names it, made when first needed.
    const QString documents = QDir::homePath() + "/Dokumente";
    kivotest::WriteFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // Makes sure that the folder found below was created by GetProjectPath and not left from
    // before.
    ASSERT_FALSE(QFileInfo::exists(documents + "/KIVO"));
    EXPECT_EQ(cHKProgOptions().GetProjectPath(), documents + "/KIVO");
    EXPECT_TRUE(QFileInfo(documents + "/KIVO").isDir());
    EXPECT_FALSE(QFileInfo::exists(Prog() + "objects"));
    EXPECT_FALSE(platform::IniFile(UserIni()).ValueExists("user", "projectpath")) << "reading writes nothing";
    // A folder the user chose stays as it is, and is not made.
    WriteUserIni("[user]\nprojectpath=/nonexistent/Projekte\n");
    EXPECT_EQ(cHKProgOptions().GetProjectPath(), "/nonexistent/Projekte");
    // SetUp gives each test its own XDG_DATA_HOME but does not touch XDG_CONFIG_HOME, so the file
    // is removed here.
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
}

TEST_F(Options, ProjectPathPlaceholder)
{
    // Reading replaces the placeholder by the program folder and turns the backslashes into "/",
    // without doubling the separator after the folder.
    WriteUserIni("[user]\nprojectpath=$progpath\\Kunden\\2024\n");
    EXPECT_EQ(cHKProgOptions().GetProjectPath(), Prog() + "Kunden/2024");
    WriteUserIni("[user]\nprojectpath=/srv/Projekte\n");
    EXPECT_EQ(cHKProgOptions().GetProjectPath(), "/srv/Projekte");

    cHKProgOptions o;
    // The way back: the absolute path is stored with the placeholder, while the getter still
    // returns the full path.
    o.SetProjectPath(Prog() + "objects");
    EXPECT_EQ(platform::IniFile(UserIni()).ReadString("user", "projectpath", ""), "$progpath\\objects");
    EXPECT_EQ(o.GetProjectPath(), Prog() + "objects");
}

TEST_F(Options, DesignTemperaturesAreHeldAndStored)
{
    {
        cHKProgOptions o;
        cTempInfo wanted(55.7, 45, 20);
        // Set on purpose, to show that the heating setter does not take over the caller's cooling
        // flag.
        wanted.SetCooling(true);
        o.SetTempInfoHeating(wanted);
        EXPECT_FALSE(o.GetTempInfoHeating()->IsCooling()); // the held heating set is no cooling set
        // The object holds the exact 55.7. Only the file has 55, which is what the next object
        // reads.
        EXPECT_EQ(o.GetTempInfoHeating()->GetTemperaturVL(), 55.7);
    }
    platform::IniFile ini(UserIni());
    EXPECT_EQ(ini.ReadInteger("user", "TemperaturVL_H", 0), 55);
    EXPECT_FALSE(ini.ValueExists("user", "TemperaturVL_C")); // cooling untouched

    cHKProgOptions o;
    EXPECT_EQ(Temps(o.GetTempInfoHeating()), "55/45/20");
    // The argument has its cooling flag clear. The setter sets it on the held copy, without which
    // 14/18/25 would not be valid.
    o.SetTempInfoCooling(cTempInfo(14, 18, 25));
    EXPECT_TRUE(o.GetTempInfoCooling()->IsCooling());
    EXPECT_TRUE(o.GetTempInfoCooling()->IsValid());
    EXPECT_EQ(Temps(cHKProgOptions().GetTempInfoCooling()), "14/18/25");

    // Held values are not read again: a change through another object is not seen.
    cHKProgOptions other;
    other.SetTempInfoHeating(cTempInfo(80, 60, 20));
    EXPECT_EQ(Temps(o.GetTempInfoHeating()), "55/45/20");
}

TEST_F(Options, CurrencyAndLanguage)
{
    cHKProgOptions o;
    const cWaehrung* before = o.GetWaehrung();
    EXPECT_EQ(before->GetCurrency(), "CHF");
    o.SetWaehrung(cWaehrung(QStringLiteral("€"), 1, 2, 0.93));
    // Fetched again, so the checks do not depend on whether SetWaehrung replaces the object behind
    // the earlier pointer.
    const cWaehrung* after = o.GetWaehrung();
    EXPECT_EQ(after->GetCurrency(), QStringLiteral("€"));
    EXPECT_EQ(after->GetFormatType(), 1);
    EXPECT_DOUBLE_EQ(after->GetExchangeRate(), 0.93);

    o.SetDialogSprache(3);
    // A dialog language built without arguments shows the process-wide value, so the setter
    // changes more than its own object.
    EXPECT_EQ(cDialogSprache().GetValue(), 3);
    // Takes up the message that Show puts out in the handler below.
    RecordingDisplay display;
    try {
        o.SetDialogSprache(6);
        FAIL() << "must raise";
    } catch (eLanguageError& e) {
        e.Show();
    }
    // A refused language leaves both the held and the process-wide value at 3.
    EXPECT_EQ(o.GetDialogSprache()->GetValue(), 3);
    EXPECT_EQ(cDialogSprache().GetValue(), 3);
}

TEST_F(Options, SettingKeysReadTheirFileAndDefault)
{
    using namespace kivosettings;
    // Defaults, with those that depend on the installation.
    EXPECT_EQ(ReadFloat(FixCustomColorFee), 224.0);
    // Printing and program images default to folders under the program folder, while ImagePath
    // defaults to one beside the per-user settings file.
    EXPECT_EQ(ReadText(PrintingPath), Prog() + "printing/");
    EXPECT_EQ(ReadText(ProgImagePath), Prog() + "db/images/");
    EXPECT_EQ(ReadText(ImagePath), QFileInfo(UserIni()).path() + "/db/images/");
    EXPECT_EQ(ReadText(EnterpriseLogo), Prog() + "images/vurudidazuz.wmf");
    EXPECT_EQ(ReadInt(DatabaseType), 2);
    EXPECT_EQ(ReadDate(LastUpdateCheck), ZeroDate());
    EXPECT_TRUE(ReadBool(ShowFastening));
    EXPECT_EQ(ReadInt(ProxyPort), 8080);
    // WithDefault replaces the built-in default for this read; the port is stored nowhere, so 25
    // comes back instead of 8080.
    EXPECT_EQ(ReadInt(ProxyPort.WithDefault(25)), 25);
    EXPECT_EQ(ReadFloat(Tax.WithDefault(1.081)), 1.081);

    // Defaults taken from another setting.
    WriteProgramIni("[global]\ndatabasetype=3\ndatabasefile=/opt/kivo/db/KIVO.db\n");
    WriteUserIni("[user]\nmaxdivneg=8\n[global]\ndatabasetype=7\n");
    // The per-user value 7 wins over the 3 in the program settings file. The database file is
    // given only there and is still found.
    EXPECT_EQ(ReadInt(DatabaseType), 7);
    EXPECT_EQ(ReadText(DatabaseFile), "/opt/kivo/db/KIVO.db");
    EXPECT_EQ(ReadInt(MaxDivHeightNeg), 8);

    // Writes go to the key's file; per-user keys stay per-user in a network installation.
    WriteProgramIni("[global]\nnetwork=1\n");
    // With network=1 the status goes to the program settings file, while the hint written below
    // stays in the per-user file.
    WriteInt(Status, 60);
    WriteDate(LastUpdateCheck, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    WriteBool(HintIgnore("1234"), true);
    EXPECT_EQ(platform::IniFile(ProgramIni()).ReadInteger("user", "status", 0), 60);
    EXPECT_EQ(ReadDate(LastUpdateCheck).date(), QDate(2024, 5, 1));
    EXPECT_TRUE(platform::IniFile(UserIni()).ReadBool("HintIgnore", "1234", false));
    Delete(HintIgnore("1234"));
    // Once its key is deleted, a hint reads as its default again, false.
    EXPECT_FALSE(ReadBool(HintIgnore("1234")));
    // The number becomes the start of the key, and the flag set to true selects the section
    // "defaultcolor2".
    EXPECT_EQ(DefaultColorFlags(12, true).key, "12Flags");
    EXPECT_EQ(DefaultColorFlags(12, true).section, "defaultcolor2");
}
