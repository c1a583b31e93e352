#pragma once
// A price modifier as a value: an amount added (type 1), a factor applied (type 2, 1.0 changes
// nothing), or a mark that the price cannot be calculated (type 3, any use raises
// eHKProgCalcErrorNoCalcAllowed). Type 0 and every other value change nothing. The sub-type is
// copied and compared, never interpreted.

#include <QString>
#include <cstdint>

namespace platform::db {
class DataSet;
}

// Raises eHKProgCalcErrorNoCalcAllowed with the texts of a price the catalogue marks as not
// calculable.
[[noreturn]] void RaiseNoCalcAllowed();

class cDiscount {
public:
    // The neutral discount: factor 1.0.
    cDiscount() = default;
    // A value above 100000 is taken as 1.0; type and sub-type stay.
    cDiscount(double value, std::int16_t type, std::int16_t sub);
    // The surcharge of the data set's current row from a value and a mode column (names as the
    // database spells them): mode 1 an amount and 3 not calculable, both with the stored value;
    // mode 2 a percentage that becomes a factor (22 -> 1.22); any other mode the neutral
    // discount. A missing column raises the data set's error.
    cDiscount(const platform::db::DataSet& row, const QString& valueColumn, const QString& typeColumn);
    cDiscount(const cDiscount&) = default;
    cDiscount& operator=(const cDiscount&) = default;
    virtual ~cDiscount() = default;

    double GetValue() const { return m_value; }
    std::int16_t GetType() const { return m_type; }
    std::int16_t GetSub() const { return m_sub; }

    // Whether the discount changes a price: an amount above 0, a factor outside 0.9999..1.0001.
    bool IsActive() const;
    // The change the discount makes to `price` (for a factor only the increase, so surcharges on
    // one base price can be summed).
    double GetDelta(double price) const;
    double ApplyTo(double price) const;

    // Same type and sub-type, values within 0.0001.
    bool operator==(const cDiscount& other) const;
    bool operator!=(const cDiscount& other) const { return !(*this == other); }

private:
    double m_value = 1.0;
    std::int16_t m_type = 2;
    std::int16_t m_sub = 0;
};

// The two discount positions (0 and 1) of a project record; a new set holds two neutral
// discounts. Any other position raises eHKProgError (code 0) and changes nothing.
class cDiscounts {
public:
    cDiscounts() = default;
    cDiscounts(const cDiscounts&) = default;
    cDiscounts& operator=(const cDiscounts&) = default;
    virtual ~cDiscounts() = default;

    static int Count() { return 2; }
    const cDiscount& get(int index) const;
    void set(int index, const cDiscount& discount);
    void Reset();

private:
    cDiscount m_entries[2];
};
