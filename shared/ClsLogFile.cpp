/*
 * Passes log lines through a level filter and appends those that remain to the current month's
 * file. The level entries end in Log, which calls the virtual Write; cLogFile's version checks the
 * month, fetches the file name, takes the lock, writes and closes. Only the threshold, the month
 * and the cached file name carry over from one line to the next. CheckMonth has to run before
 * GetFileName, because it may change or clear the name that GetFileName then returns or builds
 * anew.
 */
#include "shared/ClsLogFile.h"

#include "platform/Ansi.h"
#include "shared/ClsProgIniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a writer waits once for a log file that another program holds.
constexpr std::chrono::milliseconds kLockWait{3000};

// March 2024 gives Log_2403.log. CheckMonth recognises such a name by its prefix, extension and
// length of 12, so the pattern and that test must change together.
QString MonthFileName(const QDateTime& now)
{
    return QStringLiteral("Log_") + now.toString(QStringLiteral("yyMM")) + QStringLiteral(".log");
}

// Opened for writing and locked exclusively, or -1. Created when it does not exist.
int OpenLocked(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // LOCK_NB makes a held lock fail at once instead of blocking; how long to wait is decided in
    // Write.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may store fewer bytes than asked: with 60 of 100 stored, the next pass starts 60
        // bytes further on with 40 left. An interrupted call stored nothing and is simply
        // repeated.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

cLogObject::cLogObject(int threshold) : m_threshold(threshold) {}

void cLogObject::Log(int level, const QString& text)
{
    if (level < m_threshold)
        return;
    Write(level, text);
}

void cLogObject::Debug(const QString& text)
{
    Log(1, text);
}
void cLogObject::Info(const QString& text)
{
    Log(2, text);
}
void cLogObject::Warn(const QString& text)
{
    Log(3, text);
}
void cLogObject::Error(const QString& text)
{
    Log(4, text);
}
void cLogObject::Fatal(const QString& text)
{
    Log(5, text);
}
void cLogObject::SetLevel(int threshold)
{
    m_threshold = threshold;
}
void cLogObject::SetState(int value)
{
    m_state = value;
}
int cLogObject::GetState()
{
    return m_state;
}

cLogFile::cLogFile() : cLogObject(1), m_month(QDate::currentDate().month())
{
    cProgIniFileUAC settings(false);
    if (settings.GetIniFile()->ReadBool(QStringLiteral("Logging"), QStringLiteral("Disabled"), false)) {
        m_disabled = true;
        // 99 lies above the five named levels, and m_disabled keeps a later SetLevel from lowering
        // it.
        m_threshold = 99;
    }
}

void cLogFile::SetLevel(int threshold)
{
    if (!m_disabled)
        cLogObject::SetLevel(threshold);
}

QDateTime cLogFile::Now() const
{
    return QDateTime::currentDateTime();
}

QString cLogFile::MakeLinePrefix(int level)
{
    static const char* const words[] = {"debug", "info ", "warn ", "error", "fatal"};
    // A level outside 1 to 5 gets an empty word, but both TABs stay, so the text remains in the
    // third column.
    const QString word = level >= 1 && level <= 5 ? QString::fromLatin1(words[level - 1]) : QString();
    return Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz")) + u'\t' + word + u'\t';
}

QString cLogFile::GetFileName()
{
    if (m_fileName.isEmpty()) {
        const QString folder = platform::ExtractFilePath(cProgIniFileUAC::BuildPath(false)) + QStringLiteral("Log");
        QDir().mkpath(folder);
        m_fileName = folder + u'/' + MonthFileName(Now());
    }
    return m_fileName;
}

void cLogFile::CheckMonth()
{
    const QDateTime now = Now();
    const int month = now.date().month();
    if (month == m_month)
        return;
    // Only a name of the monthly pattern is carried on in its own folder, so Log_2403.log becomes
    // Log_2404.log there. Otherwise the name is cleared and GetFileName builds the default one.
    const QString name = platform::ExtractFileName(m_fileName);
    if (!m_fileName.isEmpty() && name.startsWith(QStringLiteral("Log_")) && name.size() == 12
        && name.endsWith(QStringLiteral(".log"))) {
        const QString folder = platform::ExtractFilePath(m_fileName);
        QDir().mkpath(folder);
        m_fileName = folder + MonthFileName(now);
    } else {
        m_fileName.clear();
    }
    m_month = month;
}

void cLogFile::Write(int level, const QString& text)
{
    // Repeats the test in Log because Write is public and can be called directly.
    if (level < m_threshold)
        return;
    CheckMonth();
    const QString fileName = GetFileName();
    const QByteArray path = QFile::encodeName(fileName);

    int fd = OpenLocked(path);
    bool waited = false;
    // An existing file that cannot be opened is treated as held by another writer and tried once
    // more. If the file does not exist, creating it failed, and waiting is skipped.
    if (fd < 0 && QFileInfo::exists(fileName)) {
        std::this_thread::sleep_for(kLockWait);
        fd = OpenLocked(path);
        waited = true;
    }
    if (fd < 0)
        throw EInOutError(QStringLiteral("File error, no access to logfile ") + fileName);

    QByteArray bytes;
    // The note about the wait goes in front of the delayed line, in the same locked write and
    // regardless of the threshold.
    if (waited)
        bytes += platform::ToAnsi(MakeLinePrefix(3) + QStringLiteral("log file access denied for ") + fileName
                                  + QStringLiteral(", file open suspended for 3 seconds"))
               + "\r\n";
    bytes += platform::ToAnsi(MakeLinePrefix(level) + text) + "\r\n";
    // The end is sought under the lock, so lines added by another writer during the wait are not
    // overwritten. The result is kept until after the close, so the exception leaves no descriptor
    // or lock behind.
    const bool ok = ::lseek(fd, 0, SEEK_END) >= 0 && WriteAll(fd, bytes);
    ::close(fd);
    if (!ok)
        throw EInOutError(QStringLiteral("File error, no access to logfile ") + fileName);
}
