#pragma once
// Waiting on the message thread: the message loop runs while the test waits, as an application's
// does, until the event the test waits for has been delivered (see EventWait.h for the deadline).

#include "support/EventWait.h"

#include <juce_events/juce_events.h>

// Runs the message loop until done() answers true; false only at the deadline.
inline bool runMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kHangDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;)
    {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
}

// Runs the message loop until every message posted before the call has been delivered (messages
// go in the order they were posted); false only at the deadline.
inline bool deliverPendingMessages()
{
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    return runMessagesUntil([&delivered] { return *delivered; });
}
