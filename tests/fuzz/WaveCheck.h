#pragma once
// What every reader promises the voice, checked on a freshly read wave, then played by the real
// wave oscillator for a while (reads past the data land in the spare samples).
#include "core/voice/WaveOscillator.h"
#include "waves/CWaveSet.h"

#include <cmath>
#include <cstdint>

inline void checkPlayableSet(const CWaveSet& set, float rate)
{
    for (const auto& w : set.waves)
    {
        if (w->samples == nullptr || w->rawSamples != nullptr)
            __builtin_trap();
        if (w->hasLoop() && !wavelayout::isPlayableLoop(w->firstLoop.loopStart, w->firstLoop.loopEnd, w->numFrames))
            __builtin_trap();
        // Touches every sample the voice may read; 64 bits hold the sum of the longest loud wave.
        volatile int64_t sum = 0;
        for (uint32_t i = 0; i < w->numFrames + Wave::kSpareSamples; ++i)
            sum = sum + w->samples[i];
    }
    WavePlayState state;
    state.zoneNote = 60;
    for (int i = 0; i < 1500; ++i)
        if (!std::isfinite(playWave(state, &set, rate)))
            __builtin_trap();
}
