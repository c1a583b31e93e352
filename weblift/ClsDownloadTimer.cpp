/*
 * Times a transfer, turns it into bytes per second and keeps such samples in two parallel comma
 * lists, one of rates and one of days, from which the time of a later download is estimated. A
 * Start and Stop pair leads through RecordElapsed to RecordDownloadSpeed, which writes the lists;
 * GetDownloadSeconds just reads the rates. Entry i of both lists belongs to the same sample, so
 * they must be changed together.
 */
#include "weblift/ClsDownloadTimer.h"

#include "platform/CommaText.h"
#include "shared/ClsTXInitFile.h"
#include "shared/StrUtils.h"
#include "weblift/WebliftBase.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString kSection = QStringLiteral("Webrenew");
const QString kRates = QStringLiteral("BytePerSecond");
const QString kDates = QStringLiteral("DownloadCalcSaveDates");

QStringList ReadList(platform::IniFile* ini, const QString& key)
{
    QStringList items;
    SplitToList(ini->ReadString(kSection, key, QString()), items, u',');
    return items;
}

} // namespace

void cDownloadTimer::Start()
{
    if (m_running)
        return;
    m_running = true;
    m_start.start();
}

void cDownloadTimer::Stop(int64_t bytes)
{
    if (!m_running)
        return;
    // Cleared before recording, which can throw: the timer can be started again either way.
    m_running = false;
    RecordElapsed(bytes, m_start.elapsed());
}

void cDownloadTimer::RecordElapsed(int64_t bytes, int64_t elapsedMs)
{
    // Whole days are dropped, as the time-of-day part of a date-time difference drops them.
    elapsedMs %= 86400000;
    const int64_t ms = elapsedMs % 1000;
    int64_t seconds = elapsedMs / 1000;
    if (ms >= 500)
        ++seconds;
    // 2000000 bytes in 1500 ms round to 2 seconds and record 1000000; 1000 bytes in 250 ms have no
    // whole second and record 4000.
    if (seconds > 0)
        RecordDownloadSpeed(bytes / seconds);
    else if (ms > 0)
        RecordDownloadSpeed(bytes * 1000 / ms);
}

int64_t GetDownloadSeconds(int64_t bytes)
{
    cMainTXInitFile main;
    const QStringList rates = ReadList(main.GetIniFile(), kRates);
    if (rates.isEmpty())
        return bytes / 50000 + 1;
    int64_t sum = 0;
    for (const QString& item : rates) {
        bool ok = false;
        const qlonglong v = item.toLongLong(&ok, 10);
        // An unreadable entry counts as 1000. With 40000, x and 59000 the average is 33333, and
        // 1000000 bytes give 30 + 1 = 31 seconds.
        sum += ok ? v : 1000;
    }
    const int64_t average = sum / rates.size();
    // An average of zero would divide by zero below; anything under 1 answers 3599 seconds
    // instead.
    if (average < 1)
        return 3599;
    return bytes / average + 1;
}

void RecordDownloadSpeed(int64_t bytesPerSecond)
{
    RecordDownloadSpeed(bytesPerSecond, weblift::Today());
}

void RecordDownloadSpeed(int64_t bytesPerSecond, double today)
{
    cMainTXInitFile main;
    platform::IniFile* ini = main.GetIniFile();
    QStringList dates = ReadList(ini, kDates);
    QStringList rates = ReadList(ini, kRates);
    // Lists edited by hand may differ in length: the shorter one is filled up so both stay in step.
    while (rates.size() < dates.size())
        rates << QStringLiteral("1000");
    while (dates.size() < rates.size())
        dates << QString();
    const QString rate = QString::number(bytesPerSecond);
    const QString day = weblift::FormatDateText(today);
    if (dates.size() < 5) {
        rates << rate;
        dates << day;
    } else {
        double oldest = today;
        qsizetype slot = 0;
        for (qsizetype i = 0; i < dates.size(); ++i) {
            double d = 0;
            if (weblift::ParseDateTimeText(dates[i], d)) {
                if (d < oldest) {
                    oldest = d;
                    slot = i;
                }
            } else {
                // An entry without a readable date is replaced first: oldest becomes 0, so a
                // positive date after it cannot take the slot, though a later unreadable one does.
                slot = i;
                oldest = 0;
            }
        }
        rates[slot] = rate;
        dates[slot] = day;
    }
    // A missing settings file is not created for the sake of a sample.
    if (!QFileInfo::exists(ini->FileName()))
        return;
    try {
        platform::IniFile::WriteBatch batch(*ini);
        ini->WriteString(kSection, kDates, platform::JoinCommaText(dates));
        ini->WriteString(kSection, kRates, platform::JoinCommaText(rates));
    } catch (...) {
        // A sample that cannot be kept changes nothing else.
    }
}
