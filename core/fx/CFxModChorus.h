#pragma once
// The modulated chorus of one channel: the input, band-limited by a rate-dependent filter, runs
// through a delay swept between a short and a long time by a 0.55 Hz triangle whose corners are
// rounded by two running averages.

#include <cstdint>
#include <memory>

class CFxModChorus
{
public:
    // shortBase and longBase: the sweep's ends in samples at 44.1 kHz (at least 1 each);
    // lfoStartPhase: where in its cycle the triangle starts (0..1).
    CFxModChorus(int shortBase, int longBase, float lfoStartPhase);

    // Message thread: the ring grows here when the rate needs a longer one (never while processing).
    void setSampleRate(int rate);

    // In place allowed.
    void process(const float* in, float* out, int n);

    float getShortDelay() const { return shortDelay; }
    float getLongDelay() const { return longDelay; }
    int getRingCapacity() const { return int(ringMask + 1); }

private:
    // A running sum over the last `length` values, giving their moving average.
    struct RunningSumLine
    {
        std::unique_ptr<float[]> buffer;
        uint32_t mask = 0;
        uint32_t write = 0;
        int32_t length = 1;
        int64_t sum = 0;
        float scale = 0.0f;
    };

    struct InputFilter
    {
        float b0 = 0, b1 = 0, a1 = 0, a2 = 0;
        float c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        float z1 = 0, w1 = 0;

        void setForRate(int rate);
        float process(float x);
        void flushTinyStates();
    };

    static void allocateDelayLine(RunningSumLine& line, int length);
    static float advanceAverage(RunningSumLine& line, int32_t value);
    void ensureRing(int longestDelay);

    static constexpr int kChunk = 64;
    static constexpr int32_t kGateSamples = 3000;

    uint32_t lfoPhase = 0;
    uint32_t lfoIncrement = 0;
    int32_t sampleRate = 44100;
    float lfoFrequency = 0.55f;
    RunningSumLine lineA, lineB;
    std::unique_ptr<float[]> ring;
    uint32_t ringMask = 0;
    uint32_t ringWrite = 0;
    float shortDelay = 0.0f, longDelay = 0.0f;
    int32_t shortBase, longBase;
    float depth = 1.0f;
    float dryGain = 0.7f;
    float wetGain = 0.875f;
    InputFilter filter;
    int32_t silentSamples = 0;
};
