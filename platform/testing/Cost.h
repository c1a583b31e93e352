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
        timespec start{}, end{};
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

// The same, measured again (up to three measures in all) while it stays above `within`, and the
// least of the measures. Beside a parallel test suite, another test's burst can fall on all the
// large runs of one measure and none of its small ones (a linear save and load of 8 times the
// groups read 13.6 times the cost once, 8 to 9.4 alone and beside stress-ng): it adds to one
// measure, not to three. Work that grows faster than allowed stays above in every measure.
inline double CostRatio(const std::function<void(int)>& work, int small, int large, int runs, double within)
{
    double least = CostRatio(work, small, large, runs);
    for (int measure = 1; measure < 3 && least > within; ++measure)
        least = std::min(least, CostRatio(work, small, large, runs));
    return least;
}

} // namespace kivotest
