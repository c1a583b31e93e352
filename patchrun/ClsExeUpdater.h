#pragma once
// The updater's engine: reads the command line and parameter file, ends or waits for the calling
// programs, takes further commands over the command channel while it waits, replaces the files
// and, when destroyed, carries out the closing steps of the run (setups, restarts, restart of the
// computer, version check, record of the update).
//
// Split by concern: ClsExeUpdater.cpp (command line, waiting, commands, closing order),
// ClsExeUpdater_files.cpp (file replacement and program updates), ClsExeUpdater_setup.cpp (setup
// programs and the call-back), ClsExeUpdater_log.cpp (the log).
//
// The engine never opens a window: it asks and tells through the cUpdaterUi its creator gives it,
// and pauses through it too, so that tests run without waiting. Every failure that makes the
// update incomplete is logged (a fatal line sets the log's state 2) and clears the success flag.

#include "patchrun/Clscommand.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class cLogObject;
class cFileInfo;
class cFileInfoLst;
class cFileDllLocker;
class cCommandReceiver;

// The next message of the command channel (wParam, lParam), or nothing when none waits.
using tNextMessage = std::function<std::optional<std::pair<qint64, qint64>>()>;

struct cUpdaterUi {
    enum class eChoice { Abort, Retry, Ignore };
    // An Abort/Retry/Ignore question; without it the answer is Abort.
    std::function<eChoice(const QString& text, const QString& caption)> ask;
    // A plain message box.
    std::function<void(const QString& text)> show;
    // Lets the window process pending messages.
    std::function<void()> processMessages;
    // Pauses the thread; without it the thread sleeps.
    std::function<void(int milliseconds)> pause;
    // Where posted commands come from; without it the updater's own channel is opened while it
    // waits.
    tNextMessage messages;
};

// The maker's other programs, read from the updater's settings file "Patchrun.ini" beside it
// (section "Programs": Program1 … Program9 in the order they are ended, FileServer, WindowClass1 …
// WindowClass3). Without the file only the main program is known.
struct cMakerPrograms {
    QStringList programs;
    QString fileServer;
    QStringList windowClasses;
    static cMakerPrograms Read();
};

// One argument of the command line, read but not yet acted on: the switch it begins with (tested
// lower-cased, in the order of the kinds) and its value, the rest of the argument in the letter case
// given. An argument that begins with no switch is a command text, whole.
struct cSwitch {
    enum class eKind {
        WebliftPath,
        File,
        SetupFinished,
        SetupCancelled,
        VexoProg,
        AutoShutdown,
        Restart,
        Reboot,
        ShutdownPid,
        Command
    };
    eKind kind = eKind::Command;
    QString value;

    static cSwitch Read(const QString& argument);
    static std::vector<cSwitch> Read(const QStringList& arguments);
};

// What the engine does to other programs and to the files of the installation for its command
// line and its closing steps. This form ends processes, starts programs, restarts the computer and
// replaces files; a stand-in that only records lets any command line run through the engine.
class cUpdaterActions : public cCommandFiles {
public:
    // Asks the process to close and waits for it up to the grace period: true when it is gone. A
    // program that is still there was kept open by its user and is left running.
    virtual bool EndProcess(uint32_t id);
    // How long a program asked to close may take (it may ask its user to save); tests shorten it.
    static void SetGracePeriod(int milliseconds);
    // How many processes of that program file name run.
    virtual int CountProcesses(const QString& exeName);
    virtual bool StartProgram(const QString& path, const QStringList& arguments);
    virtual bool Reboot(QString* error);
};

class cExeUpdater {
public:
    // The arguments after the program's own name. Without actions the engine acts itself.
    cExeUpdater(cLogObject* log, const QStringList& arguments, cUpdaterUi ui = {}, std::shared_ptr<cUpdaterActions> actions = {});
    virtual ~cExeUpdater();
    cExeUpdater(const cExeUpdater&) = delete;
    cExeUpdater& operator=(const cExeUpdater&) = delete;

    int WaitForCaller();
    static bool IsDebugMode();
    void SetRebootDelayed() { m_rebootDelayed = true; }

    // Carries out what a killed earlier run left behind: the actions kept for this start and an
    // incomplete file replacement. Called by the program before the engine is built.
    static void RecoverEarlierRun(cLogObject* log);
    // Removes what a run that was ended before its journal left in the download folder, unless
    // another updater runs or a setup is under way. Only for "/recover", which the main program
    // asks for at its start: a run of its own has just been handed its downloads.
    static void RemoveStaleDownloads(cLogObject* log);

