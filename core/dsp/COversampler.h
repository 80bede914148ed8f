#pragma once
// Converts one stereo signal between the internal rate and the host rate: mode 1 decimates (the
// engine ran at twice the host rate), mode 2 interpolates by zero stuffing (the engine ran at half
// of it; the inserted zeros are not compensated, so the level drops by 6 dB). Four elliptic
// half-band sections per channel.

#include "core/dsp/CBiquadFPU.h"

#include <cstdint>
#include <memory>

class COversampler
{
public:
    static constexpr int kDecimate = 1;
    static constexpr int kInterpolate = 2;
    static constexpr int kSections = 4;

    // Starts decimating with its coefficients loaded.
    COversampler();
    virtual ~COversampler() = default;

    // Loads the mode's coefficient set and clears the filter states; an unchanged mode keeps them.
    void setMode(int mode);
    int getMode() const { return mode; }

    // Message thread only: grows both internal buffers to at least n samples (never shrinks;
    // the audio thread must not call it). A failed allocation leaves the size as it was.
    void setBufferSize(int n);
    int getBufferSize() const { return bufferSize; }

    // Where the engine renders its internal-rate samples before `process`.
    float* getInternalLeft() { return bufferL.get(); }
    float* getInternalRight() { return bufferR.get(); }

    // n host samples out; the internal buffers hold 2n (decimating) or n/2 (interpolating)
    // samples. Output the buffers cannot feed is written as silence.
    void process(float* outL, float* outR, int n);
    // Every filter state is zero: silence in gives silence out.
    bool isAtRest() const;

private:
    void loadCoefficients(int newMode);
    void decimate(float* outL, float* outR, int n);
    void interpolate(float* outL, float* outR, int n);

    int32_t mode = kDecimate;
    int32_t bufferSize = 0;
    std::unique_ptr<float[]> bufferL, bufferR;
    CBiquadFPU left[kSections];
    CBiquadFPU right[kSections];
};
