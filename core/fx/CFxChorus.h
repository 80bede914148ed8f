#pragma once
// The classic chorus: the mono sum runs through two short modulated lines (16..80 and 30..66
// samples at any rate) swept by a 1 Hz sine, giving a left and a right voice mixed with the dry
// signal.

#include "core/fx/CFxVariableDelay.h"

#include <cstdint>

class CFxChorus
{
public:
    CFxChorus() = default;
    virtual ~CFxChorus() = default;

    // In place allowed (outL may be inL, outR may be inR). inR may be null for a mono layer; when
    // disabled the inputs are copied through, a mono input to both outputs.
    void process(const float* inL, const float* inR, float* outL, float* outR, int n,
                 float sampleRate, bool enabled);

    void clearLines();

private:
    CFxVariableDelay left;
    CFxVariableDelay right;
    uint32_t phase = 0;
    int32_t silentSamples = 0;
};
