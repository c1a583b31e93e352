/*
 * Decides by number, by maker and, for ceiling panels, by the cached emitter kind whether a
 * product group passes. The cooling and the condensation filter split the groups of maker 1
 * between them, so their two number lists must stay equal. The static tests take a bare key; those
 * for cooling and ceiling panels look the group up in the cache's list first.
 */
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsQK97Cache.h"

namespace {

constexpr int kMaker = 1;

} // namespace

cProdukteGruppeFilterHKProdNo& cProdukteGruppeFilterHKProdNo::Exclude(int number)
{
    m_excluded.insert(number);
    return *this;
}

bool cProdukteGruppeFilterHKProdNo::IsValidProduktegruppe(const cProdukteGruppe& group) const
{
    const int number = group.getKey().getProdukteGruppeNr();
    return number >= m_lowest && number <= m_highest && !m_excluded.count(number);
}

// The norm set lies inside the cooling set: 175 and 176 cool but are not norm groups.
cProdukteGruppeFilterCoolingAllowed::cProdukteGruppeFilterCoolingAllowed()
    : m_cooling{175, 176, 182, 183, 184}, m_norm{182, 183, 184}
{
}

bool cProdukteGruppeFilterCoolingAllowed::IsValid(const cProdukteGruppe* group) const
{
    return group && group->getKey().getHerstellerNr() == kMaker && m_cooling.count(group->getKey().getProdukteGruppeNr());
}

bool cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(const cProdukteGruppeKey& key)
{
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    return cProdukteGruppeFilterCoolingAllowed().IsValid(groups ? groups->find(key) : nullptr);
}

bool cProdukteGruppeFilterCoolingAllowed::IsCoolingNormGroup(const cProdukteGruppeKey& key)
{
    // The maker plays no part: number 182 of another maker passes here but fails IsCoolingAllowed.
    return cProdukteGruppeFilterCoolingAllowed().m_norm.count(key.getProdukteGruppeNr()) > 0;
}

cProdukteGruppeFilterPreventCondensation::cProdukteGruppeFilterPreventCondensation() : m_cooling{175, 176, 182, 183, 184} {}

bool cProdukteGruppeFilterPreventCondensation::IsValid(const cProdukteGruppe* group) const
{
    // Group 185 passes, since it belongs to the air-console line but is not in the cooling list.
    return group && group->getKey().getHerstellerNr() == kMaker && !m_cooling.count(group->getKey().getProdukteGruppeNr());
}

bool cProdukteGruppeFilterKIVOTyp::IsValidProduktegruppe(const cProdukteGruppe& group) const
{
    const cProdukteGruppeKey& key = group.getKey();
    return (m_typen.count(Mass) && IsMass(key)) || (m_typen.count(Design) && IsDesign(key)) || (m_typen.count(DSP) && IsDSP(key));
}

bool cProdukteGruppeFilterKIVOTyp::IsMass(const cProdukteGruppeKey& key)
{
    return key.getProdukteGruppeNr() >= 50 && key.getProdukteGruppeNr() <= 199;
}

bool cProdukteGruppeFilterKIVOTyp::IsDesign(const cProdukteGruppeKey& key)
{
    // A number outside 50 to 199 that the cache's list does not hold counts as design. A group 120
    // of emitter kind 7 is both mass and ceiling panel, so the kinds can overlap.
    return !IsDSP(key) && !IsMass(key);
}

bool cProdukteGruppeFilterKIVOTyp::IsDSP(const cProdukteGruppeKey& key)
{
    return IsDSPProdukteGruppe(key);
}

bool IsSolvaneProdukteGruppe(const cProdukteGruppeKey& key)
{
    if (key.getHerstellerNr() != kMaker)
        return false;
    switch (key.getProdukteGruppeNr()) {
    case 175:
    case 176:
    case 182:
    case 183:
    case 184:
    case 185: return true;
    default: return false;
    }
}
