// The output calculation a radiator search runs for every candidate: every model of the sample
// catalogue (and of the synthetic one, the sample 20 times) at every length of its length list
// and three sets of design temperatures, against a
// bare reference in the same run: Q = Qn * (dT / dTn)^n with the mean temperature difference over
// the same candidates, nothing else.
//
//   build-bench/bench/calc_bench
// The calculation and the bare formula are timed side by side, pass for pass, in processor time
// (TimePair in bench/Measure.h: the counter "ratio" of each repetition), one catalogue after the
// other, each loaded once; the counters "calc_ns" and "bare_ns" give each side's time per
// candidate. Under callgrind (bench/figures) each side is counted in instructions
// instead, which a busy machine does not move.
// --digest prints one digest of every record and error the calculation gives over the candidates
// at more sets of temperatures and fan steps, into a new record and into one reused: a change made
// for speed must leave it as it was.

#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ModelLoaders.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "platform/IniFile.h"
#include "platform/System.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/CalcCandidates.h"
#include "bench/Measure.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Temperatures {
    double flow, ret, room;
};
const Temperatures kDesign[] = {{75, 65, 20}, {55, 45, 20}, {16, 20, 26}};

// What the search sets in the record before each call (bench/CalcCandidates.h), under the
// record's names. Kept apart from a whole record: an array of whole records (1.2 KB a candidate,
// 68 MB for the synthetic catalogue) made both sides stream memory, which timed the machine's
// memory more than either side's work.
struct Inputs {
    double OutgoingTemperature = 0;
    double ReturnTemperature = 0;
    std::uint32_t PowerNeeded = 0;
    std::int32_t VentilatorStep = 0;
    std::int32_t Len = 0;
    std::uint16_t LenNo = 0;
    std::uint16_t CompositionCode = 0;
};

// One candidate: the model, the prepared inputs and the length value in the unit of its
// composition code; with the catalogue values the bare formula works from.
struct Candidate {
    const cModell* model;
    Inputs record;
    double laenge;
    double room;
    double nominal;
    double exponent;
};

// A program folder whose settings name the catalogue, and a private per-user folder.
class CalcInstallation {
public:
    explicit CalcInstallation(const QString& catalogue)
    {
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
        const QString prog = m_home.path() + QStringLiteral("/prog/");
        QDir().mkpath(prog + QStringLiteral("language"));
        const QString dist = QStringLiteral(KIVO_DIST_DIR "/");
        QFile::copy(dist + QStringLiteral("KIVO.INI"), prog + QStringLiteral("KIVO.INI"));
        platform::IniFile ini(prog + QStringLiteral("KIVO.INI"));
        ini.WriteString(QStringLiteral("global"), QStringLiteral("databasefile"), catalogue);
        platform::OverrideProgramFile(prog + QStringLiteral("KIVO"));
    }
    ~CalcInstallation() { platform::OverrideProgramFile(QString()); }

private:
    QTemporaryDir m_home;
};

// A catalogue, open and registered, with the cache loaded, for the benchmarks of that catalogue.
struct Catalogue {
    CalcInstallation installation;
    cDatabaseSQLite database;
    cHKDatabaseRegistration registration{database};
    std::vector<Candidate> candidates;

    explicit Catalogue(const QString& file) : installation(file), database(file, 1, true)
    {
        database.connect();
        GetQK97Cache().setLoaders(CatalogueLoaders());
        cQK97Cache& cache = GetQK97Cache();
        cache.loadAll(nullptr, nullptr);
        const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
        cache.getFanStepLst(nullptr, nullptr);
        const std::unique_ptr<cDataSet> rows =
            database.createNewQuery(QStringLiteral("SELECT HerstellerNr, ProdukteGruppeNr, ModellNr FROM Modell"));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const cModellKey key(rows->FieldByName(QStringLiteral("HerstellerNr")).AsInteger(),
                                 rows->FieldByName(QStringLiteral("ProdukteGruppeNr")).AsInteger(),
                                 rows->FieldByName(QStringLiteral("ModellNr")).AsInteger());
            const cModell* model = cache.getModell(key);
            const cProdukteGruppe* group = groups->find(cProdukteGruppeKey(key.GetHerstellerNr(), key.GetProdukteGruppeNr()));
            if (!model || !model->IsValid() || !group || !model->GetLaengenListe())
                continue;
            const int aufbau = group->GetAufbaukennzahl();
            const cLaengenListe& lengths = *model->GetLaengenListe();
            for (int i = 0; i < lengths.Count(); ++i) {
                const cLaenge& length = lengths.GetAt(i);
                const double laenge = aufbau == 1 ? length.GetLaengeNr() : length.GetLaenge();
                for (const Temperatures& t : kDesign) {
                    Inputs record;
                    record.OutgoingTemperature = t.flow;
                    record.ReturnTemperature = t.ret;
                    record.CompositionCode = std::uint16_t(aufbau);
                    record.LenNo = std::uint16_t(length.GetLaengeNr());
                    record.Len = length.GetLaenge();
                    record.PowerNeeded = 1000;
                    candidates.push_back({model, record, laenge, t.room,
                                          model->calcFactor(aufbau, laenge, false) * model->GetDouble(cModell::NormleistungEN),
                                          model->GetDouble(cModell::Exponent)});
                }
            }
        }
    }
};

