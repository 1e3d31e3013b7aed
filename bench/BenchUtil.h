// Small timing helpers for the benchmarks. Each measurement prints one line
// "name key=value key=value ..." so that a script can read the results.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Best (lowest) time per call in nanoseconds over `trials` runs of `calls` calls each.
inline double BestNanos(int trials, int calls, const std::function<void()>& fn) {
    double best = 1e300;
    for (int t = 0; t < trials; ++t) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) fn();
        auto end = std::chrono::steady_clock::now();
        double ns = std::chrono::duration<double, std::nano>(end - start).count() / calls;
        best = std::min(best, ns);
    }
    return best;
}

// Keeps a value alive so that the optimiser cannot drop the work that made it.
template <class T>
inline void KeepAlive(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace bench
