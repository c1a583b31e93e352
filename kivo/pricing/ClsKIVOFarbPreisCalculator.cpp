/*
 * Finds the surcharge by going from the simple cases to the costly one, and reads the catalogue
 * only for a design radiator whose colour is not "9016". That route joins three cached tables: the
 * model's execution groups, the construction assignments and the colour list of each assignment.
 * The object is its own list visitor: ListHasNeutralSurcharge switches collecting on, ForEach
 * calls back into Parse, and the answer travels through m_firstSurcharge. One instance therefore
 * cannot walk two lists at the same time.
 */
#include "kivo/pricing/ClsKIVOFarbPreisCalculator.h"

#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"

#include <algorithm>
#include <vector>

namespace {

// The surcharge number of the colour executions that stand for a freely chosen colour.
constexpr int kFreeColourSurcharge = 5;
constexpr int kColourExecution = 1;

} // namespace

cKIVOFarbPreisCalculator::cKIVOFarbPreisCalculator(const cModellKey& key)
    : m_design(cProdukteGruppeFilterKIVOTyp::IsDesign(key.GetProdukteGruppeKey())), m_key(std::make_unique<cModellKey>(key))
{
}

cKIVOFarbPreisCalculator::~cKIVOFarbPreisCalculator() = default;

bool cKIVOFarbPreisCalculator::CalcColorPrice(cHKFarbe& colour, cDiscount& surcharge)
{
    // Tested before the design flag, so a design radiator gets the neutral factor 1.0 for this
    // name too. The match is exact: a name with a prefix or a blank takes one of the later routes.
    if (colour.GetName() == QStringLiteral("9016")) {
        surcharge = cDiscount(1.0, 2, 0);
        return true;
    }
    if (m_design)
        return CalcDesignColorPrice(surcharge);
    surcharge = cDiscount(kivosettings::ReadFloat(kivosettings::SelfDefColor), 2, 0);
    return true;
}

bool cKIVOFarbPreisCalculator::CalcDesignColorPrice(cDiscount& surcharge)
{
    cQK97Cache& cache = GetQK97Cache();
    std::vector<int> groups;
    // Without this table the groups stay empty, every assignment below is refused and the answer
    // is false.
    if (const cAusfModGrpLstIntern* all = cache.getAusfModGrpLstIntern(nullptr, nullptr)) {
        cAusfModGrpLstIntern ofModel;
        all->filterByModel(ofModel, *m_key);
        for (int i = 0; i < ofModel.size(); ++i)
            groups.push_back(ofModel.get(i).getAusfModellGruppeNr());
    }

    std::vector<cDiscount> preferred;
    std::vector<cDiscount> other;
    const cConstructionDispatchList* assignments = cache.getConstructionDispatchList(nullptr, nullptr);
    if (assignments && assignments->size() > 0) {
        const cConstructionDispatchList ofModel = assignments->getForModel(*m_key, kColourExecution);
        for (int i = 0; i < ofModel.size(); ++i) {
            const cConstructionDispatch& assignment = ofModel.get(i);
            const cDiscount mehrpreis = assignment.getMehrpreis();
            // An inactive surcharge is dropped here because next to an active one it would make
            // the final comparison fail.
            if (!mehrpreis.IsActive()
                || std::find(groups.begin(), groups.end(), assignment.getKey().getAusfModellGruppeNr()) == groups.end())
                continue;
            const cHKFarbListe* list = cache.getFarbListe(nullptr, assignment.getAusfGruppenNr());
            if (!list || !ListHasNeutralSurcharge(*list))
                continue;
            (assignment.getKey().GetKey4() == kFreeColourSurcharge ? preferred : other).push_back(mehrpreis);
        }
    }
    // The other assignments count only when no preferred one exists. Preferred 1.2 with other 1.3
    // gives 1.2; no preferred with others 1.2 and 1.3 gives false.
    if (preferred.empty())
        preferred = std::move(other);
    if (preferred.empty())
        return false;
    for (const cDiscount& candidate : preferred) {
        if (!(candidate == preferred.front()))
            return false;
    }
    surcharge = preferred.front();
    return true;
}

bool cKIVOFarbPreisCalculator::ListHasNeutralSurcharge(const cHKFarbListe& list)
{
    // Parse keeps only the first value it sees, so one left from an earlier list would hide this
    // list's first colour.
    m_firstSurcharge.reset();
    m_collecting = true;
    list.ForEach(*this);
    m_collecting = false;
    const std::unique_ptr<cDiscount> first = std::move(m_firstSurcharge);
    return first && !first->IsActive();
}

void cKIVOFarbPreisCalculator::Parse(const cHKFarbe& colour)
{
    // ForEach visits further colours as well; the last condition lets them pass without replacing
    // the first.
    if (m_design && m_collecting && !m_firstSurcharge)
        m_firstSurcharge = std::make_unique<cDiscount>(colour.GetAddPrice());
}