    // For the window and the tests.
    bool Succeeded() const { return m_success; }
    bool RebootNeeded() const { return m_rebootNeeded; }
    int State() const { return m_state; }
    const std::vector<cCommand>& Commands() const { return m_commands; }
    const QStringList& RestartList() const { return m_restartList; }
    const QStringList& SetupList() const { return m_setupList; }
    const QStringList& DeleteList() const { return m_deleteList; }
    const QString& ProgramName() const { return m_programName; }
    const QString& ProgramYear() const { return m_programYear; }
    const cFileInfoLst* VersionCheckList() const { return m_versionCheckList.get(); }
    const cFileDllLocker* FileLock() const { return m_fileLock.get(); }

    // The text of an id with each "@" replaced by the argument when it is not empty.
    static QString Text(int id, const QString& argument = QString());
    static QString GetVersionText();

    // Parts of the run, public so that the tests reach them one by one.
    void HandleParam(const QString& argument);
    void HandleSwitch(const cSwitch& argument);
    void loadfromfile(const QString& path);
    void ShutdownProcess(const QString& value);
    void updateweblift(const QString& folder);
    void HandleVexoProg(const QString& argument);
    void updatevexoprog();
    void SetupFinished();
    void CheckCallers();
    void DoWork();
    // One cycle of the channel: takes every waiting message.
    void ReceiveCommands(cCommandReceiver& receiver, const tNextMessage& next);
    void AddCommandText(const QByteArray& text);
    bool WaitForProcessEnd(const QString& path);

private:
    void Log(int level, const QString& text);
    void LogInfo(const QString& text) { Log(2, text); }
    void LogWarning(const QString& text) { Log(3, text); }
    void LogError(const QString& text) { Log(4, text); }
    void LogFatal(const QString& text);
    void LogDebug(const QString& text) { Log(1, text); }
    void LogText(int id, const QString& argument, bool fatal);
    int LogStatus() const;
    void SetLogLevel(int threshold);
    static void WriteLog(cLogObject* log, int level, const QString& text);
    tNextMessage MessageSource();
    static QString SetupLanguageCode();
    // Runs one closing step; a failure (the log file, a settings file) is logged where the log
    // still works and does not keep the later steps from running.
    void Closing(const std::function<void()>& step);

    void Pause(int milliseconds);
    void ProcessMessages();
    cUpdaterUi::eChoice Ask(const QString& text, const QString& caption);

    bool EndProcessAttempt(uint32_t id);
    bool IsCallersProcess(uint32_t id);
    // The folders of this installation: the updater's and those its settings name ("EXEPfad" and
    // the folders of the path variables). A folder the command line names is never one of them.
    QStringList InstallationFolders() const;
    // The running processes of that program file name whose program lies in this installation.
    std::vector<uint32_t> InstallationProcesses(const QString& exeName);
    bool AllCommandsComplete() const;
    static bool IsProcessRunning(uint32_t id);
    static bool WaitUntilGone(uint32_t id);
    friend class cUpdaterActions;
    void ShutdownCallers();
    void DiscardCommands();
    uint32_t CloseProgram(const QString& exeName);

    void WorkThroughCheckList();
    // The target lies in a folder of the installation and is reached without a link leading out
    // of it.
    bool IsTargetContained(const QString& target) const;
    // A download the updater may delete once it is done with it: one in the update library's
    // download folder, never a file of the installation.
    bool IsRemovableDownload(const QString& path) const;
    // The update library's parameter file: a file (no link) of that name in a folder of the
    // installation or in the download folder.
    bool IsParameterFile(const QString& path) const;
    void PostProcessFile(const cFileInfo& entry, const QString& path);
    void ScheduleLockLibrary(const cFileInfo& entry);
    void RunSetups();
    void ReleaseFileLock();
    void RestartServer();
    void RestartPrograms();
    void DeleteAtReboot();
    void RestoreWindows();
    void RebootIfNeeded();
    void CheckVersions();
    void RecordUpdate();

    bool m_busy = false;
    bool m_done = false;
    bool m_endCallers = false;
    bool m_recordUpdate = false;
    bool m_success = true;
    bool m_rebootNeeded = false;
    bool m_rebootDelayed = false;
    std::vector<cCommand> m_commands;
    QStringList m_restartList;
    QStringList m_setupList;
    QStringList m_deleteList;
    QString m_programName;
    QString m_programYear;
    QString m_fileServer;
    // The update library's folder, from "/webliftpath:".
    QString m_installFolder;
    // The program file of the caller that "/shutdownpid:" named: its settings record the update.
    QString m_callerProgram;
    int m_state = 0;
    std::unique_ptr<cFileInfoLst> m_checkList;
    std::unique_ptr<cFileInfoLst> m_versionCheckList;
    std::unique_ptr<cFileDllLocker> m_fileLock;
    // Setups that the digest check let through, with their expected digests, checked again right
    // before they start.
    std::vector<std::pair<QString, QByteArray>> m_setupDigests;
    cLogObject* m_log;
    cUpdaterUi m_ui;
    std::shared_ptr<cUpdaterActions> m_actions;
    cMakerPrograms m_programs;
};
