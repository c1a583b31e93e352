/*
 * Sets up a small installation on disk for each engine test and swaps the updater's dialogs,
 * pauses and messages for scripted ones. SetUp writes the settings files and creates the log, so
 * it has to run before Engine, which passes that log and the callbacks from Ui to a new updater. A
 * test queues answers and messages beforehand, then checks what was asked, shown, paused and
 * logged.
 */
#include "patchrun/tests/EngineTestSupport.h"

#include "patchrun/ClsFileReplace.h"
#include "platform/Ansi.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"
#include "shared/ClsLogFile.h"
#include "shared/process/Clsprocesswork.h"

#include <QCoreApplication>

#include <QFile>
#include <QFileInfo>

// Keeps each entry in memory as level, space, text, so level 1 with "Start" becomes "1 Start";
// Logged relies on this form.
class cRecordingLog : public cLogObject {
public:
    cRecordingLog() : cLogObject(1) {}
    void Write(int level, const QString& text) override { lines << QString::number(level) + ' ' + text; }
    QStringList lines;
};

namespace patchruntest {

// Size and digest are taken from the source at the time of the call, so write the file first and
// build the line again if its content changes.
QByteArray ParamLine(int kind, const QString& source, const QString& target, const QByteArray& digest)
{
    const QByteArray sep("\xAC");
    QByteArray line = QByteArray::number(kind) + sep + platform::ToAnsi(source) + sep + platform::ToAnsi(target) + sep
                    + QByteArray::number(QFileInfo(source).size()) + sep + "0" + sep + "01.02.2024 10:20:30" + sep + "1.2.3.4";
    // A given digest wins, even one that doesn't match the file. An empty source without a digest
    // yields "-", which leaves the last field and its separator off; passing "-" does the same for
    // a real file.
    const QByteArray hash = !digest.isEmpty() ? digest : source.isEmpty() ? QByteArray("-") : patchrun::Digest(source);
    if (hash != "-")
        line += sep + hash;
    return line;
}

QString WriteParamFile(const QString& path, const std::vector<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return kivotest::WriteFile(path, text);
}

void EngineTest::SetUp()
{
    m_root = kivotest::NewFolder("install");
    m_bin = m_root + "/bin/";
    platform::OverrideProgramFile(m_bin + "Patchrun");
    // The installation's programs lie in prog/ (its program folder), the update library's
    // downloads in vexoweblift/.
    kivotest::WriteFile(MainSettings(), ("[Login]\nEXEPfad=" + m_root + "/prog\n[Webrenew]\n").toUtf8());
    kivotest::SetEnv("TEMP", m_root);
    // The process ID keeps test programs running in parallel from sharing a name.
    m_program = QStringLiteral("KivoT%1").arg(QCoreApplication::applicationPid());
    kivotest::WriteFile(m_bin + "Patchrun.ini", ("[Programs]\nProgram1=" + m_program + "\n").toUtf8());
    // No test restarts the computer.
    SetRebootCommand({QStringLiteral("/bin/true")});
    m_log = std::make_shared<cRecordingLog>();
}

void EngineTest::TearDown()
{
    platform::OverrideProgramFile(QString());
}

QString EngineTest::MainSettings() const
{
    return platform::ToNativePath(QStringLiteral("C:\\KALWIN\\TXDAT")) + QStringLiteral("/TXINIT.INI");
}

cUpdaterUi EngineTest::Ui()
{
    cUpdaterUi ui;
    // Answers are used up in order, and once none are left every further question gets Abort, so
    // an unexpected question can't repeat forever. The callbacks capture the fixture and must not
    // be called after it is gone.
    ui.ask = [this](const QString& text, const QString& caption) {
        m_asked << caption + ": " + text;
        if (m_answers.empty())
            return cUpdaterUi::eChoice::Abort;
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    };
    ui.show = [this](const QString& text) { m_shown << text; };
    ui.pause = [this](int ms) { m_paused += ms; };
    ui.messages = [this]() -> std::optional<std::pair<qint64, qint64>> {
        if (m_posted.empty())
            return std::nullopt;
        const auto message = m_posted.front();
        m_posted.pop_front();
        return message;
    };
    return ui;
}

std::unique_ptr<cExeUpdater> EngineTest::Engine(const QStringList& arguments)
{
    return std::make_unique<cExeUpdater>(m_log.get(), arguments, Ui());
}

QStringList EngineTest::Lines() const
{
    return m_log->lines;
}

// Matches only the beginning of an entry, so variable endings such as paths can be left out of the
// expected text.
bool EngineTest::Logged(int level, const QString& start) const
{
    for (const QString& line : m_log->lines)
        if (line.startsWith(QString::number(level) + ' ' + start))
            return true;
    return false;
}

int EngineTest::LogState() const
{
    return m_log->GetState();
}

} // namespace patchruntest
