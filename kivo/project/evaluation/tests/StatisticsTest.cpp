// Net prices of single records and the totals of a project: counts, outputs, weights, prices,
// the delivery fee and the charges, worked out by hand for a small project.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/project/evaluation/ClsNettoPreisCalcer.h"
#include "kivo/project/evaluation/ClsOfferCalc.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/tests/CountedCustom.h"
#include "platform/testing/FileAccessWatch.h"
#include "platform/testing/PrintQString.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "shared/ClsProgIniFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<cHKProgPrjEleCustom> CustomArticle(double price, double quantity)
{
    auto record = std::make_unique<cHKProgPrjEleCustom>();
    record->SetCustomData(cHKProgCustomData(price, QStringLiteral("Artikel"), nullptr));
    record->SetQuantity(quantity);
    return record;
}

void SetOwnDiscount(cHKProgProjectElement& record, int position, const cDiscount& discount)
{
    cDiscounts discounts = record.GetDiscounts();
    discounts.set(position, discount);
    record.SetDiscounts(discounts);
}

} // namespace

TEST(NetPrices, OneRecordAtATime)
{
    const cPrjDiscountData discounts(1.0, 1.0, 1.0, true, true);
    cNettoPreisCalcer calcer(discounts);
    EXPECT_EQ(calcer.getNettoPreis(), 0.0);

    auto article = CustomArticle(12.346, 1.0);
    article->accept(calcer);
    EXPECT_DOUBLE_EQ(calcer.getNettoPreis(), 12.35);

    // A ceiling panel has no price; the net price of the record before stays.
    cHKProgPrjEleDSP panel;
    try {
        panel.accept(calcer);
        ADD_FAILURE() << "a ceiling panel was priced";
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 2001);
        EXPECT_EQ(error.TechnicalText(), QStringLiteral("cNettoPreisCalcer::VisitDSP error thrown"));
    }
    EXPECT_DOUBLE_EQ(calcer.getNettoPreis(), 12.35);

    // A radiator without data costs nothing.
    cHKProgPrjEleRad radiator;
    radiator.accept(calcer);
    EXPECT_EQ(calcer.getNettoPreis(), 0.0);
}

TEST(NetPrices, ErrorsOfTheDiscountsPass)
{
    const cPrjDiscountData own(1.0, 1.0, 1.0, false, false);
    cNettoPreisCalcer calcer(own);
    auto notCalculable = CustomArticle(10.0, 1.0);
    SetOwnDiscount(*notCalculable, 1, cDiscount(1.0, 3, 0));
    EXPECT_THROW(
        try { notCalculable->accept(calcer); } catch (const eHKProgError& e) {
            e.MarkHandled();
            throw;
        },
        eHKProgCalcErrorNoCalcAllowed);
    auto undefined = CustomArticle(10.0, 1.0);
    SetOwnDiscount(*undefined, 0, cDiscount(1.0, 0, 0));
    try {
        undefined->accept(calcer);
        ADD_FAILURE() << "an undefined discount type was priced";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 1002);
    }
}

namespace {

struct cOutputs {
    std::uint32_t powerReal, powerNeeded;
    double mass, volume, waterQuantity;
};

void SetOutputs(cHKDataRecord& data, const cOutputs& o)
{
    data.PowerReal = o.powerReal;
    data.PowerNeeded = o.powerNeeded;
    data.Mass = o.mass;
    data.Volume = o.volume;
    data.WaterQuantity = o.waterQuantity;
}

std::unique_ptr<cHKProgPrjEleRad> PricedRadiator(double base, double quantity, const cOutputs& heating)
{
    auto record = std::make_unique<cHKProgPrjEleRad>();
    cHKDataRecord& data = record->GetRadData().GetHeatingData();
    data.Producer = 1;
    data.ProductGroup = 12;
    data.PriceRadiator = base;
    SetOutputs(data, heating);
    record->SetQuantity(quantity);
    return record;
}

std::unique_ptr<cHKProgPrjEleAcc> PricedAccessory(double price, double quantity)
{
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetAccData(cHKProgAccData(701, price, QStringLiteral("A"), QStringLiteral("Konsole"), nullptr));
    record->SetQuantity(quantity);
    return record;
}

} // namespace

