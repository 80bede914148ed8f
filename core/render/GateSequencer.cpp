#include "core/render/GateSequencer.h"

#include <algorithm>
#include <cmath>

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

    int step = 0;
    for (int i = 0; i < n; ++i)
    {
        step = int(float(state.counter) / stepSamples) & (kNumGateSteps - 1);
        if (++state.counter >= cycle)
            state.counter = 0;

        const float mod = s.modLevel * layer.mod_values[step];
        const float d = (mod - state.smoothing) * coef;
        if (std::isnormal(d))
            state.smoothing += d;
        modSeq[i] = state.smoothing;

        float level = state.level + (layer.gate[step] != 0 ? -fall : rise);
        level = std::min(1.0f, std::max(s.gateFloor, level));
        state.level = level;
        gate[i] = s.bypassed ? 1.0f : level;
    }
    return step;
}
