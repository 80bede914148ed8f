#pragma once
// The voices one note takes in one layer: their count, detune (octaves) and stereo side.

#include "core/bank/ProgramBank.h"
#include "core/fx/FxBypass.h"

#include <array>

struct UnisonMember
{
    float detune;
    int side;   // 0 left, 1 right, negative centre
};

struct UnisonSet
{
    int count;
    std::array<UnisonMember, 4> members;
};

// Stored as floats and compared exactly: a retriggered or stolen voice must carry the same value.
constexpr float kUnisonDetuneWide = 7.0f / 1200.0f;
constexpr float kUnisonDetuneNarrow = 1.0f / 1200.0f;
constexpr uint8_t kPlaymodePoly = 2;

constexpr UnisonSet unisonSetFor(uint8_t miscUnison, uint8_t playmode)
{
    const bool unison = (miscUnison & misc_unison::kUnison) != 0;
    if (playmode == kPlaymodePoly)
    {
        if (!unison)
            return { 1, { { { 0.0f, -1 } } } };
        return { 2, { { { kUnisonDetuneWide, 0 }, { -kUnisonDetuneWide, 1 } } } };
    }
    // Mono and legato play even a single voice 7 cents sharp.
    if (!unison)
        return { 1, { { { kUnisonDetuneWide, 0 } } } };
    return { 4, { { { kUnisonDetuneWide, 0 }, { -kUnisonDetuneWide, 1 },
                    { kUnisonDetuneNarrow, 0 }, { -kUnisonDetuneNarrow, 1 } } } };
}
