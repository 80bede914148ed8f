#pragma once
// What the waves of one processor may hold in memory, and the share of it a load may take.
//
// The caps, in doubled-rate 16-bit samples as the voices read them, each wave also counted for
// what it costs beyond its samples (kWaveOverheadBytes):
// - one wave: kMaxFrames file frames (about 12.7 minutes at 44.1 kHz), 128 MB;
// - one SoundFont instrument: kMaxSoundFontInstrumentBytes, 256 MB of sample data (each different
//   sample and loop counted once);
// - one layer: kMaxLayerSampleBytes, 256 MB, so that a small file of tens of thousands of tiny
//   zones cannot make one layer hold much more than its samples say;
// - the four layers together: kMaxLayersSampleBytes, 512 MB. The shipped wave bank takes under
//   0.2 MB a wave and a PAD set at most 23 MB, and a large General MIDI instrument a few tens of MB,
//   so every layer may play any of them, or two layers the largest wave or instrument a layer may
//   hold; a third such load is refused.
// A load is refused before its data is read (from the sizes the files declare) when it would take
// its layer or the layers past their cap, and says so; the set a layer plays until then stays out
// of the sum.

#include "waves/WaveLayout.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CWaveSet;

constexpr uint64_t kMaxLayerSampleBytes = uint64_t(256) << 20;
constexpr uint64_t kMaxLayersSampleBytes = uint64_t(512) << 20;
// What a wave costs beyond its samples: the object, its data's blocks and the reader's bookkeeping
// while it loads (measured at about 2 KB a zone over a SoundFont of 65,534 small zones).
constexpr uint64_t kWaveOverheadBytes = 2048;

// The bytes a wave of fileFrames file frames takes once upsampled, spare samples included.
constexpr uint64_t upsampledWaveBytes(uint64_t fileFrames)
{
    return (2 * fileFrames + wavelayout::kSpareSamples) * sizeof(int16_t);
}
// The same with the wave's overhead: what it counts for against the caps.
constexpr uint64_t countedWaveBytes(uint64_t fileFrames)
{
    return upsampledWaveBytes(fileFrames) + kWaveOverheadBytes;
}

// The most file frames a wave may have to count for at most bytes (0 when not even an empty one
// fits), and never more than kMaxFrames.
uint32_t framesWithin(uint64_t bytes);

// What a set counts for: its samples, data shared by several waves counted once, and each wave's
// overhead.
uint64_t setSampleBytes(const CWaveSet& set);

// What the sets of the layers that share it hold together. Each wave loader reports what its set
// holds; a loader may load what leaves the others' sets and the new one within the cap.
class SampleMemoryBudget
{
public:
    explicit SampleMemoryBudget(uint64_t cap = kMaxLayersSampleBytes) : limit(cap) {}

    // What one loader may load, its own set (heldByCaller) not counted: it is replaced. Never more
    // than one layer may hold.
    uint64_t available(uint64_t heldByCaller) const;
    // A loader's set changed from holding `from` bytes to `to`.
    void replace(uint64_t from, uint64_t to);
    uint64_t cap() const { return limit; }

private:
    const uint64_t limit;
    std::atomic<uint64_t> held { 0 };
};
