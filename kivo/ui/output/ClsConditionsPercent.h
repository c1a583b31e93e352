#pragma once
// Discounts are kept as factors (1.0 = none, 0.85 = 15 % off); the conditions dialogs show and take
// percents. Outside 0 to under 100 percent a value means no discount, unless the per-user setting
// "user"/"AcceptConditionsOutOfRange" lets such values through (surcharges, free articles).

#include <QString>

class cConditionsPercent {
public:
    // Reads the setting once.
    cConditionsPercent();
    explicit cConditionsPercent(bool acceptOutOfRange) : m_accept(acceptOutOfRange) {}

    double PercentToFactor(double percent) const;
    double FactorToPercent(double factor) const;
    bool AcceptsOutOfRange() const { return m_accept; }

    static bool ReadAcceptOutOfRange();

private:
    bool m_accept;
};

// The window library's default float text of the value rounded to `decimals`, in the user's
// locale ("15", "12.5").
QString PercentText(double value, unsigned decimals);
