// Counts heap allocations made through operator new, for benchmarks that report allocations per
// frame or per call. Include it in exactly one source file of a benchmark executable: it replaces the
// global allocation functions of that program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocationCount{0};
// Allocations so far; take differences around the measured work.
inline long Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}
}  // namespace bench

// GCC may pair the inlined replacement operator new with these free calls and warn of a mismatch
// that is not there: both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
