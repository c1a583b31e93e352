// The updater program itself, run as the update library starts it, killed after each step of a
// scripted update in turn: after every kill the installation's program starts and each of its files
// is the old or the new one, and a fresh updater run leaves all files old or all new.
#include "patchrun/ClsFileReplace.h"

#include "platform/Paths.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

QByteArray ParamFileLine(const QString& source, const QString& target)
{
    const QByteArray sep("\xAC");
    return "0" + sep + QFile::encodeName(source) + sep + QFile::encodeName(target) + sep
         + QByteArray::number(QFileInfo(source).size()) + sep + "0" + sep + "01.02.2024 10:20:30" + sep + "1.2.3.4" + sep
         + patchrun::Digest(source) + "\r\n";
}

class ScriptedUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = kivotest::NewFolder("update");
        m_bin = m_root + "/bin/";
        m_prog = m_root + "/prog/";
        m_program = QStringLiteral("KivoUp%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(m_bin);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PATCHRUN_BINARY), m_bin + "Patchrun"));
        QFile::setPermissions(m_bin + "Patchrun", QFile::permissions(m_bin + "Patchrun") | QFile::ExeOwner);
        kivotest::WriteFile(m_bin + "Patchrun.ini", ("[Programs]\nProgram1=" + m_program + "\n").toUtf8());
        // The maker's program folder is the installation's; the update library lies in it.
        kivotest::WriteFile(platform::ToNativePath("C:\\KALWIN\\TXDAT") + "/TXINIT.INI",
                            ("[Login]\nEXEPfad=" + m_prog + "\n[Webrenew]\n").toUtf8());
        const QByteArray program = kivotest::ReadFile(QStringLiteral(INSTALLED_PROGRAM));
        m_old = {{m_program, program + "old version"}, {"libcalc.so", "old library"}, {"db/catalogue.db", "old catalogue"}};
        m_new = {{m_program, program + "new version, a little longer"},
                 {"libcalc.so", "new library"},
                 {"db/catalogue.db", "new catalogue"},
                 {"added.txt", "a file the update adds"}};
    }

    // The old installation, the downloads and the parameter file, as the update library leaves them.
    void Prepare()
    {
        QDir(m_prog).removeRecursively();
        QDir(m_root + "/vexoweblift").removeRecursively();
        for (const auto& [name, content] : m_old)
            kivotest::WriteFile(m_prog + name, content);
        QFile::setPermissions(m_prog + m_program, QFile::permissions(m_prog + m_program) | QFile::ExeOwner);
        QByteArray lines;
        for (const auto& [name, content] : m_new)
            lines += ParamFileLine(kivotest::WriteFile(Downloads() + QString(name).replace('/', '_') + ".tmp", content),
                                   m_prog + name);
        kivotest::WriteFile(Downloads() + "Patchrun.dta", lines);
        kivotest::WriteFile(m_prog + "libVexoWeblift.so", "old update library");
        kivotest::WriteFile(m_prog + "libVexoWeblift.new", "new update library");
    }

    // The update library's download folder (the updater runs with TEMP set to the test's folder).
    QString Downloads() const { return m_root + "/vexoweblift/"; }

    // Starts the caller, then the updater as the update library does; false when it was killed.
    bool RunUpdater(const QStringList& arguments, int killAtStep, const QString& stepLog = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TEMP", m_root);
        env.remove("KIVO_PATCHRUN_KILL_AT_STEP");
        env.remove("KIVO_PATCHRUN_STEP_LOG");
        if (killAtStep > 0)
            env.insert("KIVO_PATCHRUN_KILL_AT_STEP", QString::number(killAtStep));
        if (!stepLog.isEmpty())
            env.insert("KIVO_PATCHRUN_STEP_LOG", stepLog);
        QProcess updater;
        updater.setProcessEnvironment(env);
        updater.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        updater.start(m_bin + "Patchrun", arguments);
        EXPECT_TRUE(updater.waitForStarted()) << updater.errorString().toStdString() << FolderState().toStdString();
        if (!updater.waitForFinished(60000)) {
            ADD_FAILURE() << "the updater did not end";
            updater.kill();
            updater.waitForFinished();
        }
        return updater.exitStatus() == QProcess::NormalExit;
    }

    bool RunUpdate(int killAtStep, const QString& stepLog = QString())
    {
        QProcess caller;
        caller.start(m_prog + m_program, {"wait"});
        EXPECT_TRUE(caller.waitForStarted());
        const bool finished = RunUpdater({"/autoshutdown", "/shutdownpid:" + QString::number(caller.processId()),
                                          "/file:" + Downloads() + "Patchrun.dta", "/vexoprog:" + m_program,
                                          "/webliftpath:" + m_prog, "/restart:" + m_prog + m_program},
                                         killAtStep, stepLog);
        EXPECT_TRUE(caller.waitForFinished(5000)) << "the updater ended its caller";
        return finished;
    }

    // Which version each file is: "old", "new", "missing" or "broken".
    std::map<QString, QString> Versions() const
    {
        std::map<QString, QString> versions;
        for (const auto& [name, content] : m_new) {
            const QString path = m_prog + name;
            const auto old = m_old.find(name);
            if (!QFileInfo::exists(path))
                versions[name] = old == m_old.end() ? "old" : "missing";
            else if (kivotest::ReadFile(path) == content)
                versions[name] = "new";
            else if (old != m_old.end() && kivotest::ReadFile(path) == old->second)
                versions[name] = "old";
            else
                versions[name] = "broken";
        }
        return versions;
    }

    bool ProgramStarts() const
    {
        QProcess program;
        program.start(m_prog + m_program, {"check"});
        return program.waitForFinished(5000) && program.exitCode() == 0 && program.readAllStandardOutput() == "ok\n";
    }

    // Says whether the test's own folder is still whole: a failure then tells a fault of the
    // updater from files removed by another process.
    QString FolderState() const
    {
        return QFileInfo::exists(m_bin + "Patchrun") ? QString()
                                                     : " (the test folder " + m_root + " was removed from outside the test)";
    }

    QStringList Leftovers() const
    {
        QStringList names;
        QDir dir(m_prog);
        for (const QString& name : dir.entryList(QDir::Files) + QDir(m_prog + "db").entryList(QDir::Files))
            if (name.contains(".pr"))
                names << name;
        if (QFileInfo::exists(m_bin + "Patchrun.jnl"))
            names << "Patchrun.jnl";
        return names;
    }

    QString m_root, m_bin, m_prog, m_program;
    std::map<QString, QByteArray> m_old, m_new;
};

