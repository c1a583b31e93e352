#pragma once
// Prices a colour the user typed in for one radiator model: "9016" is neutral; on a design
// radiator the surcharge of the model's colour execution in the catalogue counts; any other colour
// costs the self-defined-colour factor of the settings. The record frames and dialogs create one
// for the model of the record they edit and hand it to cHKFarbe::SetColor.
//
// Unlike a calculator that always answers success, this one answers false when a design radiator
// has no single colour-execution surcharge: SetColor then charges the self-defined-colour factor,
// so a typed colour never keeps the surcharge of the colour it replaces.

#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsModellKey.h"

#include <memory>

class cKIVOFarbPreisCalculator : public IHKFarbPreisCalculator, public IHKFarbListParser {
public:
    explicit cKIVOFarbPreisCalculator(const cModellKey& key);
    ~cKIVOFarbPreisCalculator() override;
    cKIVOFarbPreisCalculator(const cKIVOFarbPreisCalculator&) = delete;
    cKIVOFarbPreisCalculator& operator=(const cKIVOFarbPreisCalculator&) = delete;

    // A surcharge of type 3 met on the way raises eHKProgCalcErrorNoCalcAllowed.
    bool CalcColorPrice(cHKFarbe& colour, cDiscount& surcharge) override;

private:
    // Keeps the first colour's surcharge while a list is walked.
    void Parse(const cHKFarbe& colour) override;

    // The surcharge of the model's colour executions (type 1) whose colour lists are neutral,
    // those of surcharge number 5 first; false, `surcharge` unchanged, when it is not one value.
    bool CalcDesignColorPrice(cDiscount& surcharge);
    // Whether the list's first colour carries a surcharge that changes nothing; false for an
    // empty list.
    bool ListHasNeutralSurcharge(const cHKFarbListe& list);

    bool m_design;
    bool m_collecting = false;
    std::unique_ptr<cDiscount> m_firstSurcharge;
    std::unique_ptr<cModellKey> m_key;
};
