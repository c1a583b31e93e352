#include "kivo/common/ClsDialogSprache.h"

#include "kivo/common/ClsHKProgError.h"
#include "shared/ClsProgIniFile.h"

namespace {

int g_dialogSprache = 1;

const QString kSection = QStringLiteral("language");
const QString kKey = QStringLiteral("activelanguage");

eLanguageError UnknownLanguage(const char* where)
{
    return eLanguageError(3000, QString::fromLatin1(where) + QStringLiteral(" detected unknown value for _DialogSprache"),
                          QStringLiteral("Die Spracheinstellung enthält eine Sprache die vom Programm nicht unterstützt wird"),
                          QStringLiteral("Unbekannte Sprache"));
}

} // namespace

cDialogSprache::cDialogSprache()
{
    cProgIniFileUAC ini;
    g_dialogSprache = ini.GetIniFile()->ReadInteger(kSection, kKey, 1);
}

cDialogSprache::operator int() const
{
    if (g_dialogSprache < MinLanguage || g_dialogSprache > MaxLanguage)
        throw UnknownLanguage("cDialogSprache::intoperator");
    return g_dialogSprache;
}

int cDialogSprache::GetValue() const
{
    return int(*this);
}

void cDialogSprache::SetNewLanguage(int n)
{
    if (n < MinLanguage || n > MaxLanguage)
        throw UnknownLanguage("cDialogSprache::SetNewLanguage");
    g_dialogSprache = n;
    cProgIniFileUAC ini;
    ini.GetIniFile()->WriteInteger(kSection, kKey, n);
}
