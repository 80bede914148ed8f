#pragma once
// The threaded PAD runner: renders a set on a juce::ThreadPool, one job per zone, and writes the map
// when every zone is done. The caller waits for the result; it must not be the audio thread or the
// message thread (the wave loaders call it on their own background threads).
//
// Two requests for the same folder share one generation. When the process has a message thread and
// a display, a "Generating PAD Waveforms" window with a progress bar is launched asynchronously on
// the message thread; it only watches, so a busy message thread delays nothing.

#include <juce_core/juce_core.h>

class Wave;

// Renders the PAD set of source into folder, blocking until done; true when the map was written.
bool generatePadWaves(const juce::File& folder, const Wave& source, bool eco);

// Whether generations launch their progress window (on by default). Tests switch it off.
void setPadProgressWindowEnabled(bool enabled);

// Generations started so far in this process (for tests that check a load renders nothing).
int padGenerationCount();
