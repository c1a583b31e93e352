#pragma once
// What the benchmarks share: how a benchmark measures its side, timed by Google Benchmark or counted
// in instructions under callgrind, and the program's main. Reporting is Google Benchmark's own
// (console, and JSON with --benchmark_out); the repetitions and their median come from
// --benchmark_repetitions, and bench/goals.py reads the JSON files into the goal lines.
//
// Instructions: bench/figures starts a program under valgrind --tool=callgrind with
// KIVO_BENCH_INSTRUCTIONS naming callgrind's output file. Each benchmark then runs one iteration in
// which it runs its work once unmeasured, so that first-run costs (lazy look-ups, the allocator's
// growth, the page cache) count for neither side, and once between a reset of callgrind's counters
// and a dump, and reports the dump's total as the counter "instructions" (a pair of sides:
// "program_instructions" and "bare_instructions"). A busy machine does not move that figure.

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <sched.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// callgrind's output file when the run counts instructions; empty when it times.
inline const std::string& InstructionFile()
{
    static const std::string file = [] {
        const char* value = std::getenv("KIVO_BENCH_INSTRUCTIONS");
        return std::string(value ? value : "");
    }();
    return file;
}

inline bool Counting()
{
    return !InstructionFile().empty();
}

// The instructions a callgrind output file counts (its "summary", what was collected in that part;
// its "totals" may add a share of calls begun before the reset); a file that cannot be read ends
// the program, since every figure after it would be wrong.
inline double CallgrindTotal(const std::string& file)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("summary:", 0) == 0)
            return std::strtod(line.c_str() + 8, nullptr);
    std::fprintf(stderr, "no instruction count in %s\n", file.c_str());
    std::exit(1);
}

// The number of callgrind's next dump, which it appends to the output file's name; one for the
// whole program, whichever benchmark dumps.
inline int NextDump()
{
    static int dumps = 0;
    return ++dumps;
}

// The instructions of one run of `work`, after `prepare` (not counted) before each of its two runs.
template <class Work, class Prepare>
double CountInstructions(Work&& work, Prepare&& prepare)
{
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr,
                     "KIVO_BENCH_INSTRUCTIONS counts only under valgrind --tool=callgrind "
                     "--callgrind-out-file=%s (bench/figures starts it so)\n",
                     InstructionFile().c_str());
        std::exit(2);
    }
    prepare();
    work();
    prepare();
    CALLGRIND_ZERO_STATS;
    work();
    CALLGRIND_DUMP_STATS_AT("benchmark");
    return CallgrindTotal(InstructionFile() + "." + std::to_string(NextDump()));
}

// One side of a figure: each iteration runs `prepare` untimed, then `work`; when counting, one
// iteration gives the counter "instructions".
template <class Work, class Prepare>
void Measure(benchmark::State& state, Work&& work, Prepare&& prepare)
{
    if (Counting()) {
        double instructions = 0;
        for (auto _ : state)
            instructions = CountInstructions(work, prepare);
        state.counters["instructions"] = instructions;
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        work();
    }
}
template <class Work>
void Measure(benchmark::State& state, Work&& work)
{
    if (Counting()) {
        Measure(state, work, [] {});
        return;
    }
    // Without a pause in the loop, which costs more than some of the sides.
    for (auto _ : state)
        work();
}

// The processor time of the calling thread, in µs.
inline double ThreadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Both sides of a ratio timed in the same iterations: each iteration runs one pass of each, the
// first in turns (also from one repetition to the next, for repetitions of one iteration), timed by
// `clock` in µs, the thread's processor clock unless given. The counters are each side's time per
// pass ("program_us", "bare_us") and the repetition's ratio ("ratio"), whose median over the
// repetitions is the figure. Timed one after the other, the two sides of a ratio met different
// speeds of the machine, whose speed moves over seconds (a bare side read 571 µs in one run and
// 967 µs in the next, at a load of 1); a pair meets one. When counting, each side is counted
// instead.
template <class Program, class Bare, class Clock = double (*)()>
void TimePair(benchmark::State& state, Program&& program, Bare&& bare, Clock clock = ThreadCpuMicroseconds)
{
    if (Counting()) {
        double programCount = 0, bareCount = 0;
        for (auto _ : state) {
            programCount = CountInstructions(program, [] {});
            bareCount = CountInstructions(bare, [] {});
        }
        state.counters["program_instructions"] = programCount;
        state.counters["bare_instructions"] = bareCount;
        return;
    }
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

// Each repetition of a benchmark is held on the next of the processors the process was given, and
// gets all of them back after. On this kind of machine (virtual processors on a shared host) the
// speed of a processor moves over minutes and not alike for all code: pinned to each processor in
// turn, SQLCipher's own key derivation took 40 to 43 ms on four of eight and 27 ms on the others,
// and a minute later other processors were the slow ones. A thread stays where the system first put
// it, so a whole run met the speed of one processor; held on each in turn, the repetitions' median
// is that of the machine. A started process inherits the processor.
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

// A registered benchmark as every program sets it up: each repetition on the next processor, and
// one iteration when counting (its figure is the count of one run).
inline benchmark::internal::Benchmark* Configured(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Setup(HoldNextProcessor)->Teardown(ReleaseProcessor);
    return Counting() ? benchmark->Iterations(1) : benchmark;
}

// The per-position (or per-candidate) cost as Google Benchmark prints it: the benchmark's time
// divided by `count`.
inline benchmark::Counter PerItem(double count)
{
    return benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The main of every benchmark program once its benchmarks are registered.
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
