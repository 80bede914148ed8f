#pragma once
// One background thread per layer that runs that layer's wave loads in order, so a load never runs
// on the audio thread and two loads of one layer never overlap. post() returns at once; callers
// that need the result (the message thread's calls) use runAndWait(). Not for the audio thread:
// posting allocates. The thread starts with the first job, so an instance that never loads a
// wave (a host's scan, most programs) neither starts nor joins one.
//
// A job that starts work taking seconds (rendering a PAD set) says so with currentJobRunsLong():
// from then until it ends, runAndWait() and waitUntilSettled() return without waiting, so a host's
// program change or an editor click never waits for a render. The jobs still run in order; the set
// is swapped in when the render is done.
//
// The audio thread cannot post (posting allocates and locks); it calls requestFromAudioThread()
// instead, which wakes the thread without a lock or an allocation. The thread then runs the
// handler given to setAudioRequestHandler() in turn with the jobs: a request and the jobs posted
// around it run in the order they were made.

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <semaphore.h>
#include <thread>

class WaveLoadQueue
{
public:
    explicit WaveLoadQueue(const juce::String& name);
    ~WaveLoadQueue();
    WaveLoadQueue(const WaveLoadQueue&) = delete;
    WaveLoadQueue& operator=(const WaveLoadQueue&) = delete;

    // Set before the first request; runs on this queue's thread.
    void setAudioRequestHandler(std::function<void()> handler);
    // Any thread, the audio thread included: no lock, no allocation. Requests made before the
    // handler has run once more are served by that one run. Without a started thread (no job was
    // ever posted) the request waits for the first job.
    void requestFromAudioThread();

    void post(std::function<void()> job);
    // Runs job after everything posted before it and waits for it, or until a job of this queue
    // runs long (runs it at once when called from a job of this queue). The job must not refer to
    // the caller's stack: it may run after the call has returned.
    void runAndWait(std::function<void()> job);
    // Waits until everything posted so far has run, or until a job runs long.
    void waitUntilSettled();
    // Waits until everything posted so far has run, long jobs included (offline rendering, tests).
    void waitUntilIdle();
    // Lock-free: nothing is queued, running or asked for by the audio thread.
    bool isIdle() const noexcept { return pendingWork.load(std::memory_order_acquire) == 0; }
    // Takes no more jobs; returns once the thread has run those already queued and ended.
    void stop();

    // Called from inside a job of any queue: what follows in this job may take seconds, so nobody
    // waits for it. Does nothing on other threads.
    static void currentJobRunsLong();

private:
    // True from the first job until stop() has joined the thread.
    bool hasStartedThread() const;
    void run();
    // After a job (its place in line) or a request's handler (0) has run.
    void finishWork(uint64_t jobOrder);
    // The job's place in line, or 0 when the queue takes no more jobs.
    uint64_t queueJob(std::function<void()> job);
    struct Job
    {
        uint64_t order;
        std::function<void()> run;
    };
    // Runs job on this thread after what is queued and waits for it; a long job (a PAD render)
    // ends the wait early unless evenBehindALongJob. On this thread itself job runs at once.
    void runAndWaitFor(std::function<void()> job, bool evenBehindALongJob);

    const juce::String threadName;
    mutable std::mutex mutex;
    std::thread thread;  // started by the first job under the mutex; joined by stop()
    // One post for each job and each request; the thread waits on it. A semaphore because the
    // audio thread must be able to wake the thread without taking the mutex.
    sem_t wake;
    std::condition_variable settled;
    std::deque<Job> jobs;
    // Jobs and audio requests draw their place in line from one counter.
    std::atomic<uint64_t> nextOrder { 1 };
    // The place of the newest audio request not yet served, or 0.
    std::atomic<uint64_t> audioRequestOrder { 0 };
    std::function<void()> audioRequestHandler;
    // Jobs queued or running, plus one for an audio request not yet served (isIdle).
    std::atomic<int> pendingWork { 0 };
    std::atomic<bool> audioRequestPending { false };
    bool stopping = false;
    bool runningLong = false;
    uint64_t finishedThrough = 0;  // under the mutex: the place of the last job that has ended
};
