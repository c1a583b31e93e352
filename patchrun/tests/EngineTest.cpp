/*
 * Runs the updater engine on made-up command lines inside a temporary installation and checks the
 * files, the log and the messages it leaves. Building an engine works through the arguments,
 * WaitForCaller() carries out the parameter file's list and the posted commands, and destroying
 * the engine runs the closing steps such as restarts, setups and recording the update. For that
 * reason many tests reset the engine, or let its scope end, before they look at results. The
 * programs it may or may not end are real child processes, while the user's answers and the pauses
 * come from the fixture.
 */
#include "patchrun/tests/EngineTestSupport.h"

#include "patchrun/ClsFileReplace.h"
#include "patchrun/ClsPatchrunTexts.h"
#include "patchrun/Clsdata2file.h"
#include "platform/IniFile.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "shared/process/Clsprocesswork.h"
#include "shared/process/Clsupdatermessages.h"
#include "weblift/ClsUpdateQueries.h"
#include "weblift/WebliftBase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

using patchruntest::EngineTest;
using patchruntest::ParamLine;
using patchruntest::WriteParamFile;

// Log lines and messages are compared through their text id, so the expectations follow the
// wording the updater itself uses.
QString T(int id)
{
    return PatchrunText(id);
}

// A command text as the update library sends it: "<pid>?<name>?<target>?<source>?" and the digest
// of the source.
QByteArray CommandText(const QByteArray& pid, const QString& name, const QString& target, const QString& source)
{
    return pid + '?' + name.toUtf8() + '?' + target.toUtf8() + '?' + source.toUtf8() + "??" + patchrun::Digest(source);
}

// A program of the maker that runs until it is ended: a copy of sleep under the program's name.
class RunningProgram {
public:
    // The copy matters: the process then runs from the given path, and the tests depend on which
    // folder a program was started from.
    explicit RunningProgram(const QString& path)
    {
        QFile::copy(QStringLiteral("/bin/sleep"), path);
        m_process.start(path, {QStringLiteral("60")});
        m_process.waitForStarted();
    }
    // Waiting after the kill collects the child, so that no process is still running when QProcess
    // is destroyed.
    ~RunningProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    tProcessId Id() const { return static_cast<tProcessId>(m_process.processId()); }
    // waitForFinished() also returns false for a process that was already collected, so the state
    // is asked as well. Where a test expects the program to live on, this call takes the full
    // three seconds.
    bool Ended() { return m_process.waitForFinished(3000) || m_process.state() == QProcess::NotRunning; }

private:
    QProcess m_process;
};

using EngineCommandLine = EngineTest;

TEST_F(EngineCommandLine, TestsSwitchesWithoutRegardToCaseAndKeepsTheValuesCase)
{
    // Each argument varies one thing: capitals in the switch names, a semicolon instead of a colon
    // after "/vexoprog", and extra letters after "/SetupCancelled", which still counts as that
    // switch and sets state 2. The last argument is no switch and is kept as a command text.
    auto engine = Engine({"/AUTOSHUTDOWN", "/Restart:/Opt/Prog", "/vexoprog;Kivo:2024", "/SetupCancelledNow", "/REBOOT",
                          "0?NoSuchProgXyz?/p/a?/t/a"});
    EXPECT_TRUE(Logged(2, T(10039)));
    EXPECT_EQ(engine->RestartList(), QStringList({"/Opt/Prog"}));
    // "Kivo:2024" splits at the colon into name and year, and the name keeps its capital although
    // the switch was matched without regard to case.
    EXPECT_EQ(engine->ProgramName(), "Kivo");
    EXPECT_EQ(engine->ProgramYear(), "2024");
    EXPECT_EQ(engine->State(), 2);
    EXPECT_TRUE(engine->RebootNeeded());
    ASSERT_EQ(engine->Commands().size(), 1u);
    EXPECT_EQ(engine->Commands()[0].GetProcessName(), "NoSuchProgXyz");
    EXPECT_TRUE(Lines().front().startsWith("2 " + T(10073) + " [v"));
    // In state 2 nothing is waited for, whatever else the command line asked.
    EXPECT_EQ(engine->WaitForCaller(), 1);
}

TEST_F(EngineCommandLine, AFatalErrorLeavesTheRestOfTheCommandLine)
{
    const QString missing = m_root + "/none/Patchrun.dta";
    // The missing parameter file comes second, so "/vexoprog:KIVO" behind it is no longer read and
    // the program name stays empty.
    auto engine = Engine({"/autoshutdown", "/file:" + missing, "/vexoprog:KIVO", "/webliftpath:" + m_root});
    EXPECT_TRUE(Logged(5, T(10026) + missing));
    EXPECT_EQ(LogState(), 2);
    EXPECT_TRUE(engine->ProgramName().isEmpty());
    EXPECT_EQ(engine->WaitForCaller(), 1);
    // The engine has to go before the log is exchanged, since its closing steps still write to the
    // log. A fresh log keeps lines of the first run from satisfying the checks of the second.
    engine.reset();

    // A second parameter file is refused; the first one's list stays.
    m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta", {});
    const QString other = WriteParamFile(m_root + "/vexoweblift/Patchrun.dta", {});
    // By the time the second "/file:" is refused, the first file has been read and deleted. The
    // refused one stays on disk, and the run counts as failed although the first list was
    // accepted.
    auto second = Engine({"/file:" + file, "/file:" + other});
    EXPECT_TRUE(Logged(5, T(10075)));
    EXPECT_FALSE(QFileInfo::exists(file)) << "the updater owns the parameter file once it has read it";
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_FALSE(second->Succeeded());
}

TEST_F(EngineCommandLine, SetupCancelledDeletesTheStateFileAndDoesNothingElse)
{
    kivotest::WriteFile(cData2::GetFileName(), "run=/x\r\n");
    auto engine = Engine({"/setupcancelled"});
    EXPECT_FALSE(QFileInfo::exists(cData2::GetFileName()));
    EXPECT_EQ(engine->WaitForCaller(), 1);
    engine.reset();
    // The state file named "/x" as a program to start; cancelling drops that entry together with
    // the file.
    EXPECT_FALSE(Logged(2, T(10062)));
    // Calling back without a state file is fatal.
    auto again = Engine({"/setupcancelled", "/setupfinished"});
    EXPECT_TRUE(Logged(5, T(10026) + cData2::GetFileName()));
}

using EndingTheCaller = EngineTest;

