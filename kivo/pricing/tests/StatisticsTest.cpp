// Net prices of single records and the totals of a project: counts, outputs, weights, prices,
// the delivery fee and the charges, worked out by hand for a small project.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/pricing/ClsNettoPreisCalcer.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"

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
    EXPECT_THROW(try { notCalculable->accept(calcer); } catch (const eHKProgError& e) {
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
