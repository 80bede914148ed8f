#pragma once
// The layer's stereo delay: two lines of 65,536 samples, plain or ping-pong.

#include "core/util/HugePageBlock.h"

#include <array>
#include <cstdint>
#include <memory>

struct LayerDelayLine
{
    int32_t writeIndex = 0;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
    float guard = 1e-14f;   // alternates sign each sample, keeping the feedback out of subnormals
    std::array<float, 65536> left {};
    std::array<float, 65536> right {};

    void clear();
};

// The four layers' lines, half a megabyte each, in a block of their own (a huge page: touching
// 2 MiB page by page at construction costs far more).
class LayerDelayLines
{
public:
    LayerDelayLines() : lines(makeInHugePages<std::array<LayerDelayLine, 4>>()) {}
    LayerDelayLine& operator[](int layer) { return (*lines)[size_t(layer) & 3u]; }

private:
    HugePagePtr<std::array<LayerDelayLine, 4>> lines;
};

struct StereoDelaySettings
{
    float level;          // morphed Dly_Level
    float feedbackLeft;   // 0.99 · morphed L_Dly_Fdbck
    float feedbackRight;  // 0.99 · morphed R_Dly_Fdbck
    int delayLeft;        // delaySamples(), 16..65535
    int delayRight;
    bool pingPong;        // Delay_Cross
    bool bypassed;        // the lines still run; the echoes are not added
};

// Adds the echoes to left and right (the dry signal stays).
void runStereoDelay(LayerDelayLine& line, const StereoDelaySettings& settings, float* left, float* right, int n);
