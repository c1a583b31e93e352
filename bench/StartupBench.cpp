// The program's start-up as a user waits for it: KIVO started on the sample catalogue, offscreen,
// to its window and out (KIVO_STARTUP_REPORT ends it once the window has started), against a bare
// Qt main window started and ended the same way. Both run in a fresh home folder of their own, so
// that no user settings of the machine take part.
//
//   build-bench/bench/startup_bench
// The last lines set the program's start against the bare window (the least of fifteen single
// starts each, the two programs' starts interleaved): in real time, and in the processor time of
// the started process, which a busy machine disturbs less. The goal line is the median of 21
// paired starts: the two programs started one right after the other, in turns first, each pair
// giving its own ratio; the least start of each in those pairs is set beside it. Each start or
// pair runs on the next processor (`Repeat`). The least of each side alone moved by a fifth
// between runs (the bare window's least from 44 to 64 ms), as the machine's speed moves over
// seconds; a pair meets one speed on both sides. With --instructions=<file>
// both programs start once under callgrind instead, counted whole (bench/figures).

#include "bench/BenchReporter.h"
#include "bench/InstructionCount.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QTemporaryDir* g_home = nullptr;
constexpr int kPairs = 21;

QProcessEnvironment Environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), g_home->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), g_home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), g_home->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), g_home->path());
    environment.insert(QStringLiteral("KIVO_STARTUP_REPORT"), g_home->filePath(QStringLiteral("report.txt")));
    return environment;
}

// The processor time of the children waited for so far, in ms.
double ChildrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Starts the program (through `wrapper` when given) and waits for its end; false when it did
// not end well.
bool Run(const QString& program, const QStringList& wrapper = {})
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (wrapper.isEmpty())
        process.start(program, {});
    else
        process.start(wrapper.first(), wrapper.mid(1) + QStringList{program});
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void Start(benchmark::State& state, const QString& program)
{
    // The wall clock is what a user waits; the started program's processor time beside it is
    // what a busy machine disturbs less (the start waits for no disk once the files are cached).
    double cpu = 0;
    for (auto _ : state) {
        const double before = ChildrenCpu();
        if (!Run(program)) {
            state.SkipWithError("the program did not start and end");
            return;
        }
        cpu += ChildrenCpu() - before;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// The instructions of one start of each, every thread and library of the started process
// included, counted by callgrind around the whole process after one start unmeasured.
double CountStart(const QString& program, const QString& file)
{
    QFile::remove(file);
    if (!Run(program) || !Run(program, {QStringLiteral("valgrind"), QStringLiteral("--tool=callgrind"),
                                         QStringLiteral("--callgrind-out-file=") + file})) {
        std::fprintf(stderr, "%s did not start and end under callgrind\n", qPrintable(program));
        std::exit(1);
    }
    return cInstructionCount::Total(file.toStdString(), qPrintable(program));
}

// One start of each, one right after the other, the first in turns (TimePair on the processor
// time of the started processes); the ratio of their processor times is the repetition's figure.
void StartPair(benchmark::State& state)
{
    bool ended = true;
    TimePair(
        state, [&] { ended = Run(QStringLiteral(KIVO_DIST_DIR "/KIVO")) && ended; },
        [&] { ended = Run(QStringLiteral(KIVO_BARE_WINDOW)) && ended; }, [] { return ChildrenCpu() * 1000; });
    if (!ended)
        state.SkipWithError("the program did not start and end");
}

void ProgramStart(benchmark::State& state)
{
    Start(state, QStringLiteral(KIVO_DIST_DIR "/KIVO"));
}

void BareWindow(benchmark::State& state)
{
    Start(state, QStringLiteral(KIVO_BARE_WINDOW));
}

class RatioReporter : public cTimingReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto ratio = run.counters.find("ratio");
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && ratio != run.counters.end()) {
                if (run.aggregate_name == "median")
                    m_pairRatio = ratio->second.value;
                if (run.aggregate_name == "cv")
                    m_pairSpread = ratio->second.value;
            }
            const auto cpu = run.counters.find("cpu_ms");
            if (run.error_occurred || run.run_type != Run::RT_Aggregate || cpu == run.counters.end())
                continue;
            if (run.aggregate_name == kLeast)
                m_cpu[run.run_name.function_name] = cpu->second.value;
            if (run.aggregate_name == "cv")
                m_cpuSpread[run.run_name.function_name] = cpu->second.value;
        }
        cTimingReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        cTimingReporter::Finalize();
        const double program = Time("ProgramStart"), bare = Time("BareWindow");
        if (program > 0 && bare > 0)
            std::printf("\nprogram start / bare window (real time): %.2fx (%s against %s)\n", program / bare,
                        Figure(program, Spread("ProgramStart", false), "ms").c_str(),
                        Figure(bare, Spread("BareWindow", false), "ms").c_str());
        else
            std::printf("\nprogram start / bare window: not measured\n");
        const double programCpu = m_cpu["ProgramStart"], bareCpu = m_cpu["BareWindow"];
        if (programCpu > 0 && bareCpu > 0)
            std::printf("program start / bare window (processor time of the started process): %.2fx (%s against %s)\n",
                        programCpu / bareCpu, Figure(programCpu, m_cpuSpread["ProgramStart"], "ms").c_str(),
                        Figure(bareCpu, m_cpuSpread["BareWindow"], "ms").c_str());
        if (m_pairRatio > 0)
            std::printf("program start / bare window (processor time, median of %d paired starts): %.2fx \xC2\xB1%.0f%%\n",
                        kPairs, m_pairRatio, 100 * m_pairSpread);
        if (LeastRatio("StartPair") > 0)
            std::printf("program start / bare window (processor time, the least start of each in %d paired starts): %.2fx\n",
                        kPairs, LeastRatio("StartPair"));
    }

private:
    std::map<std::string, double> m_cpu, m_cpuSpread;
    double m_pairRatio = 0, m_pairSpread = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    g_home = &home;
    // "--instructions=<file>": both programs started under callgrind, which writes the file; this
    // program itself runs without it.
    const std::string countFile = cInstructionCount::TakeFlag(argc, argv);
    if (!countFile.empty()) {
        const QString file = QString::fromStdString(countFile);
        const double program = CountStart(QStringLiteral(KIVO_DIST_DIR "/KIVO"), file);
        const double bare = CountStart(QStringLiteral(KIVO_BARE_WINDOW), file);
        std::printf("program start / bare window (instructions): %.2fx (%.1f against %.1f million)\n", program / bare,
                    program / 1e6, bare / 1e6);
        return 0;
    }
    // One start a repetition: the least of single starts is the start a quiet machine gives.
    Repeat(benchmark::RegisterBenchmark("BareWindow", BareWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime(), 15);
    Repeat(benchmark::RegisterBenchmark("ProgramStart", ProgramStart)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime(), 15);
    Repeat(benchmark::RegisterBenchmark("StartPair", StartPair)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime(), kPairs);
    RatioReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    return 0;
}