QString Describe(const std::map<QString, QString>& versions)
{
    QString text;
    for (const auto& [name, version] : versions)
        text += name + '=' + version + ' ';
    return text;
}

TEST_F(ScriptedUpdate, AKillAtAnyStepLeavesAWholeInstallation)
{
    // The whole update once, to learn its steps.
    Prepare();
    const QString stepLog = m_root + "/steps.txt";
    ASSERT_TRUE(RunUpdate(0, stepLog));
    for (const auto& [name, version] : Versions())
        EXPECT_EQ(version, "new") << name.toStdString();
    EXPECT_TRUE(ProgramStarts());
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Downloads() + "Patchrun.dta"));
    EXPECT_EQ(kivotest::ReadFile(m_prog + "libVexoWeblift.so"), "new update library");
    for (int i = 0; i < 250 && !QFileInfo::exists(m_prog + m_program + ".started"); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(m_prog + m_program + ".started")) << "the program was restarted";
    const QStringList steps = QString::fromUtf8(kivotest::ReadFile(stepLog)).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(steps.size(), 8);
    int commit = -1;
    int journal = -1;
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].endsWith(" commit"))
            commit = i + 1;
        if (steps[i].endsWith(" journal"))
            journal = i + 1;
    }
    ASSERT_GT(commit, 0);
    ASSERT_GT(journal, 0);
    EXPECT_TRUE(QDir(Downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    for (int step = qEnvironmentVariableIntValue("PATCHRUN_FIRST_STEP") + 1; step <= steps.size(); ++step) {
        SCOPED_TRACE("killed after " + steps[step - 1].toStdString());
        ASSERT_TRUE(FolderState().isEmpty()) << FolderState().toStdString();
        Prepare();
        EXPECT_FALSE(RunUpdate(step)) << "the updater was to be killed";
        const auto killed = Versions();
        for (const auto& [name, version] : killed)
            EXPECT_TRUE(version == "old" || version == "new") << Describe(killed).toStdString() << FolderState().toStdString();
        EXPECT_TRUE(ProgramStarts());
        const QByteArray library = kivotest::ReadFile(m_prog + "libVexoWeblift.so");
        EXPECT_TRUE(library == "old update library" || library == "new update library");

        // The program's start finishes the change or rolls it back, through the updater and
        // without its window; the next update run would do the same.
        EXPECT_TRUE(RunUpdater({"/recover"}, 0));
        const auto after = Versions();
        const QString expected = step >= commit ? "new" : "old";
        for (const auto& [name, version] : after)
            EXPECT_EQ(version, expected) << Describe(after).toStdString() << FolderState().toStdString();
        EXPECT_TRUE(ProgramStarts());
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
        // Once the journal is done with them, rolled back or finished, the downloads go: the
        // parameter file that named them is gone, and a later update fetches anew.
        if (step >= journal) {
            EXPECT_TRUE(QDir(Downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << QDir(Downloads()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
        }
    }
}

} // namespace
