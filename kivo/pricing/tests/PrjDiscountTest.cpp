// Project discounts: defaults from the settings, net prices with activated and own positions,
// their rounding, the errors of unknown discount types, and the texts print forms show.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "platform/testing/TestHome.h"
#include "shared/ClsProgIniFile.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// A custom article of the given unit price (exchange rate 1 by default).
std::unique_ptr<cHKProgPrjEleCustom> Priced(double price, double quantity = 1.0)
{
    auto record = std::make_unique<cHKProgPrjEleCustom>();
    record->SetCustomData(cHKProgCustomData(price, QStringLiteral("x"), nullptr));
    record->SetQuantity(quantity);
    return record;
}

void SetOwn(cHKProgProjectElement& record, int position, const cDiscount& discount)
{
    // Changes a copy of the whole set and writes it back, so the other position keeps its
    // discount.
    cDiscounts discounts = record.GetDiscounts();
    discounts.set(position, discount);
    record.SetDiscounts(discounts);
}

} // namespace

TEST(PrjDiscount, DefaultsComeFromTheUserSettings)
{
    {
        // Built before any setting is written, so it shows the built-in factors.
        const cPrjDiscountData defaults;
        EXPECT_EQ(defaults.GetReductionGlobal(), 0.85);
        EXPECT_EQ(defaults.GetReduction(0), 1.0);
        EXPECT_EQ(defaults.GetReduction(1), 1.0);
        EXPECT_TRUE(defaults.IsActivated(0) && defaults.IsActivated(1));
        auto record = Priced(1000.0, 2.0);
        // 1000 * 2 * 0.85 = 1700. The text gives the reduction in percent, and the two positions
        // with a factor of 1.0 add nothing to it.
        EXPECT_DOUBLE_EQ(defaults.CalcNetPrice(*record), 1700.0);
        EXPECT_EQ(defaults.GetDiscountsText(*record), QStringLiteral("15"));
    }
    platform::IniFile* ini = cProgIniFileUAC().GetIniFile();
    {
        // The batch ends with this block, before the settings are read back below.
        platform::IniFile::WriteBatch batch(*ini);
        ini->WriteString(QStringLiteral("user"), QStringLiteral("ReductionGlobal"), QStringLiteral("0.8"));
        ini->WriteString(QStringLiteral("user"), QStringLiteral("ReductionGlobal2"), QStringLiteral("0.9"));
        ini->WriteString(QStringLiteral("user"), QStringLiteral("ReductionGlobal3"), QStringLiteral("0.95"));
    }
    const cPrjDiscountData stored;
    EXPECT_EQ(stored.GetReductionGlobal(), 0.8);
    EXPECT_EQ(stored.GetReduction(0), 0.9);
    EXPECT_EQ(stored.GetReduction(1), 0.95);
    // Removes the keys again, so that later tests which build default data find the built-in
    // factors.
    for (const char* key : {"ReductionGlobal", "ReductionGlobal2", "ReductionGlobal3"})
        ini->DeleteKey(QStringLiteral("user"), QString::fromLatin1(key));
}

TEST(PrjDiscount, NetPriceAppliesTheProjectOrTheRecordsOwnPositions)
{
    struct Case {
        bool activated0, activated1;
        cDiscount own0, own1;
        double net;
    };
    // An activated position uses the project's factor and ignores the record's own discount;
    // otherwise the own one counts. All rows start from 1000 * 2 * 0.85 = 1700, and position 0 is
    // applied before position 1. In the second row this gives (1700 + 50) * 0.8 = 1400; the other
    // order would give 1410.
    const Case cases[] = {
        {true, true, cDiscount(50.0, 1, 0), cDiscount(0.5, 2, 0), 1700.0 * 0.9 * 0.8},
        {false, true, cDiscount(50.0, 1, 0), cDiscount(), (1700.0 + 50.0) * 0.8}, // the amount once per record
        {false, true, cDiscount(-5.0, 1, 0), cDiscount(), (1700.0 - 5.0) * 0.8},  // also when not active
        {true, false, cDiscount(), cDiscount(0.9, 2, 0), 1700.0 * 0.9 * 0.9},
        {false, false, cDiscount(1.0, 2, 0), cDiscount(1.2, 2, 0), 1700.0 * 1.2}, // a factor of 1.0 counts too
    };
    for (const Case& c : cases) {
        // The factors are the global one, then those of positions 0 and 1.
        const cPrjDiscountData project(0.85, 0.9, 0.8, c.activated0, c.activated1);
        auto record = Priced(1000.0, 2.0);
        SetOwn(*record, 0, c.own0);
        SetOwn(*record, 1, c.own1);
        EXPECT_DOUBLE_EQ(project.GetNetPrice(*record), c.net) << c.activated0 << c.activated1;
    }
}

