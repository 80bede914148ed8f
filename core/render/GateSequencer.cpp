#include "core/render/GateSequencer.h"

#include "core/util/RelaxedAtomic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// No step closes the gate, the level already sits at 1, and no step's modulation value moves the
// smoothing (its change is zero or subnormal, which the loop ignores).
bool isAtRestForEveryStep(const CLayer& layer, const GateSequencerSettings& s, const GateSequencerState& state,
                          float coef, float rise)
{
    if (state.level != 1.0f || std::min(1.0f, std::max(s.gateFloor, state.level + rise)) != 1.0f)
        return false;
    // Every step is looked at, without an early exit, so that the scans run on vectors. A change is
    // normal when its size lies between the smallest normal and the largest finite value.
    static_assert(kNumModSteps >= kNumGateSteps);
    int closes = 0;
    for (int step = 0; step < kNumGateSteps; ++step)
        closes |= loadRelaxed(layer.gate[step]);
    int moves = 0;
    for (int step = 0; step < kNumGateSteps; ++step)
    {
        const float d = std::fabs((s.modLevel * loadRelaxed(layer.mod_values[step]) - state.smoothing) * coef);
        moves |= int(d >= FLT_MIN) & int(d <= FLT_MAX);
    }
    return (closes | moves) == 0;
}
} // namespace

int runGateSequencer(const CLayer& layer, const GateSequencerSettings& s, GateSequencerState state,
                     float* gate, float* modSeq, int n)
{
    const float coef = 1.0f - float(std::exp(-1.0 / (double(s.internalRate) * 0.005)));
    const float rise = 44100.0f / (s.internalRate * 64.0f);
    const float fall = 44100.0f / (s.internalRate * 512.0f);
    const float stepSamples = std::max(s.stepSamples, 1.0f);
    // The counter wraps after 32 steps so it can run for ever; exact whenever 32 steps are a whole
    // number of samples (at 44.1 kHz and 120 BPM, 88,200).
    const int32_t cycle = int32_t(std::max(1.0, std::round(double(stepSamples) * kNumGateSteps)));

    if (state.counter < 0 || state.counter >= cycle)
        state.counter = 0;
    if (!std::isfinite(state.level))
        state.level = 1.0f;
    if (!std::isfinite(state.smoothing))
        state.smoothing = 0.0f;

    if (n > 0 && isAtRestForEveryStep(layer, s, state, coef, rise))
    {
        // Every step leaves the level at 1 and the smoothing where it is: the buffers are constant
        // and only the counter moves, exactly as the loop below would move it.
        std::fill_n(gate, n, 1.0f);
        std::fill_n(modSeq, n, state.smoothing);
        const int32_t last = int32_t((int64_t(state.counter) + n - 1) % cycle);
        state.counter = int32_t((int64_t(state.counter) + n) % cycle);
        return int(float(last) / stepSamples) & (kNumGateSteps - 1);
    }

    int step = 0;
    for (int i = 0; i < n; ++i)
    {
        step = int(float(state.counter) / stepSamples) & (kNumGateSteps - 1);
        if (++state.counter >= cycle)
            state.counter = 0;

        const float mod = s.modLevel * loadRelaxed(layer.mod_values[step]);
        const float d = (mod - state.smoothing) * coef;
        if (std::isnormal(d))
            state.smoothing += d;
        modSeq[i] = state.smoothing;

        float level = state.level + (loadRelaxed(layer.gate[step]) != 0 ? -fall : rise);
        level = std::min(1.0f, std::max(s.gateFloor, level));
        state.level = level;
        gate[i] = s.bypassed ? 1.0f : level;
    }
    return step;
}
