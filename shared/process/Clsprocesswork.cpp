#include "shared/process/Clsprocesswork.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

struct ProcessEntry {
    tProcessId id;
    QString name;
};

QByteArray ProcPath(tProcessId id, const char* leaf)
{
    return "/proc/" + QByteArray::number(id) + '/' + leaf;
}

QByteArray ReadProcFile(tProcessId id, const char* leaf)
{
    QFile f(QString::fromLatin1(ProcPath(id, leaf)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The program path of a running process. A program file that was replaced while it ran is
// reported by the kernel with " (deleted)" after its path; the process still runs that program.
QString ExePath(tProcessId id)
{
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(ProcPath(id, "exe").constData(), buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    QByteArray path(buffer.data(), n);
    static const QByteArray deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFile::decodeName(path);
}

QString BaseName(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The state letter of /proc/<id>/stat, after the parenthesised command name; 0 when unreadable.
char ProcessState(tProcessId id)
{
    const QByteArray stat = ReadProcFile(id, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size())
        return 0;
    return stat.at(close + 2);
}

// The name of a process: its program file when this process may read it, else the first word of
// its command line, else the kernel's short command name.
QString ProcessName(tProcessId id)
{
    QString name = BaseName(ExePath(id));
    if (name.isEmpty()) {
        const QByteArray cmdline = ReadProcFile(id, "cmdline");
        const qsizetype end = cmdline.indexOf('\0');
        name = BaseName(QFile::decodeName(end < 0 ? cmdline : cmdline.left(end)));
    }
    if (name.isEmpty())
        name = QString::fromLocal8Bit(ReadProcFile(id, "comm").trimmed());
    return name;
}

std::vector<ProcessEntry> Snapshot()
{
    std::vector<tProcessId> ids;
    if (DIR* dir = ::opendir("/proc")) {
        while (const dirent* e = ::readdir(dir)) {
            bool ok = false;
            const uint value = QByteArray(e->d_name).toUInt(&ok);
            if (ok && value != 0)
                ids.push_back(tProcessId(value));
        }
        ::closedir(dir);
    }
    std::sort(ids.begin(), ids.end());
    std::vector<ProcessEntry> entries;
    for (tProcessId id : ids) {
        const char state = ProcessState(id);
        if (state == 0 || state == 'Z' || state == 'X')
            continue;
        entries.push_back({id, ProcessName(id)});
    }
    return entries;
}

bool NameMatches(const QString& entryName, const QString& wanted)
{
    return !wanted.isEmpty() && !wanted.contains(u'/') && entryName.toUpper() == wanted.toUpper();
}

// The real user of a process, or -1.
long long ProcessUser(tProcessId id)
{
    const QByteArray status = ReadProcFile(id, "status");
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("Uid:")) {
            bool ok = false;
            const long long uid = line.mid(4).simplified().split(' ').value(0).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

enum class EndResult { Ended, Gone, Failed };

// The process is held by a pid file descriptor while its owner is checked, so that the signal
// cannot reach another process that took over the id in between.
EndResult EndProcess(tProcessId id)
{
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(id), 0));
    if (pidfd < 0 && errno == ESRCH)
        return EndResult::Gone;
    // Every process's status is readable: one that cannot be read has ended.
    const long long user = ProcessUser(id);
    if (user < 0) {
        if (pidfd >= 0)
            ::close(pidfd);
        return EndResult::Gone;
    }
    if (user != (long long)::getuid()) {
        if (pidfd >= 0)
            ::close(pidfd);
        return EndResult::Failed;
    }
    int rc;
    if (pidfd >= 0) {
        rc = int(::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0));
        ::close(pidfd);
    } else {
        rc = ::kill(pid_t(id), SIGKILL);
    }
    if (rc == 0)
        return EndResult::Ended;
    return errno == ESRCH ? EndResult::Gone : EndResult::Failed;
}

const QStringList& DefaultRebootCommand()
{
    static const QStringList command{QStringLiteral("systemctl"), QStringLiteral("--no-ask-password"), QStringLiteral("reboot")};
    return command;
}

std::mutex g_rebootMutex;
QStringList g_rebootCommand;

// This user's private folder for the sockets of the maker's programs.
QString RuntimeFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    if (!base.isEmpty() && QFileInfo(base).isDir())
        folder = base + QStringLiteral("/vexo");
    else
        folder = QStringLiteral("/tmp/vexo-") + QString::number(::geteuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

constexpr int kConnectTimeoutMs = 2000;
// The other program answers once it has handled the request; a program that hangs must not hang
// the caller for good.
constexpr int kAnswerTimeoutMs = 30000;

} // namespace

int CountProcesses(const QString& exeName)
{
    int count = 0;
    for (const ProcessEntry& e : Snapshot())
        if (NameMatches(e.name, exeName))
            ++count;
    return count;
}

tProcessId FindProcessId(const QString& exeName)
{
    for (const ProcessEntry& e : Snapshot())
        if (NameMatches(e.name, exeName))
            return e.id;
    return 0;
}

QString GetProcessFileName(tProcessId id)
{
    return id == 0 ? QString() : ExePath(id);
}

bool CloseProcessById(tProcessId id, int graceMs)
{
    if (id == 0)
        return true;
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(id), 0));
    if (pidfd < 0)
        return errno == ESRCH || EndProcess(id) != EndResult::Failed;
    const long long user = ProcessUser(id);
    if (user < 0 || user != (long long)::getuid()) {
        ::close(pidfd);
        return user < 0;
    }
    bool gone = ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) != 0 && errno == ESRCH;
    // The descriptor becomes readable when the process has ended. A program still there after the
    // grace was kept open by its user (or still asks whether to save): it is not ended hard, or
    // what was typed into it would be lost.
    for (int waited = 0; !gone && waited < graceMs; waited += 50) {
        pollfd p{pidfd, POLLIN, 0};
        gone = ::poll(&p, 1, 50) > 0;
    }
    ::close(pidfd);
    return gone;
}

