#pragma once
// The net price of one record at a time under the project discounts: the caller lets each record
// accept the visitor, reads getNettoPreis and sums. Radiators are priced in whole units,
// accessories and custom articles to the cent.

#include "kivo/project/ClsHKProgEleVisitor.h"

class cHKProgProject;
class cHKProgProjectElement;
class cPrjDiscountData;

class cNettoPreisCalcer : public cHKProgEleVisitor {
public:
    // The discounts stay the caller's and must outlive the visitor. With a project, the records'
    // unit prices are those the project keeps (UnitPriceOf).
    explicit cNettoPreisCalcer(const cPrjDiscountData& discounts, cHKProgProject* prices = nullptr)
        : m_discounts(discounts), m_prices(prices)
    {
    }

    // The errors of the net price pass to the caller: a discount that cannot be calculated
    // (eHKProgCalcErrorNoCalcAllowed) and an undefined discount type (1002).
    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    // A ceiling panel has no price: raises eHKProgCalcErrorNoCalcAllowed and keeps the net price
    // of the record before. Summing callers that show a total mark it handled and show the total
    // as on demand.
    void visitDSP(cHKProgPrjEleDSP& record) override;

    double getNettoPreis() const { return m_nettoPreis; }

private:
    double UnitPrice(cHKProgProjectElement& record) const;

    double m_nettoPreis = 0.0;
    const cPrjDiscountData& m_discounts;
    cHKProgProject* m_prices;
};
