/*
 * Builds an address from nine texts or from its stored line, and writes it out as that line or as
 * display lines. GetAsLine sends each field through QuoteText; the line constructor splits such a
 * line and restores the breaks with DecodeLineBreaks, so both must list the fields in the same
 * order. GetAsCommaText leaves out some fields and merges others.
 */
#include "kivo/common/ClsAdresse.h"

#include "platform/CommaText.h"
#include "shared/StrUtils.h"

#include <QStringList>

namespace {
const QString kBreak = QStringLiteral("&#0013;");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

cAdresse::cAdresse(QString name, QString adresse, QString plz, QString ort, QString kontakt, QString tel, QString fax,
                   QString mail, QString kundenNo)
    : m_name(std::move(name)), m_kontakt(std::move(kontakt)), m_adresse(std::move(adresse)), m_plz(std::move(plz)),
      m_ort(std::move(ort)), m_tel(std::move(tel)), m_fax(std::move(fax)), m_mail(std::move(mail)),
      m_kundenNo(std::move(kundenNo))
{
    // Clone comes through here too, while the line constructor stores its items without this
    // replacement.
    StrReplace(m_adresse, QStringLiteral("\""), QStringLiteral("'"), true);
}

cAdresse::cAdresse(const QString& line)
{
    const QStringList items = platform::SplitCommaText(line);
    QString* const fields[] = {&m_name, &m_kontakt, &m_adresse, &m_plz, &m_ort, &m_tel, &m_fax, &m_mail, &m_kundenNo};
    for (qsizetype i = 0; i < items.size() && i < 9; ++i)
        *fields[i] = DecodeLineBreaks(items[i]);
}

cAdresse* cAdresse::Clone() const
{
    return new cAdresse(m_name, m_adresse, m_plz, m_ort, m_kontakt, m_tel, m_fax, m_mail, m_kundenNo);
}

QString cAdresse::QuoteText(const QString& text)
{
    QString t = text;
    // Quotation marks are doubled before any break is encoded: the second replacement turns each
    // break mark into a doubled quote and would take encoded breaks with it.
    StrReplace(t, QStringLiteral("\""), kBreak, true);
    StrReplace(t, kBreak, QStringLiteral("\"\""), true);
    // The pair goes first; replacing LF and CR singly would turn one CR LF into two marks.
    StrReplace(t, kCrLf, kBreak, true);
    StrReplace(t, QStringLiteral("\n"), kBreak, true);
    // A lone CR would end the settings line the address is stored in and cut the address off
    // there; it is a line break to the user too.
    StrReplace(t, QStringLiteral("\r"), kBreak, true);
    return u'"' + t + u'"';
}

QString cAdresse::DecodeLineBreaks(const QString& text)
{
    if (text.size() < 2)
        return text;
    QString t = text;
    // Each break comes back as CR LF, whatever it was: "a\nb" is stored as a&#0013;b and read as
    // "a\r\nb".
    StrReplace(t, kBreak, kCrLf, true);
    return t;
}

QString cAdresse::GetAsLine() const
{
    const QString* const fields[] = {&m_name, &m_kontakt, &m_adresse, &m_plz, &m_ort, &m_tel, &m_fax, &m_mail, &m_kundenNo};
    QStringList parts;
    // An empty field still yields a quoted empty item, so later fields keep their positions.
    for (const QString* f : fields)
        parts << QuoteText(*f);
    return parts.join(QStringLiteral(", "));
}

namespace {

// The lines of a text as a string list takes them: CR LF, LF or CR end a line, and a break at
// the very end opens no further line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    // "a\r\n\r\nb" gives "a", "" and "b"; "a\r\n" gives just "a".
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QString TrimControls(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

} // namespace

QString cAdresse::GetAsCommaText(bool withoutContact) const
{
    QStringList lines;
    lines << m_name;
    if (!m_kontakt.isEmpty() && !withoutContact)
        lines << m_kontakt;
    lines << SplitLines(m_adresse);
    // Trimming removes the joining space when one part is empty; with both empty, an empty last
    // line remains.
    lines << TrimControls(m_plz + u' ' + m_ort);
    return platform::JoinCommaText(lines);
}
