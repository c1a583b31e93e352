// Record prices: the radiator's price chain from its data record, executions, colour and
// connection surcharges and the maker's colour factor; the makers' rounding and the exchange
// rate; accessory and custom prices; prices that cannot be calculated.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/project/RecordPrice.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <gtest/gtest.h>

namespace {

// The order must match the 24 values of each inserted row. The last two columns hold the surcharge
// and the mode that says how to read it.
const QString kPriceDispatchColumns = QStringLiteral(
    "(HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, BeiWasserHK, BeiElektroWasserHK, BeiElektroHK, "
    "MussGewaehltWerden, ZusatzInfoNoetig, SkizzeNoetig, AusfGruppenNr, AnschlussgruppenNr, BefMatGruppenNr, "
    "Minimalanzahl, Maximalanzahl, MinLaenge, MaxLaenge, Ausschlussnummer, Leistungsabweichung, Grundpreis, "
    "PauschalMinimalPreis, AusfuehrungsTyp, Mehrpreis, MehrpreisMode)");

// Makers 1 to 4 round by modes 1, 2, 3 and an unknown one; maker 1 has a colour-factor row of
// 1.15 for product group 12 and a broken one (an amount) for group 13.
QString PriceRows()
{
    // The two dispatch rows differ in product group and final mode. A value of 15 with mode 2 is a
    // percentage and yields the factor 1.15; with mode 1 it is an amount, which cannot serve as a
    // factor.
    return QStringLiteral("INSERT INTO HERSTELLER VALUES (1, NULL, 0, 1), (2, NULL, 0, 2), (3, NULL, 0, 3), (4, NULL, 0, 7);"
                          "INSERT INTO Ausfuehrungszuteilung ")
         + kPriceDispatchColumns + QStringLiteral(R"SQL( VALUES
  (1, 12, 1, 8, 1,1,1,0,0,0, 0, 0,0,0,0,0,0,0, 0,0,0, 9999, 15, 2),
  (1, 13, 1, 8, 1,1,1,0,0,0, 0, 0,0,0,0,0,0,0, 0,0,0, 9999, 15, 1);
INSERT INTO Ausfuehrungszuteilungtext VALUES
  (1, 12, 1, 8, 1, 'ZN', 'Pentor', ''), (1, 13, 1, 8, 1, 'ZN', 'Pentor', '');
)SQL");
}

// Gives each test the maker rows above and an exchange rate of 1, so prices come out in the units
// of the record unless a test sets another rate.
class RecordPrice : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        Open(PriceRows());
        SetExchangeRate(1.0);
    }
    void TearDown() override
    {
        // A test may end with another rate, such as 2.0, so it is put back while the base fixture
        // is still up.
        SetExchangeRate(1.0);
        CacheTest::TearDown();
    }
    static void SetExchangeRate(double rate) { cWaehrung(QStringLiteral("CHF"), 0, 2, rate).Write(); }

    // Radiator data whose base price is `base` (all in the radiator part).
    static cHKProgRadData& Radiator(cHKProgPrjEleRad& record, int maker, double base, int productGroup = 12)
    {
        // Creates the heating record, which makes it the one that prices are calculated from. The
        // reference returned below belongs to the caller's record and must not outlive it.
        cHKDataRecord& r = record.GetRadData().GetHeatingData();
        r.Producer = std::uint16_t(maker);
        r.ProductGroup = std::uint16_t(productGroup);
        r.PriceRadiator = base;
        return record.GetRadData();
    }

    static cHKFarbe Colour(const cDiscount& surcharge, int flag)
    {
        return cHKFarbe(QStringLiteral("c"), QStringLiteral("c"), surcharge, 0, flag);
    }

    static cHKProgExecution Execution(const cDiscount& surcharge, double priceFix, double pricePerUnit)
    {
        return cHKProgExecution(cConstructionDispatchKey(1, 12, 1, 1, 1), QStringLiteral("e"), surcharge, QString(), priceFix,
                                pricePerUnit, 0.0, 0);
    }

    // Runs f and expects it to refuse the calculation. A normal return is reported as a failure,
    // and an exception of an unrelated type leaves the helper and fails the test through the
    // framework.
    template <class F>
    static void ExpectNotCalculable(F&& f, const char* technicalText = "calculation not allowed because of database definition")
    {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const eHKProgCalcErrorNoCalcAllowed& e) {
            e.MarkHandled();
            EXPECT_EQ(e.Code(), 2001);
            EXPECT_EQ(e.TechnicalText(), QString::fromLatin1(technicalText));
        }
    }
};

} // namespace

