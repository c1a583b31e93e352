/*
 * Turns the raw bytes of a help folder's two map files into a table from context number to page.
 * SplitLines gives both readers plain lines; ReadContextLines must run first, because
 * ReadAliasLines looks up each name in the numbers it filled. Lines that don't fit are skipped
 * without a report.
 */
#include "kivo/common/help/HelpMaps.h"

#include "platform/Ansi.h"

#include <QSet>
#include <QStringDecoder>

namespace helpmaps {

QStringList SplitLines(const QByteArray& content)
{
    // Stateless makes a sequence cut off at the end of the content count as an error, so it too
    // leads to the ANSI reading.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(content);
    if (utf8.hasError())
        text = platform::FromAnsi(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pairs go first; otherwise each CR LF would become two line ends with an empty line
    // between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ReadContextLines(const QStringList& lines, std::map<QString, int>& numbers)
{
    static const QString kDefine = QStringLiteral("#define ");
    for (const QString& line : lines) {
        if (!line.startsWith(kDefine))
            continue;
        const qsizetype tab = line.indexOf(u'\t', kDefine.size());
        if (tab < 0)
            continue;
        const QString name = line.mid(kDefine.size(), tab - kDefine.size());
        const QString digits = line.mid(tab + 1).trimmed();
        // Nine digits at most, so toInt() below can't overflow.
        bool allDigits = !digits.isEmpty() && digits.size() <= 9;
        for (QChar c : digits)
            allDigits = allDigits && c >= u'0' && c <= u'9';
        if (!allDigits)
            continue;
        const int number = digits.toInt();
        if (number > 0 && number <= 65535)
            numbers.emplace(name, number);
    }
}

void ReadAliasLines(const QStringList& lines, const std::map<QString, int>& numbers, std::map<int, QString>& pages)
{
    QSet<QString> seen;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString page = line.mid(equals + 1).trimmed();
        const QString key = name.toLower();
        if (seen.contains(key))
            continue;
        // Marked before the checks below, so "A=" followed by "a=x.html" leaves the name without a
        // page.
        seen.insert(key);
        if (name.isEmpty() || page.isEmpty())
            continue;
        const auto it = numbers.find(name);
        if (it != numbers.end() && it->second > 0)
            pages.emplace(it->second, page);
    }
}

} // namespace helpmaps
