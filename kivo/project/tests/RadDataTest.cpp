// The record data objects as far as the catalogue's default colours use them: creating getters,
// the calculated-data choice and colours copied only when they differ.

#include "kivo/project/ClsHKProgRadData.h"

#include <gtest/gtest.h>

TEST(RadData, CalcDataIsTheHeatingRecordElseTheCoolingRecordElseANewHeatingRecord)
{
    cHKProgRadData onlyCooling;
    onlyCooling.GetCoolingData().Model = 7;
    EXPECT_EQ(onlyCooling.GetCalcData().Model, 7);
    EXPECT_FALSE(onlyCooling.HasHeatingData());

    cHKProgRadData both;
    both.GetCoolingData().Model = 7;
    both.GetHeatingData().Model = 3;
    EXPECT_EQ(both.GetCalcData().Model, 3);

    cHKProgRadData none;
    EXPECT_FALSE(none.HasData());
    const cHKDataRecord& created = none.GetCalcData();
    EXPECT_EQ(created.Producer, 0);
    EXPECT_EQ(created.ProductGroup, 0);
    EXPECT_EQ(created.Model, 0);
    EXPECT_TRUE(none.HasHeatingData());
}

TEST(RadData, ColoursStartAsTrafficWhiteAndTakeACopy)
{
    cHKProgRadData rad;
    EXPECT_FALSE(rad.HasMainColor());
    EXPECT_EQ(rad.GetMainColor().GetCode(), QStringLiteral("9016"));
    EXPECT_EQ(rad.GetMainColor().GetRGB(), 0xF6F6F3);

    {
        const cHKFarbe red(QStringLiteral("3000"), QStringLiteral("RAL 3000"), cDiscount(18.0, 1, 0), 0xAF2B1E, 0);
        rad.SetMainColor(red);
    }
    EXPECT_EQ(rad.GetMainColor().GetCode(), QStringLiteral("3000"));
    EXPECT_EQ(rad.GetMainColor().GetAddPrice().GetValue(), 18.0);

    cHKProgDSPData panel;
    panel.SetColor(cHKFarbe(QStringLiteral("9010"), QStringLiteral("RAL 9010"), cDiscount(), 0xFFFFFF, 0));
    EXPECT_EQ(panel.GetColor().GetCode(), QStringLiteral("9010"));
    EXPECT_EQ(panel.GetHeatingData().Model, 0);
}

TEST(RadData, ExecutionsAreCreatedEmptyAndOwnedByTheRecord)
{
    cHKProgRadData rad;
    EXPECT_TRUE(rad.GetExecutions().empty());
    rad.GetExecutions().push_back(cHKProgExecution(cConstructionDispatchKey(1, 100, 1, 20, 20), QStringLiteral("Ventil"),
                                                   cDiscount(12.0, 1, 0), QString(), 0.0, 0.0, 0.0, 0));
    const auto copy = cHKProgExecution::cloneList(rad.GetExecutions());
    rad.GetExecutions().clear();
    ASSERT_EQ(copy->size(), 1u);
    EXPECT_EQ((*copy)[0].getCaption(), QStringLiteral("Ventil"));
    EXPECT_EQ((*copy)[0].getKey().GetKey4(), 20);
}
