#include "shared/StrUtils.h"

QString SplitAtChar(QString& text, QChar separator)
{
    const qsizetype p = text.indexOf(separator);
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString head = text.left(p);
    text = text.mid(p + 1);
    return head;
}

QString SplitAtString(QString& text, const QString& separator)
{
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString head = text.left(p);
    text = text.mid(p + separator.size());
    return head;
}

QString StrReplace(QString& text, const QString& search, const QString& replacement, bool all)
{
    if (search.isEmpty())
        return text;
    qsizetype p = text.indexOf(search);
    while (p >= 0) {
        text = text.left(p) + replacement + text.mid(p + search.size());
        if (!all)
            break;
        p = text.indexOf(search, p + replacement.size());
    }
    return text;
}

int CountChar(const QString& text, QChar c)
{
    return int(text.count(c));
}

int SplitToList(QString text, QStringList& list, QChar separator)
{
    while (!text.isEmpty())
        list.append(SplitAtChar(text, separator));
    return int(list.size());
}