bool TerminateProcessById(tProcessId id)
{
    if (id == 0)
        return true;
    return EndProcess(id) != EndResult::Failed;
}

int TerminateProcessesByName(const QString& exeName)
{
    int result = 0;
    for (const ProcessEntry& e : Snapshot()) {
        if (!NameMatches(e.name, exeName))
            continue;
        const EndResult r = EndProcess(e.id);
        if (r == EndResult::Failed)
            result = -1;
        else if (r == EndResult::Ended && result >= 0)
            ++result;
    }
    return result;
}

bool StartProgram(const QString& file, const QStringList& arguments)
{
    if (file.isEmpty())
        return false;
    return QProcess::startDetached(file, arguments);
}

bool StartProgram(const QString& file, const QString& parameters)
{
    return StartProgram(file, parameters.trimmed().isEmpty() ? QStringList() : QProcess::splitCommand(parameters));
}

QStringList RebootCommand()
{
    std::lock_guard lock(g_rebootMutex);
    return g_rebootCommand.isEmpty() ? DefaultRebootCommand() : g_rebootCommand;
}

void SetRebootCommand(const QStringList& command)
{
    std::lock_guard lock(g_rebootMutex);
    g_rebootCommand = command;
}

void ResetRebootCommand()
{
    SetRebootCommand({});
}

bool RebootComputer(QString* error)
{
    const QStringList command = RebootCommand();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.front(), command.mid(1));
    QString failure;
    if (!process.waitForStarted(10000))
        failure = process.errorString();
    else if (!process.waitForFinished(60000))
        failure = QStringLiteral("the restart command did not finish");
    else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure = QString::fromLocal8Bit(process.readAll()).trimmed();
        if (failure.isEmpty())
            failure = QStringLiteral("the restart command failed: ") + command.join(u' ');
    }
    if (error)
        *error = failure;
    return failure.isEmpty();
}

QString ProgramSocketFolder()
{
    return RuntimeFolder();
}

QString WindowClassSocketPath(const QString& className)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty() || className.isEmpty())
        return {};
    return folder + QStringLiteral("/window-") + QString::fromLatin1(QUrl::toPercentEncoding(className));
}

bool ActivateWindowOfClass(const QString& className)
{
    const QString path = WindowClassSocketPath(className);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(QByteArray(kWindowActivationRequest));
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(kAnswerTimeoutMs))
            return false;
        answer += socket.readAll();
    }
    return answer == QByteArray(kWindowActivationAnswer);
}
