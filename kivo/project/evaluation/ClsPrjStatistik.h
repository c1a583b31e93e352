#pragma once
// The totals of a project for the record list, the main window, the print dialog and the order
// form: counts, quantities, heating and cooling outputs, weight, water content and quantity, net
// and gross price, delivery fee and charges. Computed once, on the first query; make a new
// object to see later changes of the project. The project keeps what a walk worked out until it
// changes: a new object for a project that stands as it was walks nothing and prices nothing.

#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/document/ProjectTotals.h"

#include <QString>

class cKIVOProject;
class cHKProgProjectElement;

class cPrjStatistik : public cHKProgEleVisitor {
public:
    // The project stays the caller's; without one every figure is 0.
    explicit cPrjStatistik(cKIVOProject* project) : m_project(project) {}

    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;
    // Adds the project charges, recomputed, to the net and gross price.
    void DoAfterVisitAll() override;

    // Walks the project once. A record whose price cannot be calculated stays out of the price
    // totals, which then read as on demand. Any other error ends the walk and reaches the caller;
    // the statistics stay not calculated, and the next query walks again from zero.
    void Calculate();

    int GetRadiatorCount();
    int GetDSPCount();
    bool HasCoolingItems();

    // The ceiling panels and the cooling positions (the panels and the radiators that cool), in
    // whole pieces as the totals count them, without pricing a record: the article list chooses
    // its layout by them at every rebuild. A radiator that cools counts here even when its price
    // cannot be calculated.
    using cCoolingCount = cProjectCoolingCount;
    static cCoolingCount CountCooling(cKIVOProject& project);
    // Whole numbers, halves away from zero.
    QString GetQuantityText();
    QString GetHeatPowerRealText();
    QString GetHeatPowerNeededText();
    QString GetCoolPowerRealText();
    QString GetCoolPowerNeededText();
    // Two decimals in the user's locale.
    QString GetWeightText();
    QString GetVolumeText();
    // Two decimals, or the language text "global"/"CaptionOnDemand" when a price is missing.
    QString GetGrossPriceText();
    QString GetNetPriceText();
    QString GetDeliveryFeeText();

private:
    using Totals = cProjectTotals;

    // Net price (`netPrice` of the project discounts), delivery fee and gross price of a record;
    // a price that cannot be calculated is marked handled and leaves the rest of the record out.
    // `afterwards` runs only when the prices were calculated.
    template <class NetPrice, class Afterwards>
    void AddPrices(cHKProgProjectElement& record, NetPrice netPrice, Afterwards afterwards);
    QString PriceText(double value);

    bool m_calculated = false;
    Totals m_totals;
    cKIVOProject* m_project;
};
