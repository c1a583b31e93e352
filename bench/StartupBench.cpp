// The program's start-up as a user waits for it: KIVO started on the sample catalogue, offscreen,
// to its window and out (KIVO_STARTUP_REPORT ends it once the window has started), against a bare
// Qt main window started and ended the same way. Both run in a fresh home folder of their own, so
// that no user settings of the machine take part.
//
//   build-bench/bench/startup_bench
// The last line sets the program's start against the bare window (medians of ten repetitions).

#include "bench/BenchReporter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

QTemporaryDir* g_home = nullptr;

void Start(benchmark::State& state, const QString& program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), g_home->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), g_home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), g_home->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), g_home->path());
    environment.insert(QStringLiteral("KIVO_STARTUP_REPORT"), g_home->filePath(QStringLiteral("report.txt")));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, {});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not start and end");
            return;
        }
    }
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
    void Finalize() override
    {
        cTimingReporter::Finalize();
        const double program = Time("ProgramStart"), bare = Time("BareWindow");
        if (program > 0 && bare > 0)
            std::printf("\nprogram start / bare window: %.1fx (%.1f ms against %.1f ms)\n", program / bare, program, bare);
        else
            std::printf("\nprogram start / bare window: not measured\n");
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    g_home = &home;
    benchmark::RegisterBenchmark("BareWindow", BareWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    benchmark::RegisterBenchmark("ProgramStart", ProgramStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    RatioReporter reporter;
    RunRepeated(argc, argv, 10, reporter);
    return 0;
}
