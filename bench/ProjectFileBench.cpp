// Saving and loading projects of 250, 1000 and 4000 positions against a bare pugixml parse and a
// bare pugixml write of the same file, measured in the same run. The loads read files that need no
// recalculation. The counter "per_position" gives the time per position at each size, which stays
// the same when saving and loading are linear in the positions; under callgrind (bench/figures)
// each side is counted in instructions instead.

#include "bench/Measure.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/tests/ProjectFileSupport.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

#include <cstdio>
#include <sys/resource.h>
#include <iterator>
#include <string>
#include <vector>
#include <map>
#include <utility>
#include <memory>

namespace {

QTemporaryDir& Home()
{
    static QTemporaryDir home;
    return home;
}

QString FileOf(int positions)
{
    return Home().path() + QStringLiteral("/p%1.KIVO").arg(positions);
}

// Mostly radiators with colours and connections, every fourth position an accessory.
std::unique_ptr<cHKPrgPrjEleLst> MakeProject(int positions)
{
    auto list = std::make_unique<cHKPrgPrjEleLst>();
    for (int i = 0; i < positions; ++i) {
        if (i % 4 == 3) {
            auto acc = std::make_unique<cHKProgPrjEleAcc>();
            acc->SetAccData(cHKProgAccData(100 + i, 12.5, QStringLiteral("M-%1").arg(i), QStringLiteral("Konsole"), nullptr));
            list->Add(std::move(acc));
            continue;
        }
        auto rad = std::make_unique<cHKProgPrjEleRad>();
        cHKProgRadData& data = rad->GetRadData();
        cHKDataRecord record{};
        record.Producer = 1;
        record.ProductGroup = 21;
        record.Model = std::uint16_t(i % 40);
        record.Len = 400 + 100 * (i % 20);
        record.PowerReal = 800 + i;
        record.PriceFix = 123.45 + i;
        record.OutgoingTemperature = 70;
        record.ReturnTemperature = 55;
        SetRecordText(record.ModelText, QStringLiteral("Typ 22 600/%1").arg(record.Len));
        data.SetHeatingData(record);
        data.SetMainColor(cHKFarbe(QStringLiteral("9016"), QString(), cDiscount(), cHKFarbe::NoColor, 0));
        cAnschlussDef connection(true);
        connection.Add(cAnschluss(2, 15, 3)).Add(cAnschluss(3, 15, 7));
        data.SetConnection(connection);
        rad->SetRoomNo(QStringLiteral("R%1").arg(i / 5));
        rad->SetQuantity(1 + i % 3);
        list->Add(std::move(rad));
    }
    return list;
}

cHKPrgPrjEleLst& Project(int positions)
{
    static std::map<int, std::unique_ptr<cHKPrgPrjEleLst>> projects;
    auto& project = projects[positions];
    if (!project) {
        project = MakeProject(positions);
        projectfiletest::ListSaveCmd command(project.get());
        cXMLFileSaver(&command).SaveObject(nullptr, FileOf(positions));
    }
    return *project;
}

QString SavePath()
{
    return Home().path() + QStringLiteral("/save.KIVO");
}

std::string BarePath()
{
    return (Home().path() + QStringLiteral("/bare.xml")).toStdString();
}

// One save, one load, one bare parse and one bare write: what each benchmark repeats.
void SaveOnce(cHKPrgPrjEleLst& project, const QString& path)
{
    projectfiletest::ListSaveCmd command(&project);
    cXMLFileSaver(&command).SaveObject(nullptr, path);
}

int LoadOnce(int positions)
{
    cHKPrgPrjEleLst list;
    projectfiletest::ListLoadCmd command(&list, false);
    cXMLFileLoader(&command).LoadObject(nullptr, FileOf(positions));
    return list.GetCount();
}

void ParseOnce(const std::string& path)
{
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(path.c_str()));
}

void WriteOnce(const pugi::xml_document& document, const std::string& path)
{
    benchmark::DoNotOptimize(document.save_file(path.c_str(), "\t", pugi::format_indent, pugi::encoding_latin1));
}

void Save(benchmark::State& state, int count)
{
    cHKPrgPrjEleLst& project = Project(count);
    const QString path = SavePath();
    Measure(state, [&] { SaveOnce(project, path); });
    state.counters["per_position"] = PerItem(count);
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void Load(benchmark::State& state, int count)
{
    const int positions = count;
    Project(positions);
    const long faults = MinorFaults();
    bool whole = true;
    Measure(state, [&] { whole = LoadOnce(positions) == positions && whole; });
    if (!whole)
        state.SkipWithError("load lost positions");
    state.counters["per_position"] = PerItem(positions);
    // Pages first touched by the loads: memory the allocator gave back to the system and takes
    // again (bench/README.md).
    state.counters["faults_per_position"] = benchmark::Counter(double(MinorFaults() - faults) / positions,
                                                               benchmark::Counter::kAvgIterations);
}

void BareParse(benchmark::State& state, int count)
{
    Project(count);
    const std::string path = FileOf(count).toStdString();
    Measure(state, [&] { ParseOnce(path); });
    state.counters["per_position"] = PerItem(count);
}

void BareWrite(benchmark::State& state, int count)
{
    Project(count);
    pugi::xml_document document;
    document.load_file(FileOf(count).toStdString().c_str());
    const std::string path = BarePath();
    Measure(state, [&] { WriteOnce(document, path); });
    state.counters["per_position"] = PerItem(count);
}

constexpr int kSizes[] = {250, 1000, 4000};

} // namespace

int main(int argc, char** argv)
{
    qputenv("XDG_DATA_HOME", (Home().path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home().path() + QStringLiteral("/config")).toUtf8());
    using Side = std::pair<const char*, void (*)(benchmark::State&, int)>;
    for (const auto& [name, function] :
         {Side{"Save", Save}, Side{"Load", Load}, Side{"BareParse", BareParse}, Side{"BareWrite", BareWrite}})
        for (int n : kSizes)
            Configured(benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(), function, n)
                           ->Unit(benchmark::kMillisecond));
    return RunBenchmarks(argc, argv);
}
