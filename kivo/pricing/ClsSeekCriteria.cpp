/*
 * Tests single properties of a model and joins the tests with a logical and. Accept holds each
 * decision, and Clone lets the list own copies without knowing their concrete types. A new
 * criterion has to supply Clone, and accepts every model until it overrides Accept.
 */
#include "kivo/pricing/ClsSeekCriteria.h"

#include "kivo/models/ClsModell.h"

#include <algorithm>

bool cSeekCriteria::Accept(const cModell& /*model*/) const
{
    return true;
}

bool cSeekCriteria::AcceptLength(const cModell& model, int /*laenge*/) const
{
    // Goes through the virtual Accept, so a criterion that overrides only that one gives the same
    // answer here.
    return Accept(model);
}

bool cCriteriaManualDefineX::Accept(const cModell& model) const
{
    // The inequality flips the answer when inverted: a model without the criterion gives false !=
    // true and is accepted.
    return model.GetEntschKriterium(m_index) != m_inverted;
}

std::unique_ptr<cSeekCriteria> cCriteriaManualDefineX::Clone() const
{
    return std::make_unique<cCriteriaManualDefineX>(*this);
}

bool cCriteriaLamellenOnly::Accept(const cModell& model) const
{
    return model.HasLamellen();
}

std::unique_ptr<cSeekCriteria> cCriteriaLamellenOnly::Clone() const
{
    return std::make_unique<cCriteriaLamellenOnly>(*this);
}

bool cCriteriaLamellenForbidden::Accept(const cModell& model) const
{
    return !model.HasLamellen();
}

std::unique_ptr<cSeekCriteria> cCriteriaLamellenForbidden::Clone() const
{
    return std::make_unique<cCriteriaLamellenForbidden>(*this);
}

bool cCriteriaElementAbstaende::Accept(const cModell& model) const
{
    const double spacing = model.GetElementAbstand();
    // The comparison is exact, with no tolerance: 45 matches 45.0 but not 45.5.
    return std::any_of(m_abstaende.begin(), m_abstaende.end(), [spacing](int abstand) { return double(abstand) == spacing; });
}

std::unique_ptr<cSeekCriteria> cCriteriaElementAbstaende::Clone() const
{
    return std::make_unique<cCriteriaElementAbstaende>(*this);
}

cSeekCriteriaList::cSeekCriteriaList() = default;
cSeekCriteriaList::~cSeekCriteriaList() = default;

void cSeekCriteriaList::Add(const cSeekCriteria& criteria)
{
    // Cloning keeps the derived type and its settings, and the list stays valid after the caller's
    // criterion is gone.
    m_criteria.push_back(criteria.Clone());
}

bool cSeekCriteriaList::AcceptAll(const cModell& model) const
{
    return std::all_of(m_criteria.begin(), m_criteria.end(), [&](const auto& criteria) { return criteria->Accept(model); });
}
