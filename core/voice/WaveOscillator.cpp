/*
 * Plays a wave zone one output sample per call. playWave finds the zone again when needed,
 * advances the position and loops it. readWaveSample filters the 16-bit samples through two
 * neighbouring sinc phases and blends them. The position carries over between calls.
 */
#include "core/voice/WaveOscillator.h"

#include "core/tables/LookupTables.h"

#include <cmath>

float readWaveSample(const WavePlayState& state, const WaveZone& wave)
{
    const double frames = double(wave.numFrames);
    // A whole-wave loop adds its start offset and then wraps: with 100 frames, position 95 and
    // offset 10, the read is at 5.
    double x = state.position + (wave.loopWhole ? double(state.startOffset) : 0.0);
    if (x >= frames || x < 0.0)
        x -= frames * std::floor(x / frames);
    if (!(x >= 0.0 && x < frames))
        x = 0.0;
    // Sixteen sinc phases per frame: j >> 4 is the frame and j & 15 the row. Phase j + 1 may fall
    // in the next frame's row 0, and frac blends the two filtered values.
    const double scaled = 16.0 * x;
    const uint32_t j = uint32_t(scaled);
    const float frac = float(scaled - double(j));
    const auto& sinc = sincTable();
    const int16_t* s = wave.samples;
    const float* rowA = sinc.row(int(j & 15u));
    const float* rowB = sinc.row(int((j + 1) & 15u));
    const int16_t* a = s + (j >> 4);
    const int16_t* b = s + ((j + 1) >> 4);
    float A = 0.0f, B = 0.0f;
    for (int t = 0; t < CSincTable::numTaps; ++t)
    {
        A += rowA[t] * float(a[t]);
        B += rowB[t] * float(b[t]);
    }
    return A + (B - A) * frac;
}

float playWave(WavePlayState& state, const VoiceWaveSet* waveSet, float rate)
{
    if (waveSet == nullptr)
        return 0.0f;
    WaveZone wave;
    if (!waveSet->zoneAt(state.zone, wave))
    {
        // An empty set keeps the voice where it was; otherwise a table look-up in a set its loader
        // indexed: a note no wave holds costs no more than one that plays.
        if (waveSet->holdsNoZone())
            return 0.0f;
        // A stale or missing zone index is looked up again from the note, and playback restarts at
        // position 0.
        state.zone = waveSet->zoneForKey(state.zoneNote);
        state.position = 0.0;
        if (state.zone < 0 || !waveSet->zoneAt(state.zone, wave))
            return 0.0f;
    }
    // A one-shot wave stays silent once its position passes numFrames.
    if (wave.samples == nullptr || !(state.position < double(wave.numFrames)))
        return 0.0f;
    const float out = readWaveSample(state, wave) * (1.0f / 32768.0f) * wave.gain;
    state.position += double(rate * wave.increment);
    // Subtracts one loop length, so an overshoot past loopEnd carries into the loop.
    if (wave.looped && state.position >= double(wave.loopEnd))
        state.position -= double(wave.loopEnd) - double(wave.loopStart);
    return out;
}
