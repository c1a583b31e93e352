#pragma once
// The user's currency: the text shown with amounts, the exchange rate applied to catalogue prices
// and the two format values the options dialog and the profiles carry. Always kept in the per-user
// settings file, section "language", also in a network installation. A value object: to change
// the currency, build a new one and Write it.

#include <QString>

class cWaehrung {
public:
    // Reads "currency", "formattype", "exchangerate" and "pastcomma" from the per-user settings.
    cWaehrung();
    cWaehrung(QString currency, int formatType, int pastComma, double exchangeRate);
    virtual ~cWaehrung() = default;

    void Write() const;

    const QString& GetCurrency() const { return m_currency; }
    int GetFormatType() const { return m_formatType; }
    int GetPastComma() const { return m_pastComma; }
    double GetExchangeRate() const { return m_exchangeRate; }

private:
    int m_formatType = 0;
    int m_pastComma = 2;
    double m_exchangeRate = 1.0;
    QString m_currency;
};