// Maker 1 rounds prices to whole units (accessories to twentieths); exchange rate 1; project
// discounts by default: base 0.85, both object discounts 1.0.
class ProjectStatistics : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        Open(QStringLiteral("INSERT INTO HERSTELLER VALUES (1, NULL, 0, 1);"));
        cWaehrung(QStringLiteral("CHF"), 0, 2, 1.0).Write();
    }
    kivotest::LocaleScope locale{QLocale::c()};
};

TEST_F(ProjectStatistics, ASmallProjectWorkedOutByHand)
{
    kivosettings::WriteFloat(kivosettings::DeliveryAddFee, 1.01);
    cKIVOProject project;
    // 2.5 x 1000: net round(2125) = 2125, fee 21.25; in a custom colour.
    auto first = PricedRadiator(1000, 2.5, {1200, 1000, 30, 5, 50});
    first->GetRadData().SetMainColor(cHKFarbe(QStringLiteral("X1"), QStringLiteral("X1"), cDiscount(), 0, cHKFarbe::FlagCustom));
    project.AddElement(std::move(first));
    // 2.5 x 400: net 850, fee 8.5; cools.
    auto second = PricedRadiator(400, 2.5, {500, 450, 12, 2, 20});
    second->GetRadData().GetCoolingData().PowerReal = 300;
    project.AddElement(std::move(second));
    // 2 x 12.5: net 21.25, fee 0.2125.
    project.AddElement(PricedAccessory(12.5, 2));
    // 1 x 99.99: net 84.9915 -> 84.99, fee 0.8499.
    project.AddElement(CustomArticle(99.99, 1));

    cPrjStatistik statistics(&project);
    EXPECT_EQ(statistics.GetRadiatorCount(), 4);
    EXPECT_EQ(statistics.GetDSPCount(), 0);
    EXPECT_TRUE(statistics.HasCoolingItems());
    EXPECT_EQ(statistics.GetQuantityText(), QStringLiteral("8"));
    EXPECT_EQ(statistics.GetHeatPowerRealText(), QStringLiteral("4250"));
    EXPECT_EQ(statistics.GetHeatPowerNeededText(), QStringLiteral("3625"));
    // The cooling column of the article list adds the radiator that cools: 2.5 x 300.
    EXPECT_EQ(statistics.GetCoolPowerRealText(), QStringLiteral("750"));
    EXPECT_EQ(statistics.GetWeightText(), QStringLiteral("105.00"));
    EXPECT_EQ(statistics.GetVolumeText(), QStringLiteral("17.50"));
    // 2125 + 850 + 21.25 + 84.99 plus one custom colour at 224.
    EXPECT_EQ(statistics.GetNetPriceText(), QStringLiteral("3305.24"));
    // 2500 + 1000 + 25 + 99.99 + 224.
    EXPECT_EQ(statistics.GetGrossPriceText(), QStringLiteral("3848.99"));
    EXPECT_EQ(statistics.GetDeliveryFeeText(), QStringLiteral("30.81"));

    // Computed once: later records do not count for this object.
    project.AddElement(PricedRadiator(100, 1, {}));
    EXPECT_EQ(statistics.GetRadiatorCount(), 4);
    EXPECT_EQ(cPrjStatistik(&project).GetRadiatorCount(), 5);
}

TEST_F(ProjectStatistics, OutputsAddWhatEachRadiatorHeatsAndCools)
{
    // Each on its own: the heating and cooling totals, and whether the project has cooling.
    const struct {
        const char* what;
        bool heats, cools;
        int flags;
        const char *heat, *cool;
        bool cooling;
    } cases[] = {
        {"heats and cools", true, true, cHKProgRadData::FlagChosen, "2000", "600", true},
        // A radiator kept for cooling alone heats nothing.
        {"cools only", false, true, cHKProgRadData::FlagChosen, "0", "600", true},
        // An electric radiator's record at the cooling temperatures is its element's output.
        {"electric", true, true, cHKProgRadData::FlagChosenElectric, "2000", "0", false},
    };
    for (const auto& c : cases) {
        cKIVOProject project;
        auto radiator = PricedRadiator(100, 2, {1000, 900, 20, 4, 30});
        cHKProgRadData& data = radiator->GetRadData();
        data.SetFlags(c.flags);
        if (c.cools) {
            data.GetCoolingData().PowerReal = 300;
            data.GetCoolingData().PowerNeeded = 250;
        }
        if (!c.heats)
            data.FreeHeatingData();
        project.AddElement(std::move(radiator));
        cPrjStatistik statistics(&project);
        EXPECT_EQ(statistics.GetHeatPowerRealText(), QLatin1String(c.heat)) << c.what;
        EXPECT_EQ(statistics.GetCoolPowerRealText(), QLatin1String(c.cool)) << c.what;
        EXPECT_EQ(statistics.HasCoolingItems(), c.cooling) << c.what;
    }
}

