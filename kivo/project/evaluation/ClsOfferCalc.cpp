/*
 * Calculates an offer from single position to final total. Material prices the records one by one
 * through cNettoPreisCalcer and Line, then adds Charge; its gross sum is meant as the input of
 * Totals, which works down through discounts, labour and surcharge. Nothing is stored between
 * calls, so changed terms just need a new call.
 */
#include "kivo/project/evaluation/ClsOfferCalc.h"

#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgProject.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/evaluation/ClsNettoPreisCalcer.h"

#include <cmath>

namespace {

constexpr double kNoSurcharge = 0.001;

} // namespace

// With a margin of 20 percent, stored as 0.8, a net price of 100 becomes 120.00; for 3 pieces the
// unit price is 40.00.
cOfferCalc::sLine cOfferCalc::Line(double netPrice, double quantity, const cAngebotData& offer)
{
    sLine line;
    line.net = netPrice;
    // A margin of p percent is stored as 1 - p / 100.
    line.price = Cents(netPrice * (2 - offer.GetMargin()));
    line.hasUnit = quantity != 0;
    if (line.hasUnit)
        line.unit = Cents(line.price / quantity);
    return line;
}

cOfferCalc::sMaterial cOfferCalc::Material(cHKProgProject& project, const cAngebotData& offer, cHKProgOptions* options)
{
    sMaterial m;
    cNettoPreisCalcer calcer(project.GetDiscountData(), &project);
    cHKPrgPrjEleLst& records = project.GetElements();
    for (int i = 0; i < records.GetCount(); ++i) {
        cHKProgProjectElement* record = records.GetAt(i);
        record->accept(calcer);
        const sLine line = Line(calcer.getNettoPreis(), record->GetQuantity(), offer);
        // The net sum takes the unrounded net prices, the gross sum the rounded position prices.
        m.net += line.net;
        m.gross += line.price;
    }
    m.charge = Charge(project, options);
    m.net += m.charge.amount;
    m.gross = Cents(m.gross + m.charge.amount);
    return m;
}

cOfferCalc::sCharge cOfferCalc::Charge(const cHKProgProject& project, cHKProgOptions* options)
{
    sCharge c;
    if (const cPrjChargeData* charges = project.GetChargeData()) {
        const double amount = charges->GetCharge(&project, options);
        // A charge of 0 or less leaves amount and text empty.
        if (amount > 0) {
            c.amount = Cents(amount);
            c.text = charges->GetChargeText(&project, options);
        }
    }
    return c;
}

// Reductions and surcharge are stored as 1 - p / 100. Material 1000 at 0.9 leaves 900; labour of
// 10 hours at 50 without reduction adds 500; a surcharge factor of 0.95 on 1400 adds 70, total
// 1470.
cOfferCalc::sTotals cOfferCalc::Totals(double materialGross, const cAngebotData& offer)
{
    sTotals t;
    const double s = offer.GetSurcharge();
    // An offer without a surcharge reads 0: shown and added it would grow the total by the whole
    // net sum.
    const bool switchedOff = std::abs(s - 1.0) < 1e-9 && offer.GetSurchargeDescr().trimmed().isEmpty();
    t.withSurcharge = s > kNoSurcharge && !switchedOff;

    t.materialGross = Cents(materialGross);
    t.materialDiscount = Cents((1 - offer.GetMaterialReduction()) * t.materialGross);
    t.materialNet = Cents(t.materialGross - t.materialDiscount);

    // Time and rate are rounded to the decimals reported with them before they are multiplied, so
    // the printed factors give the printed amount.
    t.workTimeDecimals = DecimalsOf(offer.GetWorkTime(), 1, 3);
    t.workPriceDecimals = DecimalsOf(offer.GetWorkPrice(), 2, 3);
    t.workTime = RoundTo(offer.GetWorkTime(), unsigned(t.workTimeDecimals));
    t.workPrice = RoundTo(offer.GetWorkPrice(), unsigned(t.workPriceDecimals));
    t.workGross = Cents(t.workTime * t.workPrice);
    t.workDiscount = Cents((1 - offer.GetWorkTimeReduction()) * t.workGross);
    t.workNet = Cents(t.workGross - t.workDiscount);

    t.subtotal = Cents(t.materialNet + t.workNet);
    if (t.withSurcharge)
        t.surcharge = Cents(t.subtotal - t.subtotal * s);
    t.total = Cents(t.subtotal + t.surcharge);
    return t;
}
