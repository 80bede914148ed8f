#pragma once
// Work that the audio thread asks for but must not do itself (wave loading, host display updates): it sets a flag here and the message thread performs the work soon after.

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>

struct PendingRequests
{
    std::atomic<bool> programWaves { false };
    std::atomic<bool> editLayerWave { false };
    // The host's program number is to be brought in line with the program that plays.
    std::atomic<bool> hostProgram { false };
    // A host thread waits for the host to be told the current values (HostReportTickets).
    std::atomic<bool> hostValues { false };
    // Per layer: program << 8 | wave or wave-bank number, or -1.
    std::array<std::atomic<int>, 4> layerWave { -1, -1, -1, -1 };
    std::array<std::atomic<int>, 4> layerWaveBank { -1, -1, -1, -1 };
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
