#pragma once
// One thread that runs the jobs handed to it, one at a time, in the order
// they come. The database runs every request's change on it: SQLite's
// working pages stay in one processor's caches, and the write lock passes
// from change to change without a thread to wake.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class WriterThread {
public:
    WriterThread();
    // Runs what is still queued, then stops.
    ~WriterThread();
    WriterThread(const WriterThread &) = delete;
    WriterThread &operator=(const WriterThread &) = delete;

    // Runs `job` on the thread and returns once it has run. `job` must not
    // throw, and must not itself hand work to this thread.
    void run(const std::function<void()> &job);

private:
    // Lives on the stack of the thread that handed it over, which leaves
    // (and destroys it) as soon as it sees `done`: the flag is set and
    // signalled under the job's own mutex.
    struct Job {
        const std::function<void()> *work;
        std::mutex guard;
        std::condition_variable finished;
        bool done = false;
    };
    void loop();

    std::mutex guard_;
    std::condition_variable arrived_;
    std::deque<Job *> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};
