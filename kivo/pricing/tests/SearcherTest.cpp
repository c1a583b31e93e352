// The radiator search over small catalogues at the rating temperatures 75/65/20, where a model of
// 1000 W per metre gives its nominal output: scores, the stop at a perfect fit, ties, the
// tolerances when range checks are on, criteria, cancelling and candidates that cannot be
// calculated.

#include "kivo/pricing/tests/SearchRows.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/pricing/ClsHKSearcher.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"

#include <cmath>
#include <map>
#include <string>

using modelrows::ModelGroup;
using searchrows::Lengths;
using searchrows::Model;

namespace {

const cTempInfo kRating(75, 65, 20);

// The searcher with its results in view.
class cSearcherProbe : public cHKSearcher {
public:
    using cHKSearcher::cHKSearcher;
    using cHKSearcher::Results;

    // (model, length number) -> score
    std::map<std::pair<int, int>, double> Scores() const
    {
        // The pair leaves out the group number, which is enough here because each test searches a
        // single group.
        std::map<std::pair<int, int>, double> scores;
        for (const auto& [key, score] : Results())
            scores[{key.GetModellKey().GetModellNr(), key.GetLaenge()}] = score;
        return scores;
    }
};

using cScores = std::map<std::pair<int, int>, double>;

// Only the heating target is set. The other places are cooling output, length, height and price,
// and a value of -1 leaves a criterion out of the score.
cHKCompInfo Output(double watts)
{
    return cHKCompInfo(watts, -1, -1, -1, -1);
}

// Group 100 by metre with five lengths; model 1 gives 1000 W per metre, model 2 500 W and fins.
QString TwoModels()
{
    // Model 1 gives 600, 800, 1000, 1200 and 1400 W over the five lengths, model 2 gives 300, 400,
    // 500, 600 and 700 W. The scores expected below follow from these ten outputs.
    return ModelGroup(100, 2)
         + Lengths(100, {{1, 600, false}, {2, 800, false}, {3, 1000, false}, {4, 1200, false}, {5, 1400, false}})
         + Model(100, 1, 1000, {{"Hoehe", "600"}, {"Grundpreis", "10"}, {"ElementPreis", "100"}})
         + Model(100, 2, 500, {{"Hoehe", "300"}, {"Lamellen", "1"}});
}

// Cancels at the first position it is given.
struct cCancellingDisplay : RecordingProgress {
protected:
    void DoSetPosition(int position) override
    {
        // The call is recorded before the cancel, so the position at which the user stopped is
        // still in the list of calls.
        RecordingProgress::DoSetPosition(position);
        SetCancelled();
    }
};

// Clears the product-data cache at the first position, as a language change would while the
// display lets window messages through.
struct cClearingDisplay : RecordingProgress {
protected:
    void DoSetPosition(int position) override
    {
        RecordingProgress::DoSetPosition(position);
        // Clearing at position 0 alone means that the data loaded again afterwards stays in the
        // cache for the rest of the run.
        if (position == 0)
            GetQK97Cache().clear();
    }
};

} // namespace

// Fixture for the searches. A test writes the user settings and opens its catalogue before it
// builds the searcher that is to work with them.
class Searcher : public SearchTest {
protected:
    const cProdukteGruppe& Group(int nr)
    {
        // The result of the lookup is dereferenced unchecked, so the group must be in the
        // catalogue that is open.
        return *GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr)->find(cProdukteGruppeKey(1, nr));
    }
    void RangeChecks(const QByteArray& more = {}) { WriteUserIni("[user]\nProoveRadiatorRange=1\n" + more); }
};

TEST_F(Searcher, WithoutRangeChecksEveryLengthIsScored)
{
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    // 1050 W lies between two lengths of model 1, so no candidate scores 0 and the search has to
    // walk all ten.
    ASSERT_TRUE(searcher.Search(kRating, Output(1050), Group(100), nullptr));
    const cScores scores = searcher.Scores();
    ASSERT_EQ(scores.size(), 10u);
    // The score is the distance from the target in percent, whichever side it is on: 1000 W is
    // 4.76 % short, 1400 W is 33.33 % over and the 300 W of model 2 are 71.43 % short. The lowest
    // score wins, so length 3 beats length 4 with its 14.29.
    EXPECT_NEAR(scores.at({1, 3}), 100 - 100 * 1000.0 / 1050, 1e-9);
    EXPECT_NEAR(scores.at({1, 5}), 100 * 1400.0 / 1050 - 100, 1e-9);
    EXPECT_NEAR(scores.at({2, 1}), 100 - 100 * 300.0 / 1050, 1e-9);
    const cLaengenKey best = searcher.GetBestResult();
    EXPECT_EQ(best.GetModellKey(), cModellKey(1, 100, 1));
    EXPECT_EQ(best.GetLaenge(), 3);
}