TEST_F(EndingTheCaller, EndsOnlyTheMakersPrograms)
{
    RunningProgram maker(m_bin + m_program);
    RunningProgram stranger(m_root + "/editor");
    // The maker's program name, but another installation's copy.
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    RunningProgram namesake(elsewhere + "/" + m_program);
    // Three of the ids belong to running programs, and only the first of these runs from the
    // program folder. "abc" and "0" name no process at all.
    auto engine = Engine({"/shutdownpid:" + QString::number(maker.Id()), "/shutdownpid:" + QString::number(stranger.Id()),
                          "/shutdownpid:" + QString::number(namesake.Id()), "/shutdownpid:abc", "/shutdownpid:0"});
    EXPECT_TRUE(maker.Ended());
    EXPECT_FALSE(stranger.Ended()) << "a process id from outside does not end just any program";
    EXPECT_FALSE(namesake.Ended()) << "nor a program of the same name in another folder";
    EXPECT_TRUE(Logged(3, T(10077) + QString::number(stranger.Id())));
    EXPECT_TRUE(Logged(3, T(10077) + QString::number(namesake.Id())));
    // Two messages for five switches: one for each refused program. Ending the maker's program and
    // skipping the two unusable ids show nothing.
    EXPECT_EQ(m_shown, QStringList({T(10068), T(10068)}));
}

TEST_F(EndingTheCaller, CommandsAndTheProgramSwitchEndOnlyThisInstallationsPrograms)
{
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    RunningProgram namesake(elsewhere + "/" + m_program);
    RunningProgram stranger(m_root + "/editor");
    const QString a = kivotest::WriteFile(m_root + "/prog/a.so", "old a");
    const QString source = kivotest::WriteFile(m_root + "/vexoweblift/a", "new a");
    // Commands come over a channel every program of the user can write to: one naming a process
    // id and one naming the program reach no program outside this installation.
    auto engine = Engine(
        {"/autoshutdown", QString::number(stranger.Id()) + "??" + a + "?" + source, "0?" + m_program + "?" + a + "?" + source});
    // Called directly, so the test sees which processes the pending commands would end without
    // going through the whole wait.
    engine->CheckCallers();
    EXPECT_FALSE(namesake.Ended());
    EXPECT_FALSE(stranger.Ended());
    EXPECT_TRUE(Logged(3, T(10077) + QString::number(stranger.Id())));
    engine.reset();

    auto program = Engine({"/vexoprog:" + m_program});
    EXPECT_FALSE(namesake.Ended()) << "the program switch ends no namesake in another folder";
    EXPECT_FALSE(Logged(2, T(10050) + m_program));
    program.reset();
    // Same switch and same name as before; the only difference is that a copy now runs from the
    // program folder, and that copy alone is ended.
    RunningProgram maker(m_bin + m_program);
    auto again = Engine({"/vexoprog:" + m_program});
    EXPECT_TRUE(maker.Ended());
    EXPECT_FALSE(namesake.Ended());
}

TEST_F(EndingTheCaller, AnArgumentThatIsNoSwitchAddsNoFolderToTheInstallation)
{
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    RunningProgram stranger(elsewhere + "/editor");
    // The long s folds to "s" without lower-casing to it: this is a command text, not "/restart:",
    // and the folder it names is not one of this installation's.
    const QString notRestart = QString::fromUtf8("/re\u017Ftart:") + elsewhere + "/editor";
    // Comparing with case folding would turn the argument into "/restart:" and put the stranger's
    // program on the restart list. Read as a command text it leaves that list empty.
    auto engine = Engine({notRestart, "/shutdownpid:" + QString::number(stranger.Id())});
    EXPECT_TRUE(engine->RestartList().isEmpty());
    EXPECT_EQ(engine->Commands().size(), 1u);
    EXPECT_FALSE(stranger.Ended());
    EXPECT_TRUE(Logged(3, T(10077) + QString::number(stranger.Id())));
}

TEST_F(EndingTheCaller, IsAskedToCloseAndNeverEndedWhenItDeclines)
{
    // Programs of the installation: a copy of the shell under the maker's program name, one that
    // closes when asked (and notes that it was) and one that does not.
    const QString shell = m_bin + m_program;
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sh"), shell));
    const QString asked = m_root + "/asked";
    QProcess polite;
    // A shell runs a trap only after the command in the foreground has finished. The short sleeps
    // keep that delay at about 0.05 seconds; one long sleep would hold the answer back until it
    // ended.
    polite.start(shell, {"-c", "trap 'echo asked > \"" + asked + "\"; exit 0' TERM; while :; do sleep 0.05; done"});
    ASSERT_TRUE(polite.waitForStarted());
    // waitForStarted() only says that the shell runs, not that it has set its trap. A TERM that
    // came earlier would end it by the signal and the test would fail for the wrong reason.
    QThread::msleep(200);
    Engine({"/shutdownpid:" + QString::number(polite.processId())}).reset();
    ASSERT_TRUE(polite.waitForFinished(5000));
    // A process ended by a signal reports CrashExit, so NormalExit proves that the trap ran and
    // the program left by itself.
    EXPECT_EQ(polite.exitStatus(), QProcess::NormalExit) << "it closed itself";
    EXPECT_EQ(kivotest::ReadFile(asked), "asked\n");

    // One whose user keeps it open (it answers the question to save with Cancel) is never ended:
    // asked twice, then the user decides; Retry asks it again, Abort gives the update up.
    cUpdaterActions::SetGracePeriod(300);
    QProcess stubborn;
    // This trap does not exit, so the shell survives each request, and it appends, so that the
    // file counts the requests.
    stubborn.start(shell, {"-c", "trap 'echo asked >> \"" + asked + "\"' TERM; while :; do sleep 0.05; done"});
    ASSERT_TRUE(stubborn.waitForStarted());
    QThread::msleep(200);
    // The polite program left its own line here; without removing it the count below would be one
    // too high.
    QFile::remove(asked);
    const QString target = kivotest::WriteFile(m_root + "/prog/a.so", "old a");
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta",
                                        {ParamLine(0, kivotest::WriteFile(m_root + "/vexoweblift/a", "new a"), target)});
    // The answers are used in this order: the first question gets Retry, the second Abort.
    m_answers = {cUpdaterUi::eChoice::Retry, cUpdaterUi::eChoice::Abort};
    auto engine = Engine({"/autoshutdown", "/shutdownpid:" + QString::number(stubborn.processId()), "/file:" + file,
                          "/vexoprog:" + m_program, "/restart:" + m_bin + m_program});
    EXPECT_EQ(engine->WaitForCaller(), 1);
    engine.reset();
    // The grace period belongs to the class and would outlast this engine, so it is set back for
    // the tests that follow.
    cUpdaterActions::SetGracePeriod(60000);
    EXPECT_FALSE(stubborn.waitForFinished(500)) << "a program that declined to close is not ended";
    // Two requests, then the question, Retry, two more requests, then the question again and
    // Abort: four lines in the file and two questions asked.
    EXPECT_EQ(kivotest::ReadFile(asked), "asked\nasked\nasked\nasked\n") << "asked twice before each question";
    EXPECT_EQ(m_asked, QStringList(2, T(10006) + ": " + T(10005)));
    EXPECT_TRUE(Logged(5, T(10015))) << "the update is given up, and the window says so";
    EXPECT_EQ(kivotest::ReadFile(target), "old a");
    EXPECT_FALSE(Logged(2, T(10062))) << "no second copy of the program is started";
    // The trap catches TERM, but kill() sends a signal that cannot be caught, so the shell does
    // end here.
    stubborn.kill();
    stubborn.waitForFinished();
}

