/*
 * Fetches texts by number, fills in their macros and shows them through the shared error handler;
 * it also formats numbers, reads dates and swaps the program folder for a placeholder in paths. A
 * message passes from GetTextById through ExpandTextMacros and, where there is a parameter,
 * through WithParam before the handler gets it. FloatToText leaves the digits to FixedText15 and
 * adds only the sign. TryTextToDateTime runs ParseDateTime up to twice, the second time with
 * slashes turned into full stops.
 */
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/NumberLocale.h"
#include "platform/Ansi.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "platform/Paths.h"
#include "kivo/common/Rounding.h"
#include "shared/StrUtils.h"
#include "platform/System.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

QString ExpandedText(int id)
{
    return ExpandTextMacros(GetTextById(id));
}

// Runs after the macros are expanded, so a "%" or "$" inside the parameter, such as in a file
// name, is shown as it stands.
QString WithParam(QString text, const QString& param)
{
    StrReplace(text, QStringLiteral("@1"), param, true);
    return text;
}

} // namespace

QString GetTextById(int id)
{
    return GetTranslator()->GetText(QStringLiteral("strings"), QString::number(id), true);
}

QString ExpandTextMacros(const QString& text)
{
    QString result;
    if (!text.contains(u'%')) {
        result = text;
    } else {
        const qsizetype n = text.size();
        result.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c != u'%') {
                result += c;
                continue;
            }
            // Only a "%" that starts with a hexadecimal digit is an escape; any other stands for
            // itself (a percentage such as "5 %" or "10%").
            if (i + 1 >= n || !IsHexDigit(text[i + 1])) {
                result += c;
                continue;
            }
            if (i >= n - 2)
                continue; // a "%" just before the last character is dropped
            // An escape takes the eight characters after the "%", or what is left of the text, and
            // only the low byte of the code counts: 0x10A would give 0x0A.
            const QStringView escape = QStringView(text).mid(i + 1, 8);
            const int code = HexToInt(escape, 8) & 0xFF;
            // A zero code adds no character, yet its digits are still skipped.
            if (code != 0) {
                const char byte = char(code);
                result += code < 128 ? QString(QChar(code)) : platform::FromAnsi(QByteArray(&byte, 1));
            }
            // Lands on the last character of the escape; the loop's own step moves past it.
            i += escape.size();
        }
    }
    // The original text is tested, so a "$" that comes only from an escape does not start the
    // replacement. The support text goes in last and as stored, so macros inside it stay
    // unexpanded.
    if (text.contains(u'$')) {
        StrReplace(result, QStringLiteral("$waehrung"), cWaehrung().GetCurrency(), true);
        StrReplace(result, QStringLiteral("$supportcallmsg"), GetTextById(textid::ContactSupport), true);
    }
    return result;
}

int AskQuestionById(int id, bool withCancel)
{
    return cKIVOErrorHandler::GetInstance()->Ask(ExpandedText(id), withCancel);
}

void ShowInfoById(int id)
{
    cKIVOErrorHandler::GetInstance()->ShowInfo(ExpandedText(id));
}

void ShowInfoByIdParam(int id, const QString& param)
{
    cKIVOErrorHandler::GetInstance()->ShowInfo(WithParam(ExpandedText(id), param));
}

void ShowWarningById(int id)
{
    cKIVOErrorHandler::GetInstance()->ShowWarning(ExpandedText(id));
}

void ShowErrorById(int id)
{
    ShowErrorText(ExpandedText(id));
}

void ShowWarningByIdParam(int id, const QString& param)
{
    cKIVOErrorHandler::GetInstance()->ShowWarning(WithParam(ExpandedText(id), param));
}

void ShowErrorByIdParam(int id, const QString& param)
{
    ShowErrorText(WithParam(ExpandedText(id), param));
}

void ShowErrorText(const QString& text)
{
    cKIVOErrorHandler::GetInstance()->ShowError(text);
}