TEST_F(ProjectStatistics, CountsAreKeptInWholePieces)
{
    cKIVOProject project;
    project.AddElement(PricedRadiator(100, 2.5, {}));
    EXPECT_EQ(cPrjStatistik(&project).GetRadiatorCount(), 2);
    project.AddElement(PricedRadiator(100, 2.5, {}));
    cPrjStatistik statistics(&project);
    EXPECT_EQ(statistics.GetRadiatorCount(), 4);
    EXPECT_EQ(statistics.GetQuantityText(), QStringLiteral("5"));
    EXPECT_FALSE(statistics.HasCoolingItems());
}

TEST_F(ProjectStatistics, ACeilingPanelPutsThePricesOnDemand)
{
    cKIVOProject project;
    project.AddElement(PricedRadiator(1000, 1, {1000, 900, 20, 4, 30}));
    auto panel = std::make_unique<cHKProgPrjEleDSP>();
    SetOutputs(panel->GetDSPData().GetHeatingData(), {400, 350, 15, 3, 10});
    panel->GetDSPData().GetCoolingData().PowerReal = 250;
    panel->GetDSPData().GetCoolingData().PowerNeeded = 200;
    panel->SetQuantity(2);
    project.AddElement(std::move(panel));

    cPrjStatistik statistics(&project);
    EXPECT_EQ(statistics.GetRadiatorCount(), 1);
    EXPECT_EQ(statistics.GetDSPCount(), 2);
    EXPECT_TRUE(statistics.HasCoolingItems());
    EXPECT_EQ(statistics.GetHeatPowerRealText(), QStringLiteral("1800"));
    EXPECT_EQ(statistics.GetCoolPowerRealText(), QStringLiteral("500"));
    EXPECT_EQ(statistics.GetCoolPowerNeededText(), QStringLiteral("400"));
    EXPECT_EQ(statistics.GetWeightText(), QStringLiteral("50.00"));
    for (const QString& text : {statistics.GetNetPriceText(), statistics.GetGrossPriceText(), statistics.GetDeliveryFeeText()})
        EXPECT_EQ(text, QStringLiteral("auf Anfrage"));
}

TEST_F(ProjectStatistics, APriceThatCannotBeCalculatedLeavesItsRecordOut)
{
    cKIVOProject project;
    project.SetDiscountData(cPrjDiscountData(1.0, 1.0, 1.0, false, false));
    auto blocked = PricedRadiator(1000, 1, {1000, 900, 20, 4, 30});
    blocked->GetRadData().GetCoolingData().PowerReal = 300;
    SetOwnDiscount(*blocked, 0, cDiscount(1.0, 3, 0));
    project.AddElement(std::move(blocked));
    project.AddElement(PricedRadiator(500, 1, {500, 400, 10, 2, 15}));

    cPrjStatistik statistics(&project);
    // Outputs and counts of both; no cooling count from the one left out.
    EXPECT_EQ(statistics.GetRadiatorCount(), 2);
    EXPECT_EQ(statistics.GetHeatPowerRealText(), QStringLiteral("1500"));
    EXPECT_FALSE(statistics.HasCoolingItems());
    EXPECT_EQ(statistics.GetNetPriceText(), QStringLiteral("auf Anfrage"));
}

TEST_F(ProjectStatistics, AnUndefinedDiscountEndsTheWalkAndCountsNothingTwice)
{
    cKIVOProject project;
    project.SetDiscountData(cPrjDiscountData(1.0, 1.0, 1.0, false, false));
    project.AddElement(PricedRadiator(100, 1, {1000, 900, 20, 4, 30}));
    auto undefined = PricedRadiator(100, 1, {});
    SetOwnDiscount(*undefined, 1, cDiscount(1.0, 0, 0));
    project.AddElement(std::move(undefined));

    cPrjStatistik statistics(&project);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            statistics.Calculate();
            ADD_FAILURE() << "an undefined discount type was summed";
        } catch (const eHKProgError& error) {
            error.MarkHandled();
            EXPECT_EQ(error.Code(), 1002);
        }
    }
    // Mended, the next query walks again from zero.
    SetOwnDiscount(*project.GetElement(1), 1, cDiscount(1.0, 2, 0));
    EXPECT_EQ(statistics.GetRadiatorCount(), 2);
    EXPECT_EQ(statistics.GetHeatPowerRealText(), QStringLiteral("1000"));
    EXPECT_EQ(statistics.GetNetPriceText(), QStringLiteral("200.00"));
}

