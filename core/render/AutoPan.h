#pragma once
// Auto-pan: a sine LFO around the pan position, followed by a smoother, scaling L and R.

#include "core/bank/ProgramBank.h"

struct AutoPanSettings
{
    float centre;       // 2 · morphed Pan_Position
    float amp;          // (morphed Pan_Lfo_Amt)³ · 0.9
    float period;       // lfoPeriodSamples()
    float internalRate;
    bool bypassed;      // the follower still runs; the channels are left alone
};

// State in the layer record: Pan_Phase (radians) and pan_follower.
void runAutoPan(CLayer& layer, const AutoPanSettings& settings, float* left, float* right, int n);