TEST_F(RecordPrice, RoundingModesThenTheExchangeRate)
{
    struct Case {
        int maker;
        double rate;
        double base;
        double price;
    };
    // At a rate of 0.9, a base of 1000.49 ends at 900 for mode 1 (whole units), 900.45 for mode 2
    // (steps of 0.05) and 900.441 for mode 3 (not rounded). The unknown mode of maker 4 and the
    // missing row of maker 9 both fall back to whole units. Halves go away from zero: 10.5 becomes
    // 11 and -10.5 becomes -11.
    const Case cases[] = {
        {1, 1.0, 1000.0, 1000.0},
        {1, 0.9, 1000.49, 900.0},
        {2, 0.9, 1000.49, 900.45},
        {3, 0.9, 1000.49, 900.441},
        {2, 1.0, 12.32, 12.3},
        {2, 1.0, 12.33, 12.35},
        {4, 1.0, 10.5, 11.0},
        {9, 1.0, 10.5, 11.0},
        {1, 1.0, -10.5, -11.0},
        // A large price keeps every digit where the maker does not round it.
        {3, 1.0, 1234567.89, 1234567.89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maker << " " << c.base << " x " << c.rate);
        SetExchangeRate(c.rate);
        cHKProgPrjEleRad record;
        Radiator(record, c.maker, c.base);
        EXPECT_DOUBLE_EQ(record.GetPrice(), c.price);
    }
    cHKProgPrjEleRad exact;
    SetExchangeRate(1.0);
    Radiator(exact, 3, 1234567.89);
    // Compared exactly, not within a few units in the last place: with no rounding and a rate of
    // 1, not one bit of the price may change.
    EXPECT_EQ(exact.GetPrice(), 1234567.89);
}

TEST_F(RecordPrice, RadiatorWithoutCalculatedDataCostsNothing)
{
    SetExchangeRate(0.0); // not asked
    cHKProgRadData data;
    EXPECT_EQ(CalcRadPrice(&data), 0.0);
    // The price must check for a record before asking for the calculated data, because that getter
    // would create an empty heating record.
    EXPECT_FALSE(data.HasData());
    EXPECT_EQ(CalcRadPrice(nullptr), 0.0);
}

TEST_F(RecordPrice, BasePriceSumsEveryPart)
{
    cHKProgRadData data;
    cHKDataRecord& r = data.GetHeatingData();
    double* parts[] = {
        &r.PriceFix,    &r.PriceRadiator,    &r.PriceAccession,       &r.PriceAccessionSystem, &r.PriceDimension,
        &r.PriceWeight, &r.PriceSpecialLen,  &r.PriceInBetweenHeight, &r.PriceInBetweenLen,    &r.PriceElectroPart,
        &r.PriceColor,  &r.PriceControlType, &r.PriceVentilation,     &r.PriceDraining,        &r.PriceSpecialAxisDistance,
        &r.PriceValve};
    double value = 1.0;
    // Each part gets its own power of two, so the 16 parts add up to 65535 and a part left out
    // shows by its value: without the fourth, the sum would be 65527.
    for (double* part : parts) {
        *part = value;
        value *= 2.0;
    }
    // 3 units at 100000 add 300000, well above the sum of the parts, so the two contributions
    // cannot be confused.
    r.PricePerUnit = 100000.0;
    r.LinkCount = 3;
    EXPECT_EQ(CalcRadBasePrice(data), 65535.0 + 300000.0);
}

