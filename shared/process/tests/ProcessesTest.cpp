/*
 * Checks the process and window functions against real processes. Several tests copy a helper
 * program under a unique name, start it, wait for its "ready" line and then compare counts, ids
 * and results while it runs. Others start the helper detached and read the file it writes, or put
 * harmless commands in place of the restart. The last ones cover window activation, the socket
 * folder and a window of the test program itself.
 */
#include "shared/process/Clswindowactivation.h"

#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The helper under a program name of its own, so that no other process of the machine matches.
QString HelperCopy(const QString& name)
{
    const QString path = kivotest::NewFolder("bin") + u'/' + name;
    EXPECT_TRUE(QFile::copy(QStringLiteral(PROCESS_TEST_HELPER), path));
    // The copy must be executable by its owner, whatever permissions the source file had.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// The process id keeps parallel test runs apart and the counter keeps calls within one run apart,
// as in VexoProbe_4210_1 and VexoEnd_4210_2.
QString UniqueName(const char* stem)
{
    static int n = 0;
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(stem)).arg(::getpid()).arg(++n);
}

// Returns only after the helper has printed "ready", which it does once its mode is set up, so
// callers need no further wait. It suits only the helper modes that print that line.
std::unique_ptr<QProcess> Start(const QString& program, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    p->start(program, args);
    EXPECT_TRUE(p->waitForStarted(5000)) << qPrintable(program);
    EXPECT_TRUE(p->waitForReadyRead(10000)) << qPrintable(program);
    EXPECT_EQ(p->readLine().trimmed(), "ready");
    return p;
}

