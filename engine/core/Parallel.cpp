/*
 * Splits an index range into chunks that worker threads and the caller take from a shared atomic
 * counter. For chooses between a plain serial loop and the pool, and resizes the pool first if the
 * wanted worker count has changed. Run publishes the job under a mutex, wakes the workers, takes
 * chunks itself and then waits for the workers to report back. For holds the configuration lock
 * throughout a pooled loop, so the pool has one job at a time.
 */
#include "engine/core/Parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {}  // namespace

int Parallel::UsableCores() {
    // The affinity mask is what the scheduler lets this process use (taskset, a container's CPU
    // set); the hardware count ignores it.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown.
    return cores > 0 ? static_cast<int>(cores) : 1;
}

namespace {

int DefaultWorkers() {
    const int cores = Parallel::UsableCores();
    // Leaves one core for the calling thread: 8 cores give 7 workers, 32 give 15, and a single
    // core gives 0, which means a serial loop.
    return cores > 1 ? std::min(cores - 1, 15) : 0;
}

class Pool {
public:
    ~Pool() { Stop(); }

    void Resize(int workers) {
        Stop();
        stopping_ = false;
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    }
    int size() const { return static_cast<int>(threads_.size()); }

    void Run(size_t count, size_t grain, const std::function<void(size_t, size_t)>& fn) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fn_ = &fn;
            count_ = count;
            grain_ = grain;
            next_.store(0, std::memory_order_relaxed);
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        Share();
        std::unique_lock<std::mutex> lock(mutex_);
        // fn_ points at the caller's function object, so returning while a worker could still call
        // it would leave a dangling pointer.
        done_.wait(lock, [this] { return busy_ == 0; });
        fn_ = nullptr;
    }

private:
    // Takes chunks until none are left.
    void Share() {
        for (;;) {
            // Relaxed order is enough because mutex_ already published the job; the counter only
            // has to give out distinct starts. With count_ 10 and grain_ 4, draws of 0, 4 and 8
            // cover [0, 4), [4, 8) and [8, 10), and a draw of 12 ends the sharing.
            const size_t begin = next_.fetch_add(grain_, std::memory_order_relaxed);
            if (begin >= count_) return;
            (*fn_)(begin, std::min(count_, begin + grain_));
        }
    }

    void Work() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // Comparing generations lets a worker that was still busy when wake_ fired notice
                // the new job anyway.
                wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
                if (stopping_) return;
                seen = generation_;
            }
            Share();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (--busy_ == 0) done_.notify_one();
            }
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex so that a worker about to sleep cannot miss the wake-up.
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t, size_t)>* fn_ = nullptr;
    size_t count_ = 0, grain_ = 1;
    std::atomic<size_t> next_{0};
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool stopping_ = false;
};

std::mutex g_configMutex;
int g_wanted = -1;  // -1: the default

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void Parallel::For(size_t count, size_t grain, const std::function<void(size_t, size_t)>& fn) {
    if (count == 0) return;
    grain = std::max<size_t>(1, grain);
    std::unique_lock<std::mutex> config(g_configMutex, std::try_to_lock);
    // Nested, or another thread is running a loop: do it here.
    if (!config.owns_lock() || count <= grain) {
        for (size_t b = 0; b < count; b += grain) fn(b, std::min(count, b + grain));
        return;
    }
    Pool& pool = ThePool();
    const int wanted = g_wanted < 0 ? DefaultWorkers() : g_wanted;
    if (pool.size() != wanted) pool.Resize(wanted);
    if (wanted == 0) {
        for (size_t b = 0; b < count; b += grain) fn(b, std::min(count, b + grain));
        return;
    }
    pool.Run(count, grain, fn);
}

void Parallel::SetWorkerCount(int workers) {
    // For holds this mutex during a pooled loop, so a loop body must not call this or WorkerCount.
    std::lock_guard<std::mutex> lock(g_configMutex);
    g_wanted = std::clamp(workers, 0, 64);
}

int Parallel::WorkerCount() {
    std::lock_guard<std::mutex> lock(g_configMutex);
    return g_wanted < 0 ? DefaultWorkers() : g_wanted;
}

}  // namespace eng