TEST_F(EndingTheCaller, FoldersTheArgumentsNameAreNoPartOfTheInstallation)
{
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    RunningProgram stranger(elsewhere + "/sleep");
    // The list adds a third mention of the stranger's folder, as a target, beside the library path
    // and the program to restart. If any of the three counted as part of the installation, the
    // process id would be enough to end the stranger.
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta",
                                        {ParamLine(0, kivotest::WriteFile(m_root + "/vexoweblift/x", "x"), elsewhere + "/x")});
    auto engine = Engine({"/shutdownpid:" + QString::number(stranger.Id()), "/webliftpath:" + elsewhere,
                          "/restart:" + elsewhere + "/none", "/file:" + file});
    EXPECT_FALSE(stranger.Ended()) << "neither the library's folder, a program to restart nor a target widen the installation";
    EXPECT_TRUE(Logged(3, T(10077) + QString::number(stranger.Id())));
}

TEST_F(EndingTheCaller, TakesAParameterFileOnlyFromTheInstallationOrItsDownloads)
{
    const QString prog = m_root + "/prog/";
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    const QString linked = elsewhere + "/list";
    const struct {
        const char* what;
        QString file;
        bool obeyed;
    } cases[] = {
        {"the program folder's", prog + "Patchrun.dta", true},
        {"the download folder's", m_root + "/vexoweblift/Patchrun.dta", true},
        {"one in another folder", elsewhere + "/Patchrun.dta", false},
        {"another file of the installation", prog + "KIVO.INI", false},
        {"a link in the program folder", prog + "Patchrun.dta", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
        const QString target = kivotest::WriteFile(prog + "a.so", "old a");
        const std::vector<QByteArray> lines{ParamLine(0, kivotest::WriteFile(m_root + "/vexoweblift/a", "new a"), target)};
        QString written = c.file;
        // The list goes to the place outside and c.file becomes a link to it. From here on
        // "written" names the real file, which has to survive the refusal.
        if (QByteArray(c.what).contains("link")) {
            written = WriteParamFile(linked, lines);
            QFile::remove(c.file);
            ASSERT_TRUE(QFile::link(linked, c.file));
        } else {
            WriteParamFile(c.file, lines);
        }
        auto engine = Engine({"/file:" + c.file});
        engine->WaitForCaller();
        engine.reset();
        // Old content shows that a refused list is not carried out even in part; the entry in it
        // is the same valid one in each case.
        EXPECT_EQ(kivotest::ReadFile(target), c.obeyed ? "new a" : "old a");
        EXPECT_EQ(QFileInfo::exists(written), !c.obeyed) << "only the parameter file it obeyed is deleted";
        EXPECT_EQ(Logged(5, T(10082) + c.file), !c.obeyed);
        // Refused files are left on disk, and the last case uses the same path as the first, so
        // both names are cleared for the next round. Removing a link takes away the link and not
        // what it points to.
        QFile::remove(c.file);
        QFile::remove(written);
    }
}

TEST_F(EndingTheCaller, RestartsOnlyAProgramOfTheInstallation)
{
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    // Writes a script that leaves a file when it runs, and returns the script's path so that it
    // can go straight into an argument. The owner needs the execute permission, or the script
    // could not be started.
    const auto marker = [](const QString& script, const QString& mark) {
        kivotest::WriteFile(script, ("#!/bin/sh\necho started > '" + mark + "'\n").toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    };
    const QString outside = marker(elsewhere + "/marker.sh", elsewhere + "/outside-started");
    const QString inside = marker(m_root + "/prog/restart.sh", elsewhere + "/inside-started");
    // The outside program is listed first, so the refusal must not keep the next one from
    // starting.
    Engine({"/restart:" + outside, "/restart:" + inside}).reset();
    EXPECT_TRUE(Logged(4, T(10083) + outside));
    EXPECT_TRUE(Logged(2, T(10062) + inside));
    // The restarted program runs on its own after the engine is gone, so its mark may appear
    // later; the loop waits up to 30 seconds for it.
    QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(elsewhere + "/inside-started") && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/inside-started"));
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/outside-started")) << "a program outside the installation is never started";
}

using CheckList = EngineTest;

TEST_F(CheckList, TargetsOutsideTheInstallationAreRefusedAndNothingIsWritten)
{
    const QString prog = m_root + "/prog/";
    kivotest::WriteFile(prog + "KIVO", "old program");
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    // A relative target would be taken from wherever the updater was started.
    const QString started = m_root + "/started/in/here";
    QDir().mkpath(started);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(started);
    // "lands" is the place a target would reach if it were followed. From started/in/here the
    // relative one goes into db and up three steps, past here and in, to started, and so ends at
    // started/elsewhere/z.so. The second climbs from prog/db over prog and the root folder to the
    // folder above.
    const struct {
        const char* what;
        QString target;
        QString lands;
    } cases[] = {
        {"an absolute path", elsewhere + "/new/x.so", elsewhere + "/new/x.so"},
        {"a way up out of the installation", prog + "db/../../../" + QFileInfo(elsewhere).fileName() + "/new/y.so",
         elsewhere + "/new/y.so"},
        {"a relative path", "db/../../../elsewhere/z.so", m_root + "/started/elsewhere/z.so"},
    };
    for (const auto& c : cases) {
        m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
        const QString dl = m_root + "/vexoweblift/";
        // The first entry is valid and comes before the refused one. That KIVO stays old shows
        // that the targets are checked before the first file is written.
        const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta",
                                            {ParamLine(0, kivotest::WriteFile(dl + "KIVO.tmp", "new program"), prog + "KIVO"),
                                             ParamLine(0, kivotest::WriteFile(dl + "x.tmp", "evil"), c.target)});
        auto engine = Engine({"/file:" + file});
        engine->WaitForCaller();
        EXPECT_FALSE(QFileInfo::exists(c.lands)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(c.lands).path())) << c.what << ": no folder is made for it";
        EXPECT_TRUE(Logged(5, T(10081) + c.target)) << c.what;
        EXPECT_EQ(kivotest::ReadFile(prog + "KIVO"), "old program") << c.what;
        EXPECT_FALSE(engine->Succeeded()) << c.what;
    }
    // The working folder belongs to the whole process, so later tests would otherwise start from
    // this one.
    QDir::setCurrent(previous);
    // Hidden files are listed too, so that a leftover temporary file would also be noticed.
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(CheckList, ReplacesAllFilesAndHandlesTheirKinds)
{
    const QString prog = m_root + "/prog/";
    kivotest::WriteFile(prog + "KIVO", "old program");
    kivotest::WriteFile(prog + "data.db", "old data");
    const QString dl = m_root + "/vexoweblift/";
    // One entry for each kind of handling: a plain replacement, 0x004 whose target goes on the
    // delete list, 0x801 whose download is renamed from setup.tmp to setup.EXE instead of being
    // copied, and 0x008 whose target folder does not exist yet. The entry without a source is
    // passed over and does not make the run fail.
    const std::vector<QByteArray> lines{
        ParamLine(0, kivotest::WriteFile(dl + "KIVO.tmp", "new program"), prog + "KIVO"),
        ParamLine(0x004, kivotest::WriteFile(dl + "data.tmp", "new data"), prog + "data.db"),
        ParamLine(0x801, kivotest::WriteFile(dl + "setup.tmp", "#!/bin/sh\n"), prog + "KIVO"),
        ParamLine(0x008, kivotest::WriteFile(dl + "new.tmp", "brand new"), prog + "sub/new.txt"),
        ParamLine(0, "", prog + "nothing"),
    };
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta", lines);
    auto engine = Engine({"/file:" + file});
    // The 3 is not a count of files: a run with only a reboot and a restart to do returns it as
    // well.
    EXPECT_EQ(engine->WaitForCaller(), 3);
    EXPECT_EQ(kivotest::ReadFile(prog + "KIVO"), "new program");
    EXPECT_EQ(kivotest::ReadFile(prog + "data.db"), "new data");
    EXPECT_EQ(kivotest::ReadFile(prog + "sub/new.txt"), "brand new");
    EXPECT_FALSE(QFileInfo::exists(dl + "KIVO.tmp"));
    // The target is only noted here; the check above has just found it in place with its new
    // content.
    EXPECT_EQ(engine->DeleteList(), QStringList({prog + "data.db"}));
    // Copy disabled: the download itself became the setup, its target a program to restart.
    EXPECT_EQ(engine->SetupList(), QStringList({dl + "setup.EXE"}));
    EXPECT_EQ(engine->RestartList(), QStringList({prog + "KIVO"}));
    EXPECT_TRUE(engine->Succeeded());
    EXPECT_TRUE(Logged(2, T(10042) + dl + "KIVO.tmp" + T(10043) + prog + "KIVO"));
    EXPECT_TRUE(Logged(2, T(10047) + dl + "setup.tmp"));
    // Neither the parameter file nor a backup or temporary copy of a replaced file may remain in
    // the program folder.
    for (const QString& name : QDir(prog).entryList(QDir::Files))
        EXPECT_TRUE(name == "KIVO" || name == "data.db") << name.toStdString() << " left behind";
}

TEST_F(CheckList, ADownloadThatIsNotWhatTheServerListedChangesNothing)
{
    const QString prog = m_root + "/prog/";
    kivotest::WriteFile(prog + "KIVO", "old program");
    kivotest::WriteFile(prog + "lib.so", "old lib");
    const QString dl = m_root + "/vexoweblift/";
    const QString good = kivotest::WriteFile(dl + "lib.tmp", "new lib");
    const QString bad = kivotest::WriteFile(dl + "KIVO.tmp", "new program");
    // The line has to be built before the file changes, so that it carries the digest of "new
    // program". The content written next is also 11 bytes long, so comparing sizes would not
    // notice the difference.
    const QByteArray line = ParamLine(0, bad, prog + "KIVO");
    kivotest::WriteFile(bad, "tampered!!!");
    // The sound entry comes first and would be in place already if files were checked one at a
    // time. The setup entry is given a digest of 64 letters "a" in place of its own.
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta", {ParamLine(0, good, prog + "lib.so"), line,
                                                                        ParamLine(0x801, kivotest::WriteFile(dl + "s.tmp", "x"),
                                                                                  prog + "x", QByteArray(64, 'a'))});
    auto engine = Engine({"/file:" + file});
    engine->WaitForCaller();
    EXPECT_EQ(kivotest::ReadFile(prog + "KIVO"), "old program");
    EXPECT_EQ(kivotest::ReadFile(prog + "lib.so"), "old lib");
    EXPECT_TRUE(engine->SetupList().isEmpty()) << "a setup that fails its check is never run";
    EXPECT_FALSE(engine->Succeeded());
    EXPECT_EQ(LogState(), 2);
    EXPECT_TRUE(Logged(5, T(10078) + bad));
    EXPECT_FALSE(QFileInfo::exists(good)) << "the downloads of a refused update are not kept";
    EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST_F(CheckList, ATargetBehindALinkedFolderIsRefusedAndNothingIsWrittenOutside)
{
    const QString prog = m_root + "/prog/";
    kivotest::WriteFile(prog + "KIVO", "old program");
    const QString outside = kivotest::NewFolder("outside");
    // By its spelling prog/plugins lies inside the program folder, but it leads outside. One
    // target goes straight into the linked folder, the other into a new folder below it, so that
    // making folders is covered too.
    ASSERT_TRUE(QFile::link(outside, prog + "plugins"));
    const QString dl = m_root + "/vexoweblift/";
    const QString file =
        WriteParamFile(m_root + "/prog/Patchrun.dta",
                       {ParamLine(0, kivotest::WriteFile(dl + "KIVO.tmp", "new program"), prog + "KIVO"),
                        ParamLine(0, kivotest::WriteFile(dl + "evil.tmp", "evil"), prog + "plugins/evil.so"),
                        ParamLine(0, kivotest::WriteFile(dl + "deep.tmp", "evil"), prog + "plugins/new/deep.so")});
    auto engine = Engine({"/file:" + file, "/webliftpath:" + prog});
    engine->WaitForCaller();
    EXPECT_TRUE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(kivotest::ReadFile(prog + "KIVO"), "old program") << "the change is all or nothing";
    EXPECT_TRUE(Logged(5, T(10081) + prog + "plugins/evil.so"));
    EXPECT_FALSE(engine->Succeeded());
}