TEST_F(RecordPrice, ExecutionsAddSurchargeOnTheReferenceFixedAndPerUnitParts)
{
    cHKProgPrjEleRad record;
    cHKProgRadData& data = Radiator(record, 1, 400.0);
    cHKDataRecord& r = data.GetHeatingData();
    r.PriceFix = 100.0;
    r.PricePerUnit = 10.0;
    r.LinkCount = 10;
    r.Len = 1200;
    r.PriceValve = 1000.0; // not in the reference
    EXPECT_EQ(CalcExecutionsPrice(data), 0.0);
    // Pricing data without executions must not create an empty list.
    EXPECT_FALSE(data.HasExecutions());

    struct Case {
        cDiscount surcharge;
        double priceFix, pricePerUnit;
        int composition;
        double expected;
    };
    // Mode 2 is a factor and mode 1 an amount. A factor of 1.00005 is close enough to 1 to count
    // as none; taken literally it would add 0.03 on the reference of 600.
    const Case cases[] = {
        {cDiscount(1.10, 2, 0), 0.0, 0.0, 1, 60.0}, // 10 % of 100 + 400 + 10 x 10
        {cDiscount(1.10, 2, 0), 5.0, 0.0, 1, 65.0},
        {cDiscount(25.0, 1, 0), 0.0, 0.0, 1, 25.0},
        {cDiscount(1.00005, 2, 0), 0.0, 0.0, 1, 0.0}, // inactive
        {cDiscount(), 0.0, 50.0, 2, 60.0},            // per metre on 1200 mm
        {cDiscount(), 0.0, 50.0, 4, 60.0},
        {cDiscount(), 0.0, 50.0, 1, 500.0}, // per section
        {cDiscount(), 0.0, 50.0, 3, 500.0},
        {cDiscount(), 0.0, 50.0, 0, 0.0},
        {cDiscount(), 0.0, 50.0, 5, 0.0},
    };
    for (const Case& c : cases) {
        // The composition decides what a unit is: codes 2 and 4 go by length, 50 x 1200 / 1000 =
        // 60, codes 1 and 3 by the number of sections, 50 x 10 = 500. With codes 0 and 5 the price
        // per unit adds nothing.
        r.CompositionCode = std::uint16_t(c.composition);
        data.SetExecutions({Execution(c.surcharge, c.priceFix, c.pricePerUnit)});
        EXPECT_DOUBLE_EQ(CalcExecutionsPrice(data), c.expected) << c.composition << " " << c.surcharge.GetValue();
    }
    // Several executions each take the same reference.
    r.CompositionCode = 0;
    // 60 + 60 = 120. If the second execution were taken on a price already raised by the first,
    // the result would be 126.
    data.SetExecutions({Execution(cDiscount(1.10, 2, 0), 0, 0), Execution(cDiscount(1.10, 2, 0), 0, 0)});
    EXPECT_DOUBLE_EQ(CalcExecutionsPrice(data), 120.0);

    // Mode 3 refuses the calculation even though its value of 1.0 would count as inactive for a
    // factor.
    data.SetExecutions({Execution(cDiscount(1.0, 3, 0), 0, 0)});
    ExpectNotCalculable([&] { CalcExecutionsPrice(data); });
}

TEST_F(RecordPrice, ColourAndConnectionSurchargesAreTakenOnTheBasePrice)
{
    cHKProgPrjEleRad record;
    cHKProgRadData& data = Radiator(record, 3, 500.0);
    EXPECT_EQ(CalcMainColorSurcharge(&data, 500.0), 0.0);
    EXPECT_EQ(CalcConnectionSurcharge(&data, 500.0), 0.0);
    data.SetMainColor(Colour(cDiscount(1.10, 2, 0), 0));
    data.SetSecondColor(Colour(cDiscount(2.0, 2, 0), 0)); // no surcharge of its own
    data.GetConnection().SetAddPrice(cDiscount(25.0, 1, 0));
    EXPECT_DOUBLE_EQ(CalcMainColorSurcharge(&data, 500.0), 50.0);
    EXPECT_DOUBLE_EQ(CalcConnectionSurcharge(&data, 500.0), 25.0);
    // 500 plus 10 % (50) plus the flat 25. If the second colour's factor of 2.0 counted, it would
    // add another 500.
    EXPECT_DOUBLE_EQ(record.GetPrice(), 575.0);

    data.GetConnection().SetAddPrice(cDiscount(0.0, 3, 0));
    ExpectNotCalculable([&] { record.GetPrice(); });

    // With neither a heating nor a cooling record there is no surcharge, even though a colour is
    // set and a base price is passed in.
    cHKProgRadData noRecord;
    noRecord.SetMainColor(Colour(cDiscount(1.10, 2, 0), 0));
    EXPECT_EQ(CalcMainColorSurcharge(&noRecord, 500.0), 0.0);
}

