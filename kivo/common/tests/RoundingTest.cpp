#include "kivo/common/Rounding.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Rounding, RoundToModeTable)
{
    struct Case {
        double value;
        unsigned decimals;
        int mode;
        double expected;
    };
    const Case cases[] = {
        // Decimal inputs whose double lies below the half still round up.
        {2.675, 2, 0, 2.68},
        {1.005, 2, 0, 1.01},
        {-1.005, 2, 0, -1.01},
        {0.125, 2, 0, 0.13},
        {9.996, 2, 0, 10.00},
        {0.99999, 2, 0, 1.00},
        {0.0049, 2, 0, 0.00},
        {123456.785, 2, 0, 123456.79},
        {7.0, 0, 0, 7.0},
        {7.5, 0, 0, 8.0},
        {-7.5, 0, 0, -8.0},
        // Mode 1 rounds positive values at 6, negative at 5; only the first dropped digit counts.
        {1.25, 1, 1, 1.2},
        {1.26, 1, 1, 1.3},
        {1.251, 1, 1, 1.2},
        {-1.25, 1, 1, -1.3},
        // Mode 2 the other way round.
        {1.25, 1, 2, 1.3},
        {-1.25, 1, 2, -1.2},
        // Mode 3 ends on 0 or 5.
        {1.024, 2, 3, 1.00},
        {1.026, 2, 3, 1.05},
        {1.074, 2, 3, 1.05},
        {1.075, 2, 3, 1.10},
        {1.98, 2, 3, 2.00},
        {9.98, 2, 3, 10.00},
        // Modes above 3 cut.
        {1.239, 2, 7, 1.23},
        {-1.239, 2, 7, -1.23},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToMode(c.value, c.decimals, c.mode), c.expected)
            << c.value << " decimals " << c.decimals << " mode " << c.mode;
    EXPECT_DOUBLE_EQ(RoundTo(2.675, 2), 2.68);
}

TEST(Rounding, MoreThanAThousandDecimalsCountAsAThousand)
{
    EXPECT_DOUBLE_EQ(RoundTo(2.675, 5000), 2.675);
    EXPECT_DOUBLE_EQ(RoundTo(-0.1, unsigned(-2)), -0.1); // a negative count arrives as a huge one
    EXPECT_DOUBLE_EQ(RoundTo(1e300, 2), 1e300);
}

TEST(Rounding, RoundToIntHalvesAwayFromZero)
{
    const std::pair<double, int> cases[] = {
        {2.5, 3},
        {2.4999, 2},
        {0.5, 1},
        {0.0, 0},
        {-0.5, -1},
        {-2.5, -3},
        {-2.4, -2},
        {-2.6, -3},
        {-2.0, -2},
        {-3.0, -3},
        {-2.00005, -2},
        {1e12, INT_MAX},
        {-1e12, INT_MIN},
        // Around the ends of the range and just below a half.
        {2147483646.5, INT_MAX},
        {2147483646.4, 2147483646},
        {2147483647.0, INT_MAX},
        {2147483647.6, INT_MAX},
        {0.49999999999999994, 0},
        // Just below and at halves, where a half added to the value would round in the sum.
        {0.5, 1},
        {0.25000000000000006, 0},
        {1.4999999999999998, 1},
        {1.5, 2},
        {3.4999999999999996, 3},
        {1073741823.4999999, 1073741823},
        {1073741823.5, 1073741824},
        {2147483646.4999998, 2147483646},
        {-0.0, 0},
        {4503599627370497.0, INT_MAX},
        {std::nan(""), 0},
    };
    for (auto [value, expected] : cases) {
        EXPECT_EQ(RoundToInt(value), expected) << value;
        EXPECT_EQ(RoundToLong(value), expected) << value;
        // The short way for values known not to be negative rounds them the same.
        if (value >= 0) {
            EXPECT_EQ(RoundNonNegativeToInt(value), expected) << value;
        }
    }
}

TEST(Rounding, ToleranceComparisons)
{
    EXPECT_FALSE(IsNearZero(0.0001));
    EXPECT_TRUE(IsNearZero(0.00009));
    EXPECT_TRUE(IsNearZero(-0.00009));
    EXPECT_TRUE(IsNotNearZero(-0.0001));
    EXPECT_TRUE(IsAbsBelow(-2.0, 2.1));
    EXPECT_FALSE(IsAbsBelow(2.0, 2.0));
}

TEST(Rounding, RoundByMode)
{
    EXPECT_DOUBLE_EQ(RoundByMode(12.34, 2), 12.35);
    EXPECT_DOUBLE_EQ(RoundByMode(12.32, 2), 12.30);
    EXPECT_DOUBLE_EQ(RoundByMode(12.325, 2), 12.35);
    EXPECT_DOUBLE_EQ(RoundByMode(-12.34, 2), -12.35);
    EXPECT_DOUBLE_EQ(RoundByMode(12.5, 1), 13);
    EXPECT_DOUBLE_EQ(RoundByMode(12.34, 0), 12.34);
    EXPECT_DOUBLE_EQ(RoundByMode(12.34, 3), 12.34);
    EXPECT_DOUBLE_EQ(RoundByMode(12.34, 9), 12.34);
}

TEST(Rounding, HexToInt)
{
    EXPECT_EQ(HexToInt(u"1A2b", 8), 6699);
    EXPECT_EQ(HexToInt(u"00FF:12", 8), 255);
    EXPECT_EQ(HexToInt(u"G1", 8), 0);
    EXPECT_EQ(HexToInt(u"12345678", 4), 4660);
    EXPECT_EQ(HexToInt(u"", 8), 0);
    EXPECT_EQ(HexToInt(QStringView(u"12\0"
                                   "34",
                                   5),
                       8),
              0x12);
    EXPECT_EQ(HexToInt(u"0000000D", 8), 13);
}
