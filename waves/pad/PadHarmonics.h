#pragma once
// Measures the harmonic content of a source wave: its first samples, as many whole periods of the
// fundamental its root key names as fit, are taken as one period of the analysis; a short source
// that names no period is one period whole.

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

// The stretch of a source that is analysed: its first `length` doubled-rate samples. They hold
// `periods` whole periods of the pitch the source plays at its root key (the root key, fine tune and
// SoundFont tuning at its sample rate), or 0 when even one period is longer than the source or
// kMaxAnalysedSamples; analysis bin k then sounds at k * binScale times a zone's fundamental. A
// single cycle is one period analysed whole, with binScale exactly 1.
struct PadAnalysisWindow
{
    int length = 0;
    int periods = 0;
    float binScale = 1.0f;
};
// The window by the root key, for a source with a period to go on; a source without one is taken
// whole as one period (see padSourceHasPeriod).
PadAnalysisWindow padAnalysisWindow(const Wave& source);
// The window by the root key, whatever the source.
PadAnalysisWindow padRootKeyWindow(const Wave& source);

// True when the source says what its period is: it loops, its file gave its root key, or it is
// longer than the longest single cycle (2,048 frames). A shorter source without a loop or "smpl"
// chunk is one period as it stands (its root key is only the default).
bool padSourceHasPeriod(const Wave& source);

// The normalised harmonics of the source's analysis window. An empty source gives {0}.
std::vector<float> analysePadSource(const Wave& source);
