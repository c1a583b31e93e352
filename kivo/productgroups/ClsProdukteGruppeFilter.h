#pragma once
// The tests that sort product groups into the program's product kinds and features: the number
// range of a list, cooling, the protective cooling limits against condensation, the product kind
// (mass, design, ceiling panel) and the air-console line. The filters are small objects made on
// the stack for one fill or one test.

#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/ClsProdukteGruppeKey.h"

#include <set>

// Groups numbered lowest to highest, both included, without the excluded numbers; any maker.
class cProdukteGruppeFilterHKProdNo : public cHKProgFilter {
public:
    cProdukteGruppeFilterHKProdNo(int lowest, int highest) : m_lowest(lowest), m_highest(highest) {}
    // Returns the filter, so that exclusions can be chained.
    cProdukteGruppeFilterHKProdNo& Exclude(int number);
    bool IsValidProduktegruppe(const cProdukteGruppe& group) const override;

private:
    int m_lowest;
    int m_highest;
    std::set<int> m_excluded;
};

// The groups of the maker that may cool.
class cProdukteGruppeFilterCoolingAllowed : public cHKProgFilter {
public:
    cProdukteGruppeFilterCoolingAllowed();
    bool IsValidProduktegruppe(const cProdukteGruppe& group) const override { return IsValid(&group); }
    // False for null.
    bool IsValid(const cProdukteGruppe* group) const;

    // The group of the key in the cache's product-group list passes; false when it is absent.
    static bool IsCoolingAllowed(const cProdukteGruppeKey& key);
    // The group's cooling output is also given at the norm conditions; by number alone.
    static bool IsCoolingNormGroup(const cProdukteGruppeKey& key);

private:
    std::set<int> m_cooling;
    std::set<int> m_norm;
};

// The groups of the maker that get the protective cooling limits: all but those that cool.
class cProdukteGruppeFilterPreventCondensation : public cHKProgFilter {
public:
    cProdukteGruppeFilterPreventCondensation();
    bool IsValidProduktegruppe(const cProdukteGruppe& group) const override { return IsValid(&group); }
    // False for null.
    bool IsValid(const cProdukteGruppe* group) const;

private:
    std::set<int> m_cooling;
};

// Groups of any of the given product kinds.
class cProdukteGruppeFilterKIVOTyp : public cHKProgFilter {
public:
    enum Typ { Mass = 1, Design = 2, DSP = 3 };

    explicit cProdukteGruppeFilterKIVOTyp(int typ) { m_typen.insert(typ); }
    void AddTyp(int typ) { m_typen.insert(typ); }
    bool IsValidProduktegruppe(const cProdukteGruppe& group) const override;

    // Numbered 50 to 199, by number alone.
    static bool IsMass(const cProdukteGruppeKey& key);
    // Neither a ceiling-panel nor a mass group.
    static bool IsDesign(const cProdukteGruppeKey& key);
    // A group of the cache's product-group list with emitter kind 7.
    static bool IsDSP(const cProdukteGruppeKey& key);

private:
    std::set<int> m_typen;
};

// The air-console line: maker 1, groups 175, 176 and 182 to 185.
bool IsSolvaneProdukteGruppe(const cProdukteGruppeKey& key);
