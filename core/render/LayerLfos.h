#pragma once
// LFO 1 (five shapes with a smoothed output) and LFO 2 (a sine) of a layer. Their state lives in
// the layer record, so it travels with the program.

#include "core/bank/ProgramBank.h"
#include "core/util/Random15.h"

struct Lfo1Settings
{
    float amp;          // depth³ · 0.9
    float periodF;      // lfoPeriodSamples()
    float internalRate;
};

// Writes out[n]. The shape is Lfo1_Waveform; 5..9 play 0..4 (they differ only at voice starts).
void runLfo1(CLayer& layer, const Lfo1Settings& settings, float* out, int n, RandomSource& random);

// Restarts a restarting shape (Lfo1_Waveform 5..9) at a voice start; amp from the note's velocity.
void restartLfo1(CLayer& layer, float amp);

// Writes out[n] = sin(phase) · amp and advances the phase by 2π per period.
void runLfo2(CLayer& layer, float amp, float period, float* out, int n);

// The amplitude both LFOs derive from their morphed depth.
inline float lfoAmplitude(float depth) { return depth * depth * depth * 0.9f; }
