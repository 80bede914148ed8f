#include "waves/WaveLoadQueue.h"

#include <memory>

namespace
{
// The queue whose thread this is, if any.
thread_local WaveLoadQueue* runningQueue = nullptr;
} // namespace

WaveLoadQueue::WaveLoadQueue(const juce::String& name) : threadName(name) {}

WaveLoadQueue::~WaveLoadQueue()
{
    stop();
}

void WaveLoadQueue::post(std::function<void()> job)
{
    bool queued = false;
    queueJob(std::move(job), queued);
}

void WaveLoadQueue::queueJob(std::function<void()> job, bool& queued)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            return;
        jobs.push_back(std::move(job));
        queued = true;
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
    }
    wake.notify_one();
}

void WaveLoadQueue::runAndWait(std::function<void()> job)
{
    runAndWaitFor(std::move(job), false);
}

// Without a thread nothing was ever posted, so there is nothing to wait for (and no thread to
// start for an empty job).
void WaveLoadQueue::waitUntilSettled()
{
    if (hasStartedThread())
        runAndWaitFor([] {}, false);
}

void WaveLoadQueue::waitUntilIdle()
{
    if (hasStartedThread())
        runAndWaitFor([] {}, true);
}

void WaveLoadQueue::runAndWaitFor(std::function<void()> job, bool evenBehindALongJob)
{
    if (runningQueue == this)
    {
        job();
        return;
    }
    // Shared with the queued job, which may outlive this call.
    auto done = std::make_shared<bool>(false);
    bool queued = false;
    queueJob([this, done, job = std::move(job)] {
        job();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            *done = true;
        }
        settled.notify_all();
    }, queued);
    if (!queued)
        return;
    std::unique_lock<std::mutex> lock(mutex);
    settled.wait(lock, [&] { return *done || (runningLong && !evenBehindALongJob); });
}

void WaveLoadQueue::currentJobRunsLong()
{
    auto* queue = runningQueue;
    if (queue == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> lock(queue->mutex);
        queue->runningLong = true;
    }
    queue->settled.notify_all();
}

bool WaveLoadQueue::isRunningLong() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return runningLong;
}

bool WaveLoadQueue::hasStartedThread() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return thread.joinable();
}

void WaveLoadQueue::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    // Once stopping is set no job starts the thread, so it is read here without the lock. The
    // join is exact: the thread ends as soon as its queue is empty.
    if (thread.joinable())
        thread.join();
}

void WaveLoadQueue::run()
{
    juce::Thread::setCurrentThreadName(threadName);
    runningQueue = this;
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // What was asked for before the stop still runs: a caller may be waiting for it.
            if (jobs.empty())
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            runningLong = false;
        }
    }
}
