// The record data objects as far as the catalogue's default colours use them: creating getters,
// the calculated-data choice and colours copied only when they differ.

#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <gtest/gtest.h>

// Exercises record data holders whose parts come into being on first access: a mutable getter
// creates what it returns, while the Has and Peek calls look without creating. The order of the
// assertions therefore matters, because a getter used for checking changes what a later Has call
// reports. The copying tests change the source after the copy and read the copy again, so a part
// shared between the two would show.
TEST(RadData, CalcDataIsTheHeatingRecordElseTheCoolingRecordElseANewHeatingRecord)
{
    cHKProgRadData onlyCooling;
    onlyCooling.GetCoolingData().Model = 7;
    // Asking must leave the data as it was: creating a heating record here would make the next
    // call choose that empty record instead of Model 7.
    EXPECT_EQ(onlyCooling.GetCalcData().Model, 7);
    EXPECT_FALSE(onlyCooling.HasHeatingData());

    cHKProgRadData both;
    // Cooling is filled first, so the answer 3 shows that heating wins by rank and not by order of
    // creation.
    both.GetCoolingData().Model = 7;
    both.GetHeatingData().Model = 3;
    EXPECT_EQ(both.GetCalcData().Model, 3);

    cHKProgRadData none;
    EXPECT_FALSE(none.HasData());
    // With neither record present the call changes state: HasData was false before it and
    // HasHeatingData is true after it.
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
        // The colour ends with this inner scope, before the record is read again, so the record
        // must hold its own copy; a kept pointer would dangle.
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
    // The clone is taken before the source is cleared, so its one element has to survive on its
    // own.
    const auto copy = cHKProgExecution::cloneList(rad.GetExecutions());
    rad.GetExecutions().clear();
    ASSERT_EQ(copy->size(), 1u);
    EXPECT_EQ((*copy)[0].getCaption(), QStringLiteral("Ventil"));
    EXPECT_EQ((*copy)[0].getKey().GetKey4(), 20);
}

namespace {

cHKFarbe Red()
{
    return cHKFarbe(QStringLiteral("3000"), QStringLiteral("RAL 3000"), cDiscount(1.1, 2, 0), 0xAF2B1E, 2);
}

} // namespace

TEST(RadData, NewDataHoldsOnlyTheDesignTemperatures)
{
    cHKProgRadData rad;
    EXPECT_EQ(rad.GetRoomTemperatureHeat(), 20.0);
    EXPECT_EQ(rad.GetRoomTemperatureCool(), 26.0);
    EXPECT_EQ(rad.GetFlags(), 0);
    EXPECT_FALSE(rad.HasData() || rad.HasMainColor() || rad.HasSecondColor() || rad.HasConnection() || rad.HasExecutions());
    EXPECT_TRUE(rad.GetConnection().IsUniqueTypes());

    const cHKProgAccData acc;
    EXPECT_EQ(acc.GetMaterialNo(), -1);
    EXPECT_EQ(acc.GetPrice(), 0.0);
    EXPECT_EQ(acc.GetAddPrice(), nullptr);
}

TEST(RadData, CloneIsDeepAndKeepsWhatTheSourceHas)
{
    cHKProgRadData rad;
    rad.SetRoomTemperatureHeat(18.0);
    rad.SetFlags(cHKProgRadData::FlagChosenElectric);
    rad.SetSecondColor(Red()); // a second colour without a main colour
    rad.GetCoolingData().Model = 9;
    rad.GetConnection().SetCode(QStringLiteral("R1"));
    // The call is the set-up itself: a clone has to carry over that a list exists, even though
    // there is nothing in it to copy.
    rad.GetExecutions(); // empty, but present

    const std::unique_ptr<cHKProgRadData> copy = rad.Clone();
    EXPECT_EQ(copy->GetRoomTemperatureHeat(), 18.0);
    EXPECT_EQ(copy->GetFlags(), 2);
    EXPECT_FALSE(copy->HasMainColor());
    ASSERT_TRUE(copy->HasSecondColor());
    EXPECT_EQ(*copy->PeekSecondColor(), Red());
    EXPECT_FALSE(copy->HasHeatingData());
    EXPECT_EQ(copy->PeekCoolingData()->Model, 9);
    EXPECT_EQ(copy->PeekConnection()->GetCode(), QStringLiteral("R1"));
    EXPECT_TRUE(copy->HasExecutions());

    // Changing the source after the first round of checks exposes sharing: a shared cooling record
    // would now read 1 through the copy.
    rad.GetCoolingData().Model = 1;
    rad.GetConnection().SetCode(QStringLiteral("X"));
    EXPECT_EQ(copy->PeekCoolingData()->Model, 9);
    EXPECT_EQ(copy->PeekConnection()->GetCode(), QStringLiteral("R1"));
}

