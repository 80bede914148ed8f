#pragma once
// One playable sample: 16-bit mono data at twice the rate of its file, with its pitch, first loop,
// gain and key zone. The readers fill it; the voices' wave oscillator plays it (see WaveLayout.h
// for what each side may rely on).

#include "waves/WaveLayout.h"
#include "waves/WaveLoadError.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

class CInputStream;
struct SoundFontSampleHeader;
struct SoundFontZone;

// The 36-byte header of a WAV "smpl" chunk, as read.
struct WaveSampleHeader
{
    uint32_t manufacturer = 0;
    uint32_t product = 0;
    uint32_t samplePeriod = 0;
    int32_t rootKey = 60;         // MIDI unity note
    uint32_t pitchFraction = 0;
    uint32_t smpteFormat = 0;
    uint32_t smpteOffset = 0;
    int32_t numLoops = 0;
    uint32_t samplerDataSize = 0;
};
static_assert(sizeof(WaveSampleHeader) == 36);

// The first 24-byte loop record of "smpl". After loading, loopStart and loopEnd are in doubled-rate
// samples and loopEnd is exclusive.
struct WaveLoop
{
    uint32_t cuePointId = 0;
    uint32_t type = 0;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    uint32_t fraction = 0;
    uint32_t playCount = 0;
};
static_assert(sizeof(WaveLoop) == 24);

class Wave
{
public:
    static constexpr uint32_t kSpareSamples = wavelayout::kSpareSamples;

    Wave() = default;
    virtual ~Wave() = default;
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;

    // "fmt " fields after the format tag.
    uint16_t numChannels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;

    WaveSampleHeader smplHeader;
    WaveLoop firstLoop;

    uint32_t numFrames = 0;   // doubled-rate samples in samples
    // numFrames + kSpareSamples. Shared by the waves of a set that play the same data (SoundFont
    // zones naming one sample); nobody writes to it once the wave is in a set.
    std::shared_ptr<int16_t[]> samples;
    struct AlignedFree
    {
        void operator()(int16_t* p) const { std::free(p); }
    };
    // File-rate samples with lead-in and tail (kLeadIn + frames + kTail); only while a reader runs.
    std::unique_ptr<int16_t, AlignedFree> rawSamples;

    float pitchFactor = 1.0f;
    float fineTune = 0.0f;    // semitones added to the root key
    float gain = 1.0f;
    float increment = 0.0f;   // doubled-rate samples per output sample at key 60

    uint16_t keyRange = wavelayout::kAllKeys;
    bool loopWhole = false;      // the whole wave is one seamless loop
    // What the reader left out of the file although the wave plays (a loop it could not play).
    WaveLoadNote loadNote = WaveLoadNote::none;
    bool rootKeyFromFile = false;  // a "smpl" chunk gave the root key (else it is the default 60)
    // The most file frames loadWav takes: longer data is refused before it is read (why: tooLarge
    // past kMaxFrames, else overMemoryLimit), never cut. Lower it to fit what memory is left.
    uint32_t frameLimit = wavelayout::kMaxFrames;
    // The file frames of the data chunk the last loadWav met, also when it refused them: what the
    // data would take is known before it is read.
    uint64_t dataFrames = 0;

    int lowestKey() const { return wavelayout::lowestKeyOf(keyRange); }
    int highestKey() const { return wavelayout::highestKeyOf(keyRange); }
    bool holdsKey(int note) const { return wavelayout::keyRangeHolds(keyRange, note); }
    void setKeyRange(int lowest, int highest) { keyRange = wavelayout::packKeyRange(lowest, highest); }
    bool hasLoop() const { return smplHeader.numLoops >= 1; }

    // Allocates the zeroed buffer of frames doubled-rate samples plus the spare ones; sets numFrames.
    // False when the memory is not there.
    bool allocateSamples(uint32_t frames);
    // Allocates the zeroed file-rate buffer for frames (at most kMaxFrames) with lead-in and tail.
    bool allocateRawSamples(uint32_t frames);
    int16_t* rawData() { return rawSamples.get() + wavelayout::kLeadIn; }

    // Reads a WAV file (integer PCM in 8/16/24/32 bits or 32-bit float, plain or extensible, mono or
    // stereo). Set loopWhole first for a wave that is one seamless loop. False: the file cannot be
    // played; discard the wave. why names the reason.
    bool loadWav(CInputStream& stream);
    bool loadWav(CInputStream& stream, WaveLoadError& why);

    // Fills the wave from one SoundFont sample and zone, reading the data at the stream's position.
    bool loadSoundFontSample(CInputStream& stream, const SoundFontSampleHeader& header, const SoundFontZone& zone,
                             uint32_t frames);
    // The two halves of that: the pitch, loop, gain and key zone, then the data.
    void describeSoundFontZone(const SoundFontSampleHeader& header, const SoundFontZone& zone, uint32_t frames);
    bool readSoundFontData(CInputStream& stream, uint32_t frames);

    // Upsamples the frames file-rate samples of rawSamples into samples and frees rawSamples.
    bool upsample2x(uint32_t frames);

    // Before upsampling: makes the file-rate frames around the loop [start, end) (0 <= start < end
    // <= frames) continue it, so that the interpolator reading across the loop's end hears its
    // beginning: the frames after the end repeat the loop from its start, and when the loop starts
    // at frame 0 the lead-in repeats the loop's end.
    void fillAroundLoop(uint32_t start, uint32_t end);
    // After upsampling: copies the first spare samples of the loop (firstLoop, doubled-rate) over
    // the ones after its end, which the voice reads before it jumps back. Loops shorter than
    // kGuardedLoopFrames file frames are left as the fill made them.
    void copyLoopGuard();

    // The step at which the wave sounds at key 60 for an output rate.
    void updateIncrement(float outputRate);
};

// The file frames loadWav would read from the stream, from its headers alone: no sample data is
// read. why is what would make loadWav refuse the file before its data (none when nothing would).
uint64_t wavDataFrames(CInputStream& stream, WaveLoadError& why);

// One little-endian PCM sample of 1 to 4 bytes scaled to the 16-bit range (8-bit data is unsigned);
// 0 when the read fails.
int readPcmSample(CInputStream& stream, int bytesPerSample);
// The same from bytes in memory.
int pcmToSample16(const uint8_t* bytes, int bytesPerSample);
// A little-endian 32-bit float sample scaled as the integer widths are (1.0 to 32767), clipped to
// the 16-bit range; NaN reads as 0.
int floatToSample16(const uint8_t* bytes);

// The 2x interpolator: out gets 2 * count samples; in must be readable from in[-21] to in[count + 21].
void upsample2xFir(int16_t* out, const int16_t* in, uint32_t count);
