#pragma once
// One voice of the pool of 128 shared by all layers.

struct CVoice
{
    // The bank's wheel positions, read directly while the voice plays.
    const float* pitchBend = nullptr;
    const float* modWheel = nullptr;
};
