/*
 * Puts the discount pair of the project's purchase conditions on a record before it is added. The
 * radiator and accessory paths first check that the conditions apply, then pick a pair by
 * condition type and product group or by accessory group, and hand it to one shared helper, which
 * also switches off both object discounts of the project. Panels pass through unchanged.
 */
#include "kivo/project/evaluation/ClsREKDiscounts.h"

#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"

#include <optional>

namespace {

// The switch-off does not depend on the pair: with type 1 conditions a radiator that is neither
// mass nor design keeps its own discounts, yet both project discounts still go off.
void SetPairAndReleaseProjectDiscounts(cKIVOProject& project, cHKProgProjectElement& record,
                                       const std::optional<cREKDiscountPair>& pair)
{
    if (pair)
        cREK::SetDiscounts(record, *pair);
    project.GetDiscountData().SetActivated(0, false);
    project.GetDiscountData().SetActivated(1, false);
}

} // namespace

bool ApplyREKDiscountsRad(cKIVOProject* project, cHKProgPrjEleRad& record)
{
    if (!project)
        return true;
    cHKProgRadData& data = record.GetRadData();
    if (!data.HasData() || !project->PurchaseConditionsApply())
        return true;
    const cHKDataRecord& calc = data.GetCalcData();
    const cProdukteGruppeKey key(calc.Producer, calc.ProductGroup);
    cREK& conditions = project->GetREK();
    std::optional<cREKDiscountPair> pair;
    if (conditions.GetType() == 2)
        pair = conditions.GetGroupValues(key, (data.GetFlags() & cHKProgRadData::FlagChosenElectric) != 0);
    else if (cProdukteGruppeFilterKIVOTyp::IsMass(key))
        pair = conditions.GetMassDiscounts();
    else if (cProdukteGruppeFilterKIVOTyp::IsDesign(key))
        pair = conditions.GetDesignDiscounts();
    SetPairAndReleaseProjectDiscounts(*project, record, pair);
    return true;
}

bool ApplyREKDiscountsAcc(cKIVOProject* project, cHKProgPrjEleAcc& record)
{
    if (!project || !project->PurchaseConditionsApply())
        return true;
    SetPairAndReleaseProjectDiscounts(*project, record, project->GetREK().GetAccValues(cBefMatGruppe(1, 0, false)));
    return true;
}

void ApplyREKDiscountsNewAcc(cKIVOProject& project, cHKProgPrjEleAcc& record)
{
    ApplyREKDiscountsAcc(&project, record);
    // Must run second, so that a pair for the article's own group replaces the general one.
    if (project.PurchaseConditionsApply())
        project.GetREK().visitAcc(record);
}

bool ApplyREKDiscountsDSP(cKIVOProject*, cHKProgPrjEleDSP&)
{
    return true;
}
