#pragma once
// The two discount factors the purchase conditions give a record: one for each of the record's
// two discount positions. A plain value; the neutral pair changes nothing (1.0 twice).

#include "kivo/common/values/ClsDiscount.h"

#include <array>

class cREKDiscountPair {
public:
    cREKDiscountPair() = default;
    cREKDiscountPair(const cDiscount& first, const cDiscount& second) : m_discounts{first, second} {}

    // Position 0 or 1; any other index is a programming error.
    const cDiscount& operator[](int position) const { return m_discounts.at(size_t(position)); }
    cDiscount& operator[](int position) { return m_discounts.at(size_t(position)); }

    bool operator==(const cREKDiscountPair& other) const
    {
        return m_discounts[0] == other.m_discounts[0] && m_discounts[1] == other.m_discounts[1];
    }

private:
    std::array<cDiscount, 2> m_discounts{cDiscount(1.0, 2, 0), cDiscount(1.0, 2, 0)};
};
