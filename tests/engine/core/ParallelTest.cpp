#include "engine/core/Parallel.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <vector>

namespace eng {
namespace {

// Every index is handled once, in ranges of at most `grain`, whatever the worker count; a loop
// started from inside a body runs on its caller.
TEST(Parallel, ForCoversEveryIndexOnceAndNestedLoopsRunInPlace) {
    struct Case {
        int workers;
        size_t count, grain;
    };
    const int before = Parallel::WorkerCount();
    for (const Case& c : {Case{0, 100, 7}, Case{3, 1, 8}, Case{3, 1000, 1}, Case{3, 1000, 33},
                          Case{7, 5000, 64}, Case{2, 0, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.workers << " workers, " << c.count << " by " << c.grain);
        Parallel::SetWorkerCount(c.workers);
        std::vector<std::atomic<int>> hits(c.count);
        std::atomic<bool> oversized{false};
        Parallel::For(c.count, c.grain, [&](size_t begin, size_t end) {
            if (end - begin > c.grain) oversized = true;
            for (size_t i = begin; i < end; ++i) ++hits[i];
        });
        for (size_t i = 0; i < c.count; ++i) ASSERT_EQ(hits[i].load(), 1) << "index " << i;
        EXPECT_FALSE(oversized.load());
    }
    Parallel::SetWorkerCount(3);
    std::atomic<int> inner{0};
    Parallel::For(8, 1, [&](size_t, size_t) {
        Parallel::For(10, 2, [&](size_t b, size_t e) { inner += static_cast<int>(e - b); });
    });
    EXPECT_EQ(inner.load(), 80);
    Parallel::SetWorkerCount(before);
}

// The pool's size follows the cores the process may use (taskset, a CPU set), not the machine's.
TEST(Parallel, UsableCoresFollowTheAffinityMask) {
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(Parallel::UsableCores(), CPU_COUNT(&original));
    std::vector<int> allowed;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &original)) allowed.push_back(c);
    for (size_t n = 1; n <= std::min<size_t>(2, allowed.size()); ++n) {
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (size_t i = 0; i < n; ++i) CPU_SET(allowed[i], &fewer);
        ASSERT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
        EXPECT_EQ(Parallel::UsableCores(), static_cast<int>(n));
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
}

}  // namespace
}  // namespace eng
