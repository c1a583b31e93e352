#pragma once
// Test support for work that must grow with its input and no faster: the processor time of a
// piece of work at a small and at a large size, measured in the same run, so that the machine's
// speed and load cancel out of the ratio.

#include <algorithm>
#include <ctime>
#include <functional>

namespace kivotest {

// Processor seconds of the cheapest of a few runs of work (the cheapest is the one the rest of
// the machine disturbed least).
inline double ProcessorSeconds(const std::function<void()>& work, int runs = 3)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        timespec start {}, end {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        work();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
        best = std::min(best, double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9);
    }
    return best;
}

// How many times the work at the large size costs the work at the small one (work(n) does the
// work for an input of size n). A floor of a millisecond keeps a very fast small run from
// making the ratio noise.
inline double CostRatio(const std::function<void(int)>& work, int small, int large, int runs = 3)
{
    const double a = ProcessorSeconds([&] { work(small); }, runs);
    const double b = ProcessorSeconds([&] { work(large); }, runs);
    return b / std::max(a, 1e-3);
}

} // namespace kivotest
