#pragma once
// Reading the three kinds of wave bank: listing their waves and opening one of them. Everything
// here reads outside data; names from the files are checked before they are listed.

#include "waves/WaveEntry.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class CInputStream;

// Largest archive entry read (the archive's sizes are 32-bit and may lie).
constexpr int64_t kMaxArchiveEntryBytes = int64_t(256) << 20;

// WAV files and then sample maps of a folder bank, each sorted by full path.
std::vector<WaveEntry> listFolderBank(const juce::File& folder);

// The playable entries of an archive, in archive order: WAV files and SoundFont files. Folders,
// other files and entries whose last path component is not a usable name are left out.
std::vector<WaveEntry> listArchiveBank(juce::ZipFile& archive);

// One entry per instrument of a SoundFont file, named by the instrument (control characters and
// separators replaced; an empty name becomes its number).
std::vector<WaveEntry> listSoundFontBank(CInputStream& stream);
std::vector<WaveEntry> listSoundFontBank(const juce::File& file);

// The bytes of the archive entry stored under storedName, read into one block of the size the
// archive declares for it; null when the entry is missing, declares more than maxBytes, or does not
// hold exactly the bytes it declares.
std::unique_ptr<CInputStream> readArchiveEntry(juce::ZipFile& archive, const juce::String& storedName,
                                               int64_t maxBytes = kMaxArchiveEntryBytes);
