#pragma once
// The window library's comma text of a string list: entries separated by commas (and, outside
// quotes, by blanks); an entry that is empty or holds a blank, comma or quote is written in double
// quotes with inner quotes doubled. Language files and settings store lists in this form. A NUL
// ends the text.

#include <QString>
#include <QStringList>

namespace platform {

QStringList SplitCommaText(const QString& text);
QString JoinCommaText(const QStringList& entries);

} // namespace platform
