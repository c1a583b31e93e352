#pragma once
// The radiator search: among the models of one product group, the model and length that best fit
// the targets (output, length, height, price). Every length of every model the criteria accept
// is calculated at the design temperatures and scored: the price, the length and height
// deviations in percent and the weighted output deviation add up, the lowest score wins, and a
// score of exactly 0 ends the search at once. The tolerances of the settings refuse a length only
// when the per-user setting "ProoveRadiatorRange" is on; otherwise they only shape the scores.
//
// Main thread only. Calculation errors of a candidate skip that candidate; when nothing at all is
// found, the first of them passes to the caller instead of an empty answer. Database errors pass.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/pricing/ClsSeekCriteria.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class cHKCompInfo;
class cHKSearchRanges;
class cLaenge;
class cModell;
class cProdukteGruppe;
class cTempInfo;
class cUrProgressHndl;
struct cHKDataRecord;

class cHKSearcher {
public:
    // `owner` is handed to the product-data cache when it loads the model list; `heating` picks
    // the heating target output, else the cooling one.
    cHKSearcher(QObject* owner, const cHKSearchRanges& ranges, bool heating);
    virtual ~cHKSearcher();
    cHKSearcher(const cHKSearcher&) = delete;
    cHKSearcher& operator=(const cHKSearcher&) = delete;

    // All models of the product group; true when a length was accepted and the search was not
    // cancelled. Cancelling leaves the display started and keeps the results so far.
    virtual bool Search(const cTempInfo& temperatures, const cHKCompInfo& targets, const cProdukteGruppe& group,
                        cUrProgressHndl* display);
    // One model, without a display.
    virtual bool SearchModell(const cTempInfo& temperatures, const cHKCompInfo& targets, const cModellKey& key);
    // Disabled: raise an 8-bit text.
    virtual double operator[](int index) const;
    virtual int size() const;
    // The key of the lowest score; ties go to the key that comes first. Without results the key
    // of model (0, 0, 0) and length number 0, which callers read as nothing found.
    virtual cLaengenKey GetBestResult() const;
    // Scores the lengths of one model; true when the search is to stop.
    virtual bool EvaluateModell(const cTempInfo& temperatures, const cHKCompInfo& targets, const cModell& model);
    virtual void ClearResults();

    // Appends a copy of every criterion of the list, in its order.
    void SetCriteria(const cSeekCriteriaList& criteria);

protected:
    // The accepted lengths with their scores, in key order, one per key.
    const std::vector<std::pair<cLaengenKey, double>>& Results() const;

private:
    struct Score {
        double value;
        bool accepted;
    };
    // The record with what the temperatures and the product group set, before any model.
    const cHKDataRecord& PreparedFor(const cTempInfo& temperatures, const cProdukteGruppeKey& key);
    // `record` is the model's working record, `prepared` what it held before the first length.
    Score CalcScore(const cTempInfo& temperatures, const cHKCompInfo& targets, const cModell& model,
                    const cHKDataRecord& prepared, cHKDataRecord& record, const cLaenge& laenge);
    double CalcDeviation(double target, double actual) const;
    static double CalcQDeviation(double actual, double target);
    // `lastOfModel` the length number of the result added last, when it is of the same model.
    void AddResult(const cLaengenKey& key, double score, const int* lastOfModel);
    // Brings the results into key order, keeping the first score of a key added twice.
    void SortResults() const;
    // Makes the result the best when its score beats the best so far.
    void KeepIfBest(const cLaengenKey& key, double score) const;
    // The end of a search: true when a length was accepted; with none, the first failure kept.
    bool Finish();
    // Forgets a kept failure without showing it: a search that ended on another error, or the
    // candidates scored by a caller of EvaluateModell alone.
    void DropFailure();

    QObject* m_owner;
    bool m_rangeChecksOff;
    double m_qWeighting;
    int m_maxDivNeg;
    int m_maxDivPos;
    int m_maxQUnderrun;
    int m_maxQOverrun;
    bool m_heating;
    cSeekCriteriaList m_criteria;
    // In the order found until SortResults; kept between searches so that a search reuses the
    // room of the last one instead of allocating per candidate.
    mutable std::vector<std::pair<cLaengenKey, double>> m_results;
    mutable bool m_sorted = true;
    // GetBestResult's answer, kept as results come in key order and worked out anew when they
    // are sorted, so that the answer needs no walk over them; empty without results.
    mutable std::optional<cLaengenKey> m_best;
    mutable double m_bestScore = -1.0;
    std::optional<eHKProgCalcError> m_firstFailure;
    // The record prepared for the last model's product group at the last temperatures and
    // dialog language: the models of a search share their group, whose texts are converted for
    // the record only once. Valid while the cache keeps its generation.
    std::unique_ptr<cHKDataRecord> m_prepared;
    const cProdukteGruppe* m_preparedGroup = nullptr;
    quint64 m_preparedGeneration = 0;
    double m_preparedFlow = 0;
    double m_preparedReturn = 0;
    int m_preparedLanguage = 0;
};