TEST_F(Searcher, APerfectFitEndsTheSearch)
{
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    ASSERT_TRUE(searcher.Search(kRating, Output(1000), Group(100), nullptr));
    // Neither the longer lengths nor the second model were calculated.
    EXPECT_EQ(searcher.Scores(), (cScores{{{1, 1}, 40.0}, {{1, 2}, 20.0}, {{1, 3}, 0.0}}));
    EXPECT_EQ(searcher.GetBestResult().GetLaenge(), 3);

    // The same for one model.
    ASSERT_TRUE(searcher.SearchModell(kRating, Output(500), cModellKey(1, 100, 2)));
    // Model 2 reaches 500 W at its third length and stops there. Three scores in all also show
    // that SearchModell dropped the three that the search before had left; otherwise there would
    // be six.
    EXPECT_EQ(searcher.Scores().size(), 3u);
    EXPECT_EQ(searcher.GetBestResult().GetModellKey(), cModellKey(1, 100, 2));
}

TEST_F(Searcher, LengthsScoredAgainAfterTheBestWasAskedKeepTheirFirstScores)
{
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    ASSERT_TRUE(searcher.Search(kRating, Output(950), Group(100), nullptr));
    // At 950 W length 3 scores 5.26, ahead of 15.79 for length 2 and 26.32 for length 4. The best
    // is asked for here on purpose, before more scores come in, so that the second answer can be
    // held against it.
    EXPECT_EQ(searcher.GetBestResult().GetModellKey(), cModellKey(1, 100, 1));
    EXPECT_EQ(searcher.GetBestResult().GetLaenge(), 3);
    const cScores first = searcher.Scores();

    // Scored once more for 1200 W, model 1 fits perfectly at length 4; those keys are there
    // already, and their scores from the search stand.
    const cModell* model = FindCachedModell(cModellKey(1, 100, 1));
    ASSERT_NE(model, nullptr);
    // Unlike the two search calls, EvaluateModell adds to the results that are there. If it
    // replaced the score of a known key, length 4 would now stand at 0 and win over length 3.
    EXPECT_TRUE(searcher.EvaluateModell(kRating, Output(1200), *model));
    EXPECT_EQ(searcher.Scores(), first);
    EXPECT_EQ(searcher.GetBestResult().GetModellKey(), cModellKey(1, 100, 1));
    EXPECT_EQ(searcher.GetBestResult().GetLaenge(), 3);
}

TEST_F(Searcher, TiesGoToTheSmallerModelThenTheSmallerLengthNumber)
{
    // Length groups keep the catalogue's order, so 1100 mm is walked before 900 mm; both give
    // 10 % off the target.
    Open(ModelGroup(300, 3) + QStringLiteral("INSERT INTO LaengengruppeDef VALUES (1, 300, 1, 1100, 0), (1, 300, 1, 900, 0);")
         + Model(300, 7, 1000, {{"LaengengruppeNr", "1"}}) + Model(300, 3, 1000, {{"LaengengruppeNr", "1"}}));
    // Model 7 is written to the catalogue before model 3, so a search that just kept the first of
    // equal scores could not be told from a correct one by luck alone.
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    ASSERT_TRUE(searcher.Search(kRating, Output(1000), Group(300), nullptr));
    const cScores scores = searcher.Scores();
    ASSERT_EQ(scores.size(), 4u);
    // Compared exactly and not with a tolerance, because the tie-break only comes into play when
    // the scores are the same number: 100 - 90 and 110 - 100 are both 10. The key carries the
    // length in mm here, as these lengths come from a length group.
    EXPECT_EQ(scores.at({3, 900}), scores.at({3, 1100}));
    EXPECT_EQ(scores.at({3, 900}), scores.at({7, 900}));
    const cLaengenKey best = searcher.GetBestResult();
    EXPECT_EQ(best.GetModellKey(), cModellKey(1, 300, 3));
    EXPECT_EQ(best.GetLaenge(), 900);
}

