/*
 * Runs the phaser sample by sample on a local copy of the state, for one channel or for a layer's
 * two channels interleaved. The LFO step is recomputed from the rate on each call, and a silence
 * count per channel gates the all-pass chain.
 */
#include "core/fx/Phaser.h"

#include "core/fx/PhaseIncrement.h"
#include "core/fx/SilenceCounter.h"
#include "core/tables/LookupTables.h"
#include "core/util/Random15.h"

namespace
{
constexpr int32_t kGateSamples = 5000;

uint32_t phaserIncrement(float sampleRate)
{
    constexpr double kTwoPi = 6.283185307179586;
    // At 44.1 kHz the step is about 31,000 per sample.
    return phaseIncrementFor(2.0 / kTwoPi, sampleRate);  // an LFO of 1/pi Hz
}

inline float phaserSample(PhaserState& state, float x, uint32_t increment, Lcg15& random)
{
    countQuietSample(state.silentSamples, x);
    // While gated, the stages and feedback stay frozen but the phase still advances, so the sweep
    // resumes in step.
    if (state.silentSamples >= kGateSamples)
    {
        state.phase += increment;
        return x * 0.5f;
    }
    // The dither keeps the all-pass states away from subnormal numbers.
    const float xd = x + float(random.draw()) * 1e-14f;
    const float g = sineFromPhase(state.phase) * 0.063281246f + 0.125f;
    // g = 0.125 gives a = 0.875 / 1.125 ≈ 0.78.
    const float a = (1.0f - g) / (1.0f + g);
    float u = state.feedback * 0.05625f + xd;
    // Each stage is a first-order all-pass; the chain's last output becomes the next sample's
    // feedback.
    for (float& s : state.stage)
    {
        const float y = s - a * u;
        s = u + a * y;
        u = y;
    }
    state.feedback = u;
    state.phase += increment;
    return (u + xd) * 0.5f + x * 0.5f;
}
} // namespace

void processPhaser(PhaserState& state, float* buffer, int n, float sampleRate)
{
    const uint32_t increment = phaserIncrement(sampleRate);
    auto& random = processRandom();
    PhaserState s = state;  // a local copy stays in registers while the buffer is written
    for (int i = 0; i < n; ++i)
        buffer[i] = phaserSample(s, buffer[i], increment, random);
    state = s;
}

void processPhaser(PhaserState& left, PhaserState& right, float* bufferL, float* bufferR, int n,
                   float sampleRate)
{
    const uint32_t increment = phaserIncrement(sampleRate);
    auto& random = processRandom();
    PhaserState l = left, r = right;
    for (int i = 0; i < n; ++i)
    {
        // On every sample, left draws from the shared generator before right.
        bufferL[i] = phaserSample(l, bufferL[i], increment, random);
        bufferR[i] = phaserSample(r, bufferR[i], increment, random);
    }
    left = l;
    right = r;
}
