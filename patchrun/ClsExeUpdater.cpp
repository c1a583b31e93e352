#include "patchrun/ClsExeUpdater.h"

#include "patchrun/ClsFileReplace.h"
#include "patchrun/ClsPatchrunTexts.h"
#include "patchrun/Clsdata2file.h"
#include "patchrun/Clsfiledlllocker.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Version.h"
#include "shared/ClsDownloadFolder.h"
#include "shared/ClsTXInitFile.h"
#include "shared/process/Clsprocesswork.h"
#include "weblift/ClsFileInfo.h"
#include "weblift/ClsUpdateStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>

cMakerPrograms cMakerPrograms::Read()
{
    cMakerPrograms table;
    const QString path = platform::ProgramFolder() + QStringLiteral("Patchrun.ini");
    if (!QFileInfo(path).isFile()) {
        table.programs << QStringLiteral("KIVO");
        return table;
    }
    const std::shared_ptr<platform::IniFile> shared = platform::IniFile::Shared(path);
    const platform::IniFile& ini = *shared;
    const QString section = QStringLiteral("Programs");
    for (int i = 1; i <= 9; ++i) {
        const QString name = ini.ReadString(section, QStringLiteral("Program%1").arg(i), QString()).trimmed();
        if (!name.isEmpty())
            table.programs << name;
    }
    table.fileServer = ini.ReadString(section, QStringLiteral("FileServer"), QString()).trimmed();
    for (int i = 1; i <= 3; ++i) {
        const QString name = ini.ReadString(section, QStringLiteral("WindowClass%1").arg(i), QString()).trimmed();
        if (!name.isEmpty())
            table.windowClasses << name;
    }
    return table;
}

QString cExeUpdater::Text(int id, const QString& argument)
{
    QString text = PatchrunText(id);
    if (!argument.isEmpty())
        text.replace(u'@', argument);
    return text;
}

QString cExeUpdater::GetVersionText()
{
    QString version;
    try {
        auto v = platform::OwnProgramVersion();
        if (!v)
            v = platform::ReadFileVersion(platform::ProgramFile());
        version = platform::FormatFileVersion(v.value_or(platform::FileVersion{0, 0, 0, 0}));
    } catch (...) {
        version = QStringLiteral("?.?.?.?");
    }
    return QStringLiteral(" [v") + version + u']';
}

cExeUpdater::cExeUpdater(cLogObject* log, const QStringList& arguments, cUpdaterUi ui, std::shared_ptr<cUpdaterActions> actions)
    : m_log(log), m_ui(std::move(ui)), m_actions(actions ? std::move(actions) : std::make_shared<cUpdaterActions>()),
      m_programs(cMakerPrograms::Read())
{
    LogInfo(Text(10073) + GetVersionText());
    if (m_log)
        SetLogLevel(2);
    const std::vector<cSwitch> switches = cSwitch::Read(arguments);
    for (const cSwitch& argument : switches) {
        if (LogStatus() == 2)
            break;
        HandleSwitch(argument);
    }
}

bool cExeUpdater::IsDebugMode()
{
    cMainTXInitFile settings;
    try {
        return settings.GetIniFile()->ReadInteger(QStringLiteral("Webrenew"), QStringLiteral("debug"), 0) != 0;
    } catch (...) {
        return false;
    }
}

