#pragma once
// What a wave bank lists: its kinds of bank and the entries a layer can choose among.

#include <juce_core/juce_core.h>

enum class BankKind : int
{
    folder = 0,     // "<bank>.hwb/" with WAV files and sample maps
    archive = 1,    // "<bank>.hwb", a ZIP archive of WAV and SoundFont files
    soundFont = 2,  // "<bank>.sf2": its instruments are the waves
};

enum class WaveEntryType : int
{
    none = 0,                 // "---": nothing plays
    wav = 1,
    sampleMap = 2,
    archivedSoundFont = 3,    // a SoundFont file inside an archive: its first instrument plays
    soundFontInstrument = 4,  // instrument (index - 1) of a SoundFont bank
};

struct WaveEntry
{
    juce::String name;        // shown and matched against a layer's wave name; no extension
    WaveEntryType type = WaveEntryType::none;
    juce::String storedName;  // the full name the bank stores it under (archive entry or file name)
};

// The menu text of entry index: "%.3d " and the name; an empty name gives an empty text.
juce::String formatWaveItemName(int index, const juce::String& name);

// True for a name that can stand for a wave: not empty, not "." or "..", no control characters and
// no path separators. Names from outside (archive entries) are refused otherwise, since caches are
// later written into folders named after waves.
bool isAcceptableWaveName(const juce::String& name);

// A layer stores the first 31 bytes of a bank or wave name; names are matched on that prefix.
bool storedNamesMatch(const juce::String& stored, const juce::String& candidate);
