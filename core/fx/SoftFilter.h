#pragma once
// The soft tone filter: three one-pole low-passes (about 20 Hz, 270 Hz and 4.06 kHz) mixed with
// fixed gains. The sample form colours oscillator 2's noise; the block form is the layer's
// "Soft_Filter" effect, whose states are damped by 0.9 each sample and so sound different.

// Shared by every processor in the process; recomputed from the internal rate by whichever
// instance sets its rate last.
struct SoftFilterCoefficients
{
    float p1 = 0, oneMinusP1 = 1, g1 = 1;
    float p2 = 0, oneMinusP2 = 1, g2 = 1;
    float p3 = 0, oneMinusP3 = 1, g3 = 1;
};

// The coefficients for an internal rate in whole samples per second.
SoftFilterCoefficients softFilterCoefficientsFor(int internalRate);

struct SoftFilterState
{
    float s[3];
};

// The sample form on given coefficients is processSoftFilterSample(float* s, x, c) of
// core/fx/SoftFilterSample.h.
void processSoftFilter(SoftFilterState& state, float* buffer, int n, const SoftFilterCoefficients& c);

// The same with the process-wide coefficients.
float processSoftFilterSample(SoftFilterState& state, float x);
void processSoftFilter(SoftFilterState& state, float* buffer, int n);
