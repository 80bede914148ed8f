#pragma once
// One playable sample: 16-bit mono data at twice the rate of its file, with its pitch, first loop,
// gain and key zone. The readers fill it; the voices' wave oscillator plays it.

#include <cstdint>
#include <cstdlib>
#include <memory>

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
    // Spare samples after the data: reads reach up to 8 samples past the position.
    static constexpr uint32_t kSpareSamples = 16;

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
    std::unique_ptr<int16_t[]> samples;  // numFrames + kSpareSamples
    struct AlignedFree
    {
        void operator()(int16_t* p) const { std::free(p); }
    };
    std::unique_ptr<int16_t, AlignedFree> rawSamples;  // only while a reader runs

    float pitchFactor = 1.0f;
    float fineTune = 0.0f;    // semitones added to the root key
    float gain = 1.0f;
    float increment = 0.0f;   // doubled-rate samples per output sample at key 60

    uint16_t keyRange = 0x00FF;  // highest key in the low byte, lowest in the high byte
    bool loopWhole = false;      // the whole wave is one seamless loop

    int lowestKey() const { return keyRange >> 8; }
    int highestKey() const { return keyRange & 0xFF; }
    bool holdsKey(int note) const { return lowestKey() <= note && note <= highestKey(); }
    void setKeyRange(int lowest, int highest) { keyRange = uint16_t(((lowest & 0xFF) << 8) | (highest & 0xFF)); }

    // Allocates the zeroed buffer of frames doubled-rate samples plus the spare ones.
    void allocateSamples(uint32_t frames);

    // The step at which the wave sounds at key 60 for an output rate.
    void updateIncrement(float outputRate);
};
