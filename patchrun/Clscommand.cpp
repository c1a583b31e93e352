/*
 * Turns a replacement order into a file put in place, with a backup of the old one.
 * cCommandReceiver joins numbers from messages into a text, and cCommand splits a text of fields
 * separated by '?'. Execute then checks the digest, makes the backup, copies and verifies, and
 * puts the old file back if that fails. The commands of a run share one map of backup names, so
 * that two targets do not overwrite each other's backup.
 */
#include "patchrun/Clscommand.h"

#include "patchrun/ClsFileReplace.h"
#include "platform/Ansi.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/process/Clsprocesswork.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

// Backup path -> the target it keeps, for the commands of this run.
std::map<QString, QString>& BackupsOfThisRun()
{
    static std::map<QString, QString> backups;
    return backups;
}

QString Unicode(const QByteArray& ansi)
{
    return platform::FromAnsi(ansi);
}

QString PathOf(const QByteArray& ansi)
{
    return ansi.isEmpty() ? QString() : platform::ToNativePath(Unicode(ansi));
}

} // namespace

bool cCommandFiles::KeepCopy(const QString& file, const QString& copy)
{
    return patchrun::KeepCopy(file, copy);
}

bool cCommandFiles::CopyAtomically(const QString& source, const QString& target)
{
    return patchrun::CopyAtomically(source, target);
}

bool cCommandFiles::RemoveFile(const QString& path)
{
    return QFile::remove(path);
}

void cCommand::ForgetBackupsOfThisRun()
{
    BackupsOfThisRun().clear();
}

cCommand::cCommand(const QByteArray& commandText)
{
    Parse(commandText);
}

cCommand::~cCommand() = default;

// The fields are process id, process name, target, source, log file and digest, and a sixth '?'
// ends the reading. From "42?a.exe?T?S come id 42, name a.exe, target T and source S, with the
// quote dropped and the last two fields empty. An id that is no number becomes 0, and the process
// is then looked up by name.
void cCommand::Parse(const QByteArray& commandText)
{
    QByteArray fields[6];
    int field = 0;
    for (char c : commandText) {
        if (c == '?') {
            if (++field == 6)
                break;
            continue;
        }
        fields[field] += c;
    }
    if (fields[0].startsWith('"'))
        fields[0].remove(0, 1);
    bool ok = false;
    const int id = fields[0].toInt(&ok);
    m_processId = ok ? id : 0;
    m_processName = fields[1];
    m_target = fields[2];
    m_source = fields[3];
    m_logFile = fields[4];
    const QByteArray digest = fields[5].trimmed().toLower();
    // fromHex skips characters that are not hex digits, so only a well-formed digest comes back
    // the same from the round trip. Anything else is stored as empty, and Execute then replaces
    // nothing.
    m_digest = digest.size() == 64 && QByteArray::fromHex(digest).toHex() == digest ? digest : QByteArray();
    m_logPrefix = "Process [" + fields[0] + (fields[1].isEmpty() ? QByteArray() : " - " + fields[1]) + "] ";
    if (m_logFile.isEmpty())
        m_logFile = platform::ToAnsi(platform::ChangeFileExt(platform::ProgramFile(), QStringLiteral(".LOG")));
    ResolveProcessId();
}

void cCommand::ResolveProcessId()
{
    if (m_processId == 0 && !m_processName.isEmpty())
        m_processId = static_cast<int32_t>(FindProcessId(Unicode(m_processName)));
}

bool cCommand::IsValid() const
{
    return (m_processId != 0 || !m_processName.isEmpty()) && !m_target.isEmpty() && !m_source.isEmpty();
}

QString cCommand::GetProcessName() const
{
    return Unicode(m_processName);
}

QString cCommand::GetTarget() const
{
    return PathOf(m_target);
}

QString cCommand::GetSource() const
{
    return PathOf(m_source);
}

QString cCommand::GetLogFile() const
{
    return Unicode(m_logFile);
}

void cCommand::AddLog(const QString& text)
{
    m_logText += m_logPrefix + platform::ToAnsi(text) + "\r\n";
}

QStringList cCommand::GetLogLines() const
{
    QStringList lines;
    for (const QByteArray& line : m_logText.split('\n')) {
        QByteArray l = line;
        if (l.endsWith('\r'))
            l.chop(1);
        if (!l.isEmpty())
            lines << Unicode(l);
    }
    return lines;
}

