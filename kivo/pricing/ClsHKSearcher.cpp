#include "kivo/pricing/ClsHKSearcher.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "shared/ClsProgIniFile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kNoOutputDeviation = 99.9999;

// The product group of the model, from the cache's product-group list; null when it lacks it.
const cProdukteGruppe* GroupOf(const cProdukteGruppeKey& key)
{
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    return groups ? groups->find(key) : nullptr;
}

} // namespace

cHKSearcher::cHKSearcher(QObject* owner, const cHKSearchRanges& ranges, bool heating)
    : m_owner(owner), m_maxDivNeg(ranges.GetMaxDivNeg()), m_maxDivPos(ranges.GetMaxDivPos()),
      m_maxQUnderrun(ranges.GetMaxQUnderrun()), m_maxQOverrun(ranges.GetMaxQOverrun()), m_heating(heating)
{
    cProgIniFileUAC file;
    const platform::IniFile* ini = file.GetIniFile();
    const QString user = QStringLiteral("user");
    m_rangeChecksOff = !ini->ReadBool(user, QStringLiteral("ProoveRadiatorRange"), false);
    m_qWeighting = ini->ReadFloat(user, QStringLiteral("CompQWeighting"), 1.0);
}

cHKSearcher::~cHKSearcher()
{
    DropFailure();
}

void cHKSearcher::DropFailure()
{
    if (m_firstFailure)
        m_firstFailure->MarkHandled();
    m_firstFailure.reset();
}

void cHKSearcher::SetCriteria(const cSeekCriteriaList& criteria)
{
    for (int i = 0; i < criteria.Count(); ++i)
        m_criteria.Add(criteria.GetAt(i));
}

double cHKSearcher::operator[](int /*index*/) const
{
    throw std::string("access to function 'cHKSearcher::operator []' disabled");
}

int cHKSearcher::size() const
{
    throw std::string("access to function 'cHKSearcher::size' disabled");
}

void cHKSearcher::ClearResults()
{
    m_results.clear();
    m_sorted = true;
    m_best.reset();
    m_bestScore = -1.0;
}

bool cHKSearcher::Search(const cTempInfo& temperatures, const cHKCompInfo& targets, const cProdukteGruppe& group,
                         cUrProgressHndl* display)
{
    if (display)
        display->Start(GetTextById(textid::SearchingModels));
    ClearResults();
    DropFailure();
    cQK97Cache& cache = GetQK97Cache();
    // The group may belong to the cache; its key outlives a clear while the display lets window
    // messages through.
    const cProdukteGruppeKey key = group.getKey();
    const cModellListe* models = cache.getModellListe(m_owner, key, nullptr);
    if (display)
        display->SetMax(models ? models->Count() : 0);
    bool stop = false;
    for (int i = 0; models && i < models->Count() && !stop; ++i) {
        const cModell& model = *models->GetAt(i);
        if (m_criteria.AcceptAll(model))
            stop = EvaluateModell(temperatures, targets, model);
        if (display) {
            const quint64 generation = cache.generation();
            display->SetPosition(i);
            if (display->IsCancelled()) {
                DropFailure();
                return false;
            }
            if (cache.generation() != generation)
                models = cache.getModellListe(m_owner, key, nullptr);
        }
    }
    if (display)
        display->End();
    return Finish();
}

bool cHKSearcher::SearchModell(const cTempInfo& temperatures, const cHKCompInfo& targets, const cModellKey& key)
{
    ClearResults();
    DropFailure();
    const cModell* model = FindCachedModell(key);
    if (model && m_criteria.AcceptAll(*model))
        EvaluateModell(temperatures, targets, *model);
    return Finish();
}

bool cHKSearcher::Finish()
{
    const bool found = !m_results.empty();
    if (m_firstFailure) {
        std::optional<eHKProgCalcError> failure = std::move(m_firstFailure);
        m_firstFailure.reset();
        if (!found)
            throw *failure;
        failure->MarkHandled();
    }
    return found;
}

