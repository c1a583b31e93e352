// The update check against the built update library in the program folder and a real HTTPS
// server in place of the manufacturer's.

#include "kivo/print/bindings/Clsupdatecheck.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/print/bindings/tests/BindingsFixture.h"
#include "platform/IniFile.h"
#include "platform/testing/PrintQString.h"
#include "weblift/tests/WebliftTestServer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QThread>

namespace {

using Kind = iMessageDisplay::Kind;

// SetUp leaves the update library out, so a test that needs one calls InstallUpdateLibrary itself,
// then arranges settings and server files, runs the check and reads what the recording display
// collected.
class UpdateCheck : public BindingsFixture {
protected:
    void SetUp() override
    {
        BindingsFixture::SetUp();
        QDir().mkpath(Prog() + "language");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/language/german.ini"), Prog() + "language/german.ini"));
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        // A text that cannot be found would come back as its bare number. The comparisons below
        // would then match number against number and prove nothing, so this stops the test early.
        ASSERT_NE(GetTextById(1061), "1061");
        ASSERT_TRUE(server.IsRunning());
        // The link list sends the program name kivo to a folder on this same server, and Serve
        // puts info.txt into that folder. Both files are needed before a check can reach a result.
        server.Put("downloads/vxprgdl/prglinks.txt", ("kivo=" + server.Url("kivo/") + "\n").toUtf8());
        Serve("allowautoupdate=1\n");
    }

