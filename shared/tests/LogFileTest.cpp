/*
 * Checks how cLogFile lays out a line, filters by level, names its file by month and deals with a
 * file that another program has locked. cTestLog replaces the clock, so the test fixes time stamps
 * and month changes. The fixture gives each test its own program name, from which the log folder
 * follows. Holder plays the second program, and the lock tests take real seconds because the log
 * itself waits.
 */
#include "shared/ClsLogFile.h"

#include "shared/ClsProgIniFile.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "platform/testing/PrintQString.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// A log on a clock the test sets.
class cTestLog : public cLogFile {
public:
    // Two seconds before a month change, with 7 ms to show the padding to three digits.
    QDateTime now = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 58, 7));
    using cLogFile::Write;

protected:
    QDateTime Now() const override { return now; }
};

class LogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A program of its own per test, so that every test has its own log folder.
        m_program = QStringLiteral("Patchrun%1").arg(++s_count);
        platform::OverrideProgramFile(kivotest::Home() + "/prog/" + m_program);
    }
    void TearDown() override { platform::OverrideProgramFile(QString()); }

    QString LogFolder() const { return kivotest::Home() + "/.local/share/VEXO/" + m_program + "/Log"; }
    QByteArray Read(const QString& name) const { return kivotest::ReadFile(LogFolder() + "/" + name); }

    QString m_program;
    // Static because googletest builds a new fixture object for each test.
    static inline int s_count = 0;
};

// Holds an exclusive lock on a file for a while from another open file description, as a second
// program would.
class Holder {
public:
    Holder(const QString& file, std::chrono::milliseconds hold)
    {
        // The constructor returns with the lock already held, so the log meets it at its first
        // attempt. flock() locks belong to the open file description, so this one also shuts out a
        // log in the same process.
        m_fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT, 0644);
        ::flock(m_fd, LOCK_EX);
        m_thread = std::thread([this, hold] {
            std::this_thread::sleep_for(hold);
            ::close(m_fd);
        });
    }
    // Waits until the thread has closed the file and so given up the lock.
    ~Holder() { m_thread.join(); }

private:
    int m_fd;
    std::thread m_thread;
};

} // namespace

TEST_F(LogFile, LineHasTimeStampLevelWordTabsAndCrLf)
{
    cTestLog log;
    log.Debug("start");
    log.Warn("disk nearly full");
    log.Log(7, "level without a word");
    log.Fatal(QString::fromUtf8("Grüße €"));

    EXPECT_EQ(log.GetFileName(), LogFolder() + "/Log_2403.log");
    // Level words are padded to five characters, and level 7 keeps both tabs around an empty word.
    // The text is Windows-1252, one byte per character, so the euro sign is 0x80. The literal
    // breaks after \xDF because the following e would be read as part of the hex number.
    EXPECT_EQ(Read("Log_2403.log"), QByteArray("2024-03-31 23:59:58:007\tdebug\tstart\r\n"
                                               "2024-03-31 23:59:58:007\twarn \tdisk nearly full\r\n"
                                               "2024-03-31 23:59:58:007\t\tlevel without a word\r\n"
                                               "2024-03-31 23:59:58:007\tfatal\tGr\xFC\xDF"
                                               "e \x80\r\n"));
    // The log folder lies beside the per-user settings file.
    EXPECT_EQ(QFileInfo(log.GetFileName()).absolutePath() + "/",
              QFileInfo(cProgIniFileUAC::BuildPath(false)).absolutePath() + "/Log/");
}

TEST_F(LogFile, BelowTheThresholdNothingIsWrittenOrCreated)
{
    cTestLog log;
    log.SetLevel(3);
    log.Info("hidden");
    EXPECT_FALSE(QFileInfo::exists(LogFolder() + "/Log_2403.log"));
    log.Error("shown");
    EXPECT_TRUE(Read("Log_2403.log").endsWith("\terror\tshown\r\n"));
}

TEST_F(LogFile, DisabledInTheSettingsWritesNothing)
{
    cProgIniFileUAC().GetIniFile()->WriteBool("Logging", "Disabled", true);
    cTestLog log;
    // A threshold of 99 stops even Fatal().
    EXPECT_EQ(log.Level(), 99);
    log.Fatal("never");
    EXPECT_FALSE(QFileInfo::exists(LogFolder() + "/Log_2403.log"));
}

TEST_F(LogFile, NewMonthGoesToANewFileInTheSameFolder)
{
    cTestLog log;
    log.Info("march");
    log.now = QDateTime(QDate(2024, 4, 1), QTime(0, 0, 1));
    log.Info("april");
    // The month number is again 4, so the file named for 2404 stays in use.
    log.now = QDateTime(QDate(2025, 4, 2), QTime(8, 0));
    log.Info("same month a year later"); // only the month number counts
    EXPECT_EQ(Read("Log_2403.log"), QByteArray("2024-03-31 23:59:58:007\tinfo \tmarch\r\n"));
    EXPECT_EQ(Read("Log_2404.log"), QByteArray("2024-04-01 00:00:01:000\tinfo \tapril\r\n"
                                               "2025-04-02 08:00:00:000\tinfo \tsame month a year later\r\n"));
}

TEST_F(LogFile, LockedFileIsWrittenAfterOneWaitWithANotice)
{
    cTestLog log;
    log.Info("first");
    {
        Holder holder(log.GetFileName(), std::chrono::milliseconds(1000));
        const auto start = std::chrono::steady_clock::now();
        log.Info("after the wait");
        // The lock is free after 1 second, but the log waits its full 3 seconds before trying
        // again; 2900 leaves a margin for the timer.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
    }
    const QList<QByteArray> lines = Read("Log_2403.log").split('\n');
    // Three lines ending in LF split into four parts, the last one empty; each line keeps its CR.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "2024-03-31 23:59:58:007\twarn \tlog file access denied for " + QFile::encodeName(log.GetFileName())
                            + ", file open suspended for 3 seconds\r");
    EXPECT_EQ(lines[2], "2024-03-31 23:59:58:007\tinfo \tafter the wait\r");
}

TEST_F(LogFile, FileLockedTooLongRaisesWithTheNameAndWritesNothing)
{
    cTestLog log;
    log.Info("first");
    const QByteArray before = Read("Log_2403.log");
    {
        // 4 seconds outlast the single wait of 3, so the attempt after it fails too.
        Holder holder(log.GetFileName(), std::chrono::milliseconds(4000));
        try {
            log.Error("lost");
            FAIL() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "File error, no access to logfile " + log.GetFileName());
        }
    }
    // Not even the notice about the wait is left in the file.
    EXPECT_EQ(Read("Log_2403.log"), before);
    log.Info("usable again");
    EXPECT_TRUE(Read("Log_2403.log").endsWith("usable again\r\n"));
}