TEST_F(CheckList, AFileThatCannotBePutInPlaceRestoresTheOthers)
{
    // a.so can be replaced and b.so cannot, because a folder that is not empty stands in its
    // place. The failure thus comes after a change has been made, and that change has to be
    // undone.
    const QString prog = m_root + "/prog/";
    kivotest::WriteFile(prog + "a.so", "old a");
    QDir().mkpath(prog + "b.so/blocked"); // a folder where a file should go
    const QString dl = m_root + "/vexoweblift/";
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta",
                                        {ParamLine(0, kivotest::WriteFile(dl + "a", "new a"), prog + "a.so"),
                                         ParamLine(0, kivotest::WriteFile(dl + "b", "new b"), prog + "b.so")});
    auto engine = Engine({"/file:" + file});
    engine->WaitForCaller();
    EXPECT_EQ(kivotest::ReadFile(prog + "a.so"), "old a");
    // The log names the pair that failed and then, as a warning of its own, the file that got its
    // old content back.
    EXPECT_TRUE(Logged(5, T(10023) + dl + "b" + T(10024) + prog + "b.so"));
    EXPECT_TRUE(Logged(4, T(10076) + prog + "a.so"));
    EXPECT_FALSE(engine->Succeeded());
    // The parameter file is gone, so no later run could use the downloads: they go too.
    EXPECT_FALSE(QFileInfo::exists(dl + "a"));
    EXPECT_FALSE(QFileInfo::exists(dl + "b"));
}