TEST_F(RecordPrice, TheMakersColourFactorAppliesToAZnColourOnly)
{
    cHKProgPrjEleRad record;
    cHKProgRadData& data = Radiator(record, 3, 1000.0);
    // Asking for the factor has a side effect: it gives the data a default main colour, which
    // lacks the flag and so leaves the factor at 1.
    EXPECT_EQ(CalcPentorColorFactor(data), 1.0);
    EXPECT_TRUE(data.HasMainColor()); // the default colour was given
    data.SetMainColor(Colour(cDiscount(), cHKFarbe::FlagZn));
    // Maker 3 has no row: the factor stays.
    EXPECT_EQ(CalcPentorColorFactor(data), 1.0);

    cHKProgPrjEleRad pentor;
    cHKProgRadData& zn = Radiator(pentor, 1, 1000.0);
    zn.GetHeatingData().PriceFix = 0.0;
    zn.SetMainColor(Colour(cDiscount(), cHKFarbe::FlagZn));
    EXPECT_DOUBLE_EQ(CalcPentorColorFactor(zn), 1.15);
    EXPECT_DOUBLE_EQ(pentor.GetPrice(), 1150.0);

    // A second colour with the flag is enough.
    cHKProgPrjEleRad second;
    cHKProgRadData& two = Radiator(second, 1, 1000.0);
    two.SetSecondColor(Colour(cDiscount(), cHKFarbe::FlagZn));
    EXPECT_DOUBLE_EQ(CalcPentorColorFactor(two), 1.15);

    cHKProgPrjEleRad broken;
    // Product group 13 leads to the row holding an amount. The refusal has the usual code but a
    // technical text of its own.
    cHKProgRadData& amount = Radiator(broken, 1, 1000.0, 13);
    amount.SetMainColor(Colour(cDiscount(), cHKFarbe::FlagZn));
    ExpectNotCalculable([&] { broken.GetPrice(); }, "unknown pentor definition detected");
}

TEST_F(RecordPrice, AccessoriesRoundToTwentiethsAndCustomArticlesNotAtAll)
{
    SetExchangeRate(2.0);
    struct Case {
        const cDiscount* surcharge;
        double expected;
    };
    // A factor of 1 must give the same price as no surcharge at all.
    const cDiscount inactive(1.0, 2, 0), factor(1.1, 2, 0), amount(0.5, 1, 0);
    // The surcharge comes first, then rounding to 0.05, then the rate. For the amount: 12.32 + 0.5
    // = 12.82, rounded to 12.80, times 2 is 25.60. Applying the rate before rounding would give
    // 25.65.
    const Case cases[] = {{nullptr, 24.6}, {&inactive, 24.6}, {&factor, 27.1}, {&amount, 25.6}};
    for (const Case& c : cases) {
        cHKProgPrjEleAcc record;
        record.GetAccData() = cHKProgAccData(5, 12.32, QStringLiteral("A"), QStringLiteral("a"), nullptr);
        if (c.surcharge)
            record.GetAccData().SetAddPrice(*c.surcharge);
        EXPECT_DOUBLE_EQ(record.GetPrice(), c.expected);
    }
    cHKProgAccData notCalculable(5, 12.32, QString(), QString(), nullptr);
    notCalculable.SetAddPrice(cDiscount(1.0, 3, 0));
    ExpectNotCalculable([&] { CalcAccPrice(&notCalculable); });

    cHKProgPrjEleCustom custom;
    custom.SetCustomData(cHKProgCustomData(12.345, QStringLiteral("c"), nullptr));
    // Just the rate is applied: 12.345 x 2. Rounding to twentieths first would give 24.70.
    EXPECT_DOUBLE_EQ(custom.GetPrice(), 24.69);

    cHKProgPrjEleDSP panel;
    // A panel has no price of its own, and asking for one is refused with the same error as a
    // surcharge that cannot be calculated.
    ExpectNotCalculable([&] { panel.GetPrice(); });
}

TEST_F(RecordPrice, AccessoriesOfAnUnknownMakerRoundToWholeUnits)
{
    Execute(QStringLiteral("DELETE FROM HERSTELLER WHERE Nr = 1"));
    // Cleared after the deletion, because a maker row read earlier could otherwise still be
    // answered from the cache.
    GetQK97Cache().clear();
    const cHKProgAccData data(5, 12.32, QString(), QString(), nullptr);
    // The data names no maker, yet the price depends on the row of maker 1: with it 12.32 is
    // rounded to twentieths, without it to 12.
    EXPECT_EQ(CalcAccPrice(&data), 12.0);
}
