/*
 * Replaces files through a few primitives that the two classes build on: a synced copy under a
 * temporary name, a rename over the target, a hard link as backup, and a SHA-256 digest as proof
 * of content. cReplaceJournal::Apply takes a set of files through note, prepare, switch, verify
 * and commit, and its journal tells Recover in a later run whether to finish or to undo. Recover
 * has to run before the next Apply, which overwrites the journal. cRestartActions keeps a list
 * file of its own, which Append reads and rewrites as a whole.
 */
#include "patchrun/ClsFileReplace.h"

#include "platform/Paths.h"
#include "platform/System.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace patchrun {

namespace {

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(Native(path).constData(), &st) == 0;
}

// Makes a rename or removal in the folder last across a power cut as well.
void SyncFolder(const QString& path)
{
    const int fd = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// After a hard link, both names can belong to one file. A roll-back before the switch is such a
// case: backup and target still share their content, so dropping the backup name is all that is
// needed.
bool RenameOver(const QString& from, const QString& to)
{
    // Two names of one file: rename would do nothing and leave both.
    struct stat a, b;
    if (::stat(Native(from).constData(), &a) == 0 && ::stat(Native(to).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino) {
        return ::unlink(Native(from).constData()) == 0;
    }
    if (::rename(Native(from).constData(), Native(to).constData()) != 0)
        return false;
    SyncFolder(to);
    return true;
}

// Writes the source's content to `file` (which must not exist), synced, with these permissions.
bool WriteSyncedCopy(const QString& source, const QString& file, mode_t mode)
{
    const int in = ::open(Native(source).constData(), O_RDONLY);
    if (in < 0)
        return false;
    // O_EXCL refuses a name that is taken, which is why callers unlink a stale temporary file
    // first. The process's umask may strip bits from the mode here, so fchmod sets it again once
    // the content is written.
    const int out = ::open(Native(file).constData(), O_WRONLY | O_CREAT | O_EXCL, mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ::fchmod(out, mode & 07777);
    // fsync and close stand to the left of && so that they run even after a failed copy. The data
    // has to be on disk before a caller renames the file, or a power cut could leave the target's
    // name on incomplete content.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(Native(file).constData());
    return ok;
}

// A replaced file keeps the mode of the one it replaces. A new one is readable by everyone, and a
// program or library executable too: a download is the user's alone (0600), the installation is
// everyone's who runs it.
mode_t ModeFor(const QString& source, const QString& target, bool runnable = false)
{
    struct stat st;
    if (::stat(Native(target).constData(), &st) == 0)
        return st.st_mode;
    if (::stat(Native(source).constData(), &st) == 0 && (st.st_mode & S_IXUSR))
        runnable = true;
    return runnable ? 0755 : 0644;
}

// A value of zero or less leaves the time as it is. The fraction is the time of day: 1.5 becomes
// 129600000 ms after the epoch, which is noon on 31 December 1899.
void SetModificationTime(const QString& path, double dateTime)
{
    if (dateTime <= 0)
        return;
    // The date-time of the file lists counts days since 30 December 1899.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime when = epoch.addMSecs(static_cast<qint64>(dateTime * 86400000.0));
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

// Empty can only mean failure, because even a file of no bytes has a digest of 64 hex characters.
// toHex gives lower case, and the comparisons rely on that.
QByteArray Digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

bool CopyAtomically(const QString& source, const QString& target, bool mustNotExist)
{
    if (mustNotExist && Exists(target))
        return false;
    const QString temp = target + QStringLiteral(".prnew~");
    ::unlink(Native(temp).constData());
    if (!WriteSyncedCopy(source, temp, ModeFor(source, target)))
        return false;
    bool ok;
    if (mustNotExist) {
        // A link fails when the name is taken, so a file that appeared meanwhile is not replaced.
        ok = ::link(Native(temp).constData(), Native(target).constData()) == 0;
        ::unlink(Native(temp).constData());
        if (ok)
            SyncFolder(target);
    } else {
        ok = RenameOver(temp, target);
        if (!ok)
            ::unlink(Native(temp).constData());
    }
    return ok;
}

// A hard link shares its content with the file, so the copy stays the old version only if the file
// is later replaced by a rename and not written in place. The link gets a temporary name first
// because link fails on a name that exists, and the earlier copy must stay until the new one is
// ready.
bool KeepCopy(const QString& file, const QString& copy)
{
    const QString temp = copy + QStringLiteral(".prtmp~");
    ::unlink(Native(temp).constData());
    if (::link(Native(file).constData(), Native(temp).constData()) != 0) {
        struct stat st;
        if (::stat(Native(file).constData(), &st) != 0 || !WriteSyncedCopy(file, temp, st.st_mode))
            return false;
    }
    if (!RenameOver(temp, copy)) {
        ::unlink(Native(temp).constData());
        return false;
    }
    return true;
}

// The count runs through the whole process and is not reset between calls of Apply. On its own, a
// first Apply with two files passes journal as 1, prepare as 2 and 3, switch as 4 and 5, commit as
// 6, cleanup as 7 and 8, and done as 9. The name is logged before the kill, so the log's last line
// is the step at which the run ended.
void Step(const char* name)
{
    static int count = 0;
    ++count;
    if (const char* log = std::getenv("KIVO_PATCHRUN_STEP_LOG"); log && *log) {
        QFile file(QFile::decodeName(log));
        if (file.open(QIODevice::Append))
            file.write(QByteArray::number(count) + ' ' + name + '\n');
    }
    if (const char* kill = std::getenv("KIVO_PATCHRUN_KILL_AT_STEP"); kill && std::atoi(kill) == count)
        ::raise(SIGKILL);
}

// ---- cReplaceJournal ----

namespace {

constexpr char kJournalMark[] = "KIVO-REPLACE 1";

// The journal and the restart list separate fields with tabs and entries with line breaks, so a
// path that holds one of these could not be read back.
bool Writable(const QString& path)
{
    return !path.contains(u'\t') && !path.contains(u'\n') && !path.contains(u'\r');
}

} // namespace

cReplaceJournal::cReplaceJournal(tLog log) : m_log(std::move(log)) {}

QString cReplaceJournal::JournalFile()
{
    return platform::ChangeFileExt(platform::ProgramFile(), QStringLiteral(".jnl"));
}

// QSaveFile writes to a temporary file and puts it in place on commit, so the change from pending
// to complete happens as a whole. commit also reports an earlier failed write. The 17 significant
// digits bring the date-time back as the same double.
bool cReplaceJournal::Save(bool complete) const
{
    QSaveFile file(JournalFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = QByteArray(kJournalMark) + '\t' + (complete ? "complete" : "pending") + '\n';
    for (const tEntry& e : m_entries) {
        text += "entry\t" + e.source.toUtf8() + '\t' + e.target.toUtf8() + '\t' + e.backup.toUtf8() + '\t' + e.temp.toUtf8()
              + '\t' + e.digest + '\t' + QByteArray::number(e.dateTime, 'g', 17) + '\n';
    }
    file.write(text);
    return file.commit();
}

bool cReplaceJournal::Load(bool& complete)
{
    m_entries.clear();
    QFile file(JournalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || !lines.front().startsWith(kJournalMark))
        return true; // a journal of no known form names no files: there is nothing to restore
    complete = lines.front().endsWith("\tcomplete");
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 7 || f[0] != "entry")
            continue;
        tEntry e;
        e.source = QString::fromUtf8(f[1]);
        e.target = QString::fromUtf8(f[2]);
        e.backup = QString::fromUtf8(f[3]);
        e.temp = QString::fromUtf8(f[4]);
        e.digest = f[5];
        e.dateTime = f[6].toDouble();
        if (e.target.isEmpty() || e.temp != e.target + QStringLiteral(".prnew")
            || (!e.backup.isEmpty() && e.backup != e.target + QStringLiteral(".prold")))
            continue; // only names this class makes are touched
        m_entries.push_back(e);
    }
    return true;
}

// The half-made copies a killed run can leave beside a target and its backup.
static void RemovePartials(const QString& target)
{
    for (const char* suffix : {".prold.prtmp~", ".prnew~", ".prtmp~"})
        ::unlink(QFile::encodeName(target + QLatin1String(suffix)).constData());
}

// Works from whichever point the change had reached. All backups are made before the first target
// is switched, so a missing backup means that the target still is, or again is, the old file. A
// target that was new is removed only if its digest is that of the new file, so that different
// content found under the name stays.
void cReplaceJournal::RollBack(bool removeSources)
{
    for (const tEntry& e : m_entries) {
        RemovePartials(e.target);
        if (!e.backup.isEmpty()) {
            if (Exists(e.backup))
                RenameOver(e.backup, e.target);
        } else if (Exists(e.target) && Digest(e.target) == e.digest) {
            ::unlink(Native(e.target).constData());
        }
        ::unlink(Native(e.temp).constData());
        if (removeSources && !e.source.isEmpty())
            ::unlink(Native(e.source).constData());
        if (m_log)
            m_log(1, QStringLiteral("restored: ") + e.target);
    }
}

// Can be repeated after a kill, since unlinking a name that is already gone does no harm and the
// callers remove the journal only afterwards. An empty source stands for one that is kept, an
// empty backup for a target that was new.
void cReplaceJournal::Finish()
{
    for (const tEntry& e : m_entries) {
        RemovePartials(e.target);
        SetModificationTime(e.target, e.dateTime);
        ::unlink(Native(e.temp).constData());
        if (!e.source.isEmpty())
            ::unlink(Native(e.source).constData());
        if (!e.backup.isEmpty())
            ::unlink(Native(e.backup).constData());
        Step("cleanup");
    }
}

bool cReplaceJournal::Apply(const std::vector<tReplacement>& replacements, int* failedIndex)
{
    m_entries.clear();
    const auto fail = [&](int index) {
        if (failedIndex)
            *failedIndex = index;
        return false;
    };
    // This pass only checks and plans, so a failure here needs no roll-back. A digest given by the
    // caller is compared with the source as it is now, in lower case because Digest returns it so.
    for (size_t i = 0; i < replacements.size(); ++i) {
        const tReplacement& r = replacements[i];
        tEntry e;
        e.source = r.keepSource ? QString() : r.source;
        e.target = r.target;
        e.temp = r.target + QStringLiteral(".prnew");
        e.dateTime = r.dateTime;
        e.digest = r.digest.isEmpty() ? Digest(r.source) : r.digest.toLower();
        if (!QFileInfo(r.source).isFile() || e.digest.isEmpty() || Digest(r.source) != e.digest || !Writable(r.source)
            || !Writable(r.target) || r.target.isEmpty())
            return fail(static_cast<int>(i));
        if (Exists(r.target))
            e.backup = r.target + QStringLiteral(".prold");
        m_entries.push_back(e);
    }
    if (m_entries.empty())
        return true;
    // From here on a later run can undo the change, so this has to succeed before a file is
    // touched. Index 0 stands for the whole set, as no single file is at fault.
    if (!Save(false))
        return fail(0);
    Step("journal");

    int failed = -1;
    // All backups and new files are made in full before a target changes, so that errors such as a
    // full disk occur while the old files are still in place. The switch after it consists of
    // renames only.
    for (size_t i = 0; i < m_entries.size() && failed < 0; ++i) {
        const tEntry& e = m_entries[i];
        ::unlink(Native(e.temp).constData());
        if (!QDir().mkpath(QFileInfo(e.target).absolutePath()))
            failed = static_cast<int>(i);
        else if (!e.backup.isEmpty() && !KeepCopy(e.target, e.backup))
            failed = static_cast<int>(i);
        else if (!WriteSyncedCopy(replacements[i].source, e.temp,
                                  ModeFor(replacements[i].source, e.target, replacements[i].runnable)))
            failed = static_cast<int>(i);
        else
            Step("prepare");
    }
    for (size_t i = 0; i < m_entries.size() && failed < 0; ++i) {
        if (!RenameOver(m_entries[i].temp, m_entries[i].target))
            failed = static_cast<int>(i);
        else
            Step("switch");
    }
    for (size_t i = 0; i < m_entries.size() && failed < 0; ++i) {
        if (Digest(m_entries[i].target) != m_entries[i].digest)
            failed = static_cast<int>(i);
    }
    // This is the commit point: a run killed before it is rolled back, one killed after it is
    // finished. It therefore comes after the digests of all targets have been read back.
    if (failed < 0 && !Save(true))
        failed = 0;
    if (failed >= 0) {
        // The caller still has the downloads and decides about them.
        RollBack(false);
        // The journal goes last, so that a kill during the roll-back lets Recover do it again.
        QFile::remove(JournalFile());
        return fail(failed);
    }
    Step("commit");
    Finish();
    QFile::remove(JournalFile());
    Step("done");
    return true;
}

bool cReplaceJournal::Recover()
{
    if (!Exists(JournalFile()))
        return false;
    bool complete = false;
    if (Load(complete)) {
        if (complete) {
            if (m_log)
                m_log(2, QStringLiteral("Completing the file replacement of an earlier run"));
            Finish();
        } else {
            if (m_log)
                m_log(3, QStringLiteral("Rolling back the incomplete file replacement of an earlier run"));
            // The run that downloaded them is gone, and so is its parameter file: nothing else
            // would ever use the downloads.
            RollBack(true);
        }
    }
    QFile::remove(JournalFile());
    return true;
}

// ---- cRestartActions ----

QString cRestartActions::ListFile()
{
    return platform::ChangeFileExt(platform::ProgramFile(), QStringLiteral(".pnd"));
}

std::vector<cRestartActions::tAction> cRestartActions::Parse(const QByteArray& bytes)
{
    std::vector<tAction> actions;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> f = line.split('\t');
        if (f.size() == 3 && f[0] == "move" && !f[1].isEmpty() && !f[2].isEmpty())
            actions.push_back({true, QString::fromUtf8(f[1]), QString::fromUtf8(f[2])});
        else if (f.size() == 2 && f[0] == "delete" && !f[1].isEmpty())
            actions.push_back({false, QString::fromUtf8(f[1]), {}});
    }
    return actions;
}

QByteArray cRestartActions::Format(const std::vector<tAction>& actions)
{
    QByteArray text;
    for (const tAction& a : actions) {
        if (a.move)
            text += "move\t" + a.file.toUtf8() + '\t' + a.target.toUtf8() + "\r\n";
        else
            text += "delete\t" + a.file.toUtf8() + "\r\n";
    }
    return text;
}

namespace {

std::vector<cRestartActions::tAction> ReadList()
{
    QFile file(cRestartActions::ListFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return cRestartActions::Parse(file.readAll());
}

bool WriteList(const std::vector<cRestartActions::tAction>& actions)
{
    if (actions.empty()) {
        QFile::remove(cRestartActions::ListFile());
        return !QFileInfo::exists(cRestartActions::ListFile());
    }
    QSaveFile file(cRestartActions::ListFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(cRestartActions::Format(actions));
    return file.commit();
}

} // namespace

bool cRestartActions::Append(const tAction& action)
{
    if (!Writable(action.file) || !Writable(action.target) || action.file.isEmpty())
        return false;
    std::vector<tAction> actions = ReadList();
    actions.push_back(action);
    return WriteList(actions);
}

bool cRestartActions::AddMove(const QString& file, const QString& target)
{
    return !target.isEmpty() && Append({true, file, target});
}

bool cRestartActions::AddDelete(const QString& file)
{
    return Append({false, file, {}});
}

void cRestartActions::CarryOut(const std::function<void(int, const QString&)>& log)
{
    std::vector<tAction> left;
    const std::vector<tAction> actions = ReadList();
    if (actions.empty())
        return;
    // The stored list stays unchanged until all actions have been tried, so after a kill in the
    // middle the next run repeats them. A deletion already done then counts as done, and a move
    // already done fails but is dropped below because its file is gone.
    for (const tAction& a : actions) {
        bool ok;
        if (a.move)
            ok = RenameOver(a.file, a.target);
        else
            ok = !Exists(a.file) || ::unlink(Native(a.file).constData()) == 0;
        if (log)
            log(ok ? 2 : 4, (a.move ? QStringLiteral("replaced at this start: ") + a.target + QStringLiteral(" <- ") + a.file
                                    : QStringLiteral("deleted at this start: ") + a.file)
                                + (ok ? QString() : QStringLiteral(" (failed, kept for the next start)")));
        // A failed move is kept only while its file exists, as without it no later attempt could
        // succeed.
        if (!ok && (!a.move || Exists(a.file)))
            left.push_back(a);
    }
    WriteList(left);
}

} // namespace patchrun
