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
// - the four layers together: kMaxLayersSampleBytes, 512 MB, counting the sets they hold and
//   every load still running, with what its readers hold while they work (a wave's samples at the
//   file's rate until they are upsampled, an archived SoundFont inflated whole). The shipped wave
//   bank takes under 0.2 MB a wave and a PAD set at most 23 MB, and a large General MIDI
//   instrument a few tens of MB, so every layer may play any of them, or three layers the longest
//   wave; the largest instrument a layer may hold leaves the others room for smaller sets only.
// A load reserves its share before its data is read, from the sizes the files declare, and is
// refused with the reason when its layer or the layers would pass their cap. Loads running at once
// on several layers count each other's reservations. The set a layer plays until its new one is
// swapped in is left out of that layer's own check, since the new set replaces it.

#include "waves/WaveLayout.h"

#include <cstdint>
#include <memory>
#include <mutex>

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

// What a reader holds for a wave of fileFrames file frames beside the wave while it reads it: the
// samples at the file's rate with their lead-in and tail, freed once they are upsampled.
constexpr uint64_t fileRateWaveBytes(uint64_t fileFrames)
{
    return (fileFrames + wavelayout::kLeadIn + wavelayout::kTail) * sizeof(int16_t);
}

// What a load takes, from its files' headers alone: what its set will hold (as setSampleBytes
// counts it), and the most its readers hold beside that while they work.
struct LoadBytes
{
    uint64_t set = 0;
    uint64_t whileReading = 0;
};

// The most file frames a wave may have to count for at most bytes (0 when not even an empty one
// fits), and never more than kMaxFrames.
uint32_t framesWithin(uint64_t bytes);

// What a set counts for: its samples, data shared by several waves counted once, and each wave's
// overhead.
uint64_t setSampleBytes(const CWaveSet& set);

// What the sets of the layers that share it hold, and what their loads still running have
// reserved. Each wave loader reports what its set holds; a load reserves its share through a
// SampleMemoryReservation. Any thread but the audio thread.
class SampleMemoryBudget
{
public:
    explicit SampleMemoryBudget(uint64_t cap = kMaxLayersSampleBytes) : limit(cap) {}

    // What one loader could reserve now, its own set (heldByCaller) not counted: it is replaced.
    // Never more than one layer may hold.
    uint64_t available(uint64_t heldByCaller) const;
    // A loader's set changed from holding `from` bytes to `to`, without a reservation.
    void replace(uint64_t from, uint64_t to);
    uint64_t cap() const { return limit; }
    // What the sets hold and the loads running have reserved, together.
    uint64_t inUse() const;

private:
    friend class SampleMemoryReservation;
    // Adds bytes to what is reserved when that leaves the sets (heldByCaller's not counted) and
    // the reservations within the cap.
    bool reserve(uint64_t heldByCaller, uint64_t bytes);
    void unreserve(uint64_t bytes);
    // reservedBytes stop being reserved, and a loader's set of heldBefore is replaced by one of
    // heldAfter, in one step.
    void settle(uint64_t reservedBytes, uint64_t heldBefore, uint64_t heldAfter);

    const uint64_t limit;
    mutable std::mutex mutex;
    uint64_t held = 0;      // under mutex
    uint64_t reserved = 0;  // under mutex
};

// One load's share of a budget: reserved from what the headers say before the data is read, given
// back when the load fails or is dropped, and turned into what the loader holds when its set is
// swapped in. Used by one thread at a time.
class SampleMemoryReservation
{
public:
    // For a load by a loader whose set holds heldByLoader bytes of budget.
    SampleMemoryReservation(std::shared_ptr<SampleMemoryBudget> budget, uint64_t heldByLoader);
    ~SampleMemoryReservation();
    SampleMemoryReservation(const SampleMemoryReservation&) = delete;
    SampleMemoryReservation& operator=(const SampleMemoryReservation&) = delete;

    // Reserves bytes.set more for the set the load builds, and bytes.whileReading until
    // releaseWhileReading gives them back (they count against the layers' cap alone). False, with
    // nothing more reserved, when the set would take more than one layer may hold or the layers'
    // sets and loads more than the cap.
    bool reserve(const LoadBytes& bytes);
    // Reserves what a built set holds beyond what is reserved for it (a set made from the data,
    // such as a PAD set, is known only once it is built); false as above.
    bool coverSet(uint64_t setBytes);
    void releaseWhileReading(uint64_t bytes);

    uint64_t forSet() const { return setBytes; }
    // The load's set, of setBytesHeld (0 for none, at most forSet()), replaces the loader's set of
    // heldBefore: in one step, what was reserved becomes what the loader holds.
    void settle(uint64_t heldBefore, uint64_t setBytesHeld);

private:
    std::shared_ptr<SampleMemoryBudget> budget;
    const uint64_t heldByLoader;
    uint64_t setBytes = 0;
    uint64_t transientBytes = 0;
};
