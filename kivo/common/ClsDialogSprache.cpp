/*
 * Keeps the dialog language in one shared atomic number, loaded from the settings on first use.
 * Current answers from that number while it is within range and otherwise falls to Checked, which
 * loads it if it is still 0 and throws if it is out of range. SetNewLanguage replaces both the
 * shared and the stored number.
 */
#include "kivo/common/ClsDialogSprache.h"

#include "kivo/common/ClsHKProgError.h"
#include "shared/ClsProgIniFile.h"

namespace {

const QString kSection = QStringLiteral("language");
const QString kKey = QStringLiteral("activelanguage");

eLanguageError UnknownLanguage(const char* where)
{
    return eLanguageError(3000, QString::fromLatin1(where) + QStringLiteral(" detected unknown value for _DialogSprache"),
                          QStringLiteral("Die Spracheinstellung enthält eine Sprache die vom Programm nicht unterstützt wird"),
                          QStringLiteral("Unbekannte Sprache"));
}

} // namespace

cDialogSprache::cDialogSprache() = default;

void cDialogSprache::ReadStored()
{
    cProgIniFileUAC ini;
    // A missing entry reads as 1, German.
    const int stored = ini.GetIniFile()->ReadInteger(kSection, kKey, 1);
    // 0 is out of range as well, but must not read as "not read yet".
    s_value = stored == 0 ? -1 : stored;
}

int cDialogSprache::Checked()
{
    if (s_value == 0)
        ReadStored();
    // One copy is both tested and returned, so a change by another thread in between cannot slip
    // past the range check.
    const int language = s_value;
    if (language < MinLanguage || language > MaxLanguage)
        throw UnknownLanguage("cDialogSprache::intoperator");
    return language;
}

cDialogSprache::operator int() const
{
    return Current();
}

int cDialogSprache::GetValue() const
{
    return Current();
}

void cDialogSprache::SetNewLanguage(int n)
{
    // Checked before the assignment, so a refused number leaves the language in use as it was.
    if (n < MinLanguage || n > MaxLanguage)
        throw UnknownLanguage("cDialogSprache::SetNewLanguage");
    s_value = n;
    cProgIniFileUAC ini;
    ini.GetIniFile()->WriteInteger(kSection, kKey, n);
}

QLocale cDialogSprache::DateLocale()
{
    // Stays 1 when GetValue throws, so dates fall back to German; marking the error handled keeps
    // it from showing itself when it is destroyed.
    int language = 1;
    try {
        language = cDialogSprache().GetValue();
    } catch (eHKProgError& error) {
        // A bad stored number is reported where the language is used for texts, not by a date.
        error.MarkHandled();
    }
    return LocaleOf(language);
}

QLocale cDialogSprache::LocaleOf(int language)
{
    switch (language) {
    case 2: return QLocale(QLocale::French, QLocale::Switzerland);
    case 3: return QLocale(QLocale::Italian, QLocale::Switzerland);
    // Takes 1, 4, 5 and any number out of range.
    default: return QLocale(QLocale::German, QLocale::Switzerland);
    }
}
