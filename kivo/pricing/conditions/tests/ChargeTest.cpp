// The custom-colour charge of a project: distinct custom colours of all records, each charged
// once at the fee of the settings.

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <gtest/gtest.h>

namespace {

// The code serves as the name too, so the colours in these tests differ only in code and flags.
cHKFarbe Colour(const char* code, int flags)
{
    return cHKFarbe(QString::fromLatin1(code), QString::fromLatin1(code), cDiscount(), 0, flags);
}

// The second colour is set only when a pointer is given; otherwise the record keeps what its
// constructor left there.
std::unique_ptr<cHKProgPrjEleRad> Radiator(const cHKFarbe& main, const cHKFarbe* second = nullptr)
{
    auto record = std::make_unique<cHKProgPrjEleRad>();
    record->GetRadData().SetMainColor(main);
    if (second)
        record->GetRadData().SetSecondColor(*second);
    return record;
}

class Charges : public Installation {};

TEST_F(Charges, EachDistinctCustomColourOfTheRecordsIsChargedOnce)
{
    const cHKFarbe x1 = Colour("X1", cHKFarbe::FlagCustom);
    // Two flags are combined here, and X2 is still expected in the charge: the custom flag must be
    // found as a bit, not by comparing the whole value.
    const cHKFarbe x2 = Colour("X2", cHKFarbe::FlagCustom | cHKFarbe::FlagCr); // with another finish
    cHKPrgPrjEleLst records;
    records.Add(Radiator(x1));
    records.Add(Radiator(x1));
    records.Add(Radiator(x1, &x2));
    // A10 and A9 pin the order of the text: it sorts by character, so A10 comes before A9.
    records.Add(Radiator(Colour("A10", cHKFarbe::FlagCustom)));
    records.Add(Radiator(Colour("A9", cHKFarbe::FlagCustom)));
    // This colour lacks the custom flag and must stay out of both text and sum.
    records.Add(Radiator(Colour("9016", cHKFarbe::FlagZn)));
    auto accessory = std::make_unique<cHKProgPrjEleAcc>();
    accessory->GetAccData().SetColor(Colour("ACC", cHKFarbe::FlagCustom));
    records.Add(std::move(accessory));
    auto custom = std::make_unique<cHKProgPrjEleCustom>();
    custom->GetCustomData().SetColor(Colour("CU", cHKFarbe::FlagCustom));
    records.Add(std::move(custom));
    auto panel = std::make_unique<cHKProgPrjEleDSP>();
    panel->GetDSPData().SetColor(Colour("DSP", cHKFarbe::FlagCustom));
    records.Add(std::move(panel));
    records.Add(std::make_unique<cHKProgPrjEleAcc>()); // no data: nothing to charge
    records.Add(std::make_unique<cHKProgPrjEleRad>());

    cKIVOChargeData charges;
    charges.Calculate(&records);
    EXPECT_TRUE(charges.HasCharges());
    EXPECT_EQ(charges.GetChargeText(nullptr, nullptr), QStringLiteral("A10, A9, ACC, CU, DSP, X1, X2"));
    // Seven distinct colours remain although X1 occurs in three records. Without options the fee
    // is 224.0, so the sum is 1568.
    EXPECT_EQ(charges.GetCharge(nullptr, nullptr), 7 * 224.0);

    WriteUserIni("[glob]\nfix_customcolor_fee=150.5\n");
    cHKProgOptions options;
    // The same calculated object now gives 7 * 150.5 = 1053.5, so the fee is applied when the
    // charge is asked for, not stored by Calculate.
    EXPECT_EQ(charges.GetCharge(nullptr, &options), 7 * 150.5);

    // The clone is taken before the list is emptied. Recalculating must reset the original to
    // nothing, while the clone keeps its seven colours.
    const auto clone = charges.Clone();
    records.Clear();
    charges.Calculate(&records);
    EXPECT_FALSE(charges.HasCharges());
    EXPECT_EQ(charges.GetCharge(nullptr, &options), 0.0);
    EXPECT_TRUE(charges.GetChargeText(nullptr, nullptr).isEmpty());
    EXPECT_TRUE(clone->HasCharges());
    EXPECT_EQ(clone->GetCharge(nullptr, nullptr), 7 * 224.0);
}

TEST_F(Charges, VisitsOutsideTheCalculationChangeNothing)
{
    cKIVOChargeData charges;
    auto record = Radiator(Colour("X1", cHKFarbe::FlagCustom));
    // A record visited directly, without Calculate around it, must add no colour, and a null list
    // must be tolerated.
    record->accept(charges);
    charges.VisitAll(nullptr);
    EXPECT_FALSE(charges.HasCharges());
    // AddColor works outside a calculation, unlike a visit. Null is passed first to show that it
    // does no harm, then a real custom colour counts.
    charges.AddColor(nullptr);
    charges.AddColor(&record->GetRadData().GetMainColor());
    EXPECT_TRUE(charges.HasCharges());
}

} // namespace
