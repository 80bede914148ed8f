#pragma once
// The layer output limiter: holds peaks at 0.75 with a 3 ms attack and a 150 ms release. The gain
// starts at 0, so a fresh limiter fades its channel in.

class CFxLimiter
{
public:
    CFxLimiter() = default;
    virtual ~CFxLimiter() = default;

    // In place over n samples at the internal rate.
    void process(float* buffer, int n, float sampleRate);

    float getGain() const { return gain; }

private:
    float gain = 0.0f;
};
