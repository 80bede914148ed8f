#pragma once
// One voice of the pool of 128 shared by all layers.

#include "core/bank/ProgramBank.h"
#include "core/voice/CEnvelope.h"

#include <cstdint>

// Placeholder for the voice engine: only the fields and calls the note handling uses. It keeps
// the note, layer and unison fields and the envelope stages so that allocation is observable; it
// makes no sound.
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
