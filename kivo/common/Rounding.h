#pragma once
// The program's own rounding, so that values that are decimal to the user come out as on paper:
// 2.675 to two decimals gives 2.68 although the nearest double lies just below the half. Beside it
// the tolerance comparisons the calculations use instead of exact equality, and the reading of
// hexadecimal digits.

#include <QStringView>

#include <climits>
#include <cmath>

namespace rounding_detail {

inline int ClampToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

} // namespace rounding_detail

// RoundToInt of a value at or above 0, for a caller that knows it to be: one test less, which the
// output calculation saves for every search candidate.
inline int RoundNonNegativeToInt(double value)
{
    // Below 0.5 the nearest is 0. From 0.5 up to the range's end a half added and cut off gives
    // the floor plus one for a fraction of a half or more, exactly: the sum stays in the value's
    // binade or lands on a whole number, so it rounds only where the floor does not change (the
    // one value it would get wrong, the double just below 0.5, is taken by the first test). One
    // addition on the way to the result instead of a conversion back and a subtraction.
    if (value < 0.5)
        return 0;
    if (value < double(INT_MAX)) [[likely]]
        return static_cast<int>(value + 0.5);
    return INT_MAX;
}

// Nearest whole number, halves away from zero. Values beyond the 32-bit range give its ends.
// Inline: the output calculation rounds several values for every search candidate.
inline int RoundToInt(double value)
{
    using rounding_detail::ClampToInt;
    // The common case, a value of the range at or above 0, without floor, trunc and the clamp.
    if (value >= 0 && value < double(INT_MAX)) [[likely]]
        return RoundNonNegativeToInt(value);
    const double fl = std::floor(value);
    const double tr = std::trunc(value);
    if (value >= 0)
        return ClampToInt(tr + (value - fl >= 0.5 ? 1.0 : 0.0));
    if (value - fl < 0.0001 && value == tr)
        return ClampToInt(value);
    return ClampToInt(tr - (0.5 >= value - fl ? 1.0 : 0.0));
}
int RoundToLong(double value);

bool IsAbsBelow(double value, double limit);
// |value| < 0.0001
bool IsNearZero(double value);
bool IsNotNearZero(double value);

// RoundToMode with mode 0.
double RoundTo(double value, unsigned decimals);
// Decimal rounding on the digit text of the fraction, written with two digits more than kept so
// the representation error of a decimal input never decides. Only the first dropped digit
// decides, against the threshold of the mode:
//   0, 3  round at 5; mode 3 then sets the last kept digit to 0 or 5 (0-2 -> 0, 3-7 -> 5, 8-9 -> 0
//         and carry)
//   1     at 6 for a positive value, at 5 for a negative one
//   2     at 5 for a positive value, at 6 for a negative one
//   other the dropped digits are cut off.
// More than 1000 decimals count as 1000.
double RoundToMode(double value, unsigned decimals, int mode);
// Mode 1: whole number; mode 2: nearest multiple of 0.05; any other mode: the value unchanged.
double RoundByMode(double value, int mode);

// A printed amount: rounded once to cents (halves away from zero, on the decimal digits); a
// remainder that rounds away is 0, never -0, so it prints as 0.00.
double Cents(double value);
// The fewest decimals, no fewer than `least` and no more than `most`, that show the value as it is
// (14.75 hours print as 14.75 with least 1, 8 hours as 8.0).
int DecimalsOf(double value, int least, int most);

// The leading hexadecimal digits of at most `count` characters (stopping at a NUL or any other
// character) as a number; no digit gives 0.
int HexToInt(QStringView chars, int count);