TEST_F(CheckList, ASetupNameThatIsTakenGetsALetterInFront)
{
    const QString dl = m_root + "/vexoweblift/";
    kivotest::WriteFile(dl + "setup.EXE", "in the way");
    // Both entries aim at "/t/a", which lies outside the installation, and are accepted all the
    // same: with kind 0x801 nothing is written to the target, it only goes on the restart list.
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta",
                                        {ParamLine(0x801, kivotest::WriteFile(dl + "setup.tmp", "x"), "/t/a"),
                                         ParamLine(0x801, kivotest::WriteFile(dl + "other.EXE", "y"), "/t/a")});
    auto engine = Engine({"/file:" + file});
    engine->WaitForCaller();
    ASSERT_EQ(engine->SetupList().size(), 2);
    const QString first = QFileInfo(engine->SetupList()[0]).fileName();
    EXPECT_EQ(first.size(), QString("setup.EXE").size() + 1);
    // Which letter is chosen is not fixed, so the test checks the length and the range:
    // "Bsetup.EXE" would pass, "setup.EXE" would not.
    EXPECT_TRUE(first.endsWith("setup.EXE") && first[0] >= 'A' && first[0] <= 'Y') << first.toStdString();
    EXPECT_EQ(kivotest::ReadFile(engine->SetupList()[0]), "x");
    // A file that ends in ".EXE" already collides with itself.
    EXPECT_NE(engine->SetupList()[1], dl + "other.EXE");
    EXPECT_EQ(engine->RestartList(), QStringList({"/t/a"})) << "one target, one restart";
    EXPECT_TRUE(Logged(3, T(10055) + dl + "setup.EXE" + T(10056)));
}

using Commands = EngineTest;

TEST_F(Commands, WaitForTheirProcessAndTakeCommandsPostedMeanwhile)
{
    const QString prog = m_root + "/prog/";
    const QString a = kivotest::WriteFile(prog + "a.so", "old a");
    const QString b = kivotest::WriteFile(prog + "b.so", "old b");
    auto caller = std::make_unique<RunningProgram>(m_bin + m_program);
    // The id of the running caller makes the command wait; the name stays empty because the id
    // alone identifies the process.
    const QByteArray first = CommandText(QByteArray::number(caller->Id()), "", a,
                                         kivotest::WriteFile(m_root + "/vexoweblift/a", "new a"));
    const QByteArray posted = CommandText("0", m_program, b, kivotest::WriteFile(m_root + "/vexoweblift/b", "new b"));

    cUpdaterUi ui = Ui();
    int cycles = 0;
    // Replaces the fixture's pause, so the waits take no real time. Waits of 500 ms are counted as
    // rounds, which lets the test post a command in round 2 and end the caller in round 4.
    ui.pause = [&](int ms) {
        m_paused += ms;
        if (ms == 500 && ++cycles == 2) {
            // While the updater waits, the library posts a second command, then the caller ends.
            m_posted.push_back({0x7FFFFFFF, posted.size() + 4});
            // Four bytes travel in each message, the first in the highest place: "0?KI" becomes
            // 0x303F4B49. The loop includes offset == size, so a text of 8 bytes gets a third
            // message of zeros and one of 9 bytes is padded with three. Either way a zero ends the
            // text, and the announced size + 4 covers what is sent. The first byte is widened
            // before the shift because a value from 0x80 up would overflow an int.
            for (int offset = 0; offset <= posted.size(); offset += 4) {
                QByteArray four = posted.mid(offset, 4);
                four.append(QByteArray(4 - four.size(), '\0'));
                m_posted.push_back({offset, (qint64(quint8(four[0])) << 24) | (quint8(four[1]) << 16) | (quint8(four[2]) << 8)
                                                | quint8(four[3])});
            }
        }
        if (cycles == 4)
            caller.reset();
    };
    cExeUpdater engine(m_log.get(), {QString::fromUtf8(first)}, ui);
    EXPECT_EQ(engine.WaitForCaller(), 1);
    EXPECT_EQ(kivotest::ReadFile(a), "new a");
    EXPECT_EQ(kivotest::ReadFile(b), "new b");
    // A command keeps the replaced file under the .BAK name, unlike the parameter file's list,
    // which leaves no copy behind.
    EXPECT_EQ(kivotest::ReadFile(prog + "a.BAK"), "old a");
    EXPECT_GE(cycles, 4) << "the command waited for its process";
    EXPECT_TRUE(engine.Commands().empty());
}

