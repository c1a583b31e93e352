#pragma once
// Two small services of the forms: the VAT factor of a date, and the greeting line of a letter
// built from a contact's name in the user's language.

#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

// The factor that turns a net amount into one with value-added tax on that date: the Swiss rate
// of the date, unless the per-user setting "global"/"tax" holds a factor of its own.
double VatFactor(const QDateTime& date);

class cSalutation {
public:
    explicit cSalutation(const QString& name);
    virtual ~cSalutation() = default;

    const QString& GetSalutation() const { return m_result; }

private:
    void BuildSalutation();

    QString m_name;
    QString m_result;
    std::vector<QString> m_texts;
    std::map<QString, int> m_words;
};
