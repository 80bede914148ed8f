#pragma once
// Lets a host thread that replaced the program wait until the message thread has told the host the
// new values.
//
// With no editor open, a plug-in host's calls come on its own thread while this processor's
// message thread is another one, the only thread on which JUCE's VST3 controller passes a value on
// to the host. A host that changes the program (for one, by handing over queued values as it saves
// the state) reads its copy of the values as soon as its call returns; the call therefore waits
// for the report. The wait is bounded: a message thread that does not answer (no one serves it for
// a while) is not waited for again until it has answered once more.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class HostReportTickets
{
public:
    // A ticket for a report that starts after this call.
    uint64_t request() { return requested.fetch_add(1, std::memory_order_acq_rel) + 1; }

    // The newest ticket asked for: a report that starts now covers it.
    uint64_t newestRequest() const { return requested.load(std::memory_order_acquire); }

    // The report that covers `ticket` has been made.
    void reported(uint64_t ticket)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (ticket > done)
                done = ticket;
        }
        answering.store(true, std::memory_order_release);
        doneChanged.notify_all();
    }

    // True once `ticket` was reported; false after `timeout`, or at once while the message thread
    // has left an earlier wait unanswered.
    bool waitFor(uint64_t ticket, std::chrono::milliseconds timeout)
    {
        if (!answering.load(std::memory_order_acquire))
            return false;
        std::unique_lock<std::mutex> lock(mutex);
        if (doneChanged.wait_for(lock, timeout, [&] { return done >= ticket; }))
            return true;
        answering.store(false, std::memory_order_release);
        return false;
    }

private:
    std::atomic<uint64_t> requested { 0 };
    std::atomic<bool> answering { true };
    std::mutex mutex;
    std::condition_variable doneChanged;
    uint64_t done = 0;
};
