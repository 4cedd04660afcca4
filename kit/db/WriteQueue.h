#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kit {

// The writes and reads of one database, off the main thread and in order: each job runs on the
// shared worker pool (kit::dispatch::background) after the one queued before it has finished, and
// opens a connection of its own there (connections belong to the thread that opened them). The
// main thread never opens the file: it queues a write with async() or a read with read(), and
// hears the outcome in a completion on the main thread. A read queued after a write sees it.
// Code off the main thread that opens the file itself calls waitForWrites() first, so whatever
// was queued before it is on disk; with nothing queued that costs no wait at all.
class WriteQueue {
public:
    // The queue of the database called `name` (its file name), made on first use and kept for
    // the whole process.
    static WriteQueue& named(const QString& name);

    // Runs `job` on the worker after every job queued before it; `done` (optional) then runs on
    // the main thread with what the job answered.
    void async(std::function<bool()> job, std::function<void(bool ok)> done = {});

    // Runs `job` on the worker after every job queued before it (so it sees what they wrote), and
    // hands what it answers to `done` on the main thread.
    template <typename Job, typename Done>
    void read(Job job, Done done)
    {
        using Result = std::invoke_result_t<Job&>;
        auto result = std::make_shared<std::optional<Result>>();
        async(
            [job = std::move(job), result]() mutable {
                result->emplace(job());
                return true;
            },
            [done = std::move(done), result](bool) mutable { done(std::move(**result)); });
    }

    // Returns once every job queued before this call has finished (for code off the main thread,
    // and tests; a screen queues its read instead). Inside a job of this queue it returns at once
    // (the job itself is the write being waited for).
    void waitForWrites();

    // True while a job is queued or running.
    bool isBusy() const;

    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

private:
    struct State;
    WriteQueue();
    ~WriteQueue();
    void drain();

    std::unique_ptr<State> d_;
};

}  // namespace kit
