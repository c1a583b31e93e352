#pragma once
// The console table of Google Benchmark, keeping each benchmark's real time (the median of
// repeated runs when there is one, else the single run) for the figures a program prints after
// the table.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class cTimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && !m_median.count(name))
                m_time[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_time[name] = run.GetAdjustedRealTime();
                m_median.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // In the benchmark's time unit; 0 when it did not run.
    double Time(const std::string& name) const
    {
        const auto it = m_time.find(name);
        return it == m_time.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_time;
    std::set<std::string> m_median;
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
