#pragma once
// A playable set of waves (a WAV, a sample map, a SoundFont instrument or a PAD set). A voice plays,
// for a note, the first wave in order whose key range holds the note. The set owns its waves; once
// a loader has handed it to a layer it is only read (the output rate aside, which changes under the
// render lock).

#include "core/voice/VoiceWaveSet.h"
#include "waves/SampleMemory.h"
#include "waves/Wave.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CInputStream;
struct SoundFontFile;

// One rendered PAD wave: its source, the file it was written to and its key zone.
struct PadZone
{
    const Wave* source = nullptr;  // not owned
    std::string fileName;          // empty until rendered
    int32_t rootKey = 60;
    int32_t lowKey = 0;
    int32_t highKey = 0;
};

class CWaveSet : public VoiceWaveSet
{
public:
    CWaveSet() = default;
    CWaveSet(const CWaveSet&) = delete;
    CWaveSet& operator=(const CWaveSet&) = delete;

    std::vector<std::unique_ptr<Wave>> waves;
    // Why the last load refused the file, in words for the user; empty when it did not say.
    juce::String loadError;
    // What the samples of the set may take (upsampled bytes, see SampleMemory.h): the readers
    // refuse, before reading it, data that would pass it.
    uint64_t sampleByteLimit = UINT64_MAX;
    // The last load was refused for passing sampleByteLimit (loadError says so).
    bool overSampleLimit = false;

    void clear() { waves.clear(); }
    Wave& add(std::unique_ptr<Wave> wave);
    // Updates every wave's increment for the output rate.
    void setSampleRate(float outputRate);
    // What the readers left out of a wave that plays (the first such note of the set's waves).
    WaveLoadNote loadNote() const;

    // Builds the table of the first wave holding each key, so that a voice finds its zone without
    // walking the waves (a set may hold tens of thousands). Called once the waves and their key
    // ranges are final, before the set is handed to a layer; the wave loaders do it.
    void indexKeys();
    // The index of the first wave whose key range holds note, -1 for none. A table look-up once the
    // set is indexed; a set never indexed, or given waves since, is walked.
    int32_t zoneForKey(int note) const override;

    // The voices' view of the set (VoiceWaveSet.h).
    bool holdsNoZone() const override { return waves.empty(); }
    bool zoneAt(int32_t index, WaveZone& zone) const override;

    // Appends the waves of instrument instrumentIndex (0-based, in file order) of a SoundFont 2
    // file read from the stream's start. False when the file is not a SoundFont or its chunks
    // cannot be walked (why: notSoundFont; fileMissing when the path does not open), or when the
    // instrument's sample data would take more than kMaxSoundFontInstrumentBytes (why: tooLarge,
    // with loadError in words). True otherwise; an instrument that is not there gives no waves.
    // When no wave was added, why says so: tooLarge when a sample was longer than a wave may be,
    // else noSamples; it is none when waves were added. Zones that play the same sample with the
    // same loop share its data.
    bool loadSoundFont(CInputStream& stream, int instrumentIndex, WaveLoadError* why = nullptr);
    bool loadSoundFontFile(const juce::String& path, int instrumentIndex, WaveLoadError* why = nullptr);
    // The same from a file already read (sf), whose sample data is read from stream.
    bool loadSoundFontInstrument(const SoundFontFile& sf, CInputStream& stream, int instrumentIndex,
                                 WaveLoadError* why = nullptr);

    // Appends one wave per line of a sample map; folder ends with the path separator and holds the
    // sample files. False on the first bad line, missing sample file or unreadable WAV (the waves
    // read before it stay); why, when given, then names the reason.
    bool loadSfz(CInputStream& stream, const juce::String& folder, WaveLoadError* why = nullptr);

private:
    // Key ranges are bytes, so 256 keys cover every note a range can hold.
    static constexpr int kKeys = 256;
    std::array<int32_t, kKeys> firstZoneOfKey {};
    size_t indexedWaves = SIZE_MAX;  // waves.size() when the table was built
};

// The number of instruments of a SoundFont 2 file (0 when it is not one).
int countSoundFontInstruments(CInputStream& stream);
// The raw names (at most 20 bytes, as stored) of the instruments of a SoundFont 2 file, in file order.
std::vector<std::string> soundFontInstrumentNames(CInputStream& stream);

// What loadSfz takes to add the map's waves to a set, from the headers of the samples the map
// names: no sample data is read. The lines from the first one loadSfz would refuse on are left
// out, since it stops there.
LoadBytes sampleMapLoadBytes(CInputStream& stream, const juce::String& folder);

// Writes the sample map "ps.sfz" of the zones into folder. False when the file was not written.
bool writePadSfz(const std::vector<PadZone>& zones, const juce::File& folder);

// True for a sample name a map may use: a plain UTF-8 file name, with no path in it.
bool isPlainSampleName(const std::string& name);
