#pragma once
// A voice's set-up for a block: the values its passes hold fixed over the block, worked out from the
// layer's bytes, the wheels, aftertouch and the note. The inputs are read every block and compared
// whole with those of the last set-up; only when one of them moved is the set-up worked out again.

#include "core/voice/VoiceSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// One modulation destination's routes in the order they add up: the source each reads and its
// amount. Worked out with the set-up, so that a chunk only looks its sources up.
struct RouteList
{
    enum Source : uint8_t
    {
        Lfo1,
        Lfo2,
        Sequencer,
        ModEnvelope,
        kSources
    };
    float scale[4];
    uint8_t source[4];  // the unused ones name a source too, never read
    int32_t count;

    void clear()
    {
        for (int k = 0; k < 4; ++k)
        {
            scale[k] = 0.0f;
            source[k] = Lfo1;
        }
        count = 0;
    }
    void add(bool on, Source from, float amount)
    {
        if (on)
        {
            source[count] = from;
            scale[count] = amount;
            ++count;
        }
    }
};

struct FilterSetup
{
    bool newFilter;
    float drive, compensation;
    int ladderMode;
};

// What the set-up yields. setUp writes every field; the fields have no initialisers, so that a
// voice block built every block for each voice does not clear them first (a voice's kept copy is
// value-initialised).
struct VoiceSetup
{
    VoiceSettings s;
    FilterSetup filter;
    bool osc2Noise;
    float osc1Target, osc2Target, waveTarget, fmTarget;
    float noiseCutoffBase;
    int noiseOffset;  // the noise table segment's first sample
    float pulseBase, mix, waveGain;
    float envSigned, envPW, envPitch;
    float glideCoef, smooth128, ampGainTarget;
    float envDepth, resonance, cutoffBase, k;
    int rampSamples;
    bool lfo1Width, lfo1Cutoff, lfo1Osc2, lfo1Both, lfo1Fm;
    bool lfo2Cutoff, lfo2Amp, lfo2Pitch;
    bool envOsc2, envFm, envWidth, envWave;
    bool seqPitch, seqFm, seqWidth, seqCutoff;
};

// Each modulation destination's routes, worked out with the set-up. They stay with the voice: the
// chunks read them there rather than from a copy made every block.
struct VoiceRoutes
{
    RouteList width, osc2, wave, osc1, fm, cutoff;
};

// What the set-up is worked out from besides the layer's VoiceSettings: the morph pairs it reads
// (value, depth and aftertouch sense each), the velocity mode, the note and the block's inputs.
// Compared byte for byte, so it is made of four-byte fields only.
struct VoiceSetupInputs
{
    enum Pair : int
    {
        Fm,
        Coarse,
        Finetune,
        WaveSemitones,
        WaveFinetune,
        Width,
        Mix,
        WaveLevel,
        EnvAmount,
        PortTime,
        AmpGain,
        EnvDepth,
        Resonance,
        Cutoff,
        kPairs
    };
    float value[kPairs];
    float depth[kPairs];
    int32_t sense[kPairs];
    int32_t velocityMode, note, velocity;
    float wheel, bendPosition, aftertouch, sampleRate, rateScale, detune, glideSpan;
};
static_assert(sizeof(VoiceSetupInputs) == 4 * (3 * VoiceSetupInputs::kPairs + 10), "no padding between fields");

// The layer's part of the inputs (the morph pairs and the velocity mode) byte for byte (a NaN
// matches itself), four bytes at a time: inlined where a call to memcmp for every voice and block
// would cost more than the comparison.
inline bool sameLayerInputs(const VoiceSetupInputs& a, const VoiceSetupInputs& b)
{
    // Read in place: copies into local arrays would be stored and loaded again.
    constexpr size_t kWords = offsetof(VoiceSetupInputs, note) / 4;
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    uint32_t differs = 0;
    for (size_t i = 0; i < kWords; ++i)
    {
        uint32_t u, v;
        std::memcpy(&u, x + 4 * i, 4);
        std::memcpy(&v, y + 4 * i, 4);
        differs |= u ^ v;
    }
    return differs == 0;
}

// Byte for byte, as the whole inputs are compared: a NaN matches itself.
inline bool sameBits(float a, float b)
{
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}
