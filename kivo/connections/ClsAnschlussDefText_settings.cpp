// The stored default definitions in the per-user settings file.

#include "kivo/connections/ClsAnschlussDefText.h"

#include "platform/IniFile.h"
#include "shared/ClsProgIniFile.h"

namespace {

// Shared by the reader and the writer: if one of them used another name, stored texts would no
// longer be found. The key within it is the decimal product-group number.
const QString kSection = QStringLiteral("defaultaccession");

} // namespace

QString ReadDefaultAccession(int produkteGruppeNr)
{
    return cProgIniFileUAC().GetIniFile()->ReadString(kSection, QString::number(produkteGruppeNr), QString());
}

void WriteDefaultAccession(int produkteGruppeNr, const QString& text)
{
    cProgIniFileUAC().GetIniFile()->WriteString(kSection, QString::number(produkteGruppeNr), text);
}
