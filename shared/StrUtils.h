#pragma once
// Cutting and patching texts. Comparisons are exact on UTF-16 code units.

#include <QString>
#include <QStringList>

// The part before the first separator; `text` keeps what follows it. Without a separator the
// whole text is returned and `text` becomes empty.
QString SplitAtChar(QString& text, QChar separator);
QString SplitAtString(QString& text, const QString& separator);

// Replaces the first (or every) occurrence in place and returns a copy of the result. An inserted
// replacement is never searched again.
QString StrReplace(QString& text, const QString& search, const QString& replacement, bool all);

int CountChar(const QString& text, QChar c);

// Appends the pieces to the list and returns the list's count afterwards.
int SplitToList(QString text, QStringList& list, QChar separator);