TEST_F(Searcher, ARefusedLengthDoesNotEndTheSearch)
{
    // 600 mm gives 600 W, far outside the tolerance: refused before anything was scored. The
    // search goes on to the fit at 1000 mm.
    RangeChecks();
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    ASSERT_TRUE(searcher.Search(kRating, Output(1000), Group(100), nullptr));
    // 800 W is refused like 600 W, and neither leaves an entry in the results. The score of 0 at
    // length 3 then ends the search, so 1200 and 1400 mm do not appear.
    EXPECT_EQ(searcher.Scores(), (cScores{{{1, 3}, 0.0}}));
}

TEST_F(Searcher, RangeChecksPrefilterTheNominalLengths)
{
    RangeChecks();
    // Model 2 is 2 mm longer than nominal: 948 mm would fit as 950 mm, but the nominal length
    // is outside 950..1050.
    Open(ModelGroup(110, 2)
         + Lengths(110, {{1, 948, false}, {2, 949, false}, {3, 950, false}, {4, 1050, false}, {5, 1051, false}})
         + Model(110, 1, 1000) + Model(110, 2, 1000, {{"Laengenabweichung", "2.0"}}));
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    // Only the length is a target here, so the scores are pure length deviations in percent.
    ASSERT_TRUE(searcher.Search(kRating, cHKCompInfo(-1, -1, 1000, -1, -1), Group(110), nullptr));
    const cScores scores = searcher.Scores();
    // The real length is checked as well as the nominal one. Model 2 at nominal 1050 mm passes the
    // first check but is really 1052 mm long and drops out, which leaves two lengths of model 1
    // and one of model 2.
    EXPECT_EQ(scores.size(), 3u);
    EXPECT_NEAR(scores.at({1, 3}), 5.0, 1e-9);
    EXPECT_NEAR(scores.at({1, 4}), 5.0, 1e-9);
    // The score uses the real length: 950 mm nominal is 952 mm, 4.8 % short of 1000. That puts
    // model 2 ahead of model 1, which is 5 % off at both of its lengths.
    EXPECT_NEAR(scores.at({2, 3}), 4.8, 1e-9);
    EXPECT_EQ(searcher.GetBestResult().GetModellKey(), cModellKey(1, 110, 2));
}

TEST_F(Searcher, OutputToleranceAndWeighting)
{
    RangeChecks("CompQWeighting=2.0\nmaxqunderrun=10\nmaxqoverrun=20\n");
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    // 900..1250 W pass: model 1 at 1000 and 1200 mm.
    ASSERT_TRUE(searcher.Search(kRating, Output(1050), Group(100), nullptr));
    const cScores scores = searcher.Scores();
    ASSERT_EQ(scores.size(), 2u);
    // The weighting multiplies the score and not the deviation that is held against the tolerance.
    // 1200 W is 14.29 % over and passes the limit of 20, although its weighted score is 28.57.
    EXPECT_NEAR(scores.at({1, 3}), 2 * (100 - 100 * 1000.0 / 1050), 1e-9);
    EXPECT_NEAR(scores.at({1, 4}), 2 * (100 * 1200.0 / 1050 - 100), 1e-9);
}

TEST_F(Searcher, NoOutputScoresAsFarOff)
{
    WriteUserIni("[user]\nCompQWeighting=2\n");
    Open(ModelGroup(100, 2) + Lengths(100, {{1, 600, false}}) + Model(100, 1, 0));
    cSearcherProbe off(nullptr, cHKSearchRanges(), true);
    ASSERT_TRUE(off.Search(kRating, Output(1000), Group(100), nullptr));
    // A candidate without output gets the fixed deviation 99.9999, which is weighted like a real
    // one. The narrow tolerance tells the result 199.9998 from the 200 that a plain 100 %
    // shortfall would give.
    EXPECT_NEAR(off.Scores().at({1, 1}), 2 * 99.9999, 1e-9);

    RangeChecks();
    cSearcherProbe on(nullptr, cHKSearchRanges(), true);
    // With range checks on, the same candidate is refused. Nothing is scored, so Search answers
    // false and the best result is a key with length 0.
    EXPECT_FALSE(on.Search(kRating, Output(1000), Group(100), nullptr));
    EXPECT_EQ(on.GetBestResult().GetLaenge(), 0);
}

