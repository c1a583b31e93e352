/*
 * Builds the final text anew on each GetText call, working on a copy of the template. Values go in
 * first, so markers inside a value take part in the section removal that follows. Leftover
 * markers, surplus blank lines and outer blanks go last, because removing sections is what leaves
 * them behind.
 */
#include "shared/ClsMarkedText.h"

#include "shared/StrUtils.h"

namespace {

// Blanks and control characters at both ends go, as the run time's Trim removes them.
QString TrimControls(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

} // namespace

cMarkedText::cMarkedText(const QString& text, int flags) : m_flags(flags), m_text(text) {}

void cMarkedText::SetValue(const QString& placeholder, const QString& value)
{
    m_values[placeholder] = value;
}

QString cMarkedText::GetText() const
{
    QString text = m_text;
    for (const auto& [placeholder, value] : m_values)
        StrReplace(text, placeholder, value, true);
    if (m_flags & KeepMarks)
        return text;

    const bool water = (m_flags & RemoveWater) != 0;
    const QString start = water ? QStringLiteral("${start water}") : QStringLiteral("${start electro}");
    const QString end = water ? QStringLiteral("${end water}") : QStringLiteral("${end electro}");
    // Each pass cuts one section including both markers. A missing marker, or an end before the
    // first start, stops the loop and leaves the remaining text in place.
    for (;;) {
        const qsizetype s = text.indexOf(start);
        const qsizetype e = text.indexOf(end);
        if (s < 0 || e < 0 || s >= e)
            break;
        text.remove(s, e + end.size() - s);
    }

    for (const QString& marker : {QStringLiteral("${start water}"), QStringLiteral("${end water}"),
                                  QStringLiteral("${start electro}"), QStringLiteral("${end electro}")})
        StrReplace(text, marker, QString(), true);

    // One pass misses overlapping matches: "\r\n \r\n \r\n" first becomes "\r\n\r\n \r\n", then
    // "\r\n\r\n\r\n", which the next step shortens to one blank line.
    for (int pass = 0; pass < 2; ++pass)
        StrReplace(text, QStringLiteral("\r\n \r\n"), QStringLiteral("\r\n\r\n"), true);
    StrReplace(text, QStringLiteral("\r\n\r\n\r\n"), QStringLiteral("\r\n\r\n"), true);
    return TrimControls(text);
}
