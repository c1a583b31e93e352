/*
 * Tests the updater's log and the language of its texts. cLogObjList passes each line to the sinks
 * added to it, and each sink compares the level with its own threshold before it writes; cLogFile
 * is the sink that writes to disk. The language tests go from a locale to a language code and from
 * there to the numbered texts.
 */
#include "patchrun/Clslogobjlist.h"

#include "patchrun/ClsPatchrunTexts.h"
#include "platform/IniFile.h"
#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "shared/ClsProgIniFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSink : public cLogObject {
public:
    RecordingSink() : cLogObject(1) {}
    // Receives only lines that have passed the sink's threshold, so the vector shows what would
    // really be written.
    void Write(int level, const QString& text) override { lines.push_back(QString::number(level) + ' ' + text); }
    std::vector<QString> lines;
};

TEST(UpdaterLog, HandsEveryLineToEachSinkUnderItsOwnThreshold)
{
    cLogObjList list;
    RecordingSink a, b;
    list.Add(&a);
    list.Add(&b);
    // Adding a sink a second time has no effect: each line below still reaches it once.
    list.Add(&a);
    list.SetLevel(2);
    // The level goes to the sinks; the list itself stays at 1 and so holds nothing back.
    EXPECT_EQ(list.Level(), 1);
    EXPECT_EQ(a.Level(), 2);
    // Set after the list's call, which would have overwritten it. From here on "b" takes only
    // level 4 and above, which of these four lines is the fatal one.
    b.SetLevel(4);

    list.Debug("d");
    list.Info("i");
    list.Warn("w");
    list.Fatal("f");
    EXPECT_EQ(a.lines, (std::vector<QString>{"2 i", "3 w", "5 f"}));
    EXPECT_EQ(b.lines, (std::vector<QString>{"5 f"}));

    // An error has level 4 and falls below the new threshold of 5, so "a" keeps its three lines.
    list.SetLevel(5);
    list.Error("e");
    EXPECT_EQ(a.lines.size(), 3u);

    // Added twice, removed once: gone.
    list.Remove(&a);
    list.Remove(&a);
    list.Fatal("after");
    EXPECT_EQ(a.lines.size(), 3u);
    EXPECT_EQ(b.lines.back(), "5 after");

    a.SetState(7);
    // Unlike the level, the list's state is not passed on to the sinks.
    list.SetState(2);
    EXPECT_EQ(list.GetState(), 2);
    EXPECT_EQ(a.GetState(), 7);
    EXPECT_EQ(b.GetState(), 0);
}

class UpdaterLogFile : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramFile(kivotest::NewFolder("bin") + "/Patchrun"); }
    void TearDown() override { platform::OverrideProgramFile(QString()); }
};

TEST_F(UpdaterLogFile, WritesInfoAndAboveBesideTheUsersSettings)
{
    cLogObjList list;
    cLogFile file;
    list.Add(&file);
    list.SetLevel(2);
    list.Debug("not written");
    list.Info("abc");
    const QString name = file.GetFileName();
    EXPECT_TRUE(name.startsWith(kivotest::Home() + "/.local/share/VEXO/Patchrun/Log/Log_")) << qPrintable(name);
    const QByteArray content = kivotest::ReadFile(name);
    // A line ends with its level padded to five characters, a tab, the text and "\r\n".
    EXPECT_TRUE(content.endsWith("\tinfo \tabc\r\n")) << content.constData();
    EXPECT_FALSE(content.contains("not written"));
}

// A user who switched the log off gets no log file, even though the updater sets its level.
TEST_F(UpdaterLogFile, DisabledLoggingStaysOff)
{
    cProgIniFileUAC settings(false);
    settings.GetIniFile()->WriteBool("Logging", "Disabled", true);
    cLogObjList list;
    cLogFile file;
    RecordingSink view;
    list.Add(&file);
    list.Add(&view);
    list.SetLevel(2);
    list.Warn("shown only");
    // The second sink shows that the line was handed out at level 3, so its absence from the file
    // is due to the setting alone.
    EXPECT_EQ(view.lines, std::vector<QString>{"3 shown only"});
    EXPECT_FALSE(kivotest::ReadFile(file.GetFileName()).contains("shown only"));
    // The setting is stored outside this test and would keep later log files empty.
    settings.GetIniFile()->DeleteKey("Logging", "Disabled");
}

TEST(UpdaterLanguage, LocaleIdsGiveTheSetupsLanguageCode)
{
    // The low ten bits of an id are the language: 2055 is 0x807 and gives 7, German; 11273 is
    // 0x2C09 and gives 9, English. They do not decide alone, since 6156 (0x180C) is French as used
    // in Monaco and yet has no code, as in the locale table below.
    struct Case {
        int id;
        const char* code;
    } ids[] = {{2055, "de"},  {1031, "de"}, {4108, "fr"}, {2064, "it"}, {9, "en"},
               {11273, "en"}, {1043, "??"}, {6156, "??"}, {0, "??"}};
    for (const Case& c : ids)
        EXPECT_EQ(LanguageCodeForLocaleId(c.id), c.code) << c.id;

    struct LocaleCase {
        QLocale locale;
        const char* code;
    } locales[] = {
        {QLocale(QLocale::German, QLocale::Switzerland), "de"},
        {QLocale(QLocale::French, QLocale::Switzerland), "fr"},
        {QLocale(QLocale::French, QLocale::Monaco), "??"},
        {QLocale(QLocale::Italian, QLocale::Italy), "it"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "en"},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), "??"},
        {QLocale::c(), "??"},
    };
    for (const LocaleCase& c : locales) {
        kivotest::LocaleScope scope(c.locale);
        EXPECT_EQ(GetLanguageCode(), c.code) << qPrintable(c.locale.name());
    }
    // Stays in force to the end of the test. A text asked for without a code follows this locale,
    // an unknown code falls back to German, and an unknown number gives an empty text.
    kivotest::LocaleScope french(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(PatchrunText(10002), "Erreur lors du verrouillage des fichiers");
    EXPECT_EQ(PatchrunText(10002, "de"), "Fehler beim File-Locking");
    EXPECT_EQ(PatchrunText(10002, "??"), "Fehler beim File-Locking");
    EXPECT_EQ(PatchrunText(4711), QString());
}

} // namespace