TEST_F(Commands, ArriveOverTheUpdatersChannelWhileItWaits)
{
    const QString a = kivotest::WriteFile(m_root + "/prog/a.so", "old a");
    const QString b = kivotest::WriteFile(m_root + "/prog/b.so", "old b");
    auto caller = std::make_unique<RunningProgram>(m_bin + m_program);
    const QByteArray first = CommandText(QByteArray::number(caller->Id()), "", a,
                                         kivotest::WriteFile(m_root + "/vexoweblift/a", "new a"));
    const QByteArray posted = CommandText(QByteArray::number(caller->Id()), "", b,
                                          kivotest::WriteFile(m_root + "/vexoweblift/b", "new b"));
    // The same message form as in the previous test: an opening message with the size, then four
    // bytes at a time with a closing zero. Here both commands wait for the same caller.
    std::vector<process::cUpdaterMessage> messages{{0x7FFFFFFF, posted.size() + 4}};
    for (int offset = 0; offset <= posted.size(); offset += 4) {
        QByteArray four = posted.mid(offset, 4);
        four.append(QByteArray(4 - four.size(), '\0'));
        messages.push_back(
            {offset, (qint64(quint8(four[0])) << 24) | (quint8(four[1]) << 16) | (quint8(four[2]) << 8) | quint8(four[3])});
    }
    // The result is the number of receivers reached: 0 now, and 1 once the engine is waiting.
    // Messages sent too early are not kept for it.
    EXPECT_EQ(process::PostUpdaterMessages(messages), 0) << "before the wait nobody listens";
    cUpdaterUi ui = Ui();
    // Without a message source from the test, the engine has to listen on its real channel.
    ui.messages = nullptr;
    int cycles = 0;
    ui.pause = [&](int ms) {
        if (ms != 500)
            return;
        if (++cycles == 1) {
            EXPECT_EQ(process::PostUpdaterMessages(messages), 1);
        }
        // The messages come from outside the engine, so each round sleeps for a moment to let them
        // arrive. The caller lives until round 3, which leaves time for the posted command to join
        // the first.
        QThread::msleep(50);
        if (cycles == 3)
            caller.reset();
    };
    cExeUpdater engine(m_log.get(), {QString::fromUtf8(first)}, ui);
    engine.WaitForCaller();
    EXPECT_EQ(kivotest::ReadFile(a), "new a");
    EXPECT_EQ(kivotest::ReadFile(b), "new b");
}

TEST_F(Commands, ReplaceOnlyAFileOfTheInstallationAndOnlyByTheAnnouncedFile)
{
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    const QString victim = kivotest::WriteFile(elsewhere + "/victim.so", "a file of no installation");
    const QString a = kivotest::WriteFile(m_root + "/prog/a.so", "old a");
    const QString dl = m_root + "/vexoweblift/";
    const QString other = kivotest::WriteFile(dl + "other", "another file");
    // No process has this id: the commands run at once.
    const QByteArray gone = "999999";
    ASSERT_FALSE(QFileInfo::exists("/proc/" + gone));
    // The first text is complete and fails only by its target. The other two have a permitted
    // target but carry no digest or that of another file.
    const struct {
        const char* what;
        QByteArray text;
        QString target;
    } refused[] = {
        {"a target outside", CommandText(gone, "x", victim, kivotest::WriteFile(dl + "1", "new")), victim},
        {"no digest", gone + "?x?" + a.toUtf8() + '?' + kivotest::WriteFile(dl + "2", "new a").toUtf8() + '?', a},
        {"another file's digest",
         gone + "?x?" + a.toUtf8() + '?' + kivotest::WriteFile(dl + "3", "new a").toUtf8() + "??" + patchrun::Digest(other), a},
    };
    for (const auto& c : refused) {
        m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
        auto engine = Engine({QString::fromUtf8(c.text)});
        engine->WaitForCaller();
        EXPECT_FALSE(engine->Succeeded()) << c.what;
        // The reason decides the message: a target outside is logged with 10081, a command that
        // failed otherwise with 10079.
        EXPECT_TRUE(Logged(5, T(10081) + c.target) || Logged(5, T(10079) + c.target)) << c.what;
    }
    EXPECT_EQ(kivotest::ReadFile(victim), "a file of no installation");
    // A backup is made beside the target, so its absence shows that the refusal came before
    // anything was touched.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{"victim.so"}) << "no backup beside it";
    EXPECT_EQ(kivotest::ReadFile(a), "old a");
    EXPECT_FALSE(QFileInfo::exists(m_root + "/prog/a.BAK"));

    // The counterpart to the refused cases: same id, name and target, this time with the right
    // digest. The file is replaced and the download is removed.
    const QString source = kivotest::WriteFile(dl + "4", "new a");
    m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
    auto engine = Engine({QString::fromUtf8(CommandText(gone, "x", a, source))});
    engine->WaitForCaller();
    EXPECT_EQ(kivotest::ReadFile(a), "new a");
    EXPECT_FALSE(QFileInfo::exists(source));
    engine.reset();

    // A source in the installation is copied, never removed: it is no download of the command.
    const QString settings = kivotest::WriteFile(m_bin + "Patchrun.ini", ("[Programs]\nProgram1=" + m_program + "\n").toUtf8());
    const QString copy = m_root + "/prog/copy.ini";
    m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
    auto fromInstallation = Engine({QString::fromUtf8(CommandText(gone, "x", copy, settings))});
    fromInstallation->WaitForCaller();
    EXPECT_TRUE(fromInstallation->Succeeded());
    EXPECT_EQ(kivotest::ReadFile(copy), kivotest::ReadFile(settings));
    EXPECT_TRUE(QFileInfo::exists(settings)) << "the installation keeps its file";
}

TEST_F(Commands, AProcessTheUpdaterMayNotEndIsNotWaitedFor)
{
    const QString elsewhere = kivotest::NewFolder("elsewhere");
    RunningProgram stranger(elsewhere + "/editor");
    const QString a = kivotest::WriteFile(m_root + "/prog/a.so", "old a");
    const QString source = kivotest::WriteFile(m_root + "/vexoweblift/a", "new a");
    cUpdaterUi ui = Ui();
    int waited = 0;
    // Adds up the requested pauses without sleeping. The exception after 60000 ms turns an endless
    // wait into a failed test instead of a hanging one.
    ui.pause = [&](int ms) {
        if ((waited += ms) > 60000)
            throw std::runtime_error("the updater still waits for a process it may not end");
    };
    cExeUpdater engine(m_log.get(),
                       {"/autoshutdown", QString::fromUtf8(CommandText(QByteArray::number(stranger.Id()), "", a, source))}, ui);
    EXPECT_NO_THROW(engine.WaitForCaller());
    EXPECT_FALSE(stranger.Ended());
    // Not waiting does not mean going ahead: while the process lives, its command is given up, the
    // file stays as it was and the run fails.
    EXPECT_EQ(kivotest::ReadFile(a), "old a");
    EXPECT_TRUE(Logged(3, T(10077) + QString::number(stranger.Id())));
    EXPECT_FALSE(engine.Succeeded());
}