struct CatalogueFile {
    std::string name;
    QString file;
};

std::unique_ptr<Catalogue> current;
std::string currentName;

// Freed before the statics the cache and the database layer keep.
void Release()
{
    GetQK97Cache().clear();
    current.reset();
}

// The benchmarks of one catalogue run one after the other; the next catalogue replaces it.
Catalogue& Use(const CatalogueFile& which)
{
    if (!current || currentName != which.name) {
        Release();
        current = std::make_unique<Catalogue>(which.file);
        currentName = which.name;
    }
    return *current;
}

// One pass over the candidates, each calculated as the search calls the calculation.
long CalcPass(const Catalogue& catalogue)
{
    return CalcCandidates(catalogue.candidates, [](const Candidate& c) { return c.room; });
}

// The same candidates through the bare formula.
double BarePass(const Catalogue& catalogue)
{
    double checksum = 0;
    for (const Candidate& c : catalogue.candidates) {
        const double f = c.record.OutgoingTemperature;
        const double r = c.record.ReturnTemperature;
        const double t = c.room;
        const double dT = f > r ? (f - r) / std::log((f - t) / (r - t)) : t - 0.5 * (f + r);
        checksum += c.nominal * std::pow(dT / (f > r ? 49.8329073 : 10.0), c.exponent);
    }
    return checksum;
}

// A calculation pass and a bare pass over the same candidates, side by side (TimePair).
void CalcAgainstBare(benchmark::State& state, const CatalogueFile& which)
{
    Catalogue& catalogue = Use(which);
    if (catalogue.candidates.empty()) {
        state.SkipWithError("no candidates");
        return;
    }
    TimePair(
        state, [&] { benchmark::DoNotOptimize(CalcPass(catalogue)); }, [&] { benchmark::DoNotOptimize(BarePass(catalogue)); });
    const double candidates = double(catalogue.candidates.size());
    state.counters["candidates"] = candidates;
    if (!Counting()) {
        state.counters["calc_ns"] = state.counters["program_us"] * 1000 / candidates;
        state.counters["bare_ns"] = state.counters["bare_us"] * 1000 / candidates;
    }
}

// What --digest prints: every candidate at heating, cooling, electric and reversed temperatures,
// without and with a fan step.
QByteArray Digest(const Catalogue& catalogue)
{
    static const Temperatures kSets[] = {{75, 65, 20}, {55, 45, 20}, {16, 20, 26}, {20, 20, 20}, {45, 55, 20}, {7, 12, 27}};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    cHKDataRecord reused{};
    for (const Candidate& c : catalogue.candidates) {
        for (const Temperatures& t : kSets) {
            for (const int step : {0, 1}) {
                cHKDataRecord fresh{};
                for (cHKDataRecord* record : {&fresh, &reused}) {
                    record->OutgoingTemperature = t.flow;
                    record->ReturnTemperature = t.ret;
                    record->PowerNeeded = c.record.PowerNeeded;
                    record->VentilatorStep = step;
                    record->LenNo = c.record.LenNo;
                    record->Len = c.record.Len;
                    record->CompositionCode = c.record.CompositionCode;
                    try {
                        c.model->calcRadData(*record, c.laenge, t.room);
                    } catch (const eHKProgError& e) {
                        e.MarkHandled();
                        hash.addData(QByteArray::number(e.Code()) + e.TechnicalText().toUtf8());
                    }
                    hash.addData(QByteArrayView(reinterpret_cast<const char*>(record), sizeof *record));
                }
            }
        }
    }
    return hash.result().toHex();
}

} // namespace

int main(int argc, char** argv)
{
    static const CatalogueFile catalogues[] = {
        {"sample", QStringLiteral(KIVO_DIST_DIR "/db/KIVO.db")},
        {"20x", QStringLiteral(KIVO_SYNTHETIC_CATALOGUE)},
    };
    if (argc > 1 && std::string(argv[1]) == "--digest") {
        for (const CatalogueFile& c : catalogues)
            std::printf("%s: %s\n", c.name.c_str(), Digest(Use(c)).constData());
        Release();
        return 0;
    }
    for (const CatalogueFile& c : catalogues) {
        Configured(benchmark::RegisterBenchmark(("CalcAgainstBare/" + c.name).c_str(), CalcAgainstBare, c)
                       ->Unit(benchmark::kMicrosecond));
    }
    const int status = RunBenchmarks(argc, argv);
    Release();
    return status;
}
