#pragma once
// Functions of one float recomputed only when their argument moved, and the voice's set of them:
// the pitch exponentials and band-limit levels, which rest while nothing moves the pitches. The
// voice keeps them from block to block.

#include "core/tables/BuiltInWavetables.h"
#include "core/tables/LookupTables.h"

#include <cmath>

template <typename Result, Result (*function)(float)>
struct CachedFunction
{
    float argument = std::nanf("");
    Result value {};
    Result operator()(float v)
    {
        if (v != argument)
        {
            argument = v;
            value = function(v);
        }
        return value;
    }
};

struct PitchCaches
{
    CachedFunction<float, fastExp2> exp2Osc1, exp2Osc2, exp2Wave;
    CachedFunction<int, bandLimitLevel> levelOsc1, levelOsc2;
};
