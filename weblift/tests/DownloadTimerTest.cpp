/*
 * Tests how a download's duration is estimated from stored transfer rates and how new rates enter
 * that store. The cases write a settings file, call the library, and read the file back with a
 * separate reader. Rates and their dates stand in two comma lists of the Webrenew section, where
 * one position in both lists belongs to one measurement.
 */
#include "weblift/ClsDownloadTimer.h"

#include "platform/IniFile.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/WebliftBase.h"
#include "weblift/tests/WebliftTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// The default tells an absent key from a present one; the case in which nothing is recorded relies
// on it.
QString ReadWebrenew(const QString& path, const char* key)
{
    // A reader of its own, so the check does not go through the library's settings objects.
    return platform::IniFile(path).ReadString("Webrenew", key, "<none>");
}

double Day(int y, int m, int d)
{
    return weblift::ToDateTime(QDateTime(QDate(y, m, d), QTime(0, 0)));
}

TEST(DownloadSpeed, EstimatesFromTheKeptRates)
{
    struct Case {
        const char* rates;
        int64_t bytes;
        int64_t seconds;
    };
    // The results follow whole division plus one second. Without rates 50000 bytes a second are
    // assumed, so 49999 bytes give 0 + 1 and 50000 give 1 + 1. Otherwise the mean divides: 1000
    // and 3000 make 2000, and 4000 / 2000 + 1 is 3. The x stays in the mean: as 0 it makes 1500
    // and again 3, while dropping it would give 2. A mean of 0 yields 3599 instead of a division.
    const Case cases[] = {
        {nullptr, 49999, 1}, {nullptr, 50000, 2},        {nullptr, 0, 1}, {"1000,3000", 4000, 3}, {"0,0", 4000, 3599},
        {"x,3000", 4000, 3}, {"\"5 00\",3000", 4000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rates ? c.rates : "none");
        weblifttest::WriteMainSettings(c.rates ? QByteArray("[Webrenew]\nBytePerSecond=") + c.rates + "\n" : QByteArray());
        EXPECT_EQ(GetDownloadSeconds(c.bytes), c.seconds);
    }
}

TEST(DownloadSpeed, KeepsFiveRatesAndReplacesTheOldest)
{
    const QString path = weblifttest::WriteMainSettings("[Webrenew]\n");
    // While fewer than five rates are kept, a new one is appended to both lists.
    for (int i = 1; i <= 5; ++i)
        RecordDownloadSpeed(i * 100, Day(2024, 1, i));
    EXPECT_EQ(ReadWebrenew(path, "BytePerSecond"), "100,200,300,400,500");
    EXPECT_EQ(ReadWebrenew(path, "DownloadCalcSaveDates"), "01.01.2024,02.01.2024,03.01.2024,04.01.2024,05.01.2024");

    // The third is the earliest: a new rate takes its place.
    weblifttest::WriteMainSettings("[Webrenew]\nBytePerSecond=1,2,3,4,5\n"
                                   "DownloadCalcSaveDates=05.01.2024,04.01.2024,01.01.2024,03.01.2024,02.01.2024\n");
    // Only the replaced position changes, in both lists alike; they are not sorted by date.
    RecordDownloadSpeed(999, Day(2024, 2, 1));
    EXPECT_EQ(ReadWebrenew(path, "BytePerSecond"), "1,2,999,4,5");
    EXPECT_EQ(ReadWebrenew(path, "DownloadCalcSaveDates"), "05.01.2024,04.01.2024,01.02.2024,03.01.2024,02.01.2024");

    // A date that does not convert takes the slot, unless a later one is dated earlier still.
    weblifttest::WriteMainSettings("[Webrenew]\nBytePerSecond=1,2,3,4,5\n"
                                   "DownloadCalcSaveDates=05.01.2024,junk,01.01.2024,03.01.2024,02.01.2024\n");
    RecordDownloadSpeed(7, Day(2024, 2, 1));
    EXPECT_EQ(ReadWebrenew(path, "BytePerSecond"), "1,7,3,4,5");

    // All from today: the first is replaced.
    weblifttest::WriteMainSettings("[Webrenew]\nBytePerSecond=1,2,3,4,5\n"
                                   "DownloadCalcSaveDates=01.02.2024,01.02.2024,01.02.2024,01.02.2024,01.02.2024\n");
    RecordDownloadSpeed(8, Day(2024, 2, 1));
    EXPECT_EQ(ReadWebrenew(path, "BytePerSecond"), "8,2,3,4,5");
}

TEST(DownloadSpeed, NothingIsWrittenWithoutTheLegacySettingsFile)
{
    const QString path = weblifttest::WriteMainSettings("");
    QFile::remove(path);
    RecordDownloadSpeed(100, Day(2024, 1, 1));
    EXPECT_FALSE(QFile::exists(path));
    // The estimate needs no file: 100000 / 50000 + 1.
    EXPECT_EQ(GetDownloadSeconds(100000), 3);
}

TEST(DownloadSpeed, ElapsedTimeRoundsToSecondsOrFallsToMilliseconds)
{
    struct Case {
        int64_t bytes, ms;
        const char* stored;
    };
    // The stored rate is bytes by whole seconds. 300 ms would round to 0 seconds, so there it is
    // 3000 * 1000 / 300 = 10000.
    const Case cases[] = {
        {4000, 1600, "2000"}, // 1.6 s counts as 2 s
        {4000, 1499, "4000"}, // 1.499 s counts as 1 s
        {3000, 300, "10000"}, // rated by milliseconds
        {3000, 0, "<none>"},  // nothing recorded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // A fresh section for each case leaves the new rate alone in the list.
        const QString path = weblifttest::WriteMainSettings("[Webrenew]\n");
        cDownloadTimer::RecordElapsed(c.bytes, c.ms);
        EXPECT_EQ(ReadWebrenew(path, "BytePerSecond"), c.stored);
    }
    cDownloadTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    timer.Stop(5000); // not started: nothing
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    timer.Stop(5000);
    EXPECT_FALSE(timer.IsRunning());
}

} // namespace
