#pragma once
// The selection filters of the catalogue: a filter says which makers, product groups, models and
// lengths it accepts. The base accepts nothing; each filter overrides the tests it is about.

#include "kivo/database/ClsLaengenListe.h"

#include <memory>
#include <vector>

class cProdukteGruppe;
class cModell;

class cHKProgFilter {
public:
    virtual ~cHKProgFilter() = default;
    virtual bool IsValidHersteller(int /*herstellerNr*/) const { return false; }
    virtual bool IsValidProduktegruppe(const cProdukteGruppe& /*group*/) const { return false; }
    virtual bool IsValidModell(const cModell& /*model*/) const { return false; }
    virtual bool IsValidLaenge(const cLaenge& /*laenge*/) const { return false; }
};

// Passes what every filter of the list passes, asked in the order added; an empty list passes
// everything. The list owns the filters added until they are removed.
class cFilterListe : public cHKProgFilter {
public:
    cFilterListe();
    ~cFilterListe() override;
    cFilterListe(const cFilterListe&) = delete;
    cFilterListe& operator=(const cFilterListe&) = delete;

    // Takes ownership.
    void Add(std::unique_ptr<cHKProgFilter> filter);
    // Takes the filter out of the list without deleting it and hands it back to the caller; null
    // when the list does not hold it.
    std::unique_ptr<cHKProgFilter> Remove(const cHKProgFilter* filter);
    int Count() const { return int(m_filters.size()); }

    bool IsValidHersteller(int herstellerNr) const override;
    bool IsValidProduktegruppe(const cProdukteGruppe& group) const override;
    bool IsValidModell(const cModell& model) const override;
    bool IsValidLaenge(const cLaenge& laenge) const override;

private:
    std::vector<std::unique_ptr<cHKProgFilter>> m_filters;
};

// Lengths whose nominal length in mm (without a model's length deviation) lies in the range, both
// ends included.
class cLenRangeFilter : public cHKProgFilter {
public:
    cLenRangeFilter(int minimum, int maximum) : m_min(minimum), m_max(maximum) {}
    bool IsValidLaenge(const cLaenge& laenge) const override
    {
        return laenge.GetLaenge() >= m_min && laenge.GetLaenge() <= m_max;
    }
    // The length number against the same bounds.
    virtual bool IsValidLaengeNr(const cLaenge& laenge) const
    {
        return laenge.GetLaengeNr() >= m_min && laenge.GetLaengeNr() <= m_max;
    }

private:
    int m_min;
    int m_max;
};

// The lengths that are no special lengths and whose number lies in the range, both ends included.
class cNoSonderLenFilter : public cLenRangeFilter {
public:
    cNoSonderLenFilter(int minLaengeNr, int maxLaengeNr) : cLenRangeFilter(minLaengeNr, maxLaengeNr) {}
    bool IsValidLaenge(const cLaenge& laenge) const override { return !laenge.IsSonderlaenge() && IsValidLaengeNr(laenge); }
};
