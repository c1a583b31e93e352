/*
 * Turns a stored price modifier into a change of price. ApplyTo and GetDelta both ask IsActive
 * first, so the decision whether a modifier counts at all is made in one place, and a price marked
 * as not calculable raises there before anything is computed. The pair class guards both accessors
 * with the same index test.
 */
#include "kivo/common/values/ClsDiscount.h"

#include "kivo/common/ClsHKProgError.h"
#include "platform/db/Database.h"
#include "kivo/common/Rounding.h"

void RaiseNoCalcAllowed()
{
    throw eHKProgCalcErrorNoCalcAllowed(QStringLiteral("calculation not allowed because of database definition"),
                                        QStringLiteral("unhandled non defined price"), QStringLiteral("fatal"));
}

cDiscount::cDiscount(double value, std::int16_t type, std::int16_t sub)
    : m_value(value > 100000.0 ? 1.0 : value), m_type(type), m_sub(sub)
{
}

cDiscount::cDiscount(const platform::db::DataSet& row, const QString& valueColumn, const QString& typeColumn)
{
    m_type = std::int16_t(row.FieldByName(typeColumn).AsInteger());
    switch (m_type) {
    case 1:
    case 3: m_value = row.FieldByName(valueColumn).AsFloat(); break;
    case 2: m_value = row.FieldByName(valueColumn).AsFloat() * 0.01 + 1; break;
    default:
        // The type is reset along with the value: 1.0 is neutral only as a factor, as an amount it
        // would add 1.
        m_value = 1.0;
        m_type = 2;
        break;
    }
}

bool cDiscount::IsActive() const
{
    switch (m_type) {
    case 1: return m_value > 0;
    // The bounds themselves count as active: 1.0001 changes the price, 1.00005 does not.
    case 2: return m_value <= 0.9999 || m_value >= 1.0001;
    case 3: RaiseNoCalcAllowed();
    default: return false;
    }
}

double cDiscount::GetDelta(double price) const
{
    // An amount of 0 or below ends here, so it never lowers a price.
    if (!IsActive())
        return 0.0;
    switch (m_type) {
    case 1: return m_value;
    // A price of 200 with factor 1.22 gives 44, with factor 0.9 it gives -20.
    case 2: return price * m_value - price;
    case 3: RaiseNoCalcAllowed();
    default: return 0.0;
    }
}

double cDiscount::ApplyTo(double price) const
{
    return IsActive() ? price + GetDelta(price) : price;
}

bool cDiscount::operator==(const cDiscount& other) const
{
    return m_type == other.m_type && m_sub == other.m_sub && IsNearZero(m_value - other.m_value);
}

namespace {

[[noreturn]] void RangeError(const char* operation)
{
    const QString text = QStringLiteral("fatal range error in cDiscounts::") + QLatin1String(operation);
    throw eHKProgError(0, text, text, QStringLiteral("fatal"));
}

} // namespace

const cDiscount& cDiscounts::get(int index) const
{
    if (index != 0 && index != 1)
        RangeError("get");
    return m_entries[index];
}

void cDiscounts::set(int index, const cDiscount& discount)
{
    if (index != 0 && index != 1)
        RangeError("set");
    m_entries[index] = discount;
}

void cDiscounts::Reset()
{
    m_entries[0] = cDiscount();
    m_entries[1] = cDiscount();
}
