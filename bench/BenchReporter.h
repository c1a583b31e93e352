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

#include <sched.h>
#include <time.h>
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

// The processor time of the calling thread, in µs.
inline double ThreadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Each repetition of a benchmark (`Repeat`) is held on the next of the processors the process was
// given, and gets all of them back after. On this kind of machine (virtual processors on a shared
// host) the speed of a processor moves over minutes and not alike for all code: pinned to each
// processor in turn, SQLCipher's own key derivation took 40 to 43 ms on four of eight and 27 ms on
// the others, the raw key 16 and 14 ms, and a minute later other processors were the slow ones. A
// thread stays where the system first put it, so a whole run met the speed of one processor; held
// on each in turn, the least of the repetitions is the speed of the least disturbed. A started
// process inherits the processor.
inline cpu_set_t& GivenProcessors()
{
    static cpu_set_t given = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) != 0)
            CPU_ZERO(&set);
        return set;
    }();
    return given;
}

inline void HoldNextProcessor(const benchmark::State&)
{
    static int next = 0;
    const cpu_set_t& given = GivenProcessors();
    const int count = CPU_COUNT(&given);
    if (count < 2)
        return;
    int wanted = next++ % count;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &given) || wanted-- > 0)
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
}

inline void ReleaseProcessor(const benchmark::State&)
{
    if (CPU_COUNT(&GivenProcessors()) >= 2)
        sched_setaffinity(0, sizeof(cpu_set_t), &GivenProcessors());
}

// Both sides of a ratio timed in the same iterations: each iteration runs one pass of each, the
// first in turns (also from one repetition to the next, for repetitions of one iteration), timed
// by `clock` in µs, the thread's processor clock unless given. The counters are each side's time
// per pass ("program_us", "bare_us") and the repetition's ratio ("ratio"). Timed one after the
// other, the two sides of a ratio met different speeds of the machine, whose speed moves over
// seconds (a bare side read 571 µs in one run and 967 µs in the next, at a load of 1); a pair
// meets one.
template <class Program, class Bare, class Clock = double (*)()>
void TimePair(benchmark::State& state, Program&& program, Bare&& bare, Clock clock = ThreadCpuMicroseconds)
{
    static long turn = 0;
    double programTime = 0, bareTime = 0;
    long passes = 0;
    for (auto _ : state) {
        const bool programFirst = turn++ % 2 == 0;
        ++passes;
        for (const bool programTurn : {programFirst, !programFirst}) {
            const double before = clock();
            if (programTurn)
                program();
            else
                bare();
            (programTurn ? programTime : bareTime) += clock() - before;
        }
    }
    if (passes == 0)
        return;
    state.counters["program_us"] = programTime / double(passes);
    state.counters["bare_us"] = bareTime / double(passes);
    state.counters["ratio"] = bareTime > 0 ? programTime / bareTime : 0;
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
            if (run.run_type == Run::RT_Aggregate)
                for (const auto& [counter, value] : run.counters)
                    figures.counters[run.aggregate_name + "/" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // In the benchmark's time unit; 0 when it did not run.
    double Time(const std::string& name) const { return Find(name).real; }
    double Cpu(const std::string& name) const { return Find(name).cpu; }
    // The repetitions' spread as a fraction of their mean (0 when not repeated).
    double Spread(const std::string& name, bool cpu) const { return cpu ? Find(name).cpuSpread : Find(name).realSpread; }
    // A counter's aggregate over the repetitions ("median", "cv", kLeast); 0 when there is none.
    double Counter(const std::string& name, const std::string& aggregate, const std::string& counter) const
    {
        const auto& counters = Find(name).counters;
        const auto it = counters.find(aggregate + "/" + counter);
        return it == counters.end() ? 0.0 : it->second;
    }

    // A TimePair benchmark's least pass of its program side over its bare side's least pass: the
    // speed of each on the least disturbed processor; 0 when it did not run.
    double LeastRatio(const std::string& name) const
    {
        const double program = Counter(name, kLeast, "program_us"), bare = Counter(name, kLeast, "bare_us");
        return program > 0 && bare > 0 ? program / bare : 0.0;
    }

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
        std::map<std::string, double> counters;
    };
    const Figures& Find(const std::string& name) const
    {
        static const Figures none;
        const auto it = m_figures.find(name);
        return it == m_figures.end() ? none : it->second;
    }

    std::map<std::string, Figures> m_figures;
};

// `repetitions` runs of the benchmark, each on the next processor, reported as their aggregates,
// the least among them.
inline benchmark::internal::Benchmark* Repeat(benchmark::internal::Benchmark* benchmark, int repetitions)
{
    return benchmark->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(kLeast, Least)
        ->Setup(HoldNextProcessor)
        ->Teardown(ReleaseProcessor);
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
