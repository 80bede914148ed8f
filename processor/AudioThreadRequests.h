#pragma once
// What the audio thread asks of the program thread, in the order its events came: each request
// carries the program it was made for, so a wave controller followed by a program change in one
// block still chooses among the waves of its own program, and a bank select carries the moment it
// was made, so a later state restore or program call from the host supersedes it. Handed over
// without a lock or an allocation through a ring that the program thread empties.

#include "core/util/SpscRing.h"

#include <atomic>
#include <cstdint>

struct AudioRequest
{
    enum class Kind : uint8_t
    {
        programChanged,  // program now plays: its waves, and the host and editor are told
        bankSelect,      // value: the bank's number in the bank list
        layerWave,       // value: the wave's number in the list of the program's layer's wave bank
        layerWaveBank,   // value: the wave bank's number in the wave-bank list
        layerWaveReload  // the layer's PAD switch changed: its wave again
    };
    Kind kind;
    uint8_t program;
    uint8_t layer;
    uint8_t value;
    uint32_t supersedeCount;  // bank select: the processor's count of program calls and restores
};

struct AudioRequests
{
    // Enough for every event of a few blocks, so the program thread may fall behind a little.
    SpscRing<AudioRequest, 4096> ring;
    // Set when a request found the ring full: the program thread then loads the waves of the
    // program that plays, whatever was lost.
    std::atomic<bool> lost { false };
};
