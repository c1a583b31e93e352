// Saving and loading projects of 250, 1000 and 4000 positions against a bare pugixml parse and a
// bare pugixml write of the same file, measured in the same run. The loads read files that need no
// recalculation. The summary gives the ratios and the time per position at each size, which stays
// the same when saving and loading are linear in the positions; bench/figures adds the ratios in
// instructions (--instructions under callgrind).

#include "bench/BenchReporter.h"
#include "bench/InstructionCount.h"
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
    for (auto _ : state)
        SaveOnce(project, path);
}

long MinorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void Load(benchmark::State& state, int count)
{
    const int positions = count;
    Project(positions);
    const long faults = MinorFaults();
    for (auto _ : state) {
        if (LoadOnce(positions) != positions)
            state.SkipWithError("load lost positions");
    }
    // Pages first touched by the loads: memory the allocator gave back to the system and takes
    // again (bench/README.md).
    state.counters["faults_per_position"] =
        benchmark::Counter(double(MinorFaults() - faults) / positions, benchmark::Counter::kAvgIterations);
}

void BareParse(benchmark::State& state, int count)
{
    Project(count);
    const std::string path = FileOf(count).toStdString();
    for (auto _ : state)
        ParseOnce(path);
}

void BareWrite(benchmark::State& state, int count)
{
    Project(count);
    pugi::xml_document document;
    document.load_file(FileOf(count).toStdString().c_str());
    const std::string path = BarePath();
    for (auto _ : state)
        WriteOnce(document, path);
}

constexpr int kSizes[] = {250, 1000, 4000};

// The least real time (as the other benchmarks report) and the least processor time, which a busy
// machine disturbs less.
class ProjectFileReporter : public cTimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const bool cpu : {false, true}) {
            const auto time = [&](const std::string& name) { return cpu ? Cpu(name) : Time(name); };
            std::printf("%s time:\n", cpu ? "processor" : "real");
            for (int n : kSizes) {
                const std::string suffix = "/" + std::to_string(n);
                const double load = time("Load" + suffix), parse = time("BareParse" + suffix);
                const double save = time("Save" + suffix), write = time("BareWrite" + suffix);
                if (load > 0 && parse > 0 && save > 0 && write > 0)
                    std::printf("  %d positions: load vs bare parse %.2fx, save vs bare write %.2fx; per position: load %.2f us, "
                                "save %.2f us, bare parse %.2f us, bare write %.2f us\n",
                                n, load / parse, save / write, 1000 * load / n, 1000 * save / n, 1000 * parse / n, 1000 * write / n);
            }
            if (cpu) {
                std::printf("  load, minor page faults per position:");
                for (int n : kSizes)
                    std::printf(" %d: %.2f;", n, Counter("Load/" + std::to_string(n), kLeast, "faults_per_position"));
                std::printf("\n");
            }
            const int smallest = kSizes[0], largest = kSizes[std::size(kSizes) - 1];
            const double first = time("Load/" + std::to_string(smallest)), last = time("Load/" + std::to_string(largest));
            if (first > 0 && last > 0)
                std::printf("  load %d vs %d positions: %.2fx (%.2fx is linear)\n", largest, smallest, last / first,
                            double(largest) / smallest);
        }
    }
};

// Load against bare parse and save against bare write at each size, counted in instructions (see
// bench/InstructionCount.h).
void PrintInstructions(cInstructionCount& count)
{
    std::string loads, saves;
    for (int n : kSizes) {
        cHKPrgPrjEleLst& project = Project(n);
        const std::string name = std::to_string(n);
        const std::string file = FileOf(n).toStdString();
        pugi::xml_document document;
        document.load_file(file.c_str());
        const double load = count.Count(("Load/" + name).c_str(), [&] { LoadOnce(n); });
        const double parse = count.Count(("BareParse/" + name).c_str(), [&] { ParseOnce(file); });
        const double save = count.Count(("Save/" + name).c_str(), [&] { SaveOnce(project, SavePath()); });
        const double write = count.Count(("BareWrite/" + name).c_str(), [&] { WriteOnce(document, BarePath()); });
        std::printf("  %d positions, instructions per position: load %.0f, bare parse %.0f, save %.0f, bare write %.0f\n",
                    n, load / n, parse / n, save / n, write / n);
        char part[64];
        std::snprintf(part, sizeof part, "%s%d %.2fx", loads.empty() ? "" : ", ", n, load / parse);
        loads += part;
        std::snprintf(part, sizeof part, "%s%d %.2fx", saves.empty() ? "" : ", ", n, save / write);
        saves += part;
    }
    std::printf("load vs bare parse (instructions): %s\nsave vs bare write (instructions): %s\n", loads.c_str(),
                saves.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("XDG_DATA_HOME", (Home().path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home().path() + QStringLiteral("/config")).toUtf8());
    cInstructionCount instructions(argc, argv);
    if (instructions.On()) {
        PrintInstructions(instructions);
        return 0;
    }
    using Side = std::pair<const char*, void (*)(benchmark::State&, int)>;
    for (const auto& [name, function] :
         {Side{"Save", Save}, Side{"Load", Load}, Side{"BareParse", BareParse}, Side{"BareWrite", BareWrite}})
        for (int n : kSizes)
            Repeat(benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(), function, n)
                       ->Unit(benchmark::kMillisecond), 9);
    ProjectFileReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    return 0;
}
