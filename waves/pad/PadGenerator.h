#pragma once
// The threaded PAD runner: renders a set on a juce::ThreadPool, one job per zone, and writes the map
// when every zone is done. The caller waits for the result; it must not be the audio thread or the
// message thread (the wave loaders call it on their own background threads, and tell their queue
// that the job runs long, so nobody else waits for it).
//
// Two requests for the same folder share one generation. No window is ever opened: an open editor
// shows padGenerationProgress() inside itself.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

class Wave;

// Renders the PAD set of source into folder, blocking until done; true when the map was written.
bool generatePadWaves(const juce::File& folder, const Wave& source, bool eco);

// While any generation of this process runs: its progress 0..1 (the least advanced when several
// run). Empty when none runs. Any thread.
std::optional<double> padGenerationProgress();

// From now on every set takes its phases from seed (each zone its own, as padZoneSeed gives them)
// instead of from a fresh random seed per set, so that renders from an empty cache repeat. Empty
// restores fresh seeds. Any thread; a generation already running keeps its seed.
void setPadPhaseSeed(std::optional<uint32_t> seed);

// Generations started so far in this process (for tests that check a load renders nothing).
int padGenerationCount();
