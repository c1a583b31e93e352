// The built program against an update server that answers two bytes a second: the check at start
// runs once the main window is shown, so the window comes as fast as without a check.
#include "platform/DynamicLibrary.h"
#include "platform/IniFile.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"
#include "kivo/common/testing/Installation.h"
#include "weblift/tests/WebliftTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class StartupUpdate : public Installation {
protected:
    // A program folder of the test's own: the built program and update library copied (each finds
    // its files beside itself), the rest of the shipped folder linked, and the update library's
    // settings naming the test server.
    void SetUp() override
    {
        Installation::SetUp();
        ASSERT_TRUE(server.IsRunning());
        m_folder = kivotest::NewFolder("program") + "/";
        const QString dist = QStringLiteral(KIVO_DIST_DIR "/");
        const QString library = platform::LibraryFileName("VexoWeblift.dll");
        for (const QString& name : QDir(dist).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name == "KIVO" || name == library) {
                ASSERT_TRUE(QFile::copy(dist + name, m_folder + name)) << name.toStdString();
            } else if (name != "libVexoWeblift.ini") {
                ASSERT_TRUE(QFile::link(dist + name, m_folder + name)) << name.toStdString();
            }
        }
        const QByteArray code = platform::IniFile(dist + "libVexoWeblift.ini").ReadString("weblift", "accesscode", "").toLatin1();
        kivotest::WriteFile(m_folder + "libVexoWeblift.ini", "[weblift]\naccesscode=" + code + "\nupdatehost=localhost:"
                                                                 + QByteArray::number(server.Port()) + "\n");
        server.Put("downloads/vxprgdl/prglinks.txt", ("kivo=" + server.Url("trickle/kivo/") + "\n").toUtf8());
        server.Put("kivo/info.txt", "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n");
    }

    // Milliseconds from the start of the program until its window is shown (its start-up report
    // is written), or -1. With `untilAsked` the program runs on until the server was asked that.
    qint64 TimeToWindow(const QString& untilAsked = QString())
    {
        const QString report = kivotest::NewFolder("report") + "/report.txt";
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KIVO_STARTUP_REPORT", report);
        program.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        program.start(m_folder + "KIVO", QStringList());
        if (!program.waitForStarted(10000))
            return -1;
        qint64 shown = -1;
        const QDeadlineTimer deadline(60000);
        while (shown < 0 && !deadline.hasExpired() && program.state() == QProcess::Running) {
            if (kivotest::ReadFile(report).contains("caption: "))
                shown = clock.elapsed();
            else
                QThread::msleep(10);
        }
        if (shown < 0 && kivotest::ReadFile(report).contains("caption: "))
            shown = clock.elapsed();
        while (!untilAsked.isEmpty() && !server.Requests().contains(untilAsked) && !deadline.hasExpired()
               && program.state() == QProcess::Running)
            QThread::msleep(20);
        program.kill();
        program.waitForFinished();
        return shown;
    }

    weblifttest::WebServer server;
    QString m_folder;
};

TEST_F(StartupUpdate, ASlowUpdateServerDoesNotHoldUpTheMainWindow)
{
    WriteUserIni("[user]\nnoupdatecheck=1\nnoprogressshow=1\n");
    const qint64 without = TimeToWindow();
    ASSERT_GT(without, 0);
    // Never checked before, so the check at start is due.
    WriteUserIni("[user]\nnoprogressshow=1\n");
    const qint64 with = TimeToWindow("/trickle/kivo/info.txt");
    ASSERT_GT(with, 0) << "the window was not shown within a minute";
    EXPECT_LT(with, without + 2000) << "without a check " << without << " ms";
    EXPECT_TRUE(server.Requests().contains("/trickle/kivo/info.txt")) << "the check ran, after the window was shown";
}

} // namespace