TEST_F(Searcher, TheHeatingFlagPicksTheTargetOutput)
{
    Open(TwoModels());
    const cHKCompInfo coolingOnly(-1, 1000, -1, -1, -1);
    cSearcherProbe cooling(nullptr, cHKSearchRanges(), false);
    // With the flag off, the second value is the target. 1000 W is met at length 3, and the three
    // scores show that the search stopped there.
    ASSERT_TRUE(cooling.Search(kRating, coolingOnly, Group(100), nullptr));
    EXPECT_EQ(cooling.GetBestResult().GetLaenge(), 3);
    EXPECT_EQ(cooling.Scores().size(), 3u);

    // The heating target -1 is compared even though only the cooling target is set.
    cSearcherProbe heating(nullptr, cHKSearchRanges(), true);
    ASSERT_TRUE(heating.Search(kRating, coolingOnly, Group(100), nullptr));
    // The usual formula runs with -1 as the target: 100 - 100 * 1000 / -1 gives 100100. The score
    // grows with the output, so the smallest output wins, the 300 W of model 2 at length 1 with
    // 30100.
    EXPECT_NEAR(heating.Scores().at({1, 3}), 100 + 100 * 1000.0, 1e-6);
    const cLaengenKey best = heating.GetBestResult();
    EXPECT_EQ(best.GetModellKey(), cModellKey(1, 100, 2));
    EXPECT_EQ(best.GetLaenge(), 1);
}

TEST_F(Searcher, PriceLengthHeightAndOutputAddUp)
{
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    // The price target of 1 only switches the price on: the price itself is added to the score,
    // not its distance from 1. The other three parts are percentages.
    ASSERT_TRUE(searcher.Search(kRating, cHKCompInfo(1000, -1, 1000, 500, 1), Group(100), nullptr));
    // 10 + 100 per metre; length on target; 600 mm high is 20 % over 500; 1000 W on target.
    EXPECT_NEAR(searcher.Scores().at({1, 3}), 110 + 0 + 20 + 0, 1e-9);
    // 800 mm: 90, 20 % short, 20 % over, 20 % short.
    EXPECT_NEAR(searcher.Scores().at({1, 2}), 90 + 20 + 20 + 20, 1e-9);
}

TEST_F(Searcher, CriteriaSortOutModelsBeforeTheyAreCalculated)
{
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    cSeekCriteriaList criteria;
    criteria.Add(cCriteriaLamellenOnly());
    // The criteria have to be set before the search. Without them model 1 would meet 1000 W
    // exactly and end the search before model 2 was reached.
    searcher.SetCriteria(criteria);
    ASSERT_TRUE(searcher.Search(kRating, Output(1000), Group(100), nullptr));
    for (const auto& [key, score] : searcher.Scores())
        EXPECT_EQ(key.first, 2);
    EXPECT_EQ(searcher.GetBestResult().GetModellKey(), cModellKey(1, 100, 2));
    // The criteria hold for a model asked for by its key too. A key that is not in the catalogue
    // gives the same answer, false, and no exception.
    EXPECT_FALSE(searcher.SearchModell(kRating, Output(1000), cModellKey(1, 100, 1)));
    EXPECT_FALSE(searcher.SearchModell(kRating, Output(1000), cModellKey(1, 100, 77)));
}

TEST_F(Searcher, ProgressAndCancelling)
{
    Open(TwoModels());
    {
        cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
        RecordingProgress progress;
        // The target of 1050 W has no perfect fit, so both models are walked and both positions
        // are reported. The maximum is the number of models, not of lengths.
        ASSERT_TRUE(searcher.Search(kRating, Output(1050), Group(100), &progress));
        EXPECT_EQ(progress.calls, QStringList({QStringLiteral("start ") + GetTextById(1016), "max 2", "pos 0", "pos 1", "end"}));
    }
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    cCancellingDisplay cancelling;
    // A cancelled search answers false even though it has scores, and the display gets no closing
    // call.
    EXPECT_FALSE(searcher.Search(kRating, Output(1050), Group(100), &cancelling));
    EXPECT_EQ(cancelling.calls, QStringList({QStringLiteral("start ") + GetTextById(1016), "max 2", "pos 0"}));
    // The first model's results stay.
    EXPECT_EQ(searcher.Scores().size(), 5u);
}

TEST_F(Searcher, ACacheClearedDuringTheSearchIsAskedAgain)
{
    Open(TwoModels());
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    cClearingDisplay clearing;
    ASSERT_TRUE(searcher.Search(kRating, Output(1050), Group(100), &clearing));
    // All ten scores are there although the cache was emptied while the search ran, so the second
    // model was found again after the clearing.
    EXPECT_EQ(searcher.Scores().size(), 10u);
    EXPECT_EQ(clearing.calls.last(), QStringLiteral("end"));
}

