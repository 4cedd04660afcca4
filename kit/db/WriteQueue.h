#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace kit {

// The writes of one database, off the main thread and in order: each job runs on the shared
// worker pool (kit::dispatch::background) after the one queued before it has finished, and opens
// a connection of its own there (connections belong to the thread that opened them). A reader
// calls waitForWrites() before it opens the file, so whatever was queued before the read is on
// disk when the read runs; with nothing queued that costs no wait at all.
class WriteQueue {
public:
    // The queue of the database called `name` (its file name), made on first use and kept for
    // the whole process.
    static WriteQueue& named(const QString& name);

    // Runs `job` on the worker after every job queued before it; `done` (optional) then runs on
    // the main thread with what the job answered.
    void async(std::function<bool()> job, std::function<void(bool ok)> done = {});

    // Returns once every job queued before this call has finished. Inside a job of this queue it
    // returns at once (the job itself is the write being waited for).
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
