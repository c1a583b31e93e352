/*
 * Joins several catalogue filters into one by logical and: each test asks the held filters in turn
 * and stops at the first refusal. Filters come in through Add and leave through Remove, and both
 * move the ownership, so the list holds only live ones.
 */
#include "kivo/database/ClsHKProgFilter.h"

#include <algorithm>

cFilterListe::cFilterListe() = default;
cFilterListe::~cFilterListe() = default;

void cFilterListe::Add(std::unique_ptr<cHKProgFilter> filter)
{
    // A null is dropped here, because the tests call through every held pointer without checking
    // it.
    if (filter)
        m_filters.push_back(std::move(filter));
}

std::unique_ptr<cHKProgFilter> cFilterListe::Remove(const cHKProgFilter* filter)
{
    const auto it = std::find_if(m_filters.begin(), m_filters.end(),
                                 [filter](const std::unique_ptr<cHKProgFilter>& held) { return held.get() == filter; });
    if (it == m_filters.end())
        return nullptr;
    // Moved out before the erase; erasing first would delete the filter the caller is to get.
    std::unique_ptr<cHKProgFilter> removed = std::move(*it);
    m_filters.erase(it);
    return removed;
}

bool cFilterListe::IsValidHersteller(int herstellerNr) const
{
    return std::all_of(m_filters.begin(), m_filters.end(),
                       [&](const auto& filter) { return filter->IsValidHersteller(herstellerNr); });
}

bool cFilterListe::IsValidProduktegruppe(const cProdukteGruppe& group) const
{
    return std::all_of(m_filters.begin(), m_filters.end(),
                       [&](const auto& filter) { return filter->IsValidProduktegruppe(group); });
}

bool cFilterListe::IsValidModell(const cModell& model) const
{
    return std::all_of(m_filters.begin(), m_filters.end(), [&](const auto& filter) { return filter->IsValidModell(model); });
}

bool cFilterListe::IsValidLaenge(const cLaenge& laenge) const
{
    return std::all_of(m_filters.begin(), m_filters.end(), [&](const auto& filter) { return filter->IsValidLaenge(laenge); });
}
