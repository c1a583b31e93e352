#pragma once
// The filters of models and lengths that need the models and their calculation: purely electric
// models, water-only models, and a weight limit on the lengths of one model.

#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/ClsModellKey.h"

// Models of column "OnlyElektro"; refuses at every other level.
class cModellFilterElektro : public cHKProgFilter {
public:
    bool IsValidModell(const cModell& model) const override;
};

// Water-only models (column "NotOnlyWaterHK" clear); refuses at every other level.
class cModellFilterNoElektro : public cHKProgFilter {
public:
    bool IsValidModell(const cModell& model) const override;
};

// The lengths of a model whose empty weight, calculated at 70/50/20 °C, is at most the limit (in
// the unit of the data record's Mass). Passes every maker, product group and model; without a
// model key every length. The caller keeps the key alive while it uses the filter. Every length
// tested costs one output calculation; its errors pass to the caller.
class cHKProgFilterWeight : public cHKProgFilter {
public:
    cHKProgFilterWeight(int maxWeight, const cModellKey* key) : m_maxWeight(maxWeight), m_key(key) {}

    bool IsValidHersteller(int) const override { return true; }
    bool IsValidProduktegruppe(const cProdukteGruppe&) const override { return true; }
    bool IsValidModell(const cModell&) const override { return true; }
    bool IsValidLaenge(const cLaenge& laenge) const override;

private:
    int m_maxWeight;
    const cModellKey* m_key;
};
