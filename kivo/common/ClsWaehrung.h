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

    // Also becomes the currency of the run that is open, so that its later prices take it.
    void Write() const;

    // A run of prices that belong together (a walk over the project's records, a paint of the
    // article list): the settings are read at the first price that needs them and kept until the
    // outermost run ends, so the run does not ask the file system again for each price. Runs
    // nest; each thread has its own.
    class Run;
    // The currency of the open run, read when the run first asks; null outside a run.
    static const cWaehrung* OfRun();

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

class cWaehrung::Run {
public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
};
