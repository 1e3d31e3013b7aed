/*
 * Runs queued functions one at a time on a single worker thread. Run pairs a job with a shared
 * Status and pushes both; Work pops the pair, and Execute runs the job, fills in the outcome and
 * sets done_ last. The mutex guards only the queue, while results reach the caller through done_.
 */
#include "engine/core/BackgroundJob.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {

namespace {

class Queue {
public:
    struct Item {
        std::function<void()> job;
        std::shared_ptr<BackgroundJob::Status> status;
    };

    // Jobs still queued are run before the join returns, because Work leaves its loop only when
    // stopping_ is set and items_ is empty.
    ~Queue() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Push(Item item) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            items_.push_back(std::move(item));
            // Checked under the lock, so two first pushes at the same moment cannot both start a
            // thread.
            if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
        }
        wake_.notify_one();
    }

private:
    void Work() {
        for (;;) {
            Item item;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !items_.empty(); });
                if (items_.empty()) return;  // stopping, nothing left
                item = std::move(items_.front());
                items_.pop_front();
            }
            // Runs with the mutex released, so a long job does not hold up Push.
            BackgroundJob::Execute(item.job, *item.status);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Item> items_;
    std::thread thread_;
    bool stopping_ = false;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

std::shared_ptr<const BackgroundJob::Status> BackgroundJob::Run(std::function<void()> job) {
    auto status = std::make_shared<Status>();
    TheQueue().Push({std::move(job), status});
    return status;
}

void BackgroundJob::Execute(std::function<void()>& job, Status& status) {
    const auto start = std::chrono::steady_clock::now();
    try {
        job();
    } catch (const std::exception& e) {
        status.failed_ = true;
        status.error_ = e.what();
    } catch (...) {
        status.failed_ = true;
        status.error_ = "unknown error";
    }
    job = nullptr;  // release what the job captured before the caller takes its data back
    status.runMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Must stay the last write: the release store pairs with the acquire load in done() and makes
    // the fields above visible.
    status.done_.store(true, std::memory_order_release);
}

}  // namespace eng
