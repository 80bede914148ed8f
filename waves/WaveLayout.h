#pragma once
// What the readers promise and the voice's wave oscillator relies on, for every Wave:
// - `samples` holds numFrames samples at twice the file's rate, then kSpareSamples more; the voice
//   reads up to kVoiceReadReach samples past its position, which stays below numFrames.
// - A loop (numLoops >= 1) has 0 <= loopStart < loopEnd <= numFrames in doubled-rate samples, the
//   end exclusive; every other wave is one-shot (numLoops 0).
// - The key range is packed in 16 bits: the highest key in the low byte, the lowest in the high one.

#include <cstdint>

namespace wavelayout
{
constexpr uint32_t kSpareSamples = 16;
constexpr uint32_t kVoiceReadReach = 8;
static_assert(kVoiceReadReach < kSpareSamples);

// The readers' file-rate buffer: lead-in and tail around the data, for the upsampler's reach and
// the loop fills.
constexpr uint32_t kLeadIn = 42;
constexpr uint32_t kTail = 128;
constexpr uint32_t kUpsamplerReach = 21;
static_assert(kUpsamplerReach <= kLeadIn && kLeadIn <= kTail);
// Loops this long (file frames) get their first upsampled samples copied after their end.
constexpr uint32_t kGuardedLoopFrames = 16;

// The most file-rate frames any reader takes from one sample (about 12.7 minutes at 44.1 kHz).
constexpr uint32_t kMaxFrames = 1u << 25;

constexpr uint16_t packKeyRange(int lowest, int highest)
{
    return uint16_t(((lowest & 0xFF) << 8) | (highest & 0xFF));
}
constexpr int lowestKeyOf(uint16_t range) { return range >> 8; }
constexpr int highestKeyOf(uint16_t range) { return range & 0xFF; }
constexpr bool keyRangeHolds(uint16_t range, int note)
{
    return lowestKeyOf(range) <= note && note <= highestKeyOf(range);
}
constexpr uint16_t kAllKeys = packKeyRange(0, 255);
static_assert(kAllKeys == 0x00FF);

// True when a loop in doubled-rate samples is one the voice may play over `frames` samples.
constexpr bool isPlayableLoop(int64_t loopStart, int64_t loopEnd, int64_t frames)
{
    return 0 <= loopStart && loopStart < loopEnd && loopEnd <= frames;
}
} // namespace wavelayout
