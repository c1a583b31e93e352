// A search of the shipped sample catalogue at 70/55/20 °C for 1200 W with the tolerances on:
// every result, and every candidate the search should have kept, is judged by outputs worked out
// here from the catalogue's nominal values with EN 442, Q = Qn * (dT / dTn)^n.

#include "kivo/database/testing/ShippedCatalogue.h"

#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/pricing/ClsHKSearcher.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"

#include <cmath>
#include <map>
#include <set>

namespace {

class cSampleProbe : public cHKSearcher {
public:
    using cHKSearcher::cHKSearcher;
    using cHKSearcher::Results;
};

constexpr double kTarget = 1200;
constexpr double kTolerance = 4; // the default "maxqunderrun" and "maxqoverrun"
// The search rounds outputs to whole watts; candidates this close to a bound are not judged.
constexpr double kSlack = 0.1;

double En442(double nominal, double exponent)
{
    const double difference = (70.0 - 55.0) / std::log((70.0 - 20.0) / (55.0 - 20.0));
    const double rating = (75.0 - 65.0) / std::log((75.0 - 20.0) / (65.0 - 20.0));
    return nominal * std::pow(difference / rating, exponent);
}

} // namespace

class SampleSearch : public ShippedCatalogue {
protected:
    void SetUp() override
    {
        ShippedCatalogue::SetUp();
        WriteUserIni("[user]\nProoveRadiatorRange=1\n");
    }

    // (model, length number) -> output deviation q = 100 - 100 * target / Q of every candidate of
    // the group, from the catalogue rows.
    std::map<std::pair<int, int>, double> Deviations(int group, bool sections)
    {
        std::map<std::pair<int, int>, double> result;
        const std::unique_ptr<cDataSet> models = database->createNewQuery(
            QStringLiteral("SELECT ModellNr, MinAbschnitt, MaxAbschnitt, NormleistungEN, Exponent, Laengenabweichung "
                           "FROM Modell WHERE HerstellerNr = 1 AND ProdukteGruppeNr = %1")
                .arg(group));
        for (models->First(); !models->Eof(); models->Next()) {
            const int nr = models->FieldByName(QStringLiteral("ModellNr")).AsInteger();
            const int from = models->FieldByName(QStringLiteral("MinAbschnitt")).AsInteger();
            const int to = models->FieldByName(QStringLiteral("MaxAbschnitt")).AsInteger();
            const double perUnit = models->FieldByName(QStringLiteral("NormleistungEN")).AsFloat();
            const double n = models->FieldByName(QStringLiteral("Exponent")).AsFloat() / 100;
            EXPECT_EQ(models->FieldByName(QStringLiteral("Laengenabweichung")).AsFloat(), 0.0);
            std::vector<std::pair<int, double>> units; // length number, metres or sections
            if (sections) {
                for (int count = from; count <= to; ++count)
                    units.emplace_back(count, count);
            } else {
                const std::unique_ptr<cDataSet> lengths = database->createNewQuery(
                    QStringLiteral("SELECT LaengeNr, Laenge FROM Laenge WHERE HerstellerNr = 1 AND ProdukteGruppeNr = %1 "
                                   "AND Sonderlaenge = 0 AND LaengeNr BETWEEN %2 AND %3")
                        .arg(group)
                        .arg(from)
                        .arg(to));
                for (lengths->First(); !lengths->Eof(); lengths->Next())
                    units.emplace_back(lengths->FieldByName(QStringLiteral("LaengeNr")).AsInteger(),
                                       lengths->FieldByName(QStringLiteral("Laenge")).AsInteger() / 1000.0);
            }
            for (const auto& [laengeNr, unit] : units)
                result[{nr, laengeNr}] = 100 - 100 * kTarget / En442(perUnit * unit, n);
        }
        return result;
    }
};

TEST_F(SampleSearch, ResultsLieWithinTheOutputTolerance)
{
    const cTempInfo design(70, 55, 20);
    const cHKCompInfo targets(kTarget, -1, -1, -1, -1);
    for (const auto& [group, sections] : {std::pair{100, false}, std::pair{105, false}, std::pair{210, true}}) {
        SCOPED_TRACE(group);
        const auto deviations = Deviations(group, sections);
        ASSERT_FALSE(deviations.empty());
        const cProdukteGruppe& productGroup =
            *GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr)->find(cProdukteGruppeKey(1, group));
        cSampleProbe searcher(nullptr, cHKSearchRanges(), true);
        ASSERT_TRUE(searcher.Search(design, targets, productGroup, nullptr));

        std::set<std::pair<int, int>> found;
        double bestScore = -1;
        for (const auto& [key, score] : searcher.Results()) {
            const std::pair<int, int> id{key.GetModellKey().GetModellNr(), key.GetLaenge()};
            found.insert(id);
            ASSERT_EQ(deviations.count(id), 1u) << id.first << "/" << id.second;
            EXPECT_LE(std::fabs(deviations.at(id)), kTolerance + kSlack) << id.first << "/" << id.second;
            if (bestScore < 0 || score < bestScore)
                bestScore = score;
        }
        // The best is the candidate nearest to the target by EN 442 (q grows with the output).
        const cLaengenKey best = searcher.GetBestResult();
        const auto offTarget = [](double q) { return std::fabs(100 / (100 - q) - 1) * 100; };
        const double bestOff = offTarget(deviations.at({best.GetModellKey().GetModellNr(), best.GetLaenge()}));
        for (const auto& [id, q] : deviations)
            EXPECT_GE(offTarget(q) + kSlack, bestOff) << id.first << "/" << id.second;
        // Without a perfect fit, which ends the search early, every candidate inside the
        // tolerance was kept.
        if (bestScore > 0) {
            for (const auto& [id, q] : deviations) {
                if (std::fabs(q) < kTolerance - kSlack) {
                    EXPECT_EQ(found.count(id), 1u) << id.first << "/" << id.second;
                }
            }
        }
    }
}
