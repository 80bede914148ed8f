#pragma once
// The process-wide list of wave banks in "Waves".

#include <juce_core/juce_core.h>

void rebuildWaveBankList(const juce::File& wavesFolder);

// Entry 0 is always "---" (no bank).
int getNumWaveBanks();
juce::String getWaveBankName(int index);
