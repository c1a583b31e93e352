/*
 * Converts between Qt dates, day-count numbers and the fixed date text, reads the library's
 * settings, and brings messages and questions to the user. Text and numbers meet in QDateTime, so
 * parsing and formatting share the same two conversions. A message or question goes to its sink if
 * one is set, then to a Qt box if HasWidgets allows it, and otherwise to standard error or to the
 * answer No. The settings path and both sinks are shared by the whole process without a lock, so
 * they should be set before other threads use them.
 */
#include "weblift/WebliftBase.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/System.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>
#include <QTimeZone>

#include <cmath>
#include <cstdio>

namespace weblift {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

// A static inside a function is built at the first call, so it is ready even for code that runs
// while the library is still loading.
QString& SettingsOverride()
{
    static QString path;
    return path;
}

MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}

// Widgets may be used only on the application's own thread. The cast gives null without an
// application, and the && then keeps instance()->thread() from being called on null.
bool HasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
        && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Anchors the library's own file for SettingsFile.
void Anchor() {}

} // namespace

// 1 January 1900, 06:00 is two days after the epoch plus a quarter of a day, so it gives 2.25.
double ToDateTime(const QDateTime& value)
{
    const qint64 days = kEpoch.daysTo(value.date());
    const qint64 ms = value.time().msecsSinceStartOfDay();
    return static_cast<double>(days) + static_cast<double>(ms) / kMsPerDay;
}

QDateTime FromDateTime(double value)
{
    // floor, not truncation, keeps the time of day positive before the epoch: -0.25 becomes day -1
    // plus 0.75, which is 29 December 1899, 18:00.
    const double days = std::floor(value);
    qint64 ms = std::llround((value - days) * kMsPerDay);
    qint64 whole = static_cast<qint64>(days);
    // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which is no valid QTime, so
    // it is carried over to 0:00 of day 2.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++whole;
    }
    return QDateTime(kEpoch.addDays(whole), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double Now()
{
    return ToDateTime(QDateTime::currentDateTime());
}

double Today()
{
    return std::floor(Now());
}

bool ParseDateTimeText(const QString& text, double& value)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    // Spaces around the text are accepted. The output value is written only on success:
    // "31.12.1899 12:00" sets 1.5, while "31.02.2024" fits the pattern but fails at isValid.
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return false;
    }
    value = ToDateTime(QDateTime(date, time));
    return true;
}

QString FormatDateTimeText(double value)
{
    // Milliseconds are cut off, not rounded up: 23:59:59.9 stays 23:59:59 of the same day, and
    // 00:00:00.4 gives the date alone.
    const QDateTime dt = FromDateTime(value);
    // Seconds are the finest unit of the text: a time that rounds to midnight is midnight.
    const QTime t = QTime(dt.time().hour(), dt.time().minute(), dt.time().second());
    if (t == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.date().toString(QStringLiteral("dd.MM.yyyy")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
}

QString FormatDateText(double value)
{
    return FromDateTime(value).date().toString(QStringLiteral("dd.MM.yyyy"));
}

bool ParseServerNumber(const QString& text, double& value)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!form.match(text).hasMatch())
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value);
}

QString SettingsFile()
{
    if (!SettingsOverride().isEmpty())
        return SettingsOverride();
    // The address of a function in this library makes ModuleFile look up the library rather than
    // the host program.
    const QString module = platform::ModuleFile(reinterpret_cast<const void*>(&Anchor));
    return platform::FindExistingPath(platform::ChangeFileExt(module, QStringLiteral(".ini")));
}

void OverrideSettingsFile(const QString& path)
{
    SettingsOverride() = path;
}

QString ReadSetting(const QString& key, const QString& defaultValue)
{
    return platform::IniFile::Shared(SettingsFile())->ReadString(QStringLiteral("weblift"), key, defaultValue);
}

bool PlainHttpAllowed()
{
    // A missing setting reads as empty and so means no, as does any value other than 1.
    return ReadSetting(QStringLiteral("allowhttp")).trimmed() == QStringLiteral("1");
}

void ShowMessage(const QString& text, const QString& caption)
{
    if (Sink()) {
        Sink()(text, caption);
        return;
    }
    if (HasWidgets()) {
        QMessageBox::information(nullptr, caption, text, QMessageBox::Ok);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

void SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

namespace {

QuestionSink& Questions()
{
    static QuestionSink sink;
    return sink;
}

} // namespace

bool AskQuestion(const QString& text, const QString& caption, bool okCancel)
{
    // The sink is asked first, so it also answers where there is no window system. It is not told
    // which pair of buttons was wanted.
    if (Questions())
        return Questions()(text, caption);
    if (!HasWidgets())
        return false;
    if (okCancel)
        return QMessageBox::question(nullptr, caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
            == QMessageBox::Ok;
    return QMessageBox::question(nullptr, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

void SetQuestionSink(QuestionSink sink)
{
    Questions() = std::move(sink);
}

void Beep()
{
    if (HasWidgets())
        QApplication::beep();
}

void ProcessMessages()
{
    // Handlers run inside this call and can change the caller's state, so a loop that pumps
    // messages must look at its cancel flag again afterwards.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

WaitCursor::WaitCursor()
{
    if (HasWidgets()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    // Qt keeps override cursors on a stack. m_set makes sure that only a cursor pushed by this
    // object is popped.
    if (m_set)
        QApplication::restoreOverrideCursor();
}

} // namespace weblift
