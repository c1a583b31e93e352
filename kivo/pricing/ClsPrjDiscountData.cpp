/*
 * Works out net prices as a chain: unit price times quantity times base factor, then position 0,
 * then position 1. The rounding methods all end in the CalcNetPrice that takes a unit price, and
 * round only its final result. The choice between the project factor and the record's own discount
 * is made separately in CalcNetPrice, HasDiscount and GetDiscountPercentText, so a change to that
 * rule has to reach all three or prices and texts drift apart.
 */
#include "kivo/pricing/ClsPrjDiscountData.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "shared/ClsProgIniFile.h"

#include <QLocale>

cPrjDiscountData::cPrjDiscountData() : m_activated{true, true}
{
    cProgIniFileUAC settings;
    const platform::IniFile* ini = settings.GetIniFile();
    const QString user = QStringLiteral("user");
    // These are factors that remain to be paid, not percentages taken off: 0.85 means 15 %
    // discount.
    m_reductionGlobal = ini->ReadFloat(user, QStringLiteral("ReductionGlobal"), 0.85);
    m_reduction[0] = ini->ReadFloat(user, QStringLiteral("ReductionGlobal2"), 1.0);
    m_reduction[1] = ini->ReadFloat(user, QStringLiteral("ReductionGlobal3"), 1.0);
}

cPrjDiscountData::cPrjDiscountData(double reductionGlobal, double reduction0, double reduction1, bool activated0, bool activated1)
    : m_reductionGlobal(reductionGlobal), m_reduction{reduction0, reduction1}, m_activated{activated0, activated1}
{
}

double cPrjDiscountData::CalcNetPrice(cHKProgProjectElement& record) const
{
    return CalcNetPrice(record, record.GetPrice());
}

double cPrjDiscountData::CalcNetPrice(cHKProgProjectElement& record, double unitPrice) const
{
    const double quantity = record.GetQuantity();
    // A unit price of 100, quantity 2 and base factor 0.85 start the chain at 170.
    double net = unitPrice * quantity * m_reductionGlobal;
    for (int position = 0; position < 2; ++position) {
        if (m_activated[position]) {
            // The record's own discount is not even read here, so one of type 3 raises nothing
            // while its position is activated.
            net = m_reduction[position] * net;
            continue;
        }
        // The record's discount is applied as it stands: a factor of 1.0 or an amount of 0 or
        // less counts too.
        const cDiscount& discount = record.GetDiscounts().get(position);
        // The order of the positions matters once an amount is involved: from 170, an amount of 20
        // and then a factor of 0.9 give 190 and 171, while the reverse order gives 153 and 173.
        // The amount joins the total after the quantity, so it is not multiplied by it. Case 3 has
        // no break because RaiseNoCalcAllowed throws; if it returned, control would run into the
        // default error.
        switch (discount.GetType()) {
        case 1: net = discount.GetValue() + net; break;
        case 2: net = discount.GetValue() * net; break;
        case 3: RaiseNoCalcAllowed();
        default:
            throw eHKProgError(1002, QStringLiteral("rabatttype not defined"),
                               QString::fromUtf8("Ungültiger oder vom Programm nicht unterstützter Rabatttyp definiert"),
                               QString::fromUtf8("Ungültiger Rabatt"));
        }
    }
    return net;
}

double cPrjDiscountData::GetNetPriceRad(cHKProgProjectElement& record) const
{
    return RoundToInt(CalcNetPrice(record));
}

double cPrjDiscountData::GetNetPriceAcc(cHKProgProjectElement& record) const
{
    return RoundTo(CalcNetPrice(record), 2);
}

double cPrjDiscountData::GetNetPriceCustom(cHKProgProjectElement& record) const
{
    return RoundTo(CalcNetPrice(record), 2);
}

double cPrjDiscountData::GetNetPriceRad(cHKProgProjectElement& record, double unitPrice) const
{
    return RoundToInt(CalcNetPrice(record, unitPrice));
}

double cPrjDiscountData::GetNetPriceAcc(cHKProgProjectElement& record, double unitPrice) const
{
    return RoundTo(CalcNetPrice(record, unitPrice), 2);
}

double cPrjDiscountData::GetNetPriceCustom(cHKProgProjectElement& record, double unitPrice) const
{
    return RoundTo(CalcNetPrice(record, unitPrice), 2);
}

bool cPrjDiscountData::HasDiscount(const cHKProgProjectElement& record, int position) const
{
    // A project factor of exactly 1.0 is no discount, so GetDiscountsText leaves that position
    // out.
    if (m_activated[position])
        return m_reduction[position] < 1.0;
    const cDiscount& discount = record.GetDiscounts().get(position);
    switch (discount.GetType()) {
    case 1: return discount.GetValue() > 0.0;
    case 2: return discount.GetValue() < 1.0;
    case 3: return true;
    default: return false;
    }
}

QString cPrjDiscountData::GetDiscountPercentText(const cHKProgProjectElement& record, int position, int decimals,
                                                 bool withPercentSign) const
{
    const double factor = m_activated[position] ? m_reduction[position] : record.GetDiscounts().get(position).GetValue();
    const int shown = decimals >= 0 && decimals <= 5 ? decimals : 6;
    // Rounding comes before formatting: a factor of 0.875 with one decimal gives 12.5.
    const double percent = RoundToMode(100.0 - factor * 100.0, unsigned(decimals), 0);
    QString text = FloatToText(percent, shown);
    if (withPercentSign)
        text += QLatin1Char('%');
    return text;
}

QString cPrjDiscountData::GetDiscountsText(const cHKProgProjectElement& record) const
{
    // One decimal everywhere is what makes the removal at the end work: with 0.85, 0.9 and 1.0,
    // both positions activated, "15.0+10.0" becomes "15+10". With two decimals, "5.05" would
    // shrink to "55".
    QString text = FloatToText(RoundTo(100.0 - 100.0 * m_reductionGlobal, 1), 1);
    for (int position = 0; position < 2; ++position) {
        if (HasDiscount(record, position))
            text += QLatin1Char('+') + GetDiscountPercentText(record, position, 1, false);
    }
    // Whole percentages show without their decimal.
    return text.remove(NumberLocale().decimalPoint() + QLatin1Char('0'));
}
