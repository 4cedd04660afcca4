/*
 * Runs jobs one at a time, first in, first out. async() appends a job and starts drain() on the
 * pool if none is active; drain() takes jobs until the deque is empty, counting each as completed
 * before posting its `done` to the main thread. waitForWrites() and isBusy() compare the two
 * counters, so a `done` may still be pending when they report completion.
 */
#include "WriteQueue.h"

#include "kit/foundation/Dispatch.h"

#include <QHash>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace kit {

namespace {

// The queue whose job the current thread is running, if any.
thread_local const WriteQueue* runningQueue = nullptr;

}  // namespace

struct WriteQueue::State {
    struct Job {
        std::function<bool()> work;
        std::function<void(bool)> done;
    };
    // Guards the deque, the flag and both counters; it is released while a job runs, so a job may
    // itself call async().
    mutable std::mutex mutex;
    std::condition_variable finished;
    std::deque<Job> jobs;
    bool draining = false;
    std::uint64_t queued = 0;
    std::uint64_t completed = 0;
};

WriteQueue& WriteQueue::named(const QString& name)
{
    static std::mutex mutex;
    // Kept for the whole process: a job may still be running while the program ends.
    static auto* queues = new QHash<QString, WriteQueue*>();
    const std::lock_guard<std::mutex> lock(mutex);
    WriteQueue*& queue = (*queues)[name];
    if (!queue)
        queue = new WriteQueue();
    return *queue;
}

WriteQueue::WriteQueue() : d_(std::make_unique<State>()) {}
WriteQueue::~WriteQueue() = default;

void WriteQueue::async(std::function<bool()> job, std::function<void(bool ok)> done)
{
    bool start = false;
    {
        const std::lock_guard<std::mutex> lock(d_->mutex);
        d_->jobs.push_back({std::move(job), std::move(done)});
        ++d_->queued;
        // Only the call that turns the flag on starts a worker, so two drains never overlap and
        // order holds.
        if (!d_->draining)
            start = d_->draining = true;
    }
    if (start)
        dispatch::background([this] { drain(); });
}

void WriteQueue::drain()
{
    for (;;) {
        State::Job job;
        {
            const std::lock_guard<std::mutex> lock(d_->mutex);
            if (d_->jobs.empty()) {
                // Cleared under the lock that saw the deque empty: a later async() finds it false
                // and starts a new drain, so no job is stranded.
                d_->draining = false;
                return;
            }
            job = std::move(d_->jobs.front());
            d_->jobs.pop_front();
        }
        runningQueue = this;
        const bool ok = job.work ? job.work() : true;
        runningQueue = nullptr;
        {
            const std::lock_guard<std::mutex> lock(d_->mutex);
            ++d_->completed;
        }
        d_->finished.notify_all();
        if (job.done)
            dispatch::main([done = std::move(job.done), ok] { done(ok); });
    }
}

void WriteQueue::waitForWrites()
{
    if (runningQueue == this)
        return;
    std::unique_lock<std::mutex> lock(d_->mutex);
    // With 5 queued and 3 completed, this waits for 5; a sixth job added meanwhile does not
    // prolong it.
    const std::uint64_t target = d_->queued;
    d_->finished.wait(lock, [&] { return d_->completed >= target; });
}

bool WriteQueue::isBusy() const
{
    const std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->completed < d_->queued;
}

}  // namespace kit
