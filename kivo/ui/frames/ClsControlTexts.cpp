/*
 * Works on display texts without keeping anything between calls: a strict number conversion serves
 * a word-by-word search for a wattage, and a separate function cuts a bracketed header in two.
 */
#include "kivo/ui/frames/ClsControlTexts.h"

int WholeNumberOr0(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

int ControlRowWattage(const QStringList& entries, bool valueColumn)
{
    int value = 0;
    int candidate = 0;
    if (valueColumn && entries.size() > 1)
        value = WholeNumberOr0(entries[1]);
    QString text = entries.isEmpty() ? QString() : entries[0];
    // For "Stab 600 Watt" the pass that takes "600" leaves "watt" as the rest, so 600 becomes the
    // value and ends the loop. "Stab 600 IP 44" runs to the end of the text and returns the
    // candidate 600.
    while (value == 0 && !text.isEmpty()) {
        const qsizetype blank = text.indexOf(u' ');
        const QString word = blank < 0 ? text : text.left(blank);
        text = blank < 0 ? QString() : text.mid(blank + 1);
        const int number = WholeNumberOr0(word);
        if (number > 0 && number % 5 == 0)
            candidate = number;
        const QString rest = text.toLower();
        if (rest.startsWith(QStringLiteral("watt")) || rest.startsWith(QStringLiteral("w ")) || rest == QStringLiteral("w"))
            value = number;
    }
    return value == 0 ? candidate : value;
}

bool SplitBracketHeader(const QString& text, QString& line1, QString& line2)
{
    if (!text.contains(u'['))
        return false;
    const qsizetype blank = text.indexOf(u' ');
    line1 = blank < 0 ? text : text.left(blank);
    line2.clear();
    if (blank >= 0) {
        const qsizetype close = text.indexOf(u']', blank);
        line2 = close < 0 ? text.mid(blank) : text.mid(blank, close - blank + 1);
    }
    return true;
}
