// A radiator search over the product group with the most candidates (models times lengths) of the
// sample catalogue and of the synthetic one (the sample 20 times), at 70/55/20 °C for an output
// of 1200.5 W (no candidate hits it exactly, so no perfect fit ends the search early), against the
// bare output calculation of the models benchmark over the same candidates in the same run.
//
//   build-bench/bench/search_bench
// The search and the bare calculation are timed side by side, pass for pass, in processor time
// (TimePair in bench/Measure.h: the counter "ratio" of each repetition), one catalogue after the
// other; under callgrind (bench/figures) each side is counted in instructions instead.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/models/ModelLoaders.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/pricing/ClsHKSearcher.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsHKDataRecord.h"

#include <QFile>

#include "bench/BenchInstallation.h"
#include "bench/CalcCandidates.h"
#include "bench/Measure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const cTempInfo kDesign(70, 55, 20);
const cHKCompInfo kTargets(1200.5, -1, -1, -1, -1);

// One candidate as the bare calculation sees it.
struct Candidate {
    const cModell* model;
    cHKDataRecord record;
    double laenge;
};

// A catalogue, open and registered with its cache loaded, and its largest product group.
struct OpenCatalogue {
    cBenchInstallation installation;
    cDatabaseSQLite database;
    cHKDatabaseRegistration registration{database};
    const cProdukteGruppe* group = nullptr;
    std::vector<Candidate> candidates;

    explicit OpenCatalogue(const QString& file) : installation(file), database(file, 1, true)
    {
        database.connect();
        GetQK97Cache().setLoaders(CatalogueLoaders());
        cQK97Cache& cache = GetQK97Cache();
        cache.clear();
        cache.loadAll(nullptr, nullptr);
        cache.getFanStepLst(nullptr, nullptr);
        cache.getConstructionDispatchList(nullptr, nullptr);
        const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
        std::map<int, std::vector<Candidate>> byGroup;
        for (int nr : {100, 105, 175, 210, 300, 310}) {
            const cProdukteGruppe* found = groups->find(cProdukteGruppeKey(1, nr));
            if (!found)
                continue;
            const cModellListe* models = cache.getModellListe(nullptr, found->getKey(), nullptr);
            std::vector<Candidate>& list = byGroup[nr];
            for (int i = 0; models && i < models->Count(); ++i) {
                const cModell* model = models->GetAt(i);
                if (!model->GetLaengenListe())
                    continue;
                cHKDataRecord prepared{};
                PrepareRadDataForModel(kDesign, prepared, found, 0, 0);
                const cLaengenListe& lengths = *model->GetLaengenListe();
                for (int l = 0; l < lengths.Count(); ++l) {
                    // The record and length value the search hands the calculation.
                    cHKDataRecord record = prepared;
                    CalcPreparedRadData(kDesign, record, *model, lengths.GetAt(l).GetLaengeNr());
                    const double laenge = found->GetAufbaukennzahl() == 2 ? record.Len : lengths.GetAt(l).GetLaengeNr();
                    list.push_back({model, record, laenge});
                }
            }
            if (!group || list.size() > candidates.size()) {
                group = found;
                candidates = list;
            }
        }
    }
    ~OpenCatalogue() { GetQK97Cache().clear(); }
};

// Closed by main before the program's singletons go.
std::unique_ptr<OpenCatalogue>& Current()
{
    static std::unique_ptr<OpenCatalogue> open;
    return open;
}

// The catalogue of the running benchmark; opening one closes the other.
OpenCatalogue* Use(const std::string& name)
{
    static std::string current;
    std::unique_ptr<OpenCatalogue>& open = Current();
    if (current != name) {
        open.reset();
        current = name;
        const QString file = name == "sample" ? QStringLiteral(KIVO_DIST_DIR "/db/KIVO.db")
                                              : QStringLiteral(KIVO_SYNTHETIC_CATALOGUE);
        if (QFile::exists(file))
            open = std::make_unique<OpenCatalogue>(file);
    }
    return open.get();
}

// The candidates through the bare calculation, with the loop of the models benchmark (calc_bench)
// so the two ratios compare.
long BarePass(const OpenCatalogue& catalogue)
{
    return CalcCandidates(catalogue.candidates, [](const Candidate&) { return kDesign.GetTemperaturRoom(); });
}

// A search and a bare pass over the same candidates, side by side (TimePair).
void SearchAgainstBare(benchmark::State& state, std::string name)
{
    OpenCatalogue* catalogue = Use(name);
    if (!catalogue || !catalogue->group || catalogue->candidates.empty()) {
        state.SkipWithError(("no catalogue " + name).c_str());
        return;
    }
    const cHKSearchRanges ranges;
    cHKSearcher searcher(nullptr, ranges, true);
    bool found = true;
    TimePair(
        state,
        [&] {
            found = searcher.Search(kDesign, kTargets, *catalogue->group, nullptr) && found;
            benchmark::DoNotOptimize(searcher.GetBestResult());
        },
        [&] { benchmark::DoNotOptimize(BarePass(*catalogue)); });
    if (!found)
        state.SkipWithError("nothing found");
    const double candidates = double(catalogue->candidates.size());
    state.counters["candidates"] = candidates;
    if (!Counting())
        state.counters["search_candidates_per_s"] = candidates / (state.counters["program_us"] / 1e6);
    state.counters["group"] = catalogue->group->getKey().getProdukteGruppeNr();
}

} // namespace

int main(int argc, char** argv)
{
    for (const std::string name : {"sample", "x20"}) {
        Configured(benchmark::RegisterBenchmark(("SearchAgainstBare/" + name).c_str(), SearchAgainstBare, name)
                       ->Unit(benchmark::kMicrosecond));
    }
    const int status = RunBenchmarks(argc, argv);
    Current().reset();
    return status;
}