TEST_F(Commands, AFailedCommandIsReportedAndAnIncompleteOneNeverRuns)
{
    const QString a = kivotest::WriteFile(m_root + "/prog/a.so", "old a");
    {
        // Id 0 and an unknown name leave nothing to wait for, so the command runs at once and
        // fails because its source does not exist.
        auto engine = Engine({"0?NoSuchProgramXyz?" + a + "?" + m_root + "/vexoweblift/missing"});
        engine->WaitForCaller();
        EXPECT_EQ(kivotest::ReadFile(a), "old a");
        EXPECT_TRUE(Logged(5, T(10079) + a));
        EXPECT_FALSE(engine->Succeeded());
    }
    m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
    // The count belongs to the fixture and may hold pauses of the first engine, so it starts again
    // from zero.
    m_paused = 0;
    const QString source = kivotest::WriteFile(m_root + "/vexoweblift/a", "new a");
    auto engine = Engine({QString::fromUtf8(CommandText("0", "NoSuchProgramXyz", a, source)), "0?\??" + source});
    EXPECT_EQ(engine->WaitForCaller(), 1);
    engine.reset();
    // One incomplete command stops the complete one as well; neither is run.
    EXPECT_EQ(kivotest::ReadFile(a), "old a");
    EXPECT_EQ(m_paused, 0) << "with an incomplete command nothing is waited for";
}

using ClosingSteps = EngineTest;

