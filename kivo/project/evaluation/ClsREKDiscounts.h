#pragma once
// New radiator and accessory records take the discounts of the project's purchase conditions
// before they are added, when they apply (cKIVOProject::PurchaseConditionsApply). The project's
// object discounts for all positions are then switched off, so that they no longer replace the
// records' own discounts. Each returns true.

class cKIVOProject;
class cHKProgPrjEleRad;
class cHKProgPrjEleAcc;
class cHKProgPrjEleDSP;

bool ApplyREKDiscountsRad(cKIVOProject* project, cHKProgPrjEleRad& record);
// The pair of the accessory condition group 0 of maker 1 (the accessory pair of type 1
// conditions, the -10000 product group of type 2), whatever the article.
bool ApplyREKDiscountsAcc(cKIVOProject* project, cHKProgPrjEleAcc& record);
// An article added beside a position (mounting material, turbulator, electric-control parts):
// the accessory pair, then the pair of the article's own condition group where the conditions
// hold one.
void ApplyREKDiscountsNewAcc(cKIVOProject& project, cHKProgPrjEleAcc& record);
// Ceiling panels keep their discounts.
bool ApplyREKDiscountsDSP(cKIVOProject* project, cHKProgPrjEleDSP& record);