TEST(PrjDiscount, UnknownAndNotCalculableRecordDiscountsRaiseOnlyWhenUsed)
{
    auto record = Priced(100.0);
    SetOwn(*record, 1, cDiscount(1.0, 0, 0));
    // The own discount at position 1 has the unknown type 0, but the position is activated, so it
    // is never looked at: 100 * 0.5 = 50.
    EXPECT_DOUBLE_EQ(cPrjDiscountData(1.0, 1.0, 0.5, true, true).CalcNetPrice(*record), 50.0);
    for (std::int16_t type : {0, 4, 7}) {
        SetOwn(*record, 1, cDiscount(1.0, type, 0));
        try {
            // Position 1 is switched off here, which brings the record's own discount of unknown
            // type into the calculation.
            cPrjDiscountData(1.0, 1.0, 1.0, true, false).GetNetPriceAcc(*record);
            ADD_FAILURE() << "type " << type;
        } catch (const eHKProgError& e) {
            e.MarkHandled();
            EXPECT_EQ(e.Code(), 1002);
            EXPECT_EQ(e.TechnicalText(), QStringLiteral("rabatttype not defined"));
            EXPECT_EQ(e.Caption(), QString::fromUtf8("Ungültiger Rabatt"));
        }
    }
    // Type 3 is a known type that forbids calculating, so it raises its own error class and code
    // instead of 1002.
    SetOwn(*record, 1, cDiscount(1.0, 3, 0));
    // The inner handler marks the error and checks its code, then throws it on unchanged, so that
    // the macro can still check its class.
    EXPECT_THROW(
        try { cPrjDiscountData(1.0, 1.0, 1.0, true, false).GetNetPriceRad(*record); } catch (const eHKProgError& e) {
            e.MarkHandled();
            EXPECT_EQ(e.Code(), 2001);
            throw;
        },
        eHKProgCalcErrorNoCalcAllowed);

    // Default project data has both positions activated, so no own discount is involved: the
    // refusal comes from this kind of element itself.
    cHKProgPrjEleDSP panel;
    EXPECT_THROW(
        try { cPrjDiscountData().CalcNetPrice(panel); } catch (const eHKProgError& e) {
            e.MarkHandled();
            throw;
        },
        eHKProgCalcErrorNoCalcAllowed);
}

TEST(PrjDiscount, RoundedNetPrices)
{
    // With all factors at 1.0, rounding is the only thing that can change the price.
    const cPrjDiscountData plain(1.0, 1.0, 1.0, true, true);
    struct Case {
        double price, rad, acc;
    };
    // Rad rounds to whole units with halves away from zero, so 1234.5 gives 1235 and -0.5 gives
    // -1. Acc rounds to two decimals: 12.346 becomes 12.35 and 12.344 becomes 12.34.
    const Case cases[] = {{1234.5, 1235.0, 1234.5},
                          {-0.5, -1.0, -0.5},
                          {12.346, 12.0, 12.35},
                          {12.344, 12.0, 12.34},
                          {1234567.89, 1234568.0, 1234567.89}};
    for (const Case& c : cases) {
        auto record = Priced(c.price);
        EXPECT_EQ(plain.GetNetPriceRad(*record), c.rad) << c.price;
        EXPECT_EQ(plain.GetNetPriceAcc(*record), c.acc) << c.price;
        // The custom price follows the two-decimal rounding, not the whole units.
        EXPECT_EQ(plain.GetNetPriceCustom(*record), c.acc) << c.price;
        EXPECT_EQ(plain.CalcNetPrice(*record), c.price) << "unrounded";
    }
}

TEST(PrjDiscount, HasDiscountAndItsTexts)
{
    // Fixes the decimal point in the expected texts, whatever the locale of the machine.
    kivotest::LocaleScope locale(QLocale::c());
    auto record = Priced(100.0);
    const cPrjDiscountData project(0.85, 1.0, 0.9, true, true);
    EXPECT_FALSE(project.HasDiscount(*record, 0));
    EXPECT_TRUE(project.HasDiscount(*record, 1));
    // The global 0.85 gives 15 and position 1 gives 10; position 0 has a factor of 1.0 and is left
    // out, without an empty place between the plus signs.
    EXPECT_EQ(project.GetDiscountsText(*record), QStringLiteral("15+10"));

    struct Own {
        cDiscount discount;
        bool has;
    };
    // Both positions are switched off, so the answers below depend on the record's own discounts.
    const cPrjDiscountData own(0.875, 1.0, 1.0, false, false);
    // An amount of 0.0 and a factor of 1.0 are no discount. Type 3 counts as one although it
    // cannot be calculated, and the unknown type 0 does not; asking raises no error for either.
    const Own owns[] = {{cDiscount(0.5, 1, 0), true},  {cDiscount(0.0, 1, 0), false}, {cDiscount(0.95, 2, 0), true},
                        {cDiscount(1.0, 2, 0), false}, {cDiscount(1.0, 3, 0), true},  {cDiscount(0.5, 0, 0), false}};
    for (const Own& o : owns) {
        SetOwn(*record, 1, o.discount);
        EXPECT_EQ(own.HasDiscount(*record, 1), o.has) << o.discount.GetType() << " " << o.discount.GetValue();
    }
    SetOwn(*record, 1, cDiscount(0.95, 2, 0));
    // 0.875 gives 12.5 and 0.95 gives 5, so decimals appear only where they are needed.
    EXPECT_EQ(own.GetDiscountsText(*record), QStringLiteral("12.5+5"));

    struct Text {
        double factor;
        int decimals;
        bool sign;
        const char* text;
    };
    // The percentage is (1 - factor) * 100, which makes a surcharge negative: 1.05 gives -5. Here
    // the decimals are fixed, so zeros are kept as in 15.0. Five decimals are used as asked, but 7
    // and -1 both end up with six, and the last flag adds the percent sign.
    const Text texts[] = {{0.85, 1, false, "15.0"},
                          {0.875, 2, true, "12.50%"},
                          {1.05, 0, false, "-5"},
                          {0.5, 1, false, "50.0"},
                          {0.8765432, 7, false, "12.345680"},
                          {0.8765432, 5, false, "12.34568"},
                          {0.8765432, -1, false, "12.345680"}};
    for (const Text& t : texts) {
        SetOwn(*record, 0, cDiscount(t.factor, 1, 0)); // an amount is shown like a factor
        EXPECT_EQ(own.GetDiscountPercentText(*record, 0, t.decimals, t.sign), QString::fromLatin1(t.text))
            << t.factor << " " << t.decimals;
    }
}
