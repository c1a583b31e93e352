#pragma once
// The selection filters of the catalogue: a filter says which makers, product groups, models and
// lengths it accepts. The base accepts nothing; each filter overrides the tests it is about.

#include "kivo/database/ClsLaengenListe.h"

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

// Accepts the lengths that are no special lengths and whose number lies in the range, both ends
// included.
class cNoSonderLenFilter : public cHKProgFilter {
public:
    cNoSonderLenFilter(int minLaengeNr, int maxLaengeNr) : m_min(minLaengeNr), m_max(maxLaengeNr) {}
    bool IsValidLaenge(const cLaenge& laenge) const override
    {
        return !laenge.IsSonderlaenge() && laenge.GetLaengeNr() >= m_min && laenge.GetLaengeNr() <= m_max;
    }

private:
    int m_min;
    int m_max;
};
