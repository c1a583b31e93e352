/*
 * Rounds on decimal digits instead of binary fractions. RoundTo and, through it, Cents and
 * DecimalsOf lead to RoundToMode, which prints the fraction, adjusts its digits and reads the
 * joined text back as a double. The whole-number roundings go to the inline RoundToInt of the
 * header instead. No state is kept between calls.
 */
#include "kivo/common/Rounding.h"

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int RoundToLong(double value)
{
    return RoundToInt(value);
}

bool IsAbsBelow(double value, double limit)
{
    return limit > std::fabs(value);
}

bool IsNearZero(double value)
{
    return IsAbsBelow(value, 0.0001);
}

bool IsNotNearZero(double value)
{
    return !IsNearZero(value);
}

double RoundTo(double value, unsigned decimals)
{
    return RoundToMode(value, decimals, 0);
}

double RoundToMode(double value, unsigned decimals, int mode)
{
    // Infinity and NaN have no digits to work on and go back unchanged.
    if (!std::isfinite(value))
        return value;
    const int n = int(decimals > 1000 ? 1000 : decimals);
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;

    // The fraction with two digits more than kept, rounded by the C run time.
    std::vector<char> buf(size_t(n) + 16);
    // For 2.675 and two decimals the fraction, a little below 0.675, prints as "0.6750"; the
    // digits 6, 7, 5, 0 then round up to 2.68.
    std::snprintf(buf.data(), buf.size(), "%.*f", n + 2, fraction);
    std::vector<int> d(size_t(n) + 2, 0);
    // A fraction like 0.99999 prints as "1.0000" here, so it moves into the whole part and all
    // digits stay 0.
    if (buf[0] == '1') {
        whole += 1;
    } else {
        for (int i = 0; i < n + 2; ++i)
            d[size_t(i)] = buf[size_t(i) + 2] - '0';
    }

    // Adds one to digit i (0-based), carrying to the left and into the whole part.
    const auto carryInto = [&](int i) {
        // With no decimals kept, i starts at -1 and the one goes straight to the whole part.
        for (; i >= 0; --i) {
            if (d[size_t(i)] < 9) {
                ++d[size_t(i)];
                return;
            }
            d[size_t(i)] = 0;
        }
        whole += 1;
    };

    if (mode >= 0 && mode <= 3) {
        int threshold = 5;
        if (mode == 1)
            threshold = negative ? 5 : 6;
        else if (mode == 2)
            threshold = negative ? 6 : 5;
        if (d[size_t(n)] >= threshold)
            carryInto(n - 1);
        if (mode == 3 && n > 0) {
            int& last = d[size_t(n) - 1];
            if (last <= 2) {
                last = 0;
            } else if (last <= 7) {
                last = 5;
            } else {
                last = 0;
                // 1.98 in mode 3: the 8 becomes 0, the 9 before it carries, and the result is
                // 2.00.
                carryInto(n - 2);
            }
        }
    }

    // Whole part and kept digits as one decimal text, so the result is the double nearest to it.
    QByteArray text = QByteArray::number(whole, 'f', 0);
    if (n > 0) {
        text += '.';
        for (int i = 0; i < n; ++i)
            text += char('0' + d[size_t(i)]);
    }
    const double result = std::strtod(text.constData(), nullptr);
    return negative ? -result : result;
}

double RoundByMode(double value, int mode)
{
    switch (mode) {
    case 1: return RoundToInt(value);
    // 1.23 * 20 is 24.6, rounded to 25, which gives 1.25.
    case 2: return RoundToInt(value * 20) / 20.0;
    default: return value;
    }
}

double Cents(double value)
{
    const double rounded = RoundTo(value, 2);
    // -0.0 equals 0.0, so -0.004 gives plain 0.0 here.
    return rounded == 0.0 ? 0.0 : rounded;
}

int DecimalsOf(double value, int least, int most)
{
    for (int decimals = least; decimals < most; ++decimals)
        if (std::fabs(RoundTo(value, unsigned(decimals)) - value) <= 1e-9 * std::max(1.0, std::fabs(value)))
            return decimals;
    // Returned untested, also when `least` is not below `most`.
    return most;
}

int HexToInt(QStringView chars, int count)
{
    quint32 result = 0;
    const qsizetype n = std::min<qsizetype>(chars.size(), count < 0 ? 0 : count);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            break; // also the NUL
        // Unsigned arithmetic wraps without undefined behaviour, so the eight digits FFFFFFE4 come
        // back as -28.
        result = result * 16 + quint32(digit);
    }
    return int(result);
}