namespace {

// `magnitude` (not negative) in fixed notation with `decimals` decimals after it was cut to 15
// significant digits; the second rounding works on those decimal digits, halves up.
QString FixedText15(double magnitude, int decimals, const QString& point, bool& allZero)
{
    allZero = true;
    if (!std::isfinite(magnitude))
        return QString::number(magnitude);
    char buf[64];
    // The layout is fixed: one digit, the point, 14 digits, "e" at index 16 and the signed
    // exponent from index 17. 1234.5 gives "1.23450000000000e+03", exponent 3.
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    const int exponent = std::atoi(buf + 17);
    // The significant digits; a zero has the one digit 0 before the point.
    std::string digits(magnitude == 0 ? 1 : 15, '0');
    if (magnitude != 0) {
        digits[0] = buf[0];
        std::copy(buf + 2, buf + 16, digits.begin() + 1);
    }

    if (magnitude != 0 && exponent >= 15) {
        // More digits before the point than the precision holds: exponent notation.
        allZero = false;
        // The requested decimals do not apply here: 1e15 gives "1.00000000000000E+15".
        return QString::fromLatin1(digits.substr(0, 1)) + point + QString::fromLatin1(digits.substr(1)) + QStringLiteral("E+")
             + QString::number(exponent);
    }

    int pointPos = magnitude == 0 ? 1 : exponent + 1; // digits before the point
    // Small values get their leading zeros: 0.05 has exponent -2, so the point position is -1, two
    // zeros go in front and the digits read 0.05.
    if (pointPos <= 0) {
        digits.insert(0, size_t(1 - pointPos), '0');
        pointPos = 1;
    }
    // Guarantees that the digit deciding the rounding exists, so the access below stays inside the
    // string.
    while (int(digits.size()) - pointPos < decimals + 1)
        digits += '0';
    // Working on the 15 digits hides the binary error: 1.005 with two decimals sees a 5 and gives
    // 1.01, though the stored double lies slightly below.
    const bool up = digits[size_t(pointPos + decimals)] >= '5';
    digits.resize(size_t(pointPos + decimals));
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[size_t(i)] < '9') {
                ++digits[size_t(i)];
                break;
            }
            digits[size_t(i)] = '0';
        }
        // Every digit was a nine: 9.99 with one decimal keeps "99", turns to "00" and becomes
        // "100" with the point one place further right, 10.0.
        if (i < 0) {
            digits.insert(0, 1, '1');
            ++pointPos;
        }
    }
    while (pointPos > 1 && digits[0] == '0') {
        digits.erase(0, 1);
        --pointPos;
    }
    allZero = digits.find_first_not_of('0') == std::string::npos;
    QString out = QString::fromLatin1(digits.substr(0, size_t(pointPos)));
    if (decimals > 0)
        out += point + QString::fromLatin1(digits.substr(size_t(pointPos)));
    return out;
}

} // namespace

QString UShortToText(unsigned short value)
{
    return QString::number(value);
}

// Built on the C locale, so the separator is a full stop whatever the system is set to. The XML
// writer and FloatToText both take theirs from here.
QLocale NumberLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString FloatToText(double value, int decimals)
{
    const QString point = NumberLocale().decimalPoint();
    const double magnitude = std::fabs(value);
    bool allZero = true;
    // -1 asks for as many decimals as the value needs. The text with 20 decimals loses its
    // trailing zeros, but the digit right after the point stays: 2.5 gives "2.5" and 3 gives
    // "3.0".
    if (decimals == -1) {
        const QString probe = FixedText15(magnitude, 20, point, allZero);
        qsizetype first = 0;
        while (first < probe.size() && probe[first].isDigit())
            ++first;
        int count = first < probe.size() ? int(probe.size() - first - 1) : 0;
        qsizetype end = probe.size();
        while (count > 0 && end >= 2 && probe[end - 1] == u'0' && probe[end - 2].isDigit()) {
            --count;
            --end;
        }
        decimals = count;
    }
    decimals = std::clamp(decimals, 0, 20);
    const QString text = FixedText15(magnitude, decimals, point, allZero);
    // The minus is dropped when rounding left only zeros, so -0.001 with two decimals reads 0.00.
    return value < 0 && !allZero ? u'-' + text : text;
}

