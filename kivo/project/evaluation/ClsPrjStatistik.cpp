/*
 * Sums up a project in one walk over its records and serves the figures as numbers and texts.
 * Every getter first calls Calculate, which takes the totals the project has kept or visits the
 * records and leaves the result there for later use. The visits add quantities, outputs, weight
 * and volume directly, and send prices through AddPrices. A record that cannot be priced does not
 * stop the walk; it only turns the price texts to "on demand".
 */
#include "kivo/project/evaluation/ClsPrjStatistik.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/RecordPrice.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"

#include <cmath>

namespace {

// The counts have always been kept as whole pieces: count = trunc(count + quantity).
void AddCount(int& count, double quantity)
{
    // The fraction is dropped at each step, not at the end: two records of 0.5 pieces leave the
    // count at 0, while the summed quantity reaches 1.
    count = int(std::trunc(double(count) + quantity));
}

QString WholeText(double value)
{
    return QString::number(RoundToLong(value));
}

} // namespace

namespace {

// Counts without asking for any price, for callers that need only the cooling figures. Accessories
// and custom articles have no visit here because they are not counted.
class cCoolingCounter : public cHKProgEleVisitor {
public:
    cPrjStatistik::cCoolingCount count;

    void visitRad(cHKProgPrjEleRad& record) override
    {
        const cHKProgRadData* data = record.PeekRadData();
        // Data and cooling record may both be missing, and a record with an output of 0 does not
        // count as cooling.
        const cHKDataRecord* cooling = data ? data->PeekCoolingOutput() : nullptr;
        if (cooling && cooling->PowerReal != 0)
            AddCount(count.coolingCount, record.GetQuantity());
    }
    void visitDSP(cHKProgPrjEleDSP& record) override
    {
        // A ceiling panel counts as cooling whatever its output.
        AddCount(count.dspCount, record.GetQuantity());
        AddCount(count.coolingCount, record.GetQuantity());
    }
};

} // namespace

// The project keeps the count after the first walk, and later calls return a copy of it.
cPrjStatistik::cCoolingCount cPrjStatistik::CountCooling(cKIVOProject& project)
{
    if (const cCoolingCount* kept = project.KeptCoolingCount())
        return *kept;
    cCoolingCounter counter;
    project.VisitElements(counter);
    project.KeepCoolingCount(counter.count);
    return counter.count;
}

// Without a project the totals stay at their initial values.
void cPrjStatistik::Calculate()
{
    if (m_calculated || !m_project)
        return;
    if (const Totals* kept = m_project->KeptTotals()) {
        m_totals = *kept;
        m_calculated = true;
        return;
    }
    // A walk that failed half way left partial sums behind; they must not count twice.
    m_totals = Totals();
    m_project->VisitElements(*this);
    // Set only after the walk has returned: if an error leaves VisitElements, the next getter
    // starts again, and no partial totals are handed to the project.
    m_calculated = true;
    m_project->KeepTotals(m_totals);
}

// The callers pass the net price rule for their kind of record and a step to run once the prices
// are added. Net and unit price are worked out before any sum changes, so a record that fails
// there adds nothing to the price sums.
template <class NetPrice, class Afterwards>
void cPrjStatistik::AddPrices(cHKProgProjectElement& record, NetPrice netPrice, Afterwards afterwards)
{
    try {
        // Priced once for both totals.
        const double price = m_project->UnitPriceOf(record);
        const double net = netPrice(m_project->GetDiscountData(), record, price);
        m_totals.netPrice += net;
        // ApplyDiscount returns the net price with the fee applied; only the difference is the
        // fee. If 100 becomes 105, 5 is added.
        m_totals.deliveryFee += ApplyDiscount(m_project->GetDeliveryCond().GetFee(), net) - net;
        m_totals.grossPrice += record.GetQuantity() * price;
        afterwards();
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        // Only this error is absorbed. Others leave the walk and reach whoever called the getter.
        error.MarkHandled();
        m_totals.allPricesAvailable = false;
    }
}

// Quantities and outputs are added before the price is asked, so a radiator without a price still
// counts in them.
void cPrjStatistik::visitRad(cHKProgPrjEleRad& record)
{
    m_totals.quantity += record.GetQuantity();
    AddCount(m_totals.radiatorCount, record.GetQuantity());
    cHKProgRadData& data = record.GetRadData();
    const cHKDataRecord& calc = data.GetCalcData();
    const double q = record.GetQuantity();
    // The outputs are the article list's columns added up: heating from the heating record,
    // cooling from the record of a radiator that cools (asking must not give the radiator a
    // record it does not hold).
    if (const cHKDataRecord* heating = data.PeekHeatingData()) {
        m_totals.heatPowerReal += heating->PowerReal * q;
        m_totals.heatPowerNeeded += heating->PowerNeeded * q;
        m_totals.waterQuantity += heating->WaterQuantity * q;
    }
    const cHKDataRecord* cooling = data.PeekCoolingOutput();
    if (cooling) {
        m_totals.coolPowerReal += cooling->PowerReal * q;
        m_totals.coolPowerNeeded += cooling->PowerNeeded * q;
        m_totals.coolWaterQuantity += cooling->WaterQuantity * q;
    }
    // Weight and volume come from one record only; adding heating and cooling would count the same
    // radiator twice.
    m_totals.weight += calc.Mass * q;
    m_totals.volume += calc.Volume * q;
    AddPrices(
        record, [](const cPrjDiscountData& d, cHKProgProjectElement& r, double price) { return d.GetNetPriceRad(r, price); },
        [&] {
            if (cooling && cooling->PowerReal != 0)
                AddCount(m_totals.coolingCount, q);
        });
}

