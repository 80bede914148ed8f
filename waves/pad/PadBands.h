#pragma once
// The PAD spectrum: each harmonic spread into a Gaussian band, random phases, one inverse FFT.

#include "waves/pad/PadParams.h"

#include <cstdint>
#include <vector>

// A 15-bit uniform generator of its own for each render job, so that jobs neither share state nor
// take a lock that the audio thread could wait on.
class PadPhaseGenerator
{
public:
    explicit PadPhaseGenerator(uint32_t seed) : state(seed) {}
    int next15()
    {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }

private:
    uint32_t state;
};

// The band profile is exactly 0 where x^2 exceeds this.
constexpr float kPadProfileCutoff = 14.71280603f;

// e^(-x2) for 0 <= x2 <= 16, branch-free so that the band loop vectorises; relative error below
// 1e-6.
float padExpNegative(float x2);

// The amplitudes of the kBins bins for harmonics H[1 .. count-1] of fundamental f0 (Hz). Only the
// bins where a band is non-zero are visited.
std::vector<float> padBandAmplitudes(float f0, const PadParams& params, const float* harmonics, int count);
// The same, visiting every bin for every harmonic (the reference the fast loop must equal bit for
// bit).
std::vector<float> padBandAmplitudesEveryBin(float f0, const PadParams& params, const float* harmonics, int count);

// kBins uniform phases drawn in bin order, in steps of 2 pi / 32768: phase = step / 32768 * 2 pi.
constexpr int kPadPhaseSteps = 32768;
std::vector<uint16_t> padPhases(PadPhaseGenerator& generator);

// The real wave of kWaveLength samples whose spectrum is amp[i] e^(i phase[i]) below Nyquist, with
// the mirrored conjugates above and 0 at Nyquist (an unscaled inverse transform).
std::vector<double> inverseTransform(const std::vector<float>& amplitudes, const std::vector<uint16_t>& phases);

// Scales the wave so that its peak is 1/1.4142 (about -3 dB); a silent wave stays silent.
std::vector<float> normalisePadWave(const std::vector<double>& wave);

// Amplitudes, phases, inverse transform and normalisation: kWaveLength samples.
std::vector<float> buildPadSpectrum(float f0, const PadParams& params, const std::vector<float>& harmonics,
                                    PadPhaseGenerator& generator);
