#pragma once
// One background thread per layer that runs that layer's wave loads in order, so a load never runs
// on the audio thread and two loads of one layer never overlap. post() returns at once; callers
// that need the result (the message thread's calls) use runAndWait(). Not for the audio thread:
// posting allocates.

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class WaveLoadQueue : private juce::Thread
{
public:
    explicit WaveLoadQueue(const juce::String& name);
    ~WaveLoadQueue() override;

    void post(std::function<void()> job);
    // Runs job after everything posted before it and waits for it (runs it at once when called
    // from a job of this queue).
    void runAndWait(std::function<void()> job);
    // Waits until everything posted so far has run.
    void waitUntilIdle() { runAndWait([] {}); }
    // Takes no more jobs; the thread ends once those already queued have run.
    void stop();

private:
    void run() override;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
};