TEST_F(ProjectStatistics, AnEmptyProject)
{
    cKIVOProject project;
    cPrjStatistik statistics(&project);
    EXPECT_EQ(statistics.GetRadiatorCount(), 0);
    EXPECT_FALSE(statistics.HasCoolingItems());
    EXPECT_EQ(statistics.GetQuantityText(), QStringLiteral("0"));
    EXPECT_EQ(statistics.GetWeightText(), QStringLiteral("0.00"));
    EXPECT_EQ(statistics.GetNetPriceText(), QStringLiteral("0.00"));
    EXPECT_EQ(statistics.GetGrossPriceText(), QStringLiteral("0.00"));
    EXPECT_EQ(statistics.GetDeliveryFeeText(), QStringLiteral("0.00"));
    EXPECT_EQ(cPrjStatistik(nullptr).GetNetPriceText(), QStringLiteral("0.00"));
}

// The currency was read from the settings file for every price: at 8000 positions most of the
// time of opening and sorting a project went on stat and reading the file again.
TEST_F(ProjectStatistics, AWalkReadsTheCurrencyOnceAndTouchesNoFileForItsPrices)
{
    cWaehrung(QStringLiteral("EUR"), 0, 2, 0.93).Write();
    cKIVOProject project;
    for (int i = 0; i < 400; ++i) {
        project.AddElement(PricedRadiator(1000, 1, {1000, 900, 20, 4, 30}));
        project.AddElement(PricedAccessory(12.32, 1));
        project.AddElement(CustomArticle(100, 1));
    }
    // 400 x (1000 + 12.30 + 100) x 0.93. The catalogue rows the prices read are loaded by the
    // first walk, as at the program's start.
    EXPECT_EQ(cPrjStatistik(&project).GetGrossPriceText(), QStringLiteral("413775.60"));

    // The watch sees a read of the settings...
    const kivotest::FileAccesses read = kivotest::FileAccessesOf([](const std::function<void()>& watchFromHere) {
        watchFromHere();
        (void)cWaehrung();
    });
    if (!read.watched)
        GTEST_SKIP() << "no system-call filter here";
    EXPECT_FALSE(read.calls.empty());

    // ...and none in a walk over the project once its run has the currency.
    QString gross;
    const kivotest::FileAccesses walk = kivotest::FileAccessesOf([&](const std::function<void()>& watchFromHere) {
        const cWaehrung::Run prices;
        (void)cWaehrung::OfRun();
        watchFromHere();
        gross = cPrjStatistik(&project).GetGrossPriceText();
    });
    EXPECT_EQ(walk.calls, std::vector<std::string>{}) << "the prices of a walk went to the file system";
    EXPECT_EQ(gross, QStringLiteral("413775.60"));
}

TEST_F(ProjectStatistics, TheCurrencyOfARunIsReadOnceAndAChangeMadeInItCounts)
{
    cKIVOProject project;
    project.AddElement(CustomArticle(100, 1));
    const auto gross = [&] { return cPrjStatistik(&project).GetGrossPriceText(); };
    cWaehrung(QStringLiteral("EUR"), 0, 2, 0.9).Write();
    const std::shared_ptr<platform::IniFile> settings = platform::IniFile::Shared(cProgIniFileUAC::BuildPath(false));
    {
        const cWaehrung::Run prices;
        EXPECT_EQ(gross(), QStringLiteral("90.00"));
        // Another program's change shows from the next run on...
        settings->WriteFloat(QStringLiteral("language"), QStringLiteral("exchangerate"), 0.5);
        EXPECT_EQ(gross(), QStringLiteral("90.00"));
        // ...and the options' own at once.
        cHKProgOptions().SetWaehrung(cWaehrung(QStringLiteral("EUR"), 0, 2, 0.8));
        EXPECT_EQ(gross(), QStringLiteral("80.00"));
        settings->WriteFloat(QStringLiteral("language"), QStringLiteral("exchangerate"), 0.5);
    }
    EXPECT_EQ(gross(), QStringLiteral("50.00"));
}

