#pragma once
// Tempo-related lengths in samples at the internal rate, shared by the layer renderer and the
// editor's readouts.

#include <cstdint>

constexpr double kDefaultTempo = 120.0;

// A tempo that is zero, negative or not finite counts as 120 BPM.
double sanitizeTempo(double bpm);

// One sixteenth note.
float sixteenthSamples(float internalRate, double tempo);

// LFO period for a rate value v (0..1): synced, whole sixteenths (at least half of one); free,
// 12.8 s at 0 down to 275.6 samples at 1 (at 44.1 kHz).
float lfoPeriodSamples(float v, bool sync, float internalRate, double tempo);

// Delay for a time value v (0..1): v² seconds, or with sync whole sixteenths; 16..65535 samples.
int delaySamples(float v, bool sync, float internalRate, double tempo);

// One gate/modulation-sequencer step (a 32nd note): speed doubles at Gate_Speed 3, halves at 5.
float gateStepSamples(float internalRate, double tempo, uint8_t gateSpeed);