// Inlined into the walk over the lengths, which a search runs for every candidate.
[[gnu::always_inline]] inline double cHKSearcher::CalcDeviation(double target, double actual) const
{
    const double d = 100 - 100 / target * actual;
    if (m_rangeChecksOff)
        return std::fabs(d);
    if (d < -m_maxDivPos || d > m_maxDivNeg)
        return -1.0;
    return std::fabs(d);
}

[[gnu::always_inline]] inline double cHKSearcher::CalcQDeviation(double actual, double target)
{
    if (actual * target == 0)
        return kNoOutputDeviation;
    return 100 - 100 * target / actual;
}

// The rule of GetBestResult, applied in key order: the first of the lowest scores.
[[gnu::always_inline]] inline void cHKSearcher::KeepIfBest(const cLaengenKey& key, double score) const
{
    if (m_bestScore < 0 || m_bestScore > score) {
        m_best = key;
        m_bestScore = score;
    }
}

[[gnu::always_inline]] inline void cHKSearcher::AddResult(const cLaengenKey& key, double score, const int* lastOfModel)
{
    // Keys mostly come in order (models and lengths are walked in list order), so the sort at
    // the end has little to do. After the model's first result the last key is the model's own,
    // and only the length numbers differ.
    if (m_sorted
        && (lastOfModel ? !(*lastOfModel < key.GetLaenge()) : !m_results.empty() && !(m_results.back().first < key)))
        m_sorted = false;
    KeepIfBest(key, score);
    m_results.emplace_back(key, score);
}

[[gnu::always_inline]] inline cHKSearcher::Score cHKSearcher::CalcScore(const cTempInfo& temperatures, const cHKCompInfo& targets,
                                                                        const cModell& model, const cHKDataRecord& prepared,
                                                                        cHKDataRecord& record, const cLaenge& laenge)
{
    // What the calculation reads before it writes, or writes only on some of its paths (the
    // cooling outputs), starts as prepared for every length, also after a length that failed
    // half way.
    record.PowerReal = prepared.PowerReal;
    record.qIstSensible = prepared.qIstSensible;
    record.qIstLatent = prepared.qIstLatent;
    record.LinkCount = prepared.LinkCount;
    try {
        CalcPreparedRadData(temperatures, record, model, laenge.GetLaengeNr());
    } catch (const eHKProgCalcError& e) {
        // The candidate cannot be offered; the search goes on with the next one.
        if (m_firstFailure)
            e.MarkHandled();
        else
            m_firstFailure.emplace(e);
        return {0.0, false};
    }

    Score score{0.0, true};
    if (targets.IsPriceChecked())
        score.value += record.PriceRadiator;
    if (targets.IsLenChecked()) {
        const double d = CalcDeviation(targets.GetLenSoll(), record.Len);
        if (m_rangeChecksOff || d >= -0.1)
            score.value += std::fabs(d);
        else
            score.accepted = false;
    }
    if (score.accepted && targets.IsHeightChecked()) {
        const double d = CalcDeviation(targets.GetHeightSoll(), record.Height);
        if (m_rangeChecksOff || d >= -0.1)
            score.value += std::fabs(d);
        else
            score.accepted = false;
    }
    if (score.accepted && targets.IsQChecked()) {
        const double target = m_heating ? targets.GetQSollHeat() : targets.GetQSollCool();
        const double actual = double(std::uint32_t(record.PowerReal));
        const double q = CalcQDeviation(actual, target);
        if (!m_rangeChecksOff && (q < -m_maxQUnderrun || q > m_maxQOverrun))
            score.accepted = false;
        else if (target * actual != 0)
            score.value += m_qWeighting * std::fabs(100 - 100 * actual / target);
        else
            score.value += m_qWeighting * kNoOutputDeviation;
    }
    return score;
}

