#pragma once
// Why a wave could not be loaded. The readers name the reason; a wave loader keeps the last one in
// an atomic so the editor can read it on its timer without a lock.

#include <cstdint>

enum class WaveLoadError : uint8_t
{
    none = 0,
    bankMissing,          // the program names a wave bank that is not installed
    waveMissing,          // the bank holds no wave of the name the program gives
    fileMissing,          // the file (or archive entry) is missing or cannot be opened
    notWav,               // not a RIFF "WAVE" file
    unsupportedEncoding,  // a WAV encoding other than integer PCM or 32-bit float
    unsupportedLayout,    // a channel count, sample width or rate the reader does not take
    damaged,              // a chunk is cut short or its size points outside the file
    conflictingFormat,    // a WAV whose later "fmt " chunk differs from its first
    noData,               // a WAV without sample data
    tooLarge,             // longer than a wave may be, or the memory is not there
    notSoundFont,         // not a SoundFont 2 file, or one whose chunks cannot be read
    noSamples,            // a SoundFont instrument without a playable sample
    badSampleMap,         // a sample map that is not one, or has a bad line
    sampleMissing,        // a sample a map names is missing
    sampleUnreadable,     // a sample a map names cannot be played
    padFailed,            // the PAD set could not be made or read back
    overMemoryLimit,      // the layers' samples and loads together would pass what they may hold
};

// One short English phrase for the reason ("" for none).
const char* describeWaveLoadError(WaveLoadError error);

// What a load that worked left out of the file: the wave plays, but not all as the file asks.
enum class WaveLoadNote : uint8_t
{
    none = 0,
    loopDropped,  // a loop that does not fit within the sample data; the sample plays once
};

// One short English phrase for the note ("" for none).
const char* describeWaveLoadNote(WaveLoadNote note);
