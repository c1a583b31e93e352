/*
 * Cuts, counts and replaces within texts. The two split functions consume the caller's text, so
 * repeated calls walk through it piece by piece until it is empty.
 */
#include "shared/StrUtils.h"

// Removing the head of a text of its own moves no characters in Qt 6, so splitting a long text
// piece by piece stays linear.
QString SplitAtChar(QString& text, QChar separator)
{
    const qsizetype p = text.indexOf(separator);
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString head = text.left(p);
    text.remove(0, p + 1);
    return head;
}

QString SplitAtString(QString& text, const QString& separator)
{
    // An empty separator would match at 0 and remove nothing, leaving a caller's loop without an
    // end; it counts as not found.
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString head = text.left(p);
    text.remove(0, p + separator.size());
    return head;
}

QString StrReplace(QString& text, const QString& search, const QString& replacement, bool all)
{
    // An empty search text would match again at the same place for ever.
    if (search.isEmpty())
        return text;
    qsizetype p = text.indexOf(search);
    if (p < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (p >= 0) {
        result.append(QStringView(text).mid(from, p - from));
        result.append(replacement);
        // The search goes on behind the match in the unchanged source: replacing "aa" by "a" in
        // "aaa" gives "aa".
        from = p + search.size();
        if (!all)
            break;
        p = text.indexOf(search, from);
    }
    result.append(QStringView(text).mid(from));
    text = result;
    return text;
}

int CountChar(const QString& text, QChar c)
{
    return int(text.count(c));
}

int SplitToList(QString text, QStringList& list, QChar separator)
{
    qsizetype from = 0;
    // "a;;b" gives "a", an empty piece and "b", while "a;" gives only "a" and an empty text adds
    // nothing.
    while (from < text.size()) {
        qsizetype p = text.indexOf(separator, from);
        if (p < 0)
            p = text.size();
        list.append(text.mid(from, p - from));
        from = p + 1;
    }
    return int(list.size());
}
