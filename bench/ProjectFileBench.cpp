// Saving and loading a project of 500 and 1000 positions against a bare pugixml parse and a bare
// pugixml write of the same file, measured in the same run. The loads read files that need no
// recalculation.

#include "bench/BenchReporter.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/tests/ProjectFileSupport.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

#include <cstdio>
#include <map>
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

void Save(benchmark::State& state, int count)
{
    const int positions = count;
    cHKPrgPrjEleLst& project = Project(positions);
    const QString path = Home().path() + QStringLiteral("/save.KIVO");
    for (auto _ : state) {
        projectfiletest::ListSaveCmd command(&project);
        cXMLFileSaver(&command).SaveObject(nullptr, path);
    }
}

void Load(benchmark::State& state, int count)
{
    const int positions = count;
    Project(positions);
    for (auto _ : state) {
        cHKPrgPrjEleLst list;
        projectfiletest::ListLoadCmd command(&list, false);
        cXMLFileLoader(&command).LoadObject(nullptr, FileOf(positions));
        if (list.GetCount() != positions)
            state.SkipWithError("load lost positions");
    }
}

void BareParse(benchmark::State& state, int count)
{
    const int positions = count;
    Project(positions);
    const std::string path = FileOf(positions).toStdString();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(path.c_str()));
    }
}

void BareWrite(benchmark::State& state, int count)
{
    const int positions = count;
    Project(positions);
    pugi::xml_document document;
    document.load_file(FileOf(positions).toStdString().c_str());
    const std::string path = (Home().path() + QStringLiteral("/bare.xml")).toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.save_file(path.c_str(), "\t", pugi::format_indent, pugi::encoding_latin1));
}

class ProjectFileReporter : public cTimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const char* n : {"500", "1000"}) {
            const std::string suffix = std::string("/") + n;
            const double load = Time("Load" + suffix), parse = Time("BareParse" + suffix);
            const double save = Time("Save" + suffix), write = Time("BareWrite" + suffix);
            if (load > 0 && parse > 0 && save > 0 && write > 0)
                std::printf("%s positions: load vs bare parse %.2fx, save vs bare write %.2fx\n", n, load / parse, save / write);
        }
        const double load500 = Time("Load/500"), load1000 = Time("Load/1000");
        if (load500 > 0 && load1000 > 0)
            std::printf("load 1000 vs 500 positions: %.2fx (2.00x is linear)\n", load1000 / load500);
    }
};

} // namespace

BENCHMARK_CAPTURE(Save, 500, 500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Save, 1000, 1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Load, 500, 500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Load, 1000, 1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BareParse, 500, 500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BareParse, 1000, 1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BareWrite, 500, 500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BareWrite, 1000, 1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("XDG_DATA_HOME", (Home().path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home().path() + QStringLiteral("/config")).toUtf8());
    benchmark::Initialize(&argc, argv);
    ProjectFileReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