void cPrjStatistik::visitAcc(cHKProgPrjEleAcc& record)
{
    m_totals.quantity += record.GetQuantity();
    AddCount(m_totals.articleCount, record.GetQuantity());
    AddPrices(
        record, [](const cPrjDiscountData& d, cHKProgProjectElement& r, double price) { return d.GetNetPriceAcc(r, price); },
        [] {});
}

void cPrjStatistik::visitCustom(cHKProgPrjEleCustom& record)
{
    m_totals.quantity += record.GetQuantity();
    AddCount(m_totals.articleCount, record.GetQuantity());
    AddPrices(
        record, [](const cPrjDiscountData& d, cHKProgProjectElement& r, double price) { return d.GetNetPriceCustom(r, price); },
        [] {});
}

// Heating and cooling outputs are both summed, but weight and volume are taken once, from the
// heating record.
void cPrjStatistik::visitDSP(cHKProgPrjEleDSP& record)
{
    cHKProgDSPData& data = record.GetDSPData();
    const cHKDataRecord& heating = data.GetHeatingData();
    const cHKDataRecord& cooling = data.GetCoolingData();
    const double q = record.GetQuantity();
    m_totals.heatPowerReal += heating.PowerReal * q;
    m_totals.heatPowerNeeded += heating.PowerNeeded * q;
    m_totals.waterQuantity += heating.WaterQuantity * q;
    m_totals.coolPowerReal += cooling.PowerReal * q;
    m_totals.coolPowerNeeded += cooling.PowerNeeded * q;
    m_totals.coolWaterQuantity += cooling.WaterQuantity * q;
    m_totals.weight += heating.Mass * q;
    m_totals.volume += heating.Volume * q;
    m_totals.quantity += q;
    AddCount(m_totals.dspCount, q);
    AddCount(m_totals.coolingCount, q);
    // A ceiling panel has no price; its price is not even asked.
    m_totals.allPricesAvailable = false;
}

// The charges belong to the whole project, not to a record, so they must be added once, on top of
// the finished sums.
void cPrjStatistik::DoAfterVisitAll()
{
    // Brings the charge data up to date before the charge is read from it.
    m_project->UpdateChargeData();
    if (const cPrjChargeData* charges = m_project->GetChargeData()) {
        cHKProgOptions options;
        m_totals.charges = charges->GetCharge(m_project, &options);
        // The charge goes into gross and net in full, without a discount.
        m_totals.grossPrice += m_totals.charges;
        m_totals.netPrice += m_totals.charges;
    }
}

int cPrjStatistik::GetRadiatorCount()
{
    Calculate();
    return m_totals.radiatorCount;
}

int cPrjStatistik::GetDSPCount()
{
    Calculate();
    return m_totals.dspCount;
}

bool cPrjStatistik::HasCoolingItems()
{
    Calculate();
    return m_totals.coolingCount > 0;
}

QString cPrjStatistik::GetQuantityText()
{
    Calculate();
    // Rounded only here; the total itself keeps its fractions.
    return WholeText(m_totals.quantity);
}

QString cPrjStatistik::GetHeatPowerRealText()
{
    Calculate();
    return WholeText(m_totals.heatPowerReal);
}

QString cPrjStatistik::GetHeatPowerNeededText()
{
    Calculate();
    return WholeText(m_totals.heatPowerNeeded);
}

QString cPrjStatistik::GetCoolPowerRealText()
{
    Calculate();
    return WholeText(m_totals.coolPowerReal);
}

QString cPrjStatistik::GetCoolPowerNeededText()
{
    Calculate();
    return WholeText(m_totals.coolPowerNeeded);
}

QString cPrjStatistik::GetWeightText()
{
    Calculate();
    return FloatToText(m_totals.weight, 2);
}

QString cPrjStatistik::GetVolumeText()
{
    Calculate();
    return FloatToText(m_totals.volume, 2);
}

// One record without a price is enough to replace every price text, since a sum that leaves it out
// would mislead. It reads the availability flag, so Calculate must have run before.
QString cPrjStatistik::PriceText(double value)
{
    if (m_totals.allPricesAvailable)
        return FloatToText(value, 2);
    return cVCLTranslator::GetInstance()->GetText(QStringLiteral("global"), QStringLiteral("CaptionOnDemand"), true);
}

QString cPrjStatistik::GetGrossPriceText()
{
    Calculate();
    return PriceText(m_totals.grossPrice);
}

QString cPrjStatistik::GetNetPriceText()
{
    Calculate();
    return PriceText(m_totals.netPrice);
}

// The fee depends on the net prices, so it too becomes "on demand" when one of them is missing.
QString cPrjStatistik::GetDeliveryFeeText()
{
    Calculate();
    return PriceText(m_totals.deliveryFee);
}
