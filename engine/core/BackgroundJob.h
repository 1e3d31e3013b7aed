// One background thread for jobs that must not hold up a frame: the caller hands over a function
// over plain data it has given up for the while, goes on with its frame, and polls the returned
// status (never blocking) until the job is done; only then does it read the data again.
//
// Jobs run one after another in the order they were handed over, on a thread started on first use
// and joined at program exit. A job must not touch scene objects, components or meshes (those belong
// to the main thread). An exception escaping a job ends that job as failed with its message; the
// thread goes on with the next job. Finishing publishes everything the job wrote: once done() reads
// true, the caller sees the job's writes.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class BackgroundJob {
public:
    class Status {
    public:
        bool done() const { return done_.load(std::memory_order_acquire); }
        // Valid once done(): whether the job threw, and its message.
        bool failed() const { return failed_; }
        const std::string& error() const { return error_; }
        // Valid once done(): the job's own run time on the background thread.
        double runMs() const { return runMs_; }

    private:
        friend class BackgroundJob;
        std::atomic<bool> done_{false};
        bool failed_ = false;
        std::string error_;
        double runMs_ = 0;
    };

    // Queues `job`; the status reads done once it has run (or thrown).
    static std::shared_ptr<const Status> Run(std::function<void()> job);

    // The background thread's side: runs one job and publishes its outcome (internal).
    static void Execute(std::function<void()>& job, Status& status);
};

}  // namespace eng
