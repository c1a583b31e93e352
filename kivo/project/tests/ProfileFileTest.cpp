// The user profile file: what a saved profile carries back into the settings, the older form
// with heating temperatures only, and what a profile that lacks a value or holds a wrong one does.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/ClsXMLFileSaver.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class ProfileFileTest : public CacheTest {
protected:
    // The base fixture is set up first, then each test gets a folder of its own, so profiles of
    // one test are not seen by the next.
    void SetUp() override
    {
        CacheTest::SetUp();
        folder = kivotest::NewFolder();
    }

    // Wraps the given elements in the frame of a profile file. Opening for writing empties an
    // existing file, so a second call on the same path replaces the first profile. The file is
    // closed when the helper returns, before a loader opens it. A failed ASSERT_TRUE ends only
    // this helper, not the calling test.
    void WriteProfile(const QString& path, const QByteArray& data)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KIVOData><FileType>profile</FileType><Data>" + data
                   + "</Data></KIVOData>\r\n");
    }

    QString folder;
};

// The settings pass through several option objects: one sets them, a second saves them, a third
// overwrites them, and after the load a fourth must show the saved ones. The test therefore rests
// on a new cHKProgOptions seeing what an earlier one set.
TEST_F(ProfileFileTest, ASavedProfileBringsTheSettingsBack)
{
    {
        cHKProgOptions options;
        options.GetUser()->SetAddress(
            cAdresse(QStringLiteral("\"Muster AG\", \"Frau Beispiel\", \"Weg 1\", \"8000\", \"Zürich\"")));
        options.SetProjectPath(folder + QStringLiteral("/objekte"));
        options.SetFlag(cHKProgOptions::FlagLoadProjectOnStart, true);
        options.SetWaehrung(cWaehrung(QStringLiteral("CHF"), 1, 2, 1.0815));
    }
    const QString path = folder + QStringLiteral("/user.profile");
    cXMLFileSaver saver(nullptr);
    // Whole degrees are stored, so the halves are rounded from what the options hold.
    cHKProgOptions savingOptions;
    // Halves go away from zero: 20.5 is written as 21 and -0.5 as -1. Rounding halves to even
    // would give 20 and 0, which the checks on the file would catch.
    savingOptions.SetTempInfoHeating(cTempInfo(70, 55, 20.5));
    savingOptions.SetTempInfoCooling(cTempInfo(16, 19, -0.5));
    ASSERT_TRUE(saver.SaveProfile(&savingOptions, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("<FileType>profile</FileType>"));
    EXPECT_TRUE(written.contains("<RoomTemperature_H>21</RoomTemperature_H>"));
    EXPECT_TRUE(written.contains("<RoomTemperature_C>-1</RoomTemperature_C>"));
    // xmllint must be on the search path. When it cannot be started, execute returns -2 and the
    // check fails just as for a malformed file.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);

    {
        // Address, folder, start flag, currency and flow temperature get other values here, so
        // finding the saved ones later proves that the load brought them back.
        cHKProgOptions options;
        options.GetUser()->SetAddress(cAdresse());
        options.SetProjectPath(QStringLiteral("/anders"));
        options.SetFlag(cHKProgOptions::FlagLoadProjectOnStart, false);
        options.SetWaehrung(cWaehrung(QStringLiteral("EUR"), 0, 2, 1));
        options.SetTempInfoHeating(cTempInfo(50, 40, 21));
    }
    cXMLFileLoader loader(nullptr);
    ASSERT_TRUE(loader.LoadProfile(nullptr, path));
    // The loader was given nothing but the path, so its result is read through an options object
    // built after the load.
    cHKProgOptions options;
    EXPECT_EQ(options.GetUser()->GetAddress()->GetName(), QStringLiteral("Muster AG"));
    EXPECT_EQ(options.GetProjectPath(), folder + QStringLiteral("/objekte"));
    EXPECT_TRUE(options.GetFlags() & cHKProgOptions::FlagLoadProjectOnStart);
    EXPECT_EQ(options.GetWaehrung()->GetCurrency(), QStringLiteral("CHF"));
    EXPECT_DOUBLE_EQ(options.GetWaehrung()->GetExchangeRate(), 1.0815);
    EXPECT_DOUBLE_EQ(options.GetTempInfoHeating()->GetTemperaturVL(), 70);
    EXPECT_DOUBLE_EQ(options.GetTempInfoHeating()->GetTemperaturRoom(), 21);
    // -1 is the rounded value from the file. The setting made before the save was -0.5, so an
    // untouched setting would not pass.
    EXPECT_DOUBLE_EQ(options.GetTempInfoCooling()->GetTemperaturRoom(), -1);
}

TEST_F(ProfileFileTest, OlderAndPartialProfilesChangeOnlyWhatTheyCarry)
{
    {
        // These are the values the two profiles below leave out. They must still be there after
        // each load.
        cHKProgOptions options;
        options.SetFlag(cHKProgOptions::FlagLoadProjectOnStart, false);
        options.SetTempInfoCooling(cTempInfo(17, 20, 27));
        options.SetProjectPath(QStringLiteral("/bleibt"));
    }
    const QString path = folder + QStringLiteral("/old.profile");
    // The names without _H or _C are the older form and apply to heating only: the flow becomes 60
    // and the room 19, while the cooling flow stays at 17.
    WriteProfile(path, "<Language>2</Language><FlowTemperature>60</FlowTemperature><ReturnTemperature>45</ReturnTemperature>"
                       "<RoomTemperature>19</RoomTemperature>");
    ASSERT_TRUE(cXMLFileLoader(nullptr).LoadProfile(nullptr, path));
    cHKProgOptions options;
    EXPECT_DOUBLE_EQ(options.GetTempInfoHeating()->GetTemperaturVL(), 60);
    EXPECT_DOUBLE_EQ(options.GetTempInfoHeating()->GetTemperaturRoom(), 19);
    EXPECT_DOUBLE_EQ(options.GetTempInfoCooling()->GetTemperaturVL(), 17);
    // A missing start option does not switch it on; a missing folder is not emptied.
    EXPECT_FALSE(options.GetFlags() & cHKProgOptions::FlagLoadProjectOnStart);
    EXPECT_EQ(options.GetProjectPath(), QStringLiteral("/bleibt"));

    // The newer names, again without cooling values: heating changes to 55, and the cooling room
    // temperature is still the 27 set at the start.
    WriteProfile(path,
                 "<Language>1</Language><FlowTemperature_H>55</FlowTemperature_H><ReturnTemperature_H>45</ReturnTemperature_H>"
                 "<RoomTemperature_H>20</RoomTemperature_H>");
    ASSERT_TRUE(cXMLFileLoader(nullptr).LoadProfile(nullptr, path));
    cHKProgOptions after;
    EXPECT_DOUBLE_EQ(after.GetTempInfoHeating()->GetTemperaturVL(), 55);
    EXPECT_DOUBLE_EQ(after.GetTempInfoCooling()->GetTemperaturRoom(), 27);
}

TEST_F(ProfileFileTest, AWrongLanguageStopsAfterTheEarlierSettingsAndAProjectIsNoProfile)
{
    const QString path = folder + QStringLiteral("/lang.profile");
    // The folder and the start option are valid and only the language is not. The load raises
    // error 3000 but does not take back what it had already applied, so a failed load can leave
    // settings changed.
    WriteProfile(path, "<ObjectPath>/neu</ObjectPath><LoadLastObjectOnStart>1</LoadLastObjectOnStart><Language>7</Language>");
    try {
        cXMLFileLoader(nullptr).LoadProfile(nullptr, path);
        FAIL() << "language 7 taken";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 3000);
    }
    // A fresh object shows the new folder and the start flag, although the load ended in an error.
    cHKProgOptions options;
    EXPECT_EQ(options.GetProjectPath(), QStringLiteral("/neu"));
    EXPECT_TRUE(options.GetFlags() & cHKProgOptions::FlagLoadProjectOnStart);

    const QString project = folder + QStringLiteral("/p.KIVO");
    // Without a command the saver still writes a complete frame, just without records. That is
    // enough here, because the loader has to refuse the file for its kind, with code 4002 and a
    // message that begins with the path.
    cXMLFileSaver(nullptr).SaveObject(nullptr, project);
    try {
        cXMLFileLoader(nullptr).LoadProfile(nullptr, project);
        FAIL() << "a project read as profile";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 4002);
        EXPECT_EQ(error.UserText(), project + QStringLiteral(" ist keine Profildatei. Datei kann nicht gelesen werden!"));
    }
}

} // namespace
