#pragma once

// The figures the benchmarks print for a side: the median and the 99th percentile of its
// timings, in milliseconds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct Stats {
    double median = 0;
    double p99 = 0;
};

inline Stats summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Stats s;
    if (ms.empty())
        return s;
    s.median = ms[ms.size() / 2];
    s.p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1)];
    return s;
}
