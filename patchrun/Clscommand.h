#pragma once
// A file command: replace one file of a program once that program's process has ended. Built from
// a command text of five fields joined by "?" (process id, process name, target, source, log file),
// 8-bit Windows-1252 text as the update library sends it, on the command line or over the command
// channel. A sixth field carries the SHA-256 digest of the source (64 hex digits): the file that is
// put in place is the one the server announced, and a command without it replaces nothing.
//
// The replacement keeps the old file until the new one stands verified in its place: the target is
// first copied to its backup name (".BAK"), the source is copied beside the target and renamed over
// it in one step, and its content is compared with the source; any failure puts the old file back.
// The target therefore never goes missing, also when the updater is killed half way.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the updater does to files on behalf of a command or the update library's own file; a
// stand-in that only records lets any command run without touching a file.
class cCommandFiles {
public:
    virtual ~cCommandFiles() = default;
    // A second name for a file's content, and a copy put over the target in one step
    // (patchrun::KeepCopy, patchrun::CopyAtomically).
    virtual bool KeepCopy(const QString& file, const QString& copy);
    virtual bool CopyAtomically(const QString& source, const QString& target);
    virtual bool RemoveFile(const QString& path);
};

class cCommand {
public:
    explicit cCommand(const QByteArray& commandText);
    virtual ~cCommand();
    cCommand(const cCommand&) = default;
    cCommand& operator=(const cCommand&) = default;

    void Parse(const QByteArray& commandText);
    // With no id but a name, the id of the first running process of that name (0 when none runs).
    void ResolveProcessId();
    bool IsValid() const;

    bool Backup(cCommandFiles& files);
    // Puts the source in place of the target through `files` (the updater's own when none);
    // with removeSource the source goes once it stands in place.
    void Execute(cCommandFiles* files = nullptr, bool removeSource = true);
    void AddLog(const QString& text);

    bool IsActive() const { return m_active; }
    void Deactivate() { m_active = false; }
    int32_t GetProcessId() const { return m_processId; }
    QString GetProcessName() const;
    QString GetTarget() const;
    QString GetSource() const;
    QString GetLogFile() const;
    const QByteArray& GetDigest() const { return m_digest; }
    const QByteArray& GetLogText() const { return m_logText; }
    // The lines added so far, without their line ends.
    QStringList GetLogLines() const;
    // True when the last Execute failed (backup, source or replacement).
    bool Failed() const { return m_failed; }
    QString GetBackupPath() const { return m_backupPath; }

    // Backups made by commands of this run, so that two targets that share a backup name (a.exe,
    // a.dll) do not overwrite each other's backup. Tests start each case afresh.
    static void ForgetBackupsOfThisRun();

private:
    QString BackupPathFor(const QString& target) const;

    bool m_active = true;
    int32_t m_processId = 0;
    QByteArray m_processName;
    QByteArray m_target;
    QByteArray m_source;
    QByteArray m_logFile;
    QByteArray m_digest;
    QByteArray m_logText;
    QByteArray m_logPrefix;
    QString m_backupPath;
    bool m_hadTarget = false;
    bool m_failed = false;
};

// Reassembles command texts from the channel's messages: a header (wParam 0x7FFFFFFF, lParam the
// size) opens a text, each further message carries four bytes at the offset in wParam, most
// significant byte of lParam first; the chunk whose fourth byte is 0 completes the text. A header
// that arrives while a text is incomplete, or a message that would need a buffer beyond
// kMaxTextSize, makes the channel unusable for the rest of the wait.
class cCommandReceiver {
public:
    static constexpr qint64 kHeader = 0x7FFFFFFF;
    static constexpr qint64 kMaxTextSize = 64 * 1024;

    // The command text that this message completed, if any.
    std::optional<QByteArray> Receive(qint64 wParam, qint64 lParam);
    bool IsUsable() const { return m_usable; }
    bool IsTextOpen() const { return m_open; }

private:
    QByteArray TakeText();

    QByteArray m_buffer = QByteArray(255, '\0');
    qint64 m_received = 0;
    bool m_open = false;
    bool m_usable = true;
};