    // The given lines are appended, not substituted: passing "fileversion=0.5\n" yields a file
    // with two fileversion lines, 1.0 and then 0.5. Each line must bring its own line end.
    void Serve(const QByteArray& info) const { server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\n" + info); }

    // The library with its settings file beside it, naming the test server as the update server.
    void InstallUpdateLibrary(const QByteArray& accessCode = {}) const
    {
        // A copy, not a link: the library finds its settings file beside its own file.
        const QString name = platform::LibraryFileName("VexoWeblift.dll");
        // QFile::copy does not overwrite, so a second call within one test fails here. The
        // assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/") + name, Prog() + name));
        // Without an argument the access code comes from the settings file of the built library,
        // which that library accepts; a test passes its own code to be refused.
        const QByteArray code =
            accessCode.isEmpty()
                ? platform::IniFile(KIVO_DIST_DIR "/libVexoWeblift.ini").ReadString("weblift", "accesscode", "").toLatin1()
                : accessCode;
        // The host is given as localhost, not as a number, because the server's certificate does
        // not fit its numeric address, as the case with UrlByAddress shows.
        kivotest::WriteFile(Prog() + "libVexoWeblift.ini", "[weblift]\naccesscode=" + code + "\nupdatehost=localhost:"
                                                               + QByteArray::number(server.Port()) + "\n");
    }

    QList<RecordingDisplay::Shown> Shown() const { return display.shown; }
    // Exactly one message must have been shown, so a duplicate fails as well. The size is tested
    // first, which keeps shown[0] from being read on an empty list.
    static bool Shows(const QList<RecordingDisplay::Shown>& shown, Kind kind, const QString& text)
    {
        return shown.size() == 1 && shown[0].kind == kind && shown[0].text == text;
    }
    static QDate LastCheck() { return kivosettings::ReadDate(kivosettings::LastUpdateCheck).date(); }

    weblifttest::WebServer server;
};

// The limit is strict: with 10 days, a check made 10 days ago is not yet due and one made 11 days
// ago is.
TEST_F(UpdateCheck, IsDueTenDaysAfterTheLastCheck)
{
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(IsUpdateCheckDue(10)) << "never checked";
    struct Case {
        QDate last;
        bool due;
    } cases[] = {{today, false}, {today.addDays(-10), false}, {today.addDays(-11), true}};
    for (const Case& c : cases) {
        kivosettings::WriteDate(kivosettings::LastUpdateCheck, QDateTime(c.last, QTime(0, 0)));
        EXPECT_EQ(IsUpdateCheckDue(10), c.due) << qPrintable(c.last.toString());
    }
    // A date that cannot be read counts like no date at all, so a damaged setting leads to a check
    // and does not block it.
    kivosettings::WriteText(kivosettings::LastUpdateCheck, "no date");
    EXPECT_TRUE(IsUpdateCheckDue(10));
}

TEST_F(UpdateCheck, AMissingLibraryIsReportedOnlyWhenAskedFor)
{
    // The first argument asks for errors to be shown, the second for the result to be reported. A
    // missing library falls under the second: errors alone stay silent, a report gives an
    // information, not an error.
    CheckForUpdate(true, false);
    EXPECT_TRUE(Shown().isEmpty());
    CheckForUpdate(false, true);
    EXPECT_TRUE(Shows(Shown(), Kind::Information, GetTextById(1061)));
    // No date was recorded, so a missing library does not use up the ten days.
    EXPECT_TRUE(IsUpdateCheckDue(10));

    // A library without every export counts as missing.
    display.shown.clear();
    InstallPartialLibrary("VexoWeblift.dll");
    CheckForUpdate(false, true);
    EXPECT_TRUE(Shows(Shown(), Kind::Information, GetTextById(1061)));
}

TEST_F(UpdateCheck, ARefusedLibraryLeavesTheDateOfTheLastCheck)
{
    InstallUpdateLibrary("VxWebLift-wrong-code-0000000000");
    // The old date lies 30 days back so that two things show afterwards: the refused check left it
    // unchanged, and the next check is still due.
    kivosettings::WriteDate(kivosettings::LastUpdateCheck, QDateTime(QDate::currentDate().addDays(-30), QTime(0, 0)));
    CheckForUpdate(false, false);
    EXPECT_TRUE(Shown().isEmpty()) << "the check at start-up never shows anything";
    CheckForUpdate(true, false);
    // The text is the one for a missing library, but the kind is Error, and asking for errors is
    // enough to see it.
    EXPECT_TRUE(Shows(Shown(), Kind::Error, GetTextById(1061)));
    EXPECT_EQ(LastCheck(), QDate::currentDate().addDays(-30));
    EXPECT_TRUE(IsUpdateCheckDue(10)) << "the next start tries again";
    // The refusal comes before any contact with the server.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(UpdateCheck, ACheckThatRanRecordsItsDateAndReportsItsResult)
{
    InstallUpdateLibrary();
    // The table pairs the two flags with the server's answer. A locked update is shown as an
    // error, yet only when a report was asked for; showErrors alone keeps it silent. Where text is
    // empty, kind is not looked at.
    struct Case {
        const char* what;
        QByteArray info;
        bool showErrors, report;
        Kind kind;
        QString text; // empty: nothing is shown
    } cases[] = {
        {"no update, asked by the user", "allowautoupdate=1\n", true, true, Kind::Information, GetTextById(1060)},
        {"no update, at start-up", "allowautoupdate=1\n", false, false, Kind::Information, ""},
        {"locked, asked by the user", "allowautoupdate=0\n", true, true, Kind::Error, GetTextById(1463)},
        {"locked, before a mail", "allowautoupdate=0\n", true, false, Kind::Error, ""},
        {"invalid server data", "fileversion=0.5\n", true, true, Kind::Error, GetTextById(1462)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display.shown.clear();
        // Without the old date, finding today's date below proves that this very case recorded it.
        kivosettings::Delete(kivosettings::LastUpdateCheck);
        Serve(c.info);
        CheckForUpdate(c.showErrors, c.report);
        if (c.text.isEmpty())
            EXPECT_TRUE(Shown().isEmpty());
        else
            EXPECT_TRUE(Shows(Shown(), c.kind, c.text)) << (Shown().isEmpty() ? "nothing" : qPrintable(Shown()[0].text));
        // The date is recorded even when the update is locked or the server's data is invalid: the
        // check did run, unlike one whose library was refused.
        EXPECT_EQ(LastCheck(), QDate::currentDate());
    }
}

TEST_F(UpdateCheck, ARefusedServerIsToldApartFromInvalidData)
{
    InstallUpdateLibrary();
    // The setting is kept so that each case can put it back; later cases need the server's
    // authority again.
    const QByteArray trusted = qgetenv("KIVO_CA_BUNDLE");
    const struct {
        const char* what;
        QString kivo; // the program's folder on the server, as the link list names it
        bool trustServer;
        int text;
    } cases[] = {
        {"a certificate no authority signed", server.Url("kivo/"), false, 1464},
        {"the certificate of another host", server.UrlByAddress("kivo/"), true, 1464},
        {"a plain http address", server.Url("kivo/").replace("https://", "http://"), true, 1465},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        display.shown.clear();
        server.Put("downloads/vxprgdl/prglinks.txt", ("kivo=" + c.kivo + "\n").toUtf8());
        // The authority is withdrawn only around the call. It is restored before the assertions,
        // because a failing ASSERT leaves the test at once and would otherwise carry the change
        // into later tests.
        kivotest::SetEnv("KIVO_CA_BUNDLE", c.trustServer ? QString::fromLocal8Bit(trusted) : QString());
        CheckForUpdate(true, true);
        kivotest::SetEnv("KIVO_CA_BUNDLE", QString::fromLocal8Bit(trusted));
        ASSERT_NE(GetTextById(c.text), QString::number(c.text));
        EXPECT_TRUE(Shows(Shown(), Kind::Error, GetTextById(c.text)))
            << (Shown().isEmpty() ? "nothing" : qPrintable(Shown()[0].text));
    }
}

TEST_F(UpdateCheck, TheProxyOfTheSettingsIsUsedOnlyWhenTheUserDefinedIt)
{
    InstallUpdateLibrary();
    // A proxy that does not answer: the check fails only when the library was given it.
    WriteUserIni("[user]\nuserdefinedproxy=0\nproxyserver=127.0.0.1\nproxyport=1\n");
    // Address and port are the same in both halves and only the flag differs. The "no update"
    // answer here shows that the server was reached without the proxy.
    CheckForUpdate(true, true);
    EXPECT_TRUE(Shows(Shown(), Kind::Information, GetTextById(1060)));
    display.shown.clear();
    WriteUserIni("[user]\nuserdefinedproxy=1\nproxyserver=127.0.0.1\nproxyport=1\n");
    CheckForUpdate(true, true);
    // ASSERT rather than EXPECT, since the next line reads the first entry and needs it to exist.
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown()[0].kind, Kind::Error);
}

TEST_F(UpdateCheck, AtStartItRunsWhenDueAndNotSwitchedOff)
{
    InstallUpdateLibrary();
    const QDate today = QDate::currentDate();
    struct Case {
        const char* what;
        QByteArray userIni;
        bool runs;
    } cases[] = {
        {"never checked", "", true},
        {"checked 11 days ago", "[user]\nlastupdatecheck=" + today.addDays(-11).toString("dd.MM.yyyy").toLatin1() + "\n", true},
        {"checked 10 days ago", "[user]\nlastupdatecheck=" + today.addDays(-10).toString("dd.MM.yyyy").toLatin1() + "\n", false},
        {"switched off", "[user]\nnoupdatecheck=1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserIni(c.userIni);
        // The server keeps counting across the cases, so each one compares with the number of
        // requests before its own call.
        const int requests = server.Requests().size();
        EXPECT_EQ(CheckForUpdateAtStart(), c.runs);
        EXPECT_EQ(server.Requests().size() > requests, c.runs);
        // Worked through: a check that ran recorded today, so it is no longer due; 10 days ago is
        // not due either; only the switched-off case, which has no date, is still due afterwards.
        EXPECT_EQ(IsUpdateCheckDue(10), !c.runs && c.userIni.contains("noupdatecheck"));
        EXPECT_TRUE(Shown().isEmpty());
    }
}

TEST_F(UpdateCheck, WithTheShippedPlaceholderServerNothingIsCheckedAndTheUserIsTold)
{
    InstallUpdateLibrary();
    const QString shipped = platform::IniFile(KIVO_DIST_DIR "/libVexoWeblift.ini").ReadString("weblift", "updatehost", "");
    ASSERT_FALSE(shipped.isEmpty());
    // Both the shipped host name and no host at all must count as "no update server".
    for (const QString& host : {shipped, QString()}) {
        SCOPED_TRACE(host.toStdString());
        platform::IniFile(Prog() + "libVexoWeblift.ini").WriteString("weblift", "updatehost", host);
        display.shown.clear();
        // With no date the check would be due, so the false below can only come from the host
        // setting.
        kivosettings::Delete(kivosettings::LastUpdateCheck);
        EXPECT_FALSE(CheckForUpdateAtStart()) << "the automatic check is off";
        EXPECT_TRUE(Shown().isEmpty());
        CheckForUpdate(true, true);
        EXPECT_TRUE(Shows(Shown(), Kind::Information, GetTextById(1460)));
        EXPECT_TRUE(IsUpdateCheckDue(10)) << "nothing was checked";
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(UpdateCheck, AnUpdateLeftHalfWayIsFinishedByTheUpdaterBeforeTheProgramGoesOn)
{
    // The updater beside the program: it records how it was called, takes its time, and finishes
    // the change its journal names.
    const QString updater = Prog() + "Patchrun";
    // The pause exposes a caller that does not wait: it would return before the arguments are
    // written and the journal is removed. One line is written per argument, so the single line
    // "/recover" also proves that nothing else was passed.
    kivotest::WriteFile(updater, "#!/bin/sh\nsleep 0.3\nprintf '%s\\n' \"$@\" > \"$0.args\"\nrm -f \"$0.jnl\"\n");
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    kivotest::SetEnv("TEMP", kivotest::NewFolder("temp"));
    EXPECT_FALSE(FinishPendingUpdate()) << "without a journal there is nothing to finish";
    EXPECT_FALSE(QFileInfo::exists(updater + ".args"));

    kivotest::WriteFile(Prog() + "Patchrun.jnl", "KIVO-REPLACE 1\tpending\n");
    EXPECT_TRUE(FinishPendingUpdate());
    EXPECT_EQ(kivotest::ReadFile(updater + ".args"), "/recover\n") << "and the program waited for it";
    EXPECT_FALSE(QFileInfo::exists(Prog() + "Patchrun.jnl"));
}

TEST_F(UpdateCheck, DownloadsAnUpdaterNeverTookOverAreRemovedAtTheNextStart)
{
    // The built updater beside the program; it was ended before it journaled anything, and the
    // files the library had fetched for it are still in the download folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/Patchrun"), Prog() + "Patchrun"));
    const QString temp = kivotest::NewFolder("temp");
    kivotest::SetEnv("TEMP", temp);
    const QString downloads = temp + "/vexoweblift/";
    QDir().mkpath(downloads);
    // The owner's execute right is needed to enter a folder, not only to run a file.
    QFile::setPermissions(downloads, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString kept = kivotest::WriteFile(temp + "/other.txt", "not the library's");
    for (const char* name : {"TMP1.$$$", "TMP2.$$$"})
        kivotest::WriteFile(downloads + name, "neu");
    ASSERT_TRUE(QFile::link(kept, downloads + "TMP3.$$$"));

    // While a setup of that update is under way its downloads are still needed.
    const QString state = Prog() + "Patchrun.dt2";
    kivotest::WriteFile(state, "appname=kivo\r\n");
    FinishPendingUpdate();
    // Two files and one link make three: nothing was removed while the state file existed.
    EXPECT_EQ(QDir(downloads).entryList(QDir::Files | QDir::System).size(), 3);
    QFile::remove(state);

    // Nor while another updater runs, which the other tests of a parallel run may start: the
    // start is tried again until none does.
    QElapsedTimer waited;
    waited.start();
    // At least one attempt is made. The comma expression sleeps 200 ms and yields true, so the
    // pause happens only if the folder is still there and the four minutes are not over.
    do
        FinishPendingUpdate();
    while (QFileInfo::exists(downloads) && waited.elapsed() < 240000 && (QThread::msleep(200), true));
    EXPECT_FALSE(QFileInfo::exists(downloads))
        << QDir(downloads).entryList(QDir::AllEntries | QDir::System).join(' ').toStdString();
    EXPECT_EQ(kivotest::ReadFile(kept), "not the library's") << "a link is removed, not what it names";
}

TEST_F(UpdateCheck, AnUnreachableServerAtStartShowsNothingAndHoldsNothingUp)
{
    InstallUpdateLibrary();
    // Nothing answers on the update server's port.
    platform::IniFile(Prog() + "libVexoWeblift.ini").WriteString("weblift", "updatehost", "localhost:1");
    QElapsedTimer clock;
    clock.start();
    // True means that a check was started, not that it succeeded; a placeholder host gives false
    // instead.
    EXPECT_TRUE(CheckForUpdateAtStart());
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(UpdateCheck, ACheckFromADialogPassesTheMainWindowTheStartMadeKnown)
{
    // The updater ends the process of the window it is given: a check started from the print
    // dialog, which has no main window at hand, must not hand over none.
    WriteUserIni("[user]\nnoupdatecheck=1\n");
    // The automatic check is switched off, yet the window must be remembered. Calls without a
    // window keep the last one given: 4711 first, then 4712.
    EXPECT_FALSE(CheckForUpdateAtStart(4711));
    CheckForUpdate(true, false);
    EXPECT_EQ(UpdateCheckMainWindow(), quintptr(4711));
    CheckForUpdate(true, true, 4712);
    CheckForUpdate(true, false);
    EXPECT_EQ(UpdateCheckMainWindow(), quintptr(4712));
}

} // namespace
