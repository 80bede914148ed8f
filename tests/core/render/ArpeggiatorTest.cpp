// The arpeggiator's step sequences.

#include "core/bank/ProgramBankOps.h"
#include "core/render/Arpeggiator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
// Collects the arpeggiator's output: each started note is appended in order and each release is
// only counted, so a test can compare the exact step sequence.
struct Recorder final : ArpeggiatorVoices
{
    std::vector<int> notes;
    int releases = 0;
    void releaseArpeggiatedVoices() override { ++releases; }
    void startArpeggiatedNote(int note) override { notes.push_back(note); }
};

// Runs the arpeggiator on a fresh layer with the given held keys for steps × 10 samples. With the
// 10.0f setting this gives one note per step, as the eight-note expectations show. low and high
// only matter when keySplit is set.
std::vector<int> play(uint8_t mode, int octaves, std::initializer_list<int> held, int steps,
                      bool keySplit = false, uint8_t low = 0, uint8_t high = 127)
{
    CLayer layer;
    // Zeroing first means any field initLayer leaves alone starts at zero, not at stack garbage.
    std::memset(&layer, 0, sizeof(layer));
    initLayer(layer);
    layer.Lfo2_Arp_Mode = mode;
    layer.Key_Low = low;
    layer.Key_High = high;
    std::array<uint8_t, 128> down {}, sustained {};
    for (int n : held)
        down[size_t(n)] = 1;
    Recorder recorder;
    // A fixed seed makes the random modes repeat from run to run.
    Lcg15 random(3);
    runArpeggiator(layer, { octaves, 10.0f, keySplit }, down.data(), sustained.data(), steps * 10, recorder, random);
    // Each started note must be matched by exactly one release of the previous voices.
    EXPECT_EQ(recorder.releases, int(recorder.notes.size()));
    return recorder.notes;
}
} // namespace

TEST(Arpeggiator, ModesOverThreeKeysAndTwoOctaves)
{
    using V = std::vector<int>;
    EXPECT_EQ(play(2, 2, { 60, 64, 67 }, 8), (V { 60, 64, 67, 72, 76, 79, 60, 64 }));     // up
    // Down mode plays the lowest key first, then restarts from the top (67 + 12 = 79) and walks
    // down through both octaves.
    EXPECT_EQ(play(0, 2, { 60, 64, 67 }, 8), (V { 60, 79, 76, 72, 67, 64, 60, 79 }));     // down
    // Up and down: the top and bottom steps are not repeated.
    EXPECT_EQ(play(1, 2, { 60, 64, 67 }, 12), (V { 60, 64, 67, 72, 76, 79, 76, 72, 67, 64, 60, 64 }));
}

TEST(Arpeggiator, RandomModesStayInRange)
{
    for (uint8_t mode : { uint8_t(3), uint8_t(4) })
        for (int note : play(mode, 3, { 40, 41 }, 200))
        {
            // 40 % 12 is 4 and 41 % 12 is 5, and adding octaves keeps the remainder. So the
            // remainder names the key a note came from, and its octave may only be 0, +12 or +24.
            const int base = note % 12 == 4 ? 40 : 41;
            EXPECT_TRUE(note == base || note == base + 12 || note == base + 24) << note;
        }
}

TEST(Arpeggiator, KeysAboveTheTopPlayAtTheirPitch)
{
    // Transposed octaves are not clamped to 127: key 120 climbs to 168.
    EXPECT_EQ(play(2, 5, { 120 }, 5), (std::vector<int> { 120, 132, 144, 156, 168 }));
}

TEST(Arpeggiator, KeySplitAndNoKeys)
{
    // Only 60 lies in the 50 to 70 split, so with one octave it repeats on every step.
    EXPECT_EQ(play(2, 1, { 30, 60, 90 }, 3, true, 50, 70), (std::vector<int> { 60, 60, 60 }));
    EXPECT_TRUE(play(2, 1, {}, 5).empty());
}
