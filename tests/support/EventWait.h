#pragma once
// Waiting for an event in a test: the verdict rests on the event itself (a file, a window, a
// thread's end), never on how much time has passed. The deadline only ends a wait whose event
// never comes; no machine, however slow or loaded, reaches it otherwise.

#include <chrono>
#include <functional>
#include <thread>

constexpr int kHangDeadlineMs = 120000;
constexpr std::chrono::milliseconds kHangDeadline { kHangDeadlineMs };

// Asks done() until it answers true, resting a moment between asks; false only at the deadline.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kHangDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;)
    {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