TEST_F(ProjectStatistics, AWalkPricesEachRecordOnceForItsNetAndGrossPrice)
{
    int prices = 0;
    cKIVOProject project;
    for (int i = 0; i < 10; ++i) {
        auto record = std::make_unique<projecttest::cCountedCustom>(prices);
        record->SetCustomData(cHKProgCustomData(10.005, QStringLiteral("Montage"), nullptr));
        record->SetQuantity(2);
        project.AddElement(std::move(record));
    }
    cPrjStatistik statistics(&project);
    // 10 x 2 x 10.005 = 200.10 gross; net 0.85 x 20.01 = 17.0085, 17.01 each.
    EXPECT_EQ(statistics.GetGrossPriceText(), QStringLiteral("200.10"));
    EXPECT_EQ(statistics.GetNetPriceText(), QStringLiteral("170.10"));
    EXPECT_EQ(prices, 10);
}

// The project keeps its prices and totals for as long as it stands as it is: each change shows in
// the next totals and prices each record at most once (a change of the project discounts none at
// all), and totals asked again without a change price nothing, nor do the cooling count and the
// offer's material sum.
TEST_F(ProjectStatistics, TheKeptTotalsFollowEveryChangeAndPriceNothingWithoutOne)
{
    cKIVOProject project;
    project.AddElement(PricedRadiator(1000, 2, {1000, 900, 20, 4, 30}));
    project.AddElement(PricedAccessory(12.5, 4));
    project.AddElement(CustomArticle(99.99, 1));
    cHKProgProjectElement* radiator = project.GetElement(0);
    cHKProgProjectElement* accessory = project.GetElement(1);
    cPrjDiscountData discounts = project.GetDiscountData();
    const struct {
        const char* what;
        std::function<void()> change;
        const char *gross, *net, *fee;
        bool reprices;
    } cases[] = {
        // 2000 + 50 + 99.99; 1700 + 42.50 + 84.99.
        {"the project as it came", [] {}, "2149.99", "1827.49", nullptr, true},
        {"a quantity edited", [&] { radiator->SetQuantity(3); }, "3149.99", "2677.49", nullptr, true},
        {"a position added", [&] { project.AddElement(CustomArticle(10, 1)); }, "3159.99", "2685.99", nullptr, true},
        {"a position deleted", [&] { project.DeleteElement(accessory); }, "3109.99", "2643.49", nullptr, true},
        // 2400 + 79.99 + 8.00: the unit prices stand, only the sums are made again.
        {"the project discount set",
         [&] {
             discounts.SetReductionGlobal(0.8);
             project.SetDiscountData(discounts);
         },
         "3109.99", "2487.99", nullptr, false},
        // As the pricing code does it, past the setter: 2700 + 89.99 + 9.00.
        {"the project discount changed in place", [&] { project.GetDiscountData().SetReductionGlobal(0.9); }, "3109.99",
         "2798.99", nullptr, false},
        // One per cent of each net price: 27.00 + 0.90 + 0.09. Read from the settings, whose
        // change may have moved any price.
        {"the delivery conditions",
         [&] {
             kivosettings::WriteFloat(kivosettings::DeliveryAddFee, 1.01);
             project.ResetDeliveryCond();
         },
         "3109.99", "2798.99", "27.99", true},
        // Twice the price: 6000 + 199.98 + 20; 5400 + 179.98 + 18.00.
        {"the exchange rate of the options", [] { cHKProgOptions().SetWaehrung(cWaehrung(QStringLiteral("EUR"), 0, 2, 2.0)); },
         "6219.98", "5597.98", "55.98", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const unsigned long long before = project.PricesCalculated();
        cPrjStatistik statistics(&project);
        EXPECT_EQ(statistics.GetGrossPriceText(), QString::fromLatin1(c.gross));
        EXPECT_EQ(statistics.GetNetPriceText(), QString::fromLatin1(c.net));
        if (c.fee) {
            EXPECT_EQ(statistics.GetDeliveryFeeText(), QString::fromLatin1(c.fee));
        }
        const unsigned long long priced = project.PricesCalculated() - before;
        EXPECT_EQ(priced, c.reprices ? (unsigned long long)project.GetCount() : 0ULL);

        // Asked again, by every reader, without a change in between.
        const unsigned long long walked = project.PricesCalculated();
        EXPECT_EQ(cPrjStatistik(&project).GetNetPriceText(), QString::fromLatin1(c.net));
        EXPECT_FALSE(cPrjStatistik::CountCooling(project).coolingCount > 0);
        cAngebotData offer = project.GetOfferData();
        const cOfferCalc::sMaterial material = cOfferCalc::Material(project, offer, nullptr);
        EXPECT_EQ(FloatToText(material.net, 2), QString::fromLatin1(c.net));
        EXPECT_EQ(project.PricesCalculated(), walked);

        // A project that never kept anything works out the same figures.
        cKIVOProject copy;
        copy = project;
        copy.SetDeliveryCond(project.GetDeliveryCond());
        EXPECT_EQ(cPrjStatistik(&copy).GetGrossPriceText(), QString::fromLatin1(c.gross));
        EXPECT_EQ(cPrjStatistik(&copy).GetNetPriceText(), QString::fromLatin1(c.net));
    }
}

// A record outside the project, such as the copy a record dialog edits, changes without the
// project counting it: its price is never kept.
TEST_F(ProjectStatistics, ARecordOutsideTheProjectIsPricedAsItStands)
{
    cKIVOProject project;
    project.AddElement(CustomArticle(99.99, 1));
    const std::unique_ptr<cHKProgProjectElement> copy = project.GetElement(0)->Clone();
    EXPECT_DOUBLE_EQ(project.UnitPriceOf(*copy), 99.99);
    static_cast<cHKProgPrjEleCustom&>(*copy).SetCustomData(cHKProgCustomData(50, QStringLiteral("Artikel"), nullptr));
    EXPECT_DOUBLE_EQ(project.UnitPriceOf(*copy), 50);
    EXPECT_DOUBLE_EQ(project.UnitPriceOf(*project.GetElement(0)), 99.99);
}

// The offer prints the price of the whole position, as the article list and the order show it,
// and beside it that price over the quantity: a unit price that does not divide evenly never moves
// the position price or the sums.
TEST(OfferFigures, APositionPriceIsTheWholePositionAndTheUnitPriceFollowsIt)
{
    const struct {
        double net, quantity, margin, price, unit;
        bool hasUnit;
    } cases[] = {
        {3505, 12, 1.0, 3505.00, 292.08, true},
        {315.32, 156, 1.0, 315.32, 2.02, true},
        // A margin of 12.5 %: 23.625 rounds once, on its decimal digits.
        {21.00, 4, 0.875, 23.63, 5.91, true},
        {79.30, 26, 0.875, 89.21, 3.43, true},
        // A quantity in metres.
        {10.01, 2.5, 1.0, 10.01, 4.0, true},
        // A margin past 100 %: one more price on top.
        {100, 3, -0.5, 250.00, 83.33, true},
        // No pieces, no unit price.
        {12.345, 0, 1.0, 12.35, 0.0, false},
    };
    for (const auto& c : cases) {
        const cAngebotData offer(0, 0, 1.0, c.margin, QString(), 1.0, 1.0);
        const cOfferCalc::sLine line = cOfferCalc::Line(c.net, c.quantity, offer);
        EXPECT_DOUBLE_EQ(line.price, c.price) << c.net << " for " << c.quantity;
        EXPECT_DOUBLE_EQ(line.unit, c.unit) << c.net << " for " << c.quantity;
        EXPECT_EQ(line.hasUnit, c.hasUnit) << c.net << " for " << c.quantity;
    }
    const cAngebotData neutral(0, 0, 1.0, 1.0, QString(), 1.0, 1.0);
    EXPECT_EQ(FloatToText(cOfferCalc::Line(-0.001, 1, neutral).price, 2), QStringLiteral("0.00"));
}

// The material of a project: its position prices summed as printed, the net prices beside them.
TEST(OfferFigures, TheMaterialSumAddsThePositionPrices)
{
    cKIVOProject project;
    project.SetDiscountData(cPrjDiscountData(1.0, 1.0, 1.0, false, false));
    project.AddElement(CustomArticle(5.25, 4));
    project.AddElement(CustomArticle(2.50, 18));
    project.AddElement(CustomArticle(3.05, 26));
    const cAngebotData offer(0, 0, 1.0, 0.875, QString(), 1.0, 1.0);
    const cOfferCalc::sMaterial material = cOfferCalc::Material(project, offer, nullptr);
    EXPECT_DOUBLE_EQ(material.net, 145.30);
    // 23.63 + 50.63 + 89.21, not 145.30 x 1.125 = 163.4625.
    EXPECT_DOUBLE_EQ(material.gross, 163.47);
    EXPECT_DOUBLE_EQ(material.charge.amount, 0.0);
}
