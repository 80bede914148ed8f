/*
 * Mixes the mono sum of the inputs with two delay lines read at sine-swept lengths, one line for
 * each output. After a run of quiet input the lines are bypassed, but the sine phase keeps
 * advancing.
 */
#include "core/fx/CFxChorus.h"

#include "core/fx/PhaseIncrement.h"
#include "core/fx/SilenceCounter.h"
#include "core/tables/LookupTables.h"

#include <cstring>

namespace
{
void copyThrough(const float* in, float* out, int n)
{
    if (in != out)
        std::memmove(out, in, sizeof(float) * size_t(n));
}
} // namespace

void CFxChorus::clearLines()
{
    left.clear();
    right.clear();
}

void CFxChorus::process(const float* inL, const float* inR, float* outL, float* outR, int n,
                        float sampleRate, bool enabled)
{
    if (n <= 0)
        return;
    if (!enabled)
    {
        copyThrough(inL, outL, n);
        copyThrough(inR != nullptr ? inR : inL, outR, n);
        return;
    }

    constexpr int32_t kGateSamples = 300;
    constexpr float kMix = 0.66f;
    const uint32_t increment = phaseIncrementFor(1.0, sampleRate);
    for (int i = 0; i < n; ++i)
    {
        const float x = inR != nullptr ? inL[i] + inR[i] : inL[i];
        countQuietSample(silentSamples, x);
        // Past 300 quiet samples the lines are neither read nor written, so they keep their old
        // contents, and the output is the dry sum at the mix level.
        if (silentSamples >= kGateSamples)
        {
            outL[i] = outR[i] = x * kMix;
        }
        else
        {
            const float l = sineFromPhase(phase);
            // The two sweeps move in opposite directions: as the left line's read point lengthens,
            // the right one's shortens.
            const float wetL = left.readThenWrite(48.0f + 32.0f * l, x);
            const float wetR = right.readThenWrite(48.0f - 18.0f * l, x);
            outL[i] = (wetL + x) * kMix;
            outR[i] = (wetR + x) * kMix;
        }
        // The unsigned phase wraps around at the end of each sine cycle.
        phase += increment;
    }
}
