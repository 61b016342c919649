/*
 * A worker thread runs handed-over jobs in the order they arrive. run() queues a pointer to a Job
 * on its own stack and blocks until the worker marks it done. The destructor sets stopping_, and
 * the worker exits once the queue is empty.
 */
#include "common/db/writer_thread.h"

WriterThread::WriterThread() : thread_([this] { loop(); }) {}

WriterThread::~WriterThread() {
    {
        std::lock_guard guard(guard_);
        stopping_ = true;
    }
    arrived_.notify_one();
    thread_.join();
}

void WriterThread::run(const std::function<void()> &job) {
    Job mine;
    mine.work = &job;
    {
        std::lock_guard guard(guard_);
        jobs_.push_back(&mine);
    }
    arrived_.notify_one();
    std::unique_lock wait(mine.guard);
    mine.finished.wait(wait, [&] { return mine.done; });
}

void WriterThread::loop() {
    std::unique_lock guard(guard_);
    for (;;) {
        arrived_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to run
        Job *job = jobs_.front();
        jobs_.pop_front();
        // The queue's lock is released while the job runs, so other threads can queue meanwhile.
        guard.unlock();
        (*job->work)();
        {
            std::lock_guard finished(job->guard);
            job->done = true;
            job->finished.notify_one();
        }
        guard.lock();
    }
}
