#pragma once
// What every part of the update library shares: its date-time values (days since 30 December
// 1899, the time of day as the fraction, as the updater's parameter file and the server lists
// count them), the one fixed text form of dates in server files, the library's own settings file,
// its message boxes and the pending-message pump of the host program.

#include <QString>
#include <functional>

class QDateTime;

namespace weblift {

// Date-time values. 0 is 30 December 1899, midnight.
double ToDateTime(const QDateTime& value);
QDateTime FromDateTime(double value);
double Now();
double Today();

// Dates in server files, settings and the parameter file are written in one form, whatever the
// user's regional settings: "dd.mm.yyyy" or "dd.mm.yyyy hh:nn" or "dd.mm.yyyy hh:nn:ss". False
// for any other text, an impossible date or time.
bool ParseDateTimeText(const QString& text, double& value);
// "dd.mm.yyyy hh:nn:ss"; the time is left out when it is exactly midnight.
QString FormatDateTimeText(double value);
QString FormatDateText(double value);

// Decimal numbers of server files: digits, an optional sign and "." as the separator.
bool ParseServerNumber(const QString& text, double& value);

// The library's settings file: its own file name with the extension ".ini", beside it in the
// program folder, section "weblift". Tests name another file.
QString SettingsFile();
void OverrideSettingsFile(const QString& path);
QString ReadSetting(const QString& key, const QString& defaultValue = QString());
// Plain "http://" transfers only when the setting "allowhttp" is 1: the update server is reached
// over HTTPS, and an unencrypted answer could be changed on the way.
bool PlainHttpAllowed();

// Messages of the library: a box of the host's application when it has a window system, else
// standard error. Tests record them instead.
using MessageSink = std::function<void(const QString& text, const QString& caption)>;
void ShowMessage(const QString& text, const QString& caption);
void SetMessageSink(MessageSink sink); // an empty sink restores the default
void Beep();

// A question of the library: Yes/No, or OK/Cancel with `okCancel`; true for Yes or OK. Without a
// window system the answer is No (Cancel). Tests answer instead.
using QuestionSink = std::function<bool(const QString& text, const QString& caption)>;
bool AskQuestion(const QString& text, const QString& caption, bool okCancel);
void SetQuestionSink(QuestionSink sink); // an empty sink restores the default

// Lets the host program handle its pending window messages (repaint, a click on Cancel).
void ProcessMessages();

// The wait cursor for the life of the object, when the host shows windows.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

} // namespace weblift