TEST_F(Searcher, CandidatesThatCannotBeCalculatedAreSkipped)
{
    // A special dimension from 1100 mm on whose surcharge cannot be calculated.
    const QString dispatch = QStringLiteral(
        "INSERT INTO Ausfuehrungszuteilung VALUES (1, 100, 1, 30, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, %1, 0, 0, 0, 0, 0, 6, 5, 3);"
        "INSERT INTO Ausfuehrungszuteilungtext VALUES (1, 100, 1, 30, 1, 'SD', 'Sondermass', '');");
    Open(TwoModels() + dispatch.arg(1100));
    cSearcherProbe searcher(nullptr, cHKSearchRanges(), true);
    // 1200 and 1400 mm fail for both models, which leaves six of ten candidates. The target of
    // 1300 W is chosen so that length 4 with 1200 W would have won; length 3 is the best of what
    // can be calculated.
    ASSERT_TRUE(searcher.Search(kRating, Output(1300), Group(100), nullptr));
    const cScores scores = searcher.Scores();
    EXPECT_EQ(scores.size(), 6u);
    EXPECT_EQ(scores.count({1, 4}), 0u);
    EXPECT_EQ(searcher.GetBestResult().GetLaenge(), 3);
    EXPECT_TRUE(display.shown.isEmpty());

    // When no candidate can be calculated, the failure is the answer.
    Open(TwoModels() + dispatch.arg(1));
    // Drops the product data cached from the first catalogue. In the second one the surcharge
    // applies from 1 mm on, so it hits every length.
    GetQK97Cache().clear();
    int code = 0;
    try {
        searcher.Search(kRating, Output(1300), Group(100), nullptr);
    } catch (const eHKProgCalcError& e) {
        // The code stays 0 when nothing is thrown, so the comparison below fails for a missing
        // exception as well as for a wrong one. Shown is asked before the error is marked as
        // handled.
        code = e.Code();
        EXPECT_FALSE(e.Shown());
        e.MarkHandled();
    }
    EXPECT_EQ(code, 2000);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Searcher, EmptyResultsAndDisabledAccess)
{
    cHKSearcher searcher(nullptr, cHKSearchRanges(), true);
    // Asking for the best without any search is allowed and gives a key made of zeros.
    const cLaengenKey none = searcher.GetBestResult();
    EXPECT_EQ(none.GetLaenge(), 0);
    EXPECT_EQ(none.GetModellKey().GetCombinedNo(), 0);
    // Both calls compile but throw a std::string that names the function. If one returned
    // normally, the text would stay empty and the comparison would fail.
    for (bool index : {true, false}) {
        std::string text;
        try {
            if (index)
                (void)searcher[0];
            else
                (void)searcher.size();
        } catch (const std::string& e) {
            text = e;
        }
        EXPECT_EQ(text, index ? "access to function 'cHKSearcher::operator []' disabled"
                              : "access to function 'cHKSearcher::size' disabled");
    }
}

TEST(CompInfo, CriteriaAreOnForValuesAboveZero)
{
    const cHKCompInfo off(-1, -1, -1, -1, -1);
    EXPECT_FALSE(off.HasComparison());
    // One of the two outputs above zero is enough to switch the output on, here 0.5 for cooling.
    // Zero leaves a criterion off, and so does NaN.
    cHKCompInfo info(0, 0.5, 0, std::nan(""), 2);
    EXPECT_TRUE(info.IsQChecked());
    EXPECT_FALSE(info.IsLenChecked());
    EXPECT_FALSE(info.IsHeightChecked());
    EXPECT_TRUE(info.IsPriceChecked());
    EXPECT_EQ(info.GetQSollCool(), 0.5);
    // set replaces all five values, so output and price, which were on, are off again.
    info.set(-1, -1, 1200, 600, -1);
    EXPECT_FALSE(info.IsQChecked());
    EXPECT_FALSE(info.IsPriceChecked());
    EXPECT_TRUE(info.IsLenChecked());
    EXPECT_TRUE(info.IsHeightChecked());
    EXPECT_EQ(info.GetLenSoll(), 1200);
    EXPECT_EQ(info.GetHeightSoll(), 600);
    EXPECT_TRUE(info.HasComparison());
}
