#pragma once
// Measures the harmonic content of a source wave: its first samples are taken as one period.

#include <complex>
#include <cstdint>
#include <vector>

class Wave;

// X[k] = (1/n) sum_j x[j] e^(-i 2 pi k j / n) for k = 0 .. n/2 (the rest mirror them), in double
// precision; real or imaginary parts below 0.5 in magnitude become 0. A direct transform, since n
// need not be a power of two.
std::vector<std::complex<double>> analyseHarmonics(const int16_t* samples, int n);

// H[0] = 0 and H[k] = |X[k]| / max |X| for k = 1 .. n/2 (n/2 + 1 values). A silent period gives all
// zeros rather than 0/0.
std::vector<float> harmonicMagnitudes(const std::vector<std::complex<double>>& spectrum, int n);

// The normalised harmonics of a source: its first min(numFrames, 2048) doubled-rate samples. An
// empty source gives {0}.
std::vector<float> analysePadSource(const Wave& source);
