/*
 * Builds prices in steps that depend on their order. For a radiator, CalcRadPrice first adds up
 * the base price, because the colour surcharge, the connection surcharge and the colour factor are
 * all taken of it; the executions are priced from a narrower reference of their own. Accessories
 * go through surcharge, rounding and currency, custom items through currency alone. The maker's
 * rounding mode and the colour-factor row come from the shared catalogue cache, the exchange rate
 * from the run or else from the user's options.
 */
#include "kivo/project/RecordPrice.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/database/ClsHersteller.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/project/ClsHKProgRadData.h"

namespace {

double ExchangeRate()
{
    // The currency of the run wins; the options are read only when there is none.
    if (const cWaehrung* run = cWaehrung::OfRun())
        return run->GetExchangeRate();
    cHKProgOptions options;
    return options.GetWaehrung()->GetExchangeRate();
}

// The factor of the maker's colour-factor row for the radiator's product group, or `factor`
// unchanged when the catalogue has none.
double ColorFactorRow(const cHKDataRecord& record, double factor)
{
    const cConstructionDispatchList* rows = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    if (!rows)
        return factor;
    // Maker and product group vary, the other three key parts are fixed. A negative index means
    // that no row matches, and the caller's factor then stands.
    const int index = rows->indexOf(cConstructionDispatchKey(record.Producer, record.ProductGroup, 1, 8, 8), 9999);
    if (index < 0)
        return factor;
    const cDiscount surcharge = rows->get(index).getMehrpreis();
    // Only type 2 holds a factor. Another type ends the calculation, since its value would
    // otherwise multiply the whole base price.
    if (surcharge.GetType() != 2)
        throw eHKProgCalcErrorNoCalcAllowed(QStringLiteral("unknown pentor definition detected"),
                                            QStringLiteral("unspecified definition for pentor color calculation"),
                                            QStringLiteral("fatal"));
    return surcharge.GetValue();
}

} // namespace

// With a base of 200, executions of 30, a colour surcharge of 10, no connection surcharge and a
// factor of 1.1 the sum is 40 + 220 = 260; rounded to whole units and at a rate of 0.9 this gives
// 234.
double CalcRadPrice(cHKProgRadData* data)
{
    if (!data || !data->HasData())
        return 0.0;
    const double base = CalcRadBasePrice(*data);
    double sum = CalcExecutionsPrice(*data);
    // Both surcharges are taken of the plain base, so they do not build on each other, and the
    // colour factor does not multiply them.
    sum += CalcMainColorSurcharge(data, base);
    sum += CalcConnectionSurcharge(data, base);
    const double price = sum + CalcPentorColorFactor(*data) * base;
    const double rounded = RoundPrice(data->GetCalcData().Producer, price, false);
    return rounded * ExchangeRate();
}

// Does not test for a calculated record; CalcRadPrice has done so before it calls.
double CalcRadBasePrice(cHKProgRadData& data)
{
    const cHKDataRecord& r = data.GetCalcData();
    double price = r.PriceFix + r.PriceRadiator;
    price += r.PriceAccession;
    price += r.PriceAccessionSystem;
    price += r.PriceDimension;
    price += r.PriceWeight;
    price += r.PriceSpecialLen;
    price += r.PriceInBetweenHeight;
    price += r.PriceInBetweenLen;
    price += r.PriceElectroPart;
    price += r.PriceColor;
    price += r.PriceControlType;
    price += r.PriceVentilation;
    price += r.PriceDraining;
    price += r.PriceSpecialAxisDistance;
    price += r.PriceValve;
    // The one part priced by link: 10 links at 12.5 add 125.
    price += r.PricePerUnit * r.LinkCount;
    return price;
}

double CalcExecutionsPrice(cHKProgRadData& data)
{
    const cHKProgExecutionList* executions = data.PeekExecutions();
    if (!executions)
        return 0.0;
    const cHKDataRecord& r = data.GetCalcData();
    double sum = 0.0;
    for (const cHKProgExecution& execution : *executions) {
        // The reference leaves out accession, dimension and the other extra parts, so a relative
        // surcharge on an execution is smaller than one on the base price.
        const double reference = r.PriceFix + r.PriceRadiator + r.LinkCount * r.PricePerUnit;
        const cDiscount& surcharge = execution.getAddPrice();
        // Type 1 adds its value as an amount, type 2 adds only the increase: if 400 becomes 440,
        // 40 is added. Other types add nothing.
        if (surcharge.IsActive()) {
            if (surcharge.GetType() == 1)
                sum += surcharge.GetValue();
            else if (surcharge.GetType() == 2)
                sum += surcharge.ApplyTo(reference) - reference;
        }
        sum += execution.getPriceFix();
        // Codes 1 and 3 charge by link, 2 and 4 by length: a Len of 1500 at 80 adds 120. With any
        // other code only the fixed price counts.
        switch (r.CompositionCode) {
        case 1:
        case 3: sum += r.LinkCount * execution.getPricePerUnit(); break;
        case 2:
        case 4:
            sum += r.Len * execution.getPricePerUnit() / 1000.0; // a price per metre
            break;
        default: break;
        }
    }
    return sum;
}

double CalcMainColorSurcharge(cHKProgRadData* data, double basePrice)
{
    if (!data || !data->HasData() || !data->HasMainColor())
        return 0.0;
    return data->PeekMainColor()->GetAddPrice().GetDelta(basePrice);
}

double CalcConnectionSurcharge(cHKProgRadData* data, double basePrice)
{
    if (!data || !data->HasData() || !data->HasConnection())
        return 0.0;
    return data->PeekConnection()->GetAddPrice().GetDelta(basePrice);
}

double CalcPentorColorFactor(cHKProgRadData& data)
{
    double factor = 1.0;
    if (data.GetMainColor().HasFlag(cHKFarbe::FlagZn))
        factor = ColorFactorRow(data.GetCalcData(), factor);
    // The second colour sets the factor again instead of multiplying it: two flagged colours and a
    // row of 1.2 give 1.2, not 1.44.
    if (data.HasSecondColor() && data.PeekSecondColor()->HasFlag(cHKFarbe::FlagZn))
        factor = ColorFactorRow(data.GetCalcData(), factor);
    return factor;
}

double RoundPrice(int herstellerNr, double price, bool force005)
{
    const cHersteller* maker = GetQK97Cache().getHersteller(herstellerNr);
    if (!maker)
        return RoundToInt(price);
    const int mode = force005 ? 2 : maker->getRundenAuf();
    switch (mode) {
    // 12.37 * 20 is 247.4, rounded 247, which gives 12.35.
    case 2: return RoundToInt(price * 20.0) * 0.05;
    case 3: return price;
    default: return RoundToInt(price);
    }
}

double CalcAccPrice(const cHKProgAccData* data)
{
    if (!data)
        return 0.0;
    double price = data->GetPrice();
    if (const cDiscount* surcharge = data->GetAddPrice(); surcharge && surcharge->IsActive())
        price = surcharge->ApplyTo(price);
    // Accessories are rounded under maker number 1, whoever made them. The surcharge must already
    // be in the price, so that the surcharged amount is what gets rounded.
    price = RoundPrice(1, price, true);
    return price * ExchangeRate();
}

double CalcCustomPrice(const cHKProgCustomData* data)
{
    if (!data)
        return 0.0;
    return data->GetPrice() * ExchangeRate();
}

// Leaves by exception, so a caller that prices mixed records must be ready for it.
double CalcDSPPrice(const cHKProgDSPData*)
{
    RaiseNoCalcAllowed();
}

double ApplyDiscount(const cDiscount& discount, double price)
{
    return discount.ApplyTo(price);
}