void cExeUpdater::Pause(int milliseconds)
{
    if (m_ui.pause)
        m_ui.pause(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void cExeUpdater::ProcessMessages()
{
    if (m_ui.processMessages)
        m_ui.processMessages();
}

cUpdaterUi::eChoice cExeUpdater::Ask(const QString& text, const QString& caption)
{
    return m_ui.ask ? m_ui.ask(text, caption) : cUpdaterUi::eChoice::Abort;
}

// ---- the command line ----

cSwitch cSwitch::Read(const QString& argument)
{
    static const struct {
        const char* text;
        eKind kind;
        // Characters after the switch that are not part of its value.
        qsizetype skip;
    } switches[] = {
        {"/webliftpath:", eKind::WebliftPath, 0},
        {"/file:", eKind::File, 0},
        {"/setupfinished", eKind::SetupFinished, 0},
        {"/setupcancelled", eKind::SetupCancelled, 0},
        // "/vexoprog:" and the key: the character after the switch is dropped, whatever it is.
        {"/vexoprog", eKind::VexoProg, 1},
        {"/autoshutdown", eKind::AutoShutdown, 0},
        {"/restart:", eKind::Restart, 0},
        {"/reboot", eKind::Reboot, 0},
        {"/shutdownpid:", eKind::ShutdownPid, 0},
    };
    const QString lower = argument.toLower();
    for (const auto& entry : switches) {
        const QLatin1StringView text(entry.text);
        if (lower.startsWith(text))
            return {entry.kind, argument.mid(text.size() + entry.skip)};
    }
    return {eKind::Command, argument};
}

std::vector<cSwitch> cSwitch::Read(const QStringList& arguments)
{
    std::vector<cSwitch> switches;
    switches.reserve(static_cast<size_t>(arguments.size()));
    for (const QString& argument : arguments)
        switches.push_back(Read(argument));
    return switches;
}

void cExeUpdater::HandleParam(const QString& argument)
{
    HandleSwitch(cSwitch::Read(argument));
}

void cExeUpdater::HandleSwitch(const cSwitch& argument)
{
    const QString& value = argument.value;
    switch (argument.kind) {
    case cSwitch::eKind::WebliftPath: updateweblift(value); break;
    case cSwitch::eKind::File: loadfromfile(value); break;
    case cSwitch::eKind::SetupFinished: SetupFinished(); break;
    case cSwitch::eKind::SetupCancelled:
        cData2::DeleteDataFile();
        m_state = 2;
        break;
    case cSwitch::eKind::VexoProg: HandleVexoProg(value); break;
    case cSwitch::eKind::AutoShutdown:
        LogInfo(Text(10039));
        m_endCallers = true;
        break;
    case cSwitch::eKind::Restart:
        m_restartList << value;
        LogInfo(Text(10040) + value);
        break;
    case cSwitch::eKind::Reboot:
        LogInfo(Text(10041));
        m_rebootNeeded = true;
        break;
    case cSwitch::eKind::ShutdownPid: ShutdownProcess(value); break;
    case cSwitch::eKind::Command: AddCommandText(platform::ToAnsi(value)); break;
    }
}

void cExeUpdater::AddCommandText(const QByteArray& text)
{
    m_commands.emplace_back(text);
}

void cExeUpdater::loadfromfile(const QString& path)
{
    LogDebug(QStringLiteral("cExeUpdater::loadfromfile start"));
    if (m_checkList) {
        LogFatal(Text(10075));
        m_success = false;
    } else {
        m_checkList = std::make_unique<cFileInfoLst>();
        const QString file = platform::ToNativePath(path);
        if (!QFileInfo(file).isFile()) {
            LogFatal(Text(10026) + path);
        } else if (!IsParameterFile(file)) {
            // The switch names any file: what it names elsewhere is neither obeyed nor deleted.
            LogFatal(Text(10082) + path);
        } else {
            LogDebug(QStringLiteral("Loading parameters from ") + file);
            if (!m_checkList->LoadFromParamFile(file)) {
                LogFatal(Text(10026) + path);
                m_success = false;
            }
            LogDebug(QStringLiteral("Deleting parameters file"));
            m_actions->RemoveFile(file);
        }
    }
    LogDebug(QStringLiteral("cExeUpdater::loadfromfile end"));
}

// ---- acting on other programs and files ----

namespace {
int g_graceMs = 60000;
}

void cUpdaterActions::SetGracePeriod(int milliseconds)
{
    g_graceMs = milliseconds;
}

bool cUpdaterActions::EndProcess(uint32_t id)
{
    // Asked first, the program closes as its user would close it: an unsaved project is not lost
    // without a question.
    return CloseProcessById(id, g_graceMs) && cExeUpdater::WaitUntilGone(id);
}

int cUpdaterActions::CountProcesses(const QString& exeName)
{
    return ::CountProcesses(exeName);
}

bool cUpdaterActions::StartProgram(const QString& path, const QStringList& arguments)
{
    return ::StartProgram(path, arguments);
}

bool cUpdaterActions::Reboot(QString* error)
{
    return RebootComputer(error);
}

// ---- ending the calling program ----

bool cExeUpdater::EndProcessAttempt(uint32_t id)
{
    ProcessMessages();
    LogDebug(QStringLiteral("shutting down process: ") + QString::number(id));
    return m_actions->EndProcess(id);
}

bool cExeUpdater::WaitUntilGone(uint32_t id)
{
    // A process is ended a moment after it is told to: until then its files are still in use and
    // it still counts as a running program of the maker.
    for (int i = 0; i < 250; ++i) {
        if (!IsProcessRunning(id))
            return true;
        QThread::msleep(20);
    }
    return false;
}

QStringList cExeUpdater::InstallationFolders() const
{
    // Arguments come from whoever started the updater: a folder they name would make any program
    // of the user "ours".
    QStringList folders{QDir::cleanPath(platform::ProgramFolder())};
    for (const auto& [placeholder, root] : cUpdateStatus::ReadPathValues().roots)
        if (!root.isEmpty() && !folders.contains(root))
            folders << root;
    return folders;
}

bool cExeUpdater::IsCallersProcess(uint32_t id)
{
    if (static_cast<pid_t>(id) == ::getpid())
        return false;
    // A program whose file cannot be read is not known to be ours; one of the same name in another
    // folder is another installation's or no maker's at all.
    const QString file = GetProcessFileName(id);
    if (file.isEmpty())
        return false;
    for (const QString& folder : InstallationFolders())
        if (!folder.isEmpty() && LiesWithin(file, folder))
            return true;
    return false;
}

std::vector<tProcessId> cExeUpdater::InstallationProcesses(const QString& exeName)
{
    std::vector<tProcessId> ids;
    if (exeName.isEmpty())
        return ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const uint32_t id = entry.toUInt(&ok);
        if (!ok || !IsProcessRunning(id))
            continue;
        const QString file = GetProcessFileName(id);
        if (QFileInfo(file).fileName().compare(exeName, Qt::CaseInsensitive) == 0 && IsCallersProcess(id))
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void cExeUpdater::ShutdownProcess(const QString& value)
{
    bool ok = false;
    const uint32_t id = value.trimmed().toUInt(&ok);
    if (!ok || id == 0) {
        if (m_ui.show)
            m_ui.show(Text(10068));
        return;
    }
    // The switch comes from outside: only a program of this installation is ended, never any
    // process. A caller that has ended already leaves nothing to do.
    if (!IsProcessRunning(id))
        return;
    if (!IsCallersProcess(id)) {
        LogWarning(Text(10077) + QString::number(id));
        return;
    }
    m_callerProgram = GetProcessFileName(id);
    for (;;) {
        if (EndProcessAttempt(id))
            return;
        Pause(2000);
        if (EndProcessAttempt(id))
            return;
        LogWarning(Text(10031) + QString::number(id));
        switch (Ask(Text(10005), Text(10006))) {
        case cUpdaterUi::eChoice::Retry: continue;
        case cUpdaterUi::eChoice::Abort:
            m_done = true;
            m_success = false;
            // The program the user kept open keeps running: nothing of the update is done, and
            // the window shows why (a fatal line also leaves the rest of the command line, the
            // parameter file and the programs to restart, unhandled).
            LogFatal(Text(10015));
            [[fallthrough]];
        case cUpdaterUi::eChoice::Ignore: LogWarning(Text(10032)); return;
        }
    }
}

// ---- waiting and working ----

bool cExeUpdater::AllCommandsComplete() const
{
    for (const cCommand& command : m_commands)
        if (!command.IsValid())
            return false;
    return true;
}

bool cExeUpdater::IsProcessRunning(uint32_t id)
{
    // A process that has ended but is not yet collected by its parent no longer runs.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return true;
    const char state = text.at(close + 2);
    return state != 'Z' && state != 'X';
}

void cExeUpdater::ShutdownCallers()
{
    for (cCommand& command : m_commands) {
        // Commands come over a channel any program of this user can write to: only programs of
        // this installation are ended.
        if (!command.IsActive())
            continue;
        if (command.GetProcessId() != 0) {
            const auto id = static_cast<uint32_t>(command.GetProcessId());
            if (!IsProcessRunning(id))
                continue;
            if (!IsCallersProcess(id)) {
                // A process the updater may not end would be waited for until it ends on its own:
                // the command is dropped instead.
                LogWarning(Text(10077) + QString::number(id));
                command.Deactivate();
                m_success = false;
                continue;
            }
            LogInfo(Text(10049) + QString::number(id));
            TerminateProcessById(id);
        } else if (!command.GetProcessName().isEmpty()) {
            for (const tProcessId id : InstallationProcesses(command.GetProcessName())) {
                LogInfo(Text(10050) + command.GetProcessName());
                TerminateProcessById(id);
            }
        }
    }
}

void cExeUpdater::CheckCallers()
{
    if (m_busy)
        return;
    m_busy = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_busy};

    if (m_endCallers)
        ShutdownCallers();
    // A command waits for its process whether or not a parameter file came with it: replacing
    // the file of a program that still runs is what the command exists to avoid.
    bool ended = true;
    for (const cCommand& command : m_commands) {
        if (!command.IsActive())
            continue;
        const bool running = command.GetProcessId() != 0 ? IsProcessRunning(static_cast<uint32_t>(command.GetProcessId()))
                                                         : !InstallationProcesses(command.GetProcessName()).empty();
        if (running) {
            ended = false;
            break;
        }
    }
    if (ended) {
        DoWork();
        DiscardCommands();
    }
}

void cExeUpdater::DoWork()
{
    for (cCommand& command : m_commands) {
        if (!command.IsActive())
            continue;
        command.AddLog(QStringLiteral("process finished, starting work"));
        command.AddLog(QStringLiteral("process params: ") + command.GetTarget() + QStringLiteral(" | ") + command.GetSource()
                       + QStringLiteral(" | ") + command.GetLogFile());
        // A command names any file: only one of this installation is replaced.
        if (!IsTargetContained(command.GetTarget())) {
            LogFatal(Text(10081) + command.GetTarget());
            m_success = false;
            command.Deactivate();
            continue;
        }
        Pause(1500);
        command.Execute(m_actions.get(), IsRemovableDownload(command.GetSource()));
        command.Deactivate();
        for (const QString& line : command.GetLogLines())
            LogDebug(line);
        // A command that failed leaves the old file in place; the user learns of it.
        if (command.Failed()) {
            LogFatal(Text(10079) + command.GetTarget());
            m_success = false;
        }
    }
    WorkThroughCheckList();
    m_done = true;
}

void cExeUpdater::DiscardCommands()
{
    for (cCommand& command : m_commands) {
        if (command.IsActive()) {
            command.AddLog(command.GetTarget() + Text(10067));
            LogDebug(command.GetLogLines().value(command.GetLogLines().size() - 1));
        }
    }
    m_commands.clear();
}

void cExeUpdater::ReceiveCommands(cCommandReceiver& receiver, const tNextMessage& next)
{
    while (receiver.IsUsable()) {
        const std::optional<std::pair<qint64, qint64>> message = next();
        if (!message)
            break;
        if (std::optional<QByteArray> text = receiver.Receive(message->first, message->second))
            AddCommandText(*text);
    }
}

int cExeUpdater::WaitForCaller()
{
    if (m_state == 2 || LogStatus() == 2)
        return 1;
    if ((!m_commands.empty() && AllCommandsComplete()) || m_checkList) {
        cCommandReceiver receiver;
        const tNextMessage next = MessageSource();
        while (!m_done) {
            CheckCallers();
            if (m_done)
                break;
            Pause(500);
            ReceiveCommands(receiver, next);
        }
    }
    return m_rebootNeeded ? 3 : 1;
}

// ---- closing steps ----

cExeUpdater::~cExeUpdater()
{
    Closing([this] { DiscardCommands(); });
    if (m_state != 2)
        Closing([this] { RunSetups(); });
    m_checkList.reset();
    Closing([this] { ReleaseFileLock(); });
    if (m_state != 1) {
        Closing([this] { RestartServer(); });
        Closing([this] { RestartPrograms(); });
        Closing([this] { DeleteAtReboot(); });
        Closing([this] { RestoreWindows(); });
        Closing([this] { RebootIfNeeded(); });
        Closing([this] { CheckVersions(); });
    }
    m_versionCheckList.reset();
    if (m_recordUpdate && m_success && !m_programName.isEmpty() && m_state != 1)
        Closing([this] { RecordUpdate(); });
    Closing([this] { LogInfo(Text(10074)); });
    m_log = nullptr;
}

void cExeUpdater::RecoverEarlierRun(cLogObject* log)
{
    const auto write = [log](int level, const QString& text) {
        if (log)
            WriteLog(log, level, text);
    };
    patchrun::cRestartActions::CarryOut(write);
    patchrun::cReplaceJournal(write).Recover();
}

void cExeUpdater::RemoveStaleDownloads(cLogObject* log)
{
    // Downloads of a run that was ended before it wrote its journal are of no use to anyone: a
    // later update fetches anew. Kept while another updater runs or a setup is under way, which
    // may still need them.
    if (!HasUpdateDownloads() || CountProcesses(QFileInfo(platform::ProgramFile()).fileName()) > 1
        || QFileInfo::exists(cData2::GetFileName()))
        return;
    if (log)
        WriteLog(log, 2, QStringLiteral("Removing the downloads of an earlier update: ") + UpdateDownloadFolder());
    RemoveUpdateDownloads();
}
