// The program's start-up as a user waits for it: KIVO started on the sample catalogue, offscreen,
// to its window and out (KIVO_STARTUP_REPORT ends it once the window has started), against a bare
// Qt main window started and ended the same way. Both run in a fresh home folder of their own, so
// that no user settings of the machine take part.
//
//   build-bench/bench/startup_bench
// One start is one repetition: ProgramStart and BareWindow give the real time and the processor
// time of the started process (counter "cpu_ms"), which a busy machine disturbs less. The goal is
// read from StartPair: the two programs started one right after the other, in turns first, each
// pair giving its own ratio (counter "ratio"), whose median over the repetitions is the figure.
// Each start or pair runs on the next processor (`Configured`). The single starts of each side
// moved by a fifth between runs (the bare window's least from 44 to 64 ms), as the machine's speed
// moves over seconds; a pair meets one speed on both sides. With KIVO_BENCH_INSTRUCTIONS=<file>
// (bench/figures) both programs start under callgrind instead, counted whole.

#include "bench/Measure.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

QTemporaryDir* g_home = nullptr;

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

double CountStart(const QString& program, const QString& file);

void Start(benchmark::State& state, const QString& program)
{
    if (Counting()) {
        double instructions = 0;
        for (auto _ : state)
            instructions = CountStart(program, QString::fromStdString(InstructionFile()));
        state.counters["instructions"] = instructions;
        return;
    }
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
    if (!Run(program)
        || !Run(program, {QStringLiteral("valgrind"), QStringLiteral("--tool=callgrind"),
                          QStringLiteral("--callgrind-out-file=") + file})) {
        std::fprintf(stderr, "%s did not start and end under callgrind\n", qPrintable(program));
        std::exit(1);
    }
    return CallgrindTotal(file.toStdString());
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    g_home = &home;
    // One start a repetition.
    Configured(
        benchmark::RegisterBenchmark("BareWindow", BareWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime());
    Configured(
        benchmark::RegisterBenchmark("ProgramStart", ProgramStart)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime());
    // Pairs have no instruction count: each program's start is counted whole above.
    if (!Counting())
        Configured(
            benchmark::RegisterBenchmark("StartPair", StartPair)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime());
    return RunBenchmarks(argc, argv);
}
