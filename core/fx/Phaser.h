#pragma once
// The layer phaser: eight first-order all-pass stages swept by a 1/pi Hz sine, with a little
// feedback, mixed half and half with the dry signal.

#include <cstdint>

struct PhaserState
{
    float stage[8];
    uint32_t phase;
    int32_t silentSamples;
    float feedback;
};

// In place over n samples at the internal rate.
void processPhaser(PhaserState& state, float* buffer, int n, float sampleRate);
// Both channels of a layer in one pass: the same result as one call per channel (but for the
// dither's draw order), in about half the time, as the two all-pass chains run side by side.
void processPhaser(PhaserState& left, PhaserState& right, float* bufferL, float* bufferR, int n,
                   float sampleRate);
