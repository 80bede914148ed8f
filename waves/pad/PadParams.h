#pragma once
// The fixed settings of PAD rendering and the shape of a rendered wave.

#include <juce_core/juce_core.h>

namespace padwave
{
constexpr int kWaveLength = 1 << 18;          // samples of one rendered wave (one seamless period)
constexpr int kBins = kWaveLength / 2;        // frequency bins below the output's Nyquist
constexpr int kOutputRate = 44100;
// Doubled-rate samples analysed at most: the longest single cycle the WAV reader detects (2,048
// frames) fits whole.
constexpr int kMaxAnalysedSamples = 4096;
// A source of at most this many file frames with no loop and no root key of its own is analysed
// whole as one period.
constexpr uint32_t kMaxWholeSourceFrames = 2048;
static_assert(2 * kMaxWholeSourceFrames <= uint32_t(kMaxAnalysedSamples));
} // namespace padwave

struct PadParams
{
    float bandwidth = 70.0f;        // cents
    float bandwidthScale = 1.0f;
    float stretch = 0.0f;
    juce::File folder;              // where the zone files go
};
