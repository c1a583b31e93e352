#pragma once
// The console table of Google Benchmark, keeping each benchmark's real and processor time (the
// medians of repeated runs when there are some, else the single run) and the spread of the
// repetitions, for the figures a program prints after the table.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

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
            if (run.run_type == Run::RT_Iteration && !figures.median) {
                figures.real = run.GetAdjustedRealTime();
                figures.cpu = run.GetAdjustedCPUTime();
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                figures.real = run.GetAdjustedRealTime();
                figures.cpu = run.GetAdjustedCPUTime();
                figures.median = true;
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

    // "12.3 ms ±4%": a median and its spread, in the unit given.
    std::string Figure(double value, double spread, const char* unit) const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f %s \xC2\xB1%.0f%%", value, unit, 100 * spread);
        return text;
    }

private:
    struct Figures {
        double real = 0, cpu = 0, realSpread = 0, cpuSpread = 0;
        bool median = false;
    };
    const Figures& Find(const std::string& name) const
    {
        static const Figures none;
        const auto it = m_figures.find(name);
        return it == m_figures.end() ? none : it->second;
    }

    std::map<std::string, Figures> m_figures;
};

// Runs the registered benchmarks with `repetitions` repetitions unless the command line names its
// own, and reports through `reporter`.
inline void RunRepeated(int argc, char** argv, int repetitions, benchmark::BenchmarkReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given)
        args.push_back(repeat.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
