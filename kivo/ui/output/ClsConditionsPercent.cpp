/*
 * Converts between stored discount factors and displayed percents, and writes percents as text.
 * The flag fixed at construction decides whether out-of-range values pass or turn into no
 * discount.
 */
#include "kivo/ui/output/ClsConditionsPercent.h"

#include "kivo/common/NumberLocale.h"
#include "kivo/common/Rounding.h"
#include "shared/ClsProgIniFile.h"

#include <QLocale>

cConditionsPercent::cConditionsPercent() : m_accept(ReadAcceptOutOfRange()) {}

bool cConditionsPercent::ReadAcceptOutOfRange()
{
    cProgIniFileUAC settings;
    return settings.GetIniFile()->ReadBool(QStringLiteral("user"), QStringLiteral("AcceptConditionsOutOfRange"), false);
}

double cConditionsPercent::PercentToFactor(double percent) const
{
    // 15 gives 0.85. 100 gives 0.0 and -5 gives 1.05; unless accepted, both become 1.0.
    const double factor = (100.0 - percent) * 0.01;
    if (!m_accept && (factor <= 0.0 || factor > 1.0))
        return 1.0;
    return factor;
}

double cConditionsPercent::FactorToPercent(double factor) const
{
    // 0.85 gives 15. A factor of 0.0 gives 100, which is out of range too.
    const double percent = 100.0 - factor * 100.0;
    if (!m_accept && (percent < 0.0 || percent >= 100.0))
        return 0.0;
    return percent;
}

QString PercentText(double value, unsigned decimals)
{
    const double rounded = RoundTo(value, decimals);
    const QLocale locale = NumberLocale();
    // "-0" would read as a discount typed by the user.
    return locale.toString(rounded == 0.0 ? 0.0 : rounded, 'g', 15);
}
