#pragma once
// One PAD generation in progress, shared by its jobs and its waiters; the editor reads the
// progress of those running (padGenerationProgress).

#include "waves/pad/PadParams.h"
#include "waves/pad/PadZones.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

struct PadGeneration
{
    std::vector<PadZone> zones;          // each job writes only its own
    PadParams params;
    std::vector<float> harmonics;        // of the source, measured once
    uint32_t baseSeed = 0;

    std::atomic<bool> claimed { false }; // the first requester renders, the others wait
    std::atomic<int> remaining { 0 };
    std::atomic<bool> failed { false };
    std::atomic<double> progress { 0.0 };
    bool succeeded = false;              // read after finished is signalled
    juce::WaitableEvent zonesDone { true };
    juce::WaitableEvent finished { true };

    void zoneFinished();
    void waitForZones();
};
