/*
 * Turns a connection definition into one line of text and back. The reader consumes the line from
 * the left, cutting one field after another off the same string, so its calls must follow the
 * order in which the writer joins the fields.
 */
#include "kivo/connections/ClsAnschlussDefText.h"

#include "kivo/connections/ClsAnschlussDef.h"
#include "platform/db/Database.h"
#include "shared/StrUtils.h"

namespace {

// The class library's strict conversion: surrounding blanks are refused as well.
int StrictInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || text.isEmpty() || text.trimmed() != text)
        throw platform::db::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

QString AnschlussDefToText(const cAnschlussDef& definition)
{
    QString text = QStringLiteral("1;") + definition.GetCode() + QStringLiteral(";;;;;;") + QString::number(definition.Count());
    for (int i = 0; i < definition.Count(); ++i) {
        const cAnschluss& c = definition.Get(i);
        text += QStringLiteral(";%1,%2,%3").arg(c.GetPosition()).arg(c.GetTyp()).arg(c.GetDimension());
    }
    return text;
}

bool AnschlussDefFromText(const QString& text, cAnschlussDef& target)
{
    QString rest = text;
    if (SplitAtChar(rest, u';') != QStringLiteral("1"))
        return false;
    cAnschlussDef definition(true);
    definition.SetCode(SplitAtChar(rest, u';'));
    // Skips the five empty fields between code and count, matching the six semicolons the writer
    // puts there.
    for (int i = 0; i < 5; ++i)
        SplitAtChar(rest, u';');
    bool ok = false;
    int count = SplitAtChar(rest, u';').toInt(&ok);
    if (!ok)
        count = 0;
    // A negative count runs no pass and gives a definition without connections.
    for (int i = 0; i < count; ++i) {
        QString entry = SplitAtChar(rest, u';');
        const int position = StrictInt(SplitAtChar(entry, u','));
        const int typ = StrictInt(SplitAtChar(entry, u','));
        // Takes all that is left of the entry, so a fourth part makes the conversion fail.
        const int dimension = StrictInt(entry);
        definition.Add(cAnschluss(std::int16_t(typ), std::int16_t(dimension), position));
    }
    target = definition;
    return true;
}
