#pragma once
// The discounts an installer grants on a whole project: a base factor for every record and, per
// discount position (0 and 1), a project factor that replaces the records' own discount of that
// position while the position is activated. Turns a record's gross price into its net price.
// Positions other than 0 and 1 are never passed by the callers.

#include <QString>

class cHKProgProjectElement;

class cPrjDiscountData {
public:
    // From the per-user settings, section "user": "ReductionGlobal" (0.85), "ReductionGlobal2"
    // and "ReductionGlobal3" (1.0 each); both positions activated.
    cPrjDiscountData();
    cPrjDiscountData(double reductionGlobal, double reduction0, double reduction1, bool activated0, bool activated1);
    cPrjDiscountData(const cPrjDiscountData&) = default;
    cPrjDiscountData& operator=(const cPrjDiscountData&) = default;
    virtual ~cPrjDiscountData() = default;
    bool operator==(const cPrjDiscountData&) const = default;

    double GetReductionGlobal() const { return m_reductionGlobal; }
    void SetReductionGlobal(double factor) { m_reductionGlobal = factor; }
    double GetReduction(int position) const { return m_reduction[position]; }
    bool IsActivated(int position) const { return m_activated[position]; }
    void SetActivated(int position, bool activated) { m_activated[position] = activated; }

    // Price x quantity x base factor, then per position the project factor (activated) or the
    // record's own discount: an amount added once per record, a factor multiplied. Unrounded.
    // The record's price errors pass on; a record discount of type 3 raises
    // eHKProgCalcErrorNoCalcAllowed, of type 0 or above 3 eHKProgError 1002.
    double CalcNetPrice(cHKProgProjectElement& record) const;
    double GetNetPrice(cHKProgProjectElement& record) const { return CalcNetPrice(record); }
    // Whole units for radiators, cents for accessories and custom articles (halves away from 0).
    double GetNetPriceRad(cHKProgProjectElement& record) const;
    double GetNetPriceAcc(cHKProgProjectElement& record) const;
    double GetNetPriceCustom(cHKProgProjectElement& record) const;
    // The same at the record's unit price the caller has worked out already: a walk that needs
    // the gross price as well prices each record once.
    double CalcNetPrice(cHKProgProjectElement& record, double unitPrice) const;
    double GetNetPriceRad(cHKProgProjectElement& record, double unitPrice) const;
    double GetNetPriceAcc(cHKProgProjectElement& record, double unitPrice) const;
    double GetNetPriceCustom(cHKProgProjectElement& record, double unitPrice) const;

    bool HasDiscount(const cHKProgProjectElement& record, int position) const;
    // 100 - factor x 100 with `decimals` decimals (0 to 5; any other number gives six after
    // rounding to that many), the locale's decimal separator, "%" when asked.
    QString GetDiscountPercentText(const cHKProgProjectElement& record, int position, int decimals, bool withPercentSign) const;
    // The base discount and the position discounts a record has, such as "15+10" or "12.5+5".
    QString GetDiscountsText(const cHKProgProjectElement& record) const;

private:
    double m_reductionGlobal;
    double m_reduction[2];
    bool m_activated[2];
};
