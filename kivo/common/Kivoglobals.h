#pragma once
// Free helpers the whole main program uses to show texts: texts by number from the language file
// (section "strings"), messages and questions by number through the message handler, the macros
// of language texts, number and date text, and the "$progpath\" placeholder of stored paths.

#include <QDateTime>
#include <QString>

// The text of a number, as stored (no macro expansion). A missing number is reported by the
// translator and gives the number's digits.
QString GetTextById(int id);

// "%" + eight hexadecimal digits -> the character of the lowest eight bits of that number (codes
// above 127 through Windows-1252); then, only when the text holds a "$", "$waehrung" -> the
// currency text of the settings and "$supportcallmsg" -> text 1013 (not expanded again).
// A "%" that no hexadecimal digit follows is kept as it stands, so percentages survive.
QString ExpandTextMacros(const QString& text);

// Asks the expanded text of the number with Yes and No (and Cancel) through the message handler:
// 6 Yes, 7 No, 2 Cancel.
int AskQuestionById(int id, bool withCancel);
void ShowInfoById(int id);
// "@1" in the expanded text is replaced by `param`, which itself is not expanded.
void ShowInfoByIdParam(int id, const QString& param);
void ShowWarningById(int id);
void ShowWarningByIdParam(int id, const QString& param);
void ShowErrorById(int id);
void ShowErrorByIdParam(int id, const QString& param);
void ShowErrorText(const QString& text);

// Fixed-point text in the user's locale (QLocale()), no grouping: 15 significant digits, then
// rounded half away from zero to `decimals`. With -1 as many decimals as the value needs, at
// least one. Values with more than 15 digits before the point come out in exponent form.
QString FloatToText(double value, int decimals);

// An unsigned 16-bit count (quantities, section counts) as plain decimal text, as the grid and
// the print forms show it.
QString UShortToText(unsigned short value);

// A date (and optional time) in the user's locale order and separator; on failure once more with
// every "/" read as "."; text that is no date gives 1 January 2000, 00:00.
QDateTime TextToDateTime(const QString& text);
// The same conversion without the fallback: false when the text is no date (time).
bool TryTextToDateTime(const QString& text, QDateTime& result);

bool IsDigitChar(QChar c);

// The stored path made usable: lower-cased, "$progpath\" replaced by the program folder, then
// mapped to a native path and matched case-insensitively against existing files.
QString ExpandProgPath(const QString& path);
// The path made storable: a leading program folder (in any case) replaced by "$progpath\", the
// rest as it is.
QString CollapseProgPath(const QString& path);