TEST_F(ClosingSteps, SetupsStartWithTheCallBackAndTheCalledBackUpdaterFinishes)
{
    const QString out = m_root + "/setup-args.txt";
    const QString dl = m_root + "/vexoweblift/";
    // The setup is a script that writes each argument it receives on a line of its own, so the
    // test can check their number and order.
    const QString script = kivotest::WriteFile(dl + "setup.tmp",
                                               ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out + "'\n").toUtf8());
    const QString restarted = m_root + "/restarted.txt";
    const QString program = kivotest::WriteFile(m_root + "/prog/KIVO",
                                                ("#!/bin/sh\necho started > '" + restarted + "'\n").toUtf8());
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // With kind 0x801 the script becomes the setup to run and KIVO the program to restart
    // afterwards.
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta", {ParamLine(0x801, script, program)});
    {
        auto runA = Engine({"/file:" + file, "/vexoprog:KIVO:2024"});
        EXPECT_EQ(runA->WaitForCaller(), 1);
    }
    for (int i = 0; i < 100 && !QFileInfo::exists(out); ++i)
        QThread::msleep(30);
    // The shell creates the file before the loop has filled it, so its mere existence does not
    // mean that all arguments are there.
    QThread::msleep(100);
    const QStringList args = QString::fromUtf8(kivotest::ReadFile(out)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[0], "/weblift");
    EXPECT_EQ(args[1], m_bin + "Patchrun");
    EXPECT_TRUE(args[2].startsWith("/LANG="));
    EXPECT_FALSE(QFileInfo::exists(restarted)) << "run A leaves the restart to the run the setup calls back";
    cData2 state;
    // What the first run leaves for the second: the setups it started, the program and year, the
    // programs to restart and the lines to check. A run that is called back gets no parameter
    // file, so this state is what it has to go on.
    ASSERT_TRUE(state.LoadFromFile());
    EXPECT_EQ(state.GetValue("exec"), dl + "setup.EXE");
    EXPECT_EQ(state.GetValue("appname"), "KIVO");
    EXPECT_EQ(state.GetValue("appyear"), "2024");
    EXPECT_EQ(state.GetValue("run"), program);
    EXPECT_FALSE(state.GetValue("check").isEmpty());
    // Nothing is recorded yet, because at this point the setup has been started but has not called
    // back.
    EXPECT_TRUE(platform::IniFile(MainSettings()).ReadString("Webrenew", "KIVO", "").isEmpty());

    // Run B: the setup calls back.
    {
        // "/setupfinished" alone is enough: the program to restart and the name to record come
        // from the saved state, which is deleted once it has been used.
        auto runB = Engine({"/setupfinished"});
        EXPECT_EQ(runB->State(), 2);
        EXPECT_EQ(runB->WaitForCaller(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(cData2::GetFileName()));
    for (int i = 0; i < 100 && !QFileInfo::exists(restarted); ++i)
        QThread::msleep(30);
    EXPECT_TRUE(QFileInfo::exists(restarted));
    // The entry asks for no version check (kind 0x801), so the update is recorded.
    EXPECT_FALSE(platform::IniFile(MainSettings()).ReadString("Webrenew", "KIVO", "").isEmpty());
    EXPECT_EQ(platform::IniFile(MainSettings()).ReadString("Webrenew", "KIVO_Year", ""), "2024");
}

TEST_F(ClosingSteps, ASetupThatCallsBackAtOnceFindsTheStateSaved)
{
    // The first setup looks for the state file the moment it runs, as a call-back would; the
    // second is large, so that checking it takes the updater a while after the first has started.
    const QString seen = m_root + "/seen.dt2";
    const QString dl = m_root + "/vexoweblift/";
    // The script copies the state file only if it finds one, but creates the ".done" file in
    // either case. The wait below therefore ends promptly even when the state is missing, and the
    // check can say so.
    const QString quick = kivotest::WriteFile(dl + "quick.tmp", ("#!/bin/sh\n[ -f '" + cData2::GetFileName() + "' ] && cp '"
                                                                 + cData2::GetFileName() + "' '" + seen
                                                                 + "'\n"
                                                                   "touch '"
                                                                 + seen + ".done'\n")
                                                                    .toUtf8());
    // The script ends at "exit 0"; the 50,331,648 bytes behind it only make the file slow to
    // check.
    const QString large = kivotest::WriteFile(dl + "large.tmp", "#!/bin/sh\nexit 0\n" + QByteArray(48 << 20, '#'));
    const QString program = kivotest::WriteFile(m_root + "/prog/KIVO", "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString file = WriteParamFile(m_root + "/prog/Patchrun.dta",
                                        {ParamLine(0x801, quick, program), ParamLine(0x801, large, m_root + "/prog/other")});
    {
        auto run = Engine({"/file:" + file, "/vexoprog:KIVO:2024"});
        EXPECT_EQ(run->WaitForCaller(), 1);
    }
    for (int i = 0; i < 200 && !QFileInfo::exists(seen + ".done"); ++i)
        QThread::msleep(30);
    ASSERT_TRUE(QFileInfo::exists(seen)) << "the setup found no state file";
    cData2 state;
    state.LoadFromBytes(kivotest::ReadFile(seen));
    // Both setups stand in the copy the first one took, so the state was complete before any setup
    // started. Saving it after each start would show "quick.EXE" alone.
    EXPECT_EQ(state.GetValue("exec"), dl + "quick.EXE;" + dl + "large.EXE");
    EXPECT_EQ(state.GetValue("appname"), "KIVO");
    EXPECT_EQ(state.GetValue("run"), program + ";" + m_root + "/prog/other");
}

TEST_F(ClosingSteps, AnOlderInstalledVersionKeepsTheUpdateFromBeingRecorded)
{
    cData2 state;
    state.AddValue("appname", "KIVO");
    // Writes by hand the state an earlier run would have left. The entry has kind 0x100, not the
    // 0x801 that asks for no version check, so the installed file's version counts.
    state.AddValue("check", QString::fromLatin1(ParamLine(0x100, "/x/setup", m_root + "/prog/KIVO", "-")));
    ASSERT_TRUE(state.SaveToFile());
    kivotest::WriteFile(m_root + "/prog/KIVO", "no version marker");
    {
        auto engine = Engine({"/setupfinished"});
    }
    // The installed file carries no version that could be read, which is enough to log a warning
    // and leave the update unrecorded.
    EXPECT_TRUE(Logged(3, T(10033) + m_root + "/prog/KIVO"));
    EXPECT_TRUE(platform::IniFile(MainSettings()).ReadString("Webrenew", "KIVO", "").isEmpty());
}

TEST_F(ClosingSteps, AnUpdateIsRecordedWhereTheCallersLibraryReadsIt)
{
    // The shipped installation has no legacy main settings, nor their folder.
    QDir(QFileInfo(MainSettings()).path()).removeRecursively();
    RunningProgram caller(m_bin + m_program);
    // Name and year are both given, because the library asks for its date with the same pair
    // further down.
    Engine({"/shutdownpid:" + QString::number(caller.Id()), "/vexoprog:" + m_program + ":2025"}).reset();
    EXPECT_TRUE(caller.Ended());
    // The updater does not create the legacy settings when they are absent; the record goes to a
    // place the library also reads.
    EXPECT_FALSE(QFileInfo::exists(MainSettings()));
    // The update library, loaded into the caller, reads what the updater recorded.
    platform::OverrideProgramFile(m_bin + m_program);
    // Any record made today is later than yesterday's midnight, whether it holds just the date or
    // a time as well.
    const double yesterday = weblift::ToDateTime(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    EXPECT_GT(weblift::LastAutoUpdateDate(m_program, "2025"), yesterday);
}

TEST_F(ClosingSteps, ARebootThatCannotBeDoneIsReported)
{
    // A command that fails at once takes the place of the real one, so the computer running the
    // tests is not restarted and the failure can be observed.
    SetRebootCommand({"/bin/false"});
    {
        auto engine = Engine({"/reboot", "/restart:" + m_root + "/never"});
        EXPECT_EQ(engine->WaitForCaller(), 3);
    }
    EXPECT_TRUE(Logged(2, T(10065)));
    EXPECT_TRUE(Logged(4, T(10080)));
    EXPECT_FALSE(Logged(2, T(10062))) << "no program starts before a restart of the computer";

    m_log = std::make_shared<std::remove_reference_t<decltype(*m_log)>>();
    {
        auto engine = Engine({"/reboot"});
        // Has to be called before the engine is destroyed, since the closing steps then choose
        // between restarting now (10065) and leaving it for later (10066).
        engine->SetRebootDelayed();
    }
    EXPECT_TRUE(Logged(2, T(10066)));
    EXPECT_FALSE(Logged(2, T(10065)));
}

TEST_F(ClosingSteps, TheUpdateLibrarySwapsInItsNewCopy)
{
    // Only in a folder of the installation: one the switch names elsewhere keeps its library.
    const QString elsewhere = kivotest::NewFolder("elsewhere") + "/";
    kivotest::WriteFile(elsewhere + "libVexoWeblift.so", "a library of no installation");
    kivotest::WriteFile(elsewhere + "libVexoWeblift.new", "new library");
    Engine({"/webliftpath:" + elsewhere}).reset();
    EXPECT_EQ(kivotest::ReadFile(elsewhere + "libVexoWeblift.so"), "a library of no installation");
    // Both files are still there and no third one has appeared, so the refused swap neither used
    // up the new copy nor made a backup.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden).size(), 2);

    const QString dir = m_root + "/prog/";
    const QString library = kivotest::WriteFile(dir + "libVexoWeblift.so", "old library");
    {
        auto engine = Engine({"/webliftpath:" + dir});
    }
    // The swap is driven by the ".new" file beside the library; the switch alone leaves the old
    // one in place.
    EXPECT_EQ(kivotest::ReadFile(library), "old library") << "without a new copy nothing changes";
    kivotest::WriteFile(dir + "libVexoWeblift.new", "new library");
    {
        auto engine = Engine({"/webliftpath:" + dir});
    }
    EXPECT_EQ(kivotest::ReadFile(library), "new library");
    // Nothing of the swap stays beside the library.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"libVexoWeblift.so"});
}

TEST_F(ClosingSteps, AProgramUpdateWithoutRunningProgramsTakesNoLock)
{
    {
        auto engine = Engine({"/vexoprog:KIVO"});
        // No program of this name is running, so there is nobody to lock out. The update goes
        // ahead without a lock object and is recorded.
        EXPECT_EQ(engine->FileLock(), nullptr);
    }
    EXPECT_TRUE(Logged(2, T(10035) + "KIVO"));
    EXPECT_TRUE(Logged(2, T(10036) + T(10038)));
    EXPECT_TRUE(Logged(2, T(10053)));
    EXPECT_FALSE(platform::IniFile(MainSettings()).ReadString("Webrenew", "KIVO", "").isEmpty());
}

TEST_F(ClosingSteps, AProgramUpdateWithoutAUsableLockLibraryAsks)
{
    RunningProgram running(m_bin + m_program);
    // With a program running a lock is wanted, but the installation has no library for it. Retry
    // leads to a second attempt and the same question, Abort then gives up, which makes two
    // questions in all.
    m_answers = {cUpdaterUi::eChoice::Retry, cUpdaterUi::eChoice::Abort};
    {
        auto engine = Engine({"/vexoprog:KIVO"});
        EXPECT_TRUE(running.Ended());
        // The lock object exists even though locking failed, so a non-null FileLock() does not
        // mean that the lock is held.
        ASSERT_NE(engine->FileLock(), nullptr);
        EXPECT_FALSE(engine->Succeeded());
    }
    ASSERT_EQ(m_asked.size(), 2);
    EXPECT_TRUE(m_asked[0].startsWith(T(10004) + ": " + T(10003) + "\r\n\r\nCode: -202\r\nLockfile: "))
        << m_asked[0].toStdString();
    EXPECT_FALSE(Logged(2, T(10052))) << "a missing library is not a lock";
    // The running program was ended, but giving up at the question keeps the update from being
    // recorded as done.
    EXPECT_TRUE(platform::IniFile(MainSettings()).ReadString("Webrenew", "KIVO", "").isEmpty());
}

} // namespace