TEST(RadData, PanelAndArticleDataCopyDeep)
{
    cHKProgDSPData panel;
    panel.SetRoomTemperatureCool(24.0);
    panel.SetColor(Red());
    panel.GetCoolingData().Model = 5;
    cHKProgDSPData panelCopy(panel);
    // Assigning through the returned reference changes the panel's own colour in place, which the
    // copy must not follow.
    panel.GetColor() = DefaultRecordColor();
    panel.GetCoolingData().Model = 6;
    EXPECT_EQ(panelCopy.GetRoomTemperatureCool(), 24.0);
    EXPECT_EQ(panelCopy.GetColor(), Red());
    EXPECT_EQ(panelCopy.GetCoolingData().Model, 5);
    EXPECT_FALSE(panelCopy.HasHeatingData());
    // An assignment that released its own records before copying would lose the 5 here.
    panelCopy = panelCopy; // to itself: nothing changes
    EXPECT_EQ(panelCopy.GetCoolingData().Model, 5);

    const cHKFarbe red = Red();
    cHKProgAccData acc(17, 12.5, QStringLiteral("A-17"), QStringLiteral("Konsole"), &red);
    acc.SetAddPrice(cDiscount(1.2, 2, 0));
    cHKProgAccData accCopy;
    // The target already exists, so this covers assignment, where the panel above covered copy
    // construction.
    accCopy = acc;
    acc.SetAddPrice(cDiscount(3.0, 1, 0));
    acc.GetColor() = DefaultRecordColor();
    EXPECT_EQ(accCopy.GetMaterialNo(), 17);
    EXPECT_EQ(accCopy.GetArtNo(), QStringLiteral("A-17"));
    EXPECT_EQ(accCopy.GetText(), QStringLiteral("Konsole"));
    EXPECT_EQ(*accCopy.GetAddPrice(), cDiscount(1.2, 2, 0));
    EXPECT_EQ(accCopy.GetColor(), Red());

    cHKProgCustomData custom(99.0, QStringLiteral("Sonder"), nullptr);
    // An article without a connection must copy as one without a connection, not dereference the
    // null.
    EXPECT_EQ(cHKProgCustomData(custom).GetConnection(), nullptr);
    cAnschlussDef connection(true);
    connection.SetCode(QStringLiteral("L2"));
    custom.SetConnection(connection);
    const cHKProgCustomData customCopy(custom);
    ASSERT_NE(customCopy.GetConnection(), nullptr);
    EXPECT_EQ(customCopy.GetConnection()->GetCode(), QStringLiteral("L2"));
    // Equal codes at different addresses: the copy has a connection of its own.
    EXPECT_NE(customCopy.GetConnection(), custom.GetConnection());
    EXPECT_FALSE(customCopy.HasColor());
    // GetColor creates the white default in this copy, so HasColor turns true here while
    // customCopy above stays without a colour.
    cHKProgCustomData withColour(custom);
    EXPECT_EQ(withColour.GetColor().GetCode(), QStringLiteral("9016"));
    EXPECT_TRUE(withColour.HasColor());
}
