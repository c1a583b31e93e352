#pragma once
// The console table of Google Benchmark, keeping each benchmark's real and processor time (the
// least of its repetitions when there are some, else the single run) and the spread of the
// repetitions, for the figures a program prints after the table.
//
// Why the least and not the median: another program on the machine only ever adds to a run, so
// the least of the repetitions is the figure that comes back from one run to the next; a median
// of five moved by up to a factor of three with the load of a shared machine. The repetitions of
// a program's benchmarks run interleaved in random order (cRunOrder), so a load that comes and goes
// falls on both sides of a ratio alike instead of on whichever side ran at that moment.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

// The name of the aggregate the figures are read from.
inline constexpr const char* kLeast = "least";

inline double Least(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

class cTimingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: the figures script reads the output from a file.
    cTimingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // The name with its arguments ("VexoPDF/25"), without the repetition and timer suffixes.
            const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            Figures& figures = m_figures[name];
            if (run.run_type == Run::RT_Iteration && !figures.aggregate) {
                figures.real = run.GetAdjustedRealTime();
                figures.cpu = run.GetAdjustedCPUTime();
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == kLeast) {
                figures.real = run.GetAdjustedRealTime();
                figures.cpu = run.GetAdjustedCPUTime();
                figures.aggregate = true;
            }
            // The coefficient of variation: the standard deviation over the mean, of the
            // repetitions.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv") {
                figures.realSpread = run.real_accumulated_time;
                figures.cpuSpread = run.cpu_accumulated_time;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // In the benchmark's time unit; 0 when it did not run.
    double Time(const std::string& name) const { return Find(name).real; }
    double Cpu(const std::string& name) const { return Find(name).cpu; }
    // The repetitions' spread as a fraction of their mean (0 when not repeated).
    double Spread(const std::string& name, bool cpu) const { return cpu ? Find(name).cpuSpread : Find(name).realSpread; }

    // "12.3 ms ±4%": a least time and the spread of the repetitions, in the unit given.
    std::string Figure(double value, double spread, const char* unit) const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f %s \xC2\xB1%.0f%%", value, unit, 100 * spread);
        return text;
    }

private:
    struct Figures {
        double real = 0, cpu = 0, realSpread = 0, cpuSpread = 0;
        bool aggregate = false;
    };
    const Figures& Find(const std::string& name) const
    {
        static const Figures none;
        const auto it = m_figures.find(name);
        return it == m_figures.end() ? none : it->second;
    }

    std::map<std::string, Figures> m_figures;
};

// `repetitions` runs of the benchmark, reported as their aggregates, the least among them.
inline benchmark::internal::Benchmark* Repeat(benchmark::internal::Benchmark* benchmark, int repetitions)
{
    return benchmark->Repetitions(repetitions)->ReportAggregatesOnly(true)->ComputeStatistics(kLeast, Least);
}

// How RunBenchmarks orders the repetitions: interleaved at random, or each benchmark's together
// in the order of registration, for benchmarks whose sides share a large fixture that a switch
// would build anew (a catalogue in the product-data cache: each reload lays its objects out
// anew, which moved the calculation's processor time by half between runs).
enum class cRunOrder { Interleaved, AsRegistered };

// Runs the registered benchmarks in that order unless the command line says otherwise, and
// reports through `reporter`.
inline void RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter,
                          cRunOrder order = cRunOrder::Interleaved)
{
    std::vector<char*> args(argv, argv + argc);
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!given && order == cRunOrder::Interleaved)
        args.push_back(interleave.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        std::exit(2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
