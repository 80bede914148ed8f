#pragma once
// Host display work that must run on the message thread: a flag set here from any thread, and the
// message thread performs the work when it next serves this processor. Nothing that affects the
// sound waits for it (a host may stop serving the plug-in's messages for a while); a request made
// meanwhile is kept until then.

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

struct PendingRequests
{
    // The host's program number is to be brought in line with the program that plays.
    std::atomic<bool> hostProgram { false };
    // The host is to be told every value that differs from what it last heard.
    std::atomic<bool> hostValues { false };
    // A program number was told to the host: the one told before it may have been on its way back
    // until now, and is no longer taken for an echo.
    std::atomic<bool> earlierProgramAnswered { false };
};

class MessageThreadRequests : public juce::AsyncUpdater
{
public:
    explicit MessageThreadRequests(std::function<void()> performer) : perform(std::move(performer)) {}
    ~MessageThreadRequests() override { cancelPendingUpdate(); }

    PendingRequests pending;

    void handleAsyncUpdate() override { perform(); }

private:
    std::function<void()> perform;
};