namespace {

struct DateOrder {
    QChar separator = u'.';
    // Positions of day, month and year in the text, 0..2.
    int day = 0, month = 1, year = 2;
};

DateOrder OrderOf(const QLocale& locale)
{
    DateOrder order;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    for (QChar c : format) {
        if (!c.isLetter() && !c.isSpace()) {
            order.separator = c;
            break;
        }
    }
    // Each position counts how many of the other two letters come earlier: "M/d/yy" gives month 0,
    // day 1, year 2. Should a letter be missing, day, month, year remains the order.
    const qsizetype d = format.indexOf(u'd'), m = format.indexOf(u'M'), y = format.indexOf(u'y');
    if (d >= 0 && m >= 0 && y >= 0) {
        order.day = int(d > m) + int(d > y);
        order.month = int(m > d) + int(m > y);
        order.year = int(y > d) + int(y > m);
    }
    return order;
}

bool ParseNumber(const QString& text, int& value)
{
    // Four digits at most keep toInt from overflowing. Signs and blanks are refused too, and
    // `value` is untouched on failure.
    if (text.isEmpty() || text.size() > 4)
        return false;
    for (QChar c : text)
        if (!IsDigitChar(c))
            return false;
    value = text.toInt();
    return true;
}

// Two-digit years fall into the fifty years either side of today.
int FullYear(int year, qsizetype digits)
{
    // The digits typed count, not the value: "0024" is the year 24, "24" is completed.
    if (digits > 2)
        return year;
    const int now = QDate::currentDate().year();
    // In 2025, 75 stays 2075 while 76 becomes 1976; the result always lies from 49 years back to
    // 50 years ahead.
    int full = now / 100 * 100 + year;
    if (full > now + 50)
        full -= 100;
    else if (full <= now - 50)
        full += 100;
    return full;
}

// `result` is set only at the very end, so a failed attempt leaves the caller's value alone.
bool ParseDateTime(const QString& input, QDateTime& result)
{
    const QLocale locale;
    const DateOrder order = OrderOf(locale);
    const QString text = input.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    const QString datePart = blank < 0 ? text : text.left(blank);
    const QString timePart = blank < 0 ? QString() : text.mid(blank + 1).trimmed();

    const QStringList parts = datePart.split(order.separator);
    // Exactly three parts are needed; a separator at the end makes a fourth, empty one and the
    // text is refused.
    if (parts.size() != 3)
        return false;
    int values[3];
    for (int i = 0; i < 3; ++i)
        if (!ParseNumber(parts[i], values[i]))
            return false;
    const QDate date(FullYear(values[order.year], parts[order.year].size()), values[order.month], values[order.day]);
    if (!date.isValid())
        return false;

    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const QStringList t = timePart.split(u':');
        if (t.size() < 2 || t.size() > 3)
            return false;
        // Seconds may be missing and count as 0, so "7:5" is 07:05:00.
        int hms[3] = {0, 0, 0};
        for (qsizetype i = 0; i < t.size(); ++i)
            if (!ParseNumber(t[i], hms[i]))
                return false;
        time = QTime(hms[0], hms[1], hms[2]);
        if (!time.isValid())
            return false;
    }
    result = QDateTime(date, time);
    return true;
}

} // namespace

bool TryTextToDateTime(const QString& text, QDateTime& result)
{
    if (ParseDateTime(text, result))
        return true;
    QString retry = text;
    // Helps where the date order uses full stops: "24/12/2024" is then read as 24.12.2024.
    retry.replace(u'/', u'.');
    return ParseDateTime(retry, result);
}

QDateTime TextToDateTime(const QString& text)
{
    QDateTime result;
    if (TryTextToDateTime(text, result))
        return result;
    // A caller cannot tell this stand-by date from one that was typed; where that matters,
    // TryTextToDateTime reports the failure.
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

bool IsDigitChar(QChar c)
{
    // Takes only 0 to 9, while QChar::isDigit also accepts the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

QString ExpandProgPath(const QString& path)
{
    // The placeholder is found whatever its case; the rest keeps its own, so a folder that does not
    // exist yet is made as the user typed it.
    QString p = path;
    // The backslash belongs to the placeholder and is replaced with it, so the program folder has
    // to bring its own closing separator. CollapseProgPath cuts off the folder on the same terms.
    p.replace(QStringLiteral("$progpath\\"), platform::ProgramFolder(), Qt::CaseInsensitive);
    return platform::FindExistingPath(platform::ToNativePath(p));
}

QString CollapseProgPath(const QString& path)
{
    // The rest keeps its case: upper-casing is no round trip ("ß" comes back as "ss").
    const QString folder = platform::ProgramFolder();
    // Without the test for an empty folder every path would match, since any string starts with an
    // empty one, and would get the placeholder in front.
    if (!folder.isEmpty() && path.startsWith(folder, Qt::CaseInsensitive))
        return QStringLiteral("$progpath\\") + path.mid(folder.size());
    return path;
}
