#pragma once
// The wave (sample) oscillator: finds the zone of its note in a wave set and plays it with a
// 16-phase, 8-tap interpolating read, looping where the wave says so.

#include "core/voice/VoiceWaveSet.h"

#include <cstdint>

struct WavePlayState
{
    double position = 0.0;
    int32_t zoneNote = 60;
    int32_t zone = -1;        // index into the set, -1 until found
    int32_t startOffset = 0;  // where a whole-wave loop starts reading
};

// One sample at the wave's position; x is reduced into [0, numFrames).
float readWaveSample(const WavePlayState& state, const WaveZone& wave);

// One output sample; rate is the pitch ratio to key 60. 0 without a set, a zone or after a one-shot
// wave has ended.
float playWave(WavePlayState& state, const VoiceWaveSet* waveSet, float rate);