bool cHKSearcher::EvaluateModell(const cTempInfo& temperatures, const cHKCompInfo& targets, const cModell& model)
{
    const cLaengenListe* lengths = model.GetLaengenListe();
    if (!lengths)
        return false;
    // The model's own list is walked in place rather than filtered in a copy: the same lengths,
    // without an allocation for every model searched. A fixed-spacing list offers its whole range
    // whatever a filter says.
    std::optional<cLenRangeFilter> prefilter;
    if (targets.IsLenChecked() && !m_rangeChecksOff && lengths->GetKind() != cLaengenListe::KindFixAbstand) {
        const double target = targets.GetLenSoll();
        prefilter.emplace(int(target * (100 - m_maxDivNeg) / 100), int(target * (100 + m_maxDivPos) / 100));
    }
    // What does not depend on the length is worked out once and copied for every length.
    const cHKDataRecord& prepared = PreparedFor(temperatures, model.GetModellKey().GetProdukteGruppeKey());

    // One record for all lengths of the model, not a copy of the whole record for each (it is
    // larger than the rest of a candidate's work): the calculation writes every field the score
    // reads, and CalcScore resets the few it may leave as they were.
    cHKDataRecord record = prepared;
    int lastAccepted = 0;
    bool anyAccepted = false;
    const int count = lengths->Count();
    for (int i = 0; i < count; ++i) {
        const cLaenge& laenge = lengths->GetAt(i);
        if (prefilter && !prefilter->IsValidLaenge(laenge))
            continue;
        const Score score = CalcScore(temperatures, targets, model, prepared, record, laenge);
        // Only a length that was accepted ends the search: a refused one scores only the
        // criteria before its refusal, and its 0 says nothing about the fit.
        if (!score.accepted)
            continue;
        AddResult(cLaengenKey(model.GetModellKey(), laenge.GetLaengeNr()), score.value, anyAccepted ? &lastAccepted : nullptr);
        if (score.value == 0.0)
            return true;
        lastAccepted = laenge.GetLaengeNr();
        anyAccepted = true;
    }
    return false;
}

const cHKDataRecord& cHKSearcher::PreparedFor(const cTempInfo& temperatures, const cProdukteGruppeKey& key)
{
    const quint64 generation = GetQK97Cache().generation();
    const int language = cDialogSprache().GetValue();
    const bool sameState = m_prepared && m_preparedGeneration == generation && m_preparedLanguage == language
                        && m_preparedFlow == temperatures.GetTemperaturVL() && m_preparedReturn == temperatures.GetTemperaturRL();
    // A group found under this generation is still the cache's: the models of a search need no
    // look-up of it each. A group not found is looked for again, as the list may load meanwhile.
    if (sameState && m_preparedGroup && m_preparedGroup->getKey() == key)
        return *m_prepared;
    const cProdukteGruppe* group = GroupOf(key);
    if (sameState && m_preparedGroup == group)
        return *m_prepared;
    // Made anew, so that a preparation that fails leaves nothing to be taken for a valid one.
    m_prepared.reset();
    auto prepared = std::make_unique<cHKDataRecord>();
    PrepareRadDataForModel(temperatures, *prepared, group, 0, 0);
    m_prepared = std::move(prepared);
    m_preparedGroup = group;
    m_preparedGeneration = generation;
    m_preparedFlow = temperatures.GetTemperaturVL();
    m_preparedReturn = temperatures.GetTemperaturRL();
    m_preparedLanguage = language;
    return *m_prepared;
}

void cHKSearcher::SortResults() const
{
    if (m_sorted)
        return;
    std::stable_sort(m_results.begin(), m_results.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of keys added twice the first stays, with the score it was added with.
    const auto end = std::unique(m_results.begin(), m_results.end(),
                                 [](const auto& a, const auto& b) { return !(a.first < b.first) && !(b.first < a.first); });
    m_results.erase(end, m_results.end());
    m_sorted = true;
    m_best.reset();
    m_bestScore = -1.0;
    for (const auto& [key, score] : m_results)
        KeepIfBest(key, score);
}

const std::vector<std::pair<cLaengenKey, double>>& cHKSearcher::Results() const
{
    SortResults();
    return m_results;
}

cLaengenKey cHKSearcher::GetBestResult() const
{
    // Results that came in key order were judged as they came; others when they were sorted.
    SortResults();
    return m_best.value_or(cLaengenKey(cModellKey(0, 0, 0), 0));
}
