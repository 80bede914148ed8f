#pragma once
// What every reader promises the voice, checked on a freshly read wave, then played by the real
// wave oscillator for a while (reads past the data land in the spare samples).
#include "core/voice/WaveOscillator.h"
#include "waves/CWaveSet.h"

#include <cmath>

inline void checkPlayableSet(const CWaveSet& set, float rate)
{
    for (const auto& w : set.waves)
    {
        if (w->samples == nullptr || w->rawSamples != nullptr)
            __builtin_trap();
        if (w->hasLoop() && !wavelayout::isPlayableLoop(w->firstLoop.loopStart, w->firstLoop.loopEnd, w->numFrames))
            __builtin_trap();
        volatile int sum = 0;
        for (uint32_t i = 0; i < w->numFrames + Wave::kSpareSamples; ++i)
            sum = sum + w->samples[i];
    }
    WavePlayState state;
    state.zoneNote = 60;
    for (int i = 0; i < 1500; ++i)
        if (!std::isfinite(playWave(state, &set, rate)))
            __builtin_trap();
}
