#pragma once
// The process-wide list of wave banks in "Waves": entry 0 is "---" (no bank), then the names
// (without extension) of the ".hwb" folders and archives and ".sf2" files, in the order of their
// full paths. Safe to read on any thread but the audio thread while another thread rescans.

#include <juce_core/juce_core.h>

#include <memory>

// The data folder whose "Waves" scanWaveBanks lists.
void setWaveBankDataFolder(const juce::File& dataFolder);
juce::File getWaveBankDataFolder();

// Rebuilds the list from the data folder's "Waves".
void scanWaveBanks();
// The same from a given "Waves" folder (its parent becomes the data folder).
void rebuildWaveBankList(const juce::File& wavesFolder);

int getNumWaveBanks();
// Entry index, or an empty text when index is not below the count.
juce::String getWaveBankName(int index);
// The list as it stands: a reader keeps it unchanged while others rescan.
std::shared_ptr<const juce::StringArray> waveBankSnapshot();
// The first entry whose stored (31-byte) name matches name; -1 when none does.
int findWaveBank(const juce::String& name);
