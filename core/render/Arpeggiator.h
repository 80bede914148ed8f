#pragma once
// LFO 2 as an arpeggiator: steps through the layer's held keys over 1-5 octaves.

#include "core/bank/ProgramBank.h"
#include "core/util/Random15.h"

#include <array>

// What a played step does to the voices of the layer.
class ArpeggiatorVoices
{
public:
    virtual ~ArpeggiatorVoices() = default;
    // Releases the filter and amplifier envelopes of every sounding voice of the layer.
    virtual void releaseArpeggiatedVoices() = 0;
    // Starts note (it may lie above 127 by up to four octaves) with the last velocity.
    virtual void startArpeggiatedNote(int note) = 0;
};

struct ArpeggiatorSettings
{
    int octaves;       // 1 + trunc(4 · morphed Lfo2_Amt), 1..5
    float period;      // samples per step
    bool keySplit;     // the program's Key_Split is on: only keys Key_Low..Key_High count
};

// The held keys the arpeggiator plays, ascending.
struct HeldKeys
{
    std::array<uint8_t, 128> notes {};
    int count = 0;
};
HeldKeys collectHeldKeys(const CLayer& layer, bool keySplit, const uint8_t* keyDown, const uint8_t* sustained);

// Runs n samples of the arpeggiator clock, playing a step where the counter is 0. Nothing runs
// while no key is held.
void runArpeggiator(CLayer& layer, const ArpeggiatorSettings& settings, const uint8_t* keyDown,
                    const uint8_t* sustained, int n, ArpeggiatorVoices& voices, RandomSource& random);