// For app.exe the backup is app.BAK; a name without an extension or with nothing before it, such
// as .cfg, gets .BAK appended. If app.dll follows app.exe in the same run, app.BAK is taken and
// the backup becomes app.dll.BAK.
QString cCommand::BackupPathFor(const QString& target) const
{
    const QFileInfo info(target);
    QString path = info.suffix().isEmpty() || info.completeBaseName().isEmpty()
                     ? target + QStringLiteral(".BAK")
                     : platform::ChangeFileExt(target, QStringLiteral(".BAK"));
    // Two targets of one folder that differ only in their extension would share the backup name:
    // the second keeps its own, with the whole file name before ".BAK".
    const auto taken = BackupsOfThisRun().find(path);
    if (taken != BackupsOfThisRun().end() && taken->second != target)
        path = target + QStringLiteral(".BAK");
    return path;
}

bool cCommand::Backup(cCommandFiles& files)
{
    m_backupPath.clear();
    m_hadTarget = false;
    const QString target = GetTarget();
    if (target.isEmpty())
        return false;
    // Without an old file there is nothing to keep, and m_hadTarget stays false, which tells
    // Execute to undo by removal.
    if (!QFileInfo(target).exists())
        return true;
    const QString backup = BackupPathFor(target);
    // The old backup is replaced only by a complete new one, and the target stays in place until
    // its replacement is ready.
    if (!files.KeepCopy(target, backup))
        return false;
    BackupsOfThisRun()[backup] = target;
    m_backupPath = backup;
    m_hadTarget = true;
    return true;
}

void cCommand::Execute(cCommandFiles* files, bool removeSource)
{
    if (!m_active)
        return;
    cCommandFiles own;
    cCommandFiles& f = files ? *files : own;
    // Set first and cleared only after the verified copy, so each early return below counts as a
    // failure.
    m_failed = true;
    // Whatever is put in place is run: only the file the server announced, checked before
    // anything is touched.
    const QString source = GetSource();
    if (m_digest.isEmpty() || (QFileInfo(source).isFile() && patchrun::Digest(source) != m_digest)) {
        AddLog(QStringLiteral("source file not the announced one, nothing replaced"));
        return;
    }
    if (!Backup(f)) {
        AddLog(QStringLiteral("backup file creating failed"));
        return;
    }
    AddLog(QStringLiteral("backup file created"));
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        AddLog(QStringLiteral("invalid source file name"));
        return;
    }
    const QString target = GetTarget();
    if (f.CopyAtomically(source, target) && patchrun::Digest(target) == m_digest) {
        AddLog(QStringLiteral("file replaced"));
        if (removeSource)
            f.RemoveFile(source);
        m_failed = false;
        return;
    }
    AddLog(QStringLiteral("file replacing failed"));
    // The old file goes back in place; a target that did not exist before goes again.
    if (m_hadTarget)
        f.KeepCopy(m_backupPath, target);
    else if (QFileInfo(target).exists() && patchrun::Digest(target) == m_digest)
        f.RemoveFile(target);
}

// ---- cCommandReceiver ----

QByteArray cCommandReceiver::TakeText()
{
    const qsizetype end = m_buffer.indexOf('\0');
    QByteArray text = end < 0 ? m_buffer : m_buffer.left(end);
    m_received = 0;
    m_open = false;
    return text;
}

// A message is either a header, with the text's size in lParam, or four bytes for the offset in
// wParam, highest byte first. Offset 0 with 0x41424300 stores A, B, C and a zero; the zero in the
// last place ends the text, and ABC is returned. A size or offset out of range makes the receiver
// ignore whatever follows.
std::optional<QByteArray> cCommandReceiver::Receive(qint64 wParam, qint64 lParam)
{
    if (!m_usable)
        return std::nullopt;
    std::optional<QByteArray> completed;
    if (wParam == kHeader) {
        if (lParam < 0 || lParam > kMaxTextSize) {
            m_usable = false;
            return std::nullopt;
        }
        // A text whose last message does not end in a zero byte is completed by the next header.
        // That needs as many bytes received as announced: a size of 8 takes two messages.
        if (m_open) {
            if (m_received != m_buffer.size()) {
                m_usable = false;
                return std::nullopt;
            }
            completed = TakeText();
        }
        m_buffer.resize(static_cast<qsizetype>(lParam), '\0');
        m_open = true;
        return completed;
    }
    if (wParam < 0 || wParam + 4 > kMaxTextSize) {
        m_usable = false;
        return std::nullopt;
    }
    // Grows beyond the four bytes needed, so that not every message causes a resize; offset 8
    // gives 263 bytes.
    if (wParam + 4 > m_buffer.size())
        m_buffer.resize(static_cast<qsizetype>(wParam + 255), '\0');
    const auto value = static_cast<quint32>(lParam);
    for (int i = 0; i < 4; ++i)
        m_buffer[static_cast<qsizetype>(wParam) + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    m_received += 4;
    if ((value & 0xFF) == 0)
        return TakeText();
    return std::nullopt;
}
