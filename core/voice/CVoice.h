#pragma once
// One voice of the pool of 128 shared by all layers.

#include "core/bank/ProgramBank.h"

#include <algorithm>
#include <cstdint>

// Placeholder for the voice engine: only the fields and calls the note handling uses. It keeps
// the note, layer and unison fields and the envelope stages so that allocation is observable; it
// makes no sound.
struct CEnvelope
{
    int32_t stage = 0;   // 0 idle, 1 attack, 2 decay, 3 sustain, 4 release

    void release()
    {
        if (stage >= 1 && stage <= 3)
            stage = 4;
    }
};

// The sounding value of a {value, depth} pair for a note.
inline float evaluateMorphPair(const MorphPair& pair, uint8_t velocity, float modWheel, const CLayer& layer,
                               int aftertouchAmount, float aftertouch)
{
    float source = layer.Midi2Velocity_Mode ? 0.0f : float(velocity) / 127.0f;
    if (layer.Misc_Wheel_Mode == 4)
        source += modWheel;
    const float v = pair.value + pair.depth * source;
    const float withTouch = float(double(v) + double(aftertouchAmount) / 127.0 * double(aftertouch));
    return std::clamp(withTouch, 0.0f, 1.0f);
}

struct CVoice
{
    uint8_t note = 0;
    uint8_t velocity = 0;
    uint8_t layerIndex = 0;
    CLayer* layer = nullptr;
    CEnvelope ampEnv, filterEnv, modEnv;
    uint32_t age = 0;
    float detune = 0.0f;
    int32_t side = -1;

    // The bank's wheel positions, read directly while the voice plays.
    const float* pitchBend = nullptr;
    const float* modWheel = nullptr;

    void noteOn(uint8_t newNote, uint8_t newVelocity, uint8_t newLayerIndex, CLayer* newLayer, bool retrigger,
                bool legato, float sampleRate, int32_t randomSeed, float aftertouch, float newDetune,
                int32_t newSide, bool setLastNote)
    {
        (void) retrigger; (void) legato; (void) sampleRate; (void) randomSeed; (void) aftertouch;
        detune = newDetune;
        layer = newLayer;
        side = newSide;
        note = newNote;
        velocity = newVelocity;
        layerIndex = newLayerIndex;
        if (layer == nullptr || layer->Layer_Active == 0)
            return;
        if (setLastNote)
            layer->Last_Note = newNote;
        ampEnv.stage = filterEnv.stage = modEnv.stage = 1;
    }
};
