/*
 * Runs both lines one sample at a time on local copies of the write index, guard and last outputs,
 * and stores them back at the end.
 */
#include "core/fx/StereoDelay.h"

#include <algorithm>

void LayerDelayLine::clear()
{
    writeIndex = 0;
    lastLeft = lastRight = 0.0f;
    guard = 1e-14f;
    left.fill(0.0f);
    right.fill(0.0f);
}

void runStereoDelay(LayerDelayLine& line, const StereoDelaySettings& s, float* left, float* right, int n)
{
    constexpr uint32_t mask = 65535;
    // The read comes before the write under a 65,536-slot mask: a delay of 16 at w = 5 reads slot
    // 65525, and no allowed delay reaches the slot being written.
    const uint32_t dL = uint32_t(std::clamp(s.delayLeft, 16, 65535));
    const uint32_t dR = uint32_t(std::clamp(s.delayRight, 16, 65535));
    uint32_t w = uint32_t(line.writeIndex) & mask;
    float guard = line.guard;
    float oL = line.lastLeft, oR = line.lastRight;

    for (int i = 0; i < n; ++i)
    {
        oL = line.left[(w - dL) & mask];
        oR = line.right[(w - dR) & mask];
        const float inL = left[i], inR = right[i];
        if (s.pingPong)
        {
            // Ping-pong feeds the mono input only to the left line and crosses the feedback, so
            // the echoes alternate sides.
            line.left[w] = s.level * (inL + inR) * 0.5f + guard + s.feedbackLeft * oR;
            line.right[w] = s.feedbackRight * oL;
        }
        else
        {
            line.left[w] = s.level * inL + guard + s.feedbackLeft * oL;
            line.right[w] = s.level * inR + guard + s.feedbackRight * oR;
        }
        w = (w + 1) & mask;
        guard = -guard;
        if (!s.bypassed)
        {
            left[i] += oL;
            right[i] += oR;
        }
    }
    line.writeIndex = int32_t(w);
    line.guard = guard;
    line.lastLeft = oL;
    line.lastRight = oR;
}
