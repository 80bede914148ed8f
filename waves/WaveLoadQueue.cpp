#include "waves/WaveLoadQueue.h"

#include <cerrno>
#include <memory>

namespace
{
// The queue whose thread this is, if any.
thread_local WaveLoadQueue* runningQueue = nullptr;
} // namespace

WaveLoadQueue::WaveLoadQueue(const juce::String& name) : threadName(name)
{
    sem_init(&wake, 0, 0);
}

WaveLoadQueue::~WaveLoadQueue()
{
    stop();
    sem_destroy(&wake);
}

void WaveLoadQueue::setAudioRequestHandler(std::function<void()> handler)
{
    const std::lock_guard<std::mutex> lock(mutex);
    audioRequestHandler = std::move(handler);
}

void WaveLoadQueue::requestFromAudioThread()
{
    if (!audioRequestPending.exchange(true, std::memory_order_acq_rel))
        pendingWork.fetch_add(1, std::memory_order_acq_rel);
    const uint64_t order = nextOrder.fetch_add(1, std::memory_order_acq_rel);
    // The newest request's place is kept: serving it serves every request before it too.
    uint64_t pending = audioRequestOrder.load(std::memory_order_acquire);
    while (pending < order && !audioRequestOrder.compare_exchange_weak(pending, order, std::memory_order_acq_rel))
    {
    }
    sem_post(&wake);
}

void WaveLoadQueue::post(std::function<void()> job)
{
    queueJob(std::move(job));
}

uint64_t WaveLoadQueue::queueJob(std::function<void()> job)
{
    uint64_t order = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            return 0;
        order = nextOrder.fetch_add(1, std::memory_order_acq_rel);
        jobs.push_back({ order, std::move(job) });
        pendingWork.fetch_add(1, std::memory_order_acq_rel);
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
    }
    sem_post(&wake);
    return order;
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
    const uint64_t order = queueJob(std::move(job));
    if (order == 0)
        return;
    // Jobs end in the order they were queued.
    std::unique_lock<std::mutex> lock(mutex);
    settled.wait(lock, [&] { return finishedThrough >= order || (runningLong && !evenBehindALongJob); });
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

void WaveLoadQueue::finishWork(uint64_t jobOrder)
{
    {
        // Whatever ran, a request's handler as much as a job, no longer runs long. A waiter that
        // sees its job finished sees the queue's count without it.
        const std::lock_guard<std::mutex> lock(mutex);
        runningLong = false;
        pendingWork.fetch_sub(1, std::memory_order_acq_rel);
        if (jobOrder != 0)
            finishedThrough = jobOrder;
    }
    settled.notify_all();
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
    sem_post(&wake);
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
        while (sem_wait(&wake) != 0 && errno == EINTR)
        {
        }
        // Each post stands for one job or one request; an audio request served together with an
        // earlier one leaves a post that finds nothing to do.
        std::function<void()> job;
        uint64_t jobOrder = 0;
        bool serveRequest = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;)
            {
                uint64_t request = audioRequestOrder.load(std::memory_order_acquire);
                const bool requestFirst = request != 0 && !stopping && (jobs.empty() || request < jobs.front().order);
                if (requestFirst)
                {
                    // A newer request that came meanwhile may belong after the next job: decide again.
                    if (!audioRequestOrder.compare_exchange_strong(request, 0, std::memory_order_acq_rel))
                        continue;
                    // Requests made from here on are served by another run of the handler.
                    audioRequestPending.store(false, std::memory_order_release);
                    serveRequest = true;
                    break;
                }
                if (!jobs.empty())
                {
                    job = std::move(jobs.front().run);
                    jobOrder = jobs.front().order;
                    jobs.pop_front();
                    break;
                }
                // What was asked for before the stop still runs: a caller may be waiting for it.
                if (stopping)
                    return;
                break;
            }
        }
        if (serveRequest)
        {
            if (audioRequestHandler != nullptr)
                audioRequestHandler();
            finishWork(0);
        }
        if (job)
        {
            job();
            finishWork(jobOrder);
        }
    }
}
