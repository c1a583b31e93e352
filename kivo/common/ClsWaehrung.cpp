#include "kivo/common/ClsWaehrung.h"

#include "shared/ClsProgIniFile.h"

namespace {
const QString kSection = QStringLiteral("language");
}

cWaehrung::cWaehrung()
{
    cProgIniFileUAC file;
    const platform::IniFile* ini = file.GetIniFile();
    m_currency = ini->ReadString(kSection, QStringLiteral("currency"), QStringLiteral("CHF"));
    m_formatType = ini->ReadInteger(kSection, QStringLiteral("formattype"), 0);
    m_exchangeRate = ini->ReadFloat(kSection, QStringLiteral("exchangerate"), 1.0);
    m_pastComma = ini->ReadInteger(kSection, QStringLiteral("pastcomma"), 2);
}

cWaehrung::cWaehrung(QString currency, int formatType, int pastComma, double exchangeRate)
    : m_formatType(formatType), m_pastComma(pastComma), m_exchangeRate(exchangeRate), m_currency(std::move(currency))
{
}

void cWaehrung::Write() const
{
    cProgIniFileUAC file;
    platform::IniFile* ini = file.GetIniFile();
    platform::IniFile::WriteBatch batch(*ini);
    ini->WriteString(kSection, QStringLiteral("currency"), m_currency);
    ini->WriteInteger(kSection, QStringLiteral("formattype"), m_formatType);
    ini->WriteFloat(kSection, QStringLiteral("exchangerate"), m_exchangeRate);
    ini->WriteInteger(kSection, QStringLiteral("pastcomma"), m_pastComma);
}