// Ending is asynchronous: wait until the count has come down.
bool WaitForCount(const QString& name, int expected)
{
    QDeadlineTimer deadline(5000);
    while (CountProcesses(name) != expected) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(Processes, FindsProgramsByFileNameWithoutRegardToCase)
{
    const QString name = UniqueName("VexoProbe");
    const QString program = HelperCopy(name);
    auto first = Start(program, {"sleep"});
    auto second = Start(program, {"sleep"});
    const tProcessId a = tProcessId(first->processId()), b = tProcessId(second->processId());

    // Both copies match in any case of letters, while a folder, one letter more or less, or an
    // empty name matches nothing.
    struct Case {
        QString name;
        int count;
    } cases[] = {
        {name, 2},           {name.toLower(), 2},
        {name.toUpper(), 2}, {program, 0}, // with its folder
        {name + "x", 0},     {name.left(name.size() - 1), 0},
        {QString(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountProcesses(c.name), c.count) << qPrintable(c.name);
        // Processes are listed in ascending id order, so the first match is the smaller id, and
        // that need not be the program started first.
        EXPECT_EQ(FindProcessId(c.name), c.count ? std::min(a, b) : 0u) << qPrintable(c.name);
    }
    EXPECT_EQ(GetProcessFileName(a), program);
    EXPECT_EQ(GetProcessFileName(0), QString());

    // An update replaces the program file while it runs: the process still runs that program.
    ASSERT_TRUE(QFile::remove(program));
    EXPECT_EQ(CountProcesses(name), 2);
    // Linux adds " (deleted)" to the /proc link of a removed program; the path expected here is
    // the plain one.
    EXPECT_EQ(GetProcessFileName(a), program);
    EXPECT_EQ(TerminateProcessesByName(name), 2);
    EXPECT_TRUE(first->waitForFinished(5000));
    EXPECT_TRUE(second->waitForFinished(5000));
    EXPECT_TRUE(WaitForCount(name, 0));
}

TEST(Processes, EndsProcessesByIdAndByName)
{
    const QString name = UniqueName("VexoEnd");
    const QString program = HelperCopy(name);
    auto one = Start(program, {"sleep"});
    auto two = Start(program, {"sleep"});
    auto three = Start(program, {"sleep"});

    EXPECT_TRUE(TerminateProcessById(tProcessId(one->processId())));
    ASSERT_TRUE(one->waitForFinished(5000));
    // QProcess reports an end by a signal as CrashExit, so the helper did not leave by itself.
    EXPECT_EQ(one->exitStatus(), QProcess::CrashExit);
    // Ended but not yet collected by its parent, or gone: it no longer counts.
    EXPECT_TRUE(WaitForCount(name, 2));

    // An id that no process carries: nothing to end.
    const tProcessId gone = tProcessId(one->processId());
    EXPECT_TRUE(TerminateProcessById(gone));
    // To kill(), 0 means the caller's whole process group, so this id must never reach it: the
    // test program would end itself.
    EXPECT_TRUE(TerminateProcessById(0));

    EXPECT_EQ(TerminateProcessesByName(name.toLower()), 2);
    EXPECT_TRUE(two->waitForFinished(5000));
    EXPECT_TRUE(three->waitForFinished(5000));
    // No match at all gives 0; -1 is kept for a process that could not be ended.
    EXPECT_EQ(TerminateProcessesByName(name), 0);
}

// A process of another user is never ended, and one that could not be ended makes the result -1
// while the others of that name are still ended.
TEST(Processes, NeverEndsAProcessOfAnotherUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to start a process of another user";
    const QString name = UniqueName("VexoOther");
    const QString program = HelperCopy(name);
    ::chmod(QFile::encodeName(kivotest::Home()).constData(), 0755);
    ::chmod(QFile::encodeName(QFileInfo(program).path()).constData(), 0755);
    ::chmod(QFile::encodeName(program).constData(), 0755);
    // The helper changes its user before it prints "ready", so from here on the process already
    // belongs to the other user.
    auto other = Start(program, {"as-user", "65534"});
    auto own = Start(program, {"sleep"});
    const tProcessId otherId = tProcessId(other->processId());

    // Root would be permitted to end this process, so the refusal must come from comparing users
    // and not from the system.
    EXPECT_FALSE(TerminateProcessById(otherId));
    EXPECT_EQ(TerminateProcessesByName(name), -1);
    EXPECT_TRUE(own->waitForFinished(5000));
    EXPECT_EQ(other->state(), QProcess::Running);
    // Counting, unlike ending, includes processes of other users.
    EXPECT_EQ(CountProcesses(name), 1);

    other->kill();
    other->waitForFinished(5000);
}

TEST(Processes, StartsProgramsWithArgumentsAndNeverThroughAShell)
{
    const QString record = kivotest::NewFolder("start") + "/args.txt";
    // Child processes inherit this variable, and with it set the helper records its arguments
    // instead of running a mode. It has to be unset at the end, or later tests would never get
    // their "ready" line.
    kivotest::SetEnv("PROCESS_HELPER_RECORD", record);
    const QString marker = kivotest::NewFolder("marker") + "/made";
    // Blanks alone give no argument, and the quoted path with a blank arrives as one argument
    // without its quotes. In the last case a shell would run touch and create the marker; here
    // each piece must arrive as plain text.
    struct Case {
        QString parameters;
        QByteArray recorded;
    } cases[] = {
        {QString(), "END\n"},
        {"   ", "END\n"},
        {"/weblift \"/opt/vexo/Patch run\" /LANG=de", "/weblift\n/opt/vexo/Patch run\n/LANG=de\nEND\n"},
        {"a;touch " + marker + " $(id) `id` |x", "a;touch\n" + QFile::encodeName(marker) + "\n$(id)\n`id`\n|x\nEND\n"},
    };
    for (const Case& c : cases) {
        // An old record also ends with "END", so it would satisfy the wait below before the new
        // program has written anything.
        QFile::remove(record);
        ASSERT_TRUE(StartProgram(QStringLiteral(PROCESS_TEST_HELPER), c.parameters)) << qPrintable(c.parameters);
        QDeadlineTimer deadline(5000);
        while (!kivotest::ReadFile(record).endsWith("END\n") && !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_EQ(kivotest::ReadFile(record), c.recorded) << qPrintable(c.parameters);
    }
    EXPECT_FALSE(QFile::exists(marker));

    // This overload takes a ready list: nothing is split, and the quotes around q arrive as part
    // of the argument.
    ASSERT_TRUE(StartProgram(QStringLiteral(PROCESS_TEST_HELPER), QStringList{"one arg", "\"q\""}));
    QDeadlineTimer deadline(5000);
    // The record of the last case is still there and ends with "END", so this loop waits for the
    // new beginning instead.
    while (!kivotest::ReadFile(record).startsWith("one") && !deadline.hasExpired())
        QThread::msleep(20);
    QThread::msleep(50);
    EXPECT_EQ(kivotest::ReadFile(record), "one arg\n\"q\"\nEND\n");
    kivotest::UnsetEnv("PROCESS_HELPER_RECORD");

    EXPECT_FALSE(StartProgram(kivotest::Home() + "/no-such-program", QString()));
    EXPECT_FALSE(StartProgram(QString(), QString()));
}

TEST(Processes, RebootRunsTheConfiguredCommandAndReportsARefusal)
{
    EXPECT_EQ(RebootCommand(), (QStringList{"systemctl", "--no-ask-password", "reboot"}));

    // What the command writes to its error output becomes the reason, without the line break that
    // echo adds. A command that fails silently, or is ended by a signal, is named with its
    // arguments instead.
    struct Case {
        QStringList command;
        bool ok;
        QString error;
    } cases[] = {
        {{"/bin/true"}, true, QString()},
        {{"/bin/sh", "-c", "echo 'Access denied' >&2; exit 1"}, false, "Access denied"},
        {{"/bin/false"}, false, "the restart command failed: /bin/false"},
        {{"/bin/sh", "-c", "kill -9 $$"}, false, "the restart command failed: /bin/sh -c kill -9 $$"},
    };
    for (const Case& c : cases) {
        SetRebootCommand(c.command);
        // Starting with a text shows that success clears the error and does not merely leave it
        // alone.
        QString error = "unset";
        EXPECT_EQ(RebootComputer(&error), c.ok) << qPrintable(c.command.join(' '));
        EXPECT_EQ(error, c.error);
    }
    SetRebootCommand({kivotest::Home() + "/no-such-tool"});
    QString error;
    EXPECT_FALSE(RebootComputer(&error));
    // The wording for a program that cannot be started is left open; only its presence counts.
    EXPECT_FALSE(error.isEmpty());
}

TEST(Processes, ActivatesTheWindowOfAnotherProgram)
{
    const QString cls = UniqueName("TFrmMain");
    EXPECT_FALSE(ActivateWindowOfClass(cls));

    struct Case {
        QStringList extra;
        QByteArray raised;
    } cases[] = {
        {{}, "main"}, {{"modal"}, "dialog"}, // a program showing a modal dialog gets that dialog raised
    };
    for (const Case& c : cases) {
        const QString record = kivotest::NewFolder("activate") + "/raised.txt";
        // Both rounds use the same class, and kill() gives the first helper no chance to remove
        // its socket, so the second must replace a stale one before it can listen.
        auto program = Start(QStringLiteral(PROCESS_TEST_HELPER), QStringList{"window", cls, record} + c.extra);
        EXPECT_TRUE(ActivateWindowOfClass(cls));
        // The file can be read without waiting, because the helper answers only after its handler
        // has written it.
        EXPECT_EQ(kivotest::ReadFile(record), c.raised);
        EXPECT_FALSE(ActivateWindowOfClass(cls + "x"));
        program->kill();
        program->waitForFinished(5000);
    }
    // The socket of a program that ended is stale: nobody answers.
    EXPECT_FALSE(ActivateWindowOfClass(cls));
}

TEST(Processes, TheSocketFolderMustBeTheUsersAlone)
{
    const QString path = WindowClassSocketPath("TFrmMain");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(kivotest::Home() + "/run/vexo/"));
    EXPECT_EQ(QFileInfo(path).fileName(), "window-TFrmMain");
    // A class name with folder parts must not lead out of the socket folder; only the folder is
    // compared, not the resulting file name.
    EXPECT_EQ(QFileInfo(WindowClassSocketPath("../a/b c")).path(), QFileInfo(path).path());

    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    // Opening the folder to everyone must make the path empty, and activation then fails instead
    // of using a socket there.
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    EXPECT_EQ(WindowClassSocketPath("TFrmMain"), QString());
    EXPECT_FALSE(ActivateWindowOfClass("TFrmMain"));
    // Restores the private mode, so that the folder is usable again after this test.
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
}

TEST(Processes, WindowsOfThisProgramBelongToThisProcess)
{
    QWindow window;
    // Showing the window creates its native handle, without which GetWindowProcessId skips it.
    window.show();
    EXPECT_EQ(GetWindowProcessId(quintptr(window.winId())), tProcessId(::getpid()));
    EXPECT_EQ(GetWindowProcessId(0), 0u);
    // An id that none of this program's windows carries gives 0.
    EXPECT_EQ(GetWindowProcessId(quintptr(window.winId()) + 1000), 0u);
}

} // namespace
