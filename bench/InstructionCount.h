#pragma once
// Instruction counts of a benchmark's sides: the figure a busy machine cannot move, where its
// processor time does not repeat within the goal's margin. A program started under callgrind with
// "--instructions=<file>", the output file given to callgrind (bench/figures starts it so), runs
// each side once unmeasured, so that first-run costs (lazy look-ups, the allocator's growth, the
// page cache) count for neither, then once between a reset of callgrind's counters and a dump,
// and reads the dump's total back.

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

class cInstructionCount {
public:
    // Takes "--instructions=<file>" out of the arguments.
    cInstructionCount(int& argc, char** argv) : m_file(TakeFlag(argc, argv))
    {
        if (On() && !RUNNING_ON_VALGRIND) {
            std::fprintf(stderr, "--instructions counts only under valgrind --tool=callgrind --callgrind-out-file=%s "
                                 "(bench/figures starts it so)\n", m_file.c_str());
            std::exit(2);
        }
    }

    // The file of "--instructions=<file>", taken out of the arguments; empty without it.
    static std::string TakeFlag(int& argc, char** argv)
    {
        static const std::string flag = "--instructions=";
        std::string file;
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg.rfind(flag, 0) == 0)
                file = arg.substr(flag.size());
            else
                argv[kept++] = argv[i];
        }
        argc = kept;
        return file;
    }

    bool On() const { return !m_file.empty(); }

    // The instructions of one run of `work`, after `prepare` (not counted) before each run.
    template <class Work, class Prepare>
    double Count(const char* side, Work&& work, Prepare&& prepare)
    {
        prepare();
        work();
        prepare();
        CALLGRIND_ZERO_STATS;
        work();
        CALLGRIND_DUMP_STATS_AT(side);
        return Total(m_file + "." + std::to_string(++m_dumps), side);
    }
    template <class Work>
    double Count(const char* side, Work&& work)
    {
        return Count(side, work, [] {});
    }

    // The instructions a callgrind output file counts (its "summary", what was collected in that
    // part; its "totals" may add a share of calls begun before the reset); a file that cannot be
    // read ends the program, since every figure after it would be wrong.
    static double Total(const std::string& file, const char* what)
    {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("summary:", 0) == 0)
                return std::strtod(line.c_str() + 8, nullptr);
        std::fprintf(stderr, "no instruction count for %s in %s\n", what, file.c_str());
        std::exit(1);
    }

private:
    std::string m_file;
    int m_dumps = 0;
};
