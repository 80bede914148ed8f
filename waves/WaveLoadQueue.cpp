#include "waves/WaveLoadQueue.h"

WaveLoadQueue::WaveLoadQueue(const juce::String& name) : juce::Thread(name)
{
    startThread();
}

WaveLoadQueue::~WaveLoadQueue()
{
    stop();
}

void WaveLoadQueue::post(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            return;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void WaveLoadQueue::runAndWait(std::function<void()> job)
{
    if (juce::Thread::getCurrentThread() == this)
    {
        job();
        return;
    }
    juce::WaitableEvent done;
    bool queued = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!stopping)
        {
            jobs.push_back([&job, &done] {
                job();
                done.signal();
            });
            queued = true;
        }
    }
    if (!queued)
        return;
    wake.notify_one();
    done.wait();
}

void WaveLoadQueue::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    stopThread(-1);
}

void WaveLoadQueue::run()
{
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
    }
}
