#pragma once
// The layer's 32-step gate and the modulation step sequencer, which share one step clock.

#include "core/bank/ProgramBank.h"

struct GateSequencerSettings
{
    float stepSamples;  // gateStepSamples()
    float gateFloor;    // squared morphed Gat_Level: how far a closed step goes down
    float modLevel;     // morphed Mod_Level
    float internalRate;
    bool bypassed;      // the gate is bypassed: its output is 1, the modulation sequencer still runs
};

// The per-layer state the processor keeps between segments.
struct GateSequencerState
{
    int32_t& counter;
    float& level;
    float& smoothing;
};

// Fills gate[n] and modSeq[n]; returns the step of the last sample.
int runGateSequencer(const CLayer& layer, const GateSequencerSettings& settings, GateSequencerState state,
                     float* gate, float* modSeq, int n);
