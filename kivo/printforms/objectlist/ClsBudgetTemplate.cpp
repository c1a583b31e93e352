/*
 * Turns a catalogue long text into the position text the budget prints, in two steps:
 * TemplateLines evens out tabs and line ends, then FillBudgetTemplate puts in the record's values
 * and drops the blocks of the other kind. Both cut their input to kMaxBudgetTemplateChars before
 * any other work.
 */
#include "kivo/printforms/objectlist/ClsBudgetTemplate.h"

#include "kivo/database/ClsHKDataRecord.h"
#include "platform/CommaText.h"

#include <QRegularExpression>

namespace {

const QString kStartWater = QStringLiteral("${start water}");
const QString kEndWater = QStringLiteral("${end water}");
const QString kStartElectro = QStringLiteral("${start electro}");
const QString kEndElectro = QStringLiteral("${end electro}");

QString Unsigned(unsigned value)
{
    return QString::number(value);
}

} // namespace

QStringList SplitTextLines(const QString& text)
{
    // CR LF stands first in the pattern so that it counts as one break; with CR first, a CR LF
    // between two lines would open an empty third one.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // An empty text splits into one empty line, which goes here, so it yields no lines at all.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString TemplateLines(const QString& longText, bool commaForm)
{
    QString text = longText.left(kMaxBudgetTemplateChars);
    text.replace(u'\t', QStringLiteral("   "));
    const QStringList lines = SplitTextLines(text);
    if (commaForm)
        return platform::JoinCommaText(lines);
    QString plain;
    // The last line gets its CR LF too, so the budget form can count line feeds as printed lines:
    // "a", LF, "b" gives two.
    for (const QString& line : lines)
        plain += line + QStringLiteral("\r\n");
    return plain;
}

QString FillBudgetTemplate(const QString& source, const cHKDataRecord& data, bool electric)
{
    QString text = source.left(kMaxBudgetTemplateChars);
    text.replace(QStringLiteral("${qeff}"), Unsigned(data.PowerReal));
    text.replace(QStringLiteral("${height}"), Unsigned(static_cast<std::uint16_t>(data.Height)));
    text.replace(QStringLiteral("${len}"), QString::number(data.Len));
    text.replace(QStringLiteral("${model}"), RecordText(data.ModelText));
    text.replace(QStringLiteral("${elements}"), Unsigned(data.LinkCount));
    text.replace(QStringLiteral("${depth}"), Unsigned(static_cast<std::uint16_t>(data.Depth)));

    const QString& start = electric ? kStartWater : kStartElectro;
    const QString& end = electric ? kEndWater : kEndElectro;
    for (;;) {
        const qsizetype from = text.indexOf(start);
        const qsizetype to = text.indexOf(end);
        // An end marker before the first start marker also stops the cutting; that text stays and
        // loses just its markers below. Each completed pass shortens the text, so the loop ends.
        if (from < 0 || to < 0 || to < from)
            break;
        text.remove(from, to + end.size() - from);
    }
    // Removing one marker can join its neighbours into another ("${start wa${end water}ter}"),
    // so the markers go until none is left.
    for (bool removed = true; removed;) {
        removed = false;
        for (const QString* marker : {&kStartWater, &kEndWater, &kStartElectro, &kEndElectro}) {
            if (text.contains(*marker)) {
                text.remove(*marker);
                removed = true;
            }
        }
    }
    return text;
}
