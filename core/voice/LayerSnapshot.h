#pragma once
// A layer's part of the voices' set-up inputs (the morph pairs, the velocity mode and the settings),
// read once a block for all of its voices. The snapshot is kept from block to block: a stamp,
// unique to every content a snapshot has held, lets each voice tell whether its set-up was worked
// out from the same layer content with one comparison instead of comparing the fields again.

#include "core/voice/VoiceSettings.h"
#include "core/voice/VoiceSetup.h"

#include <cstdint>

struct LayerSnapshot
{
    const CLayer* layer = nullptr;
    VoiceSetupInputs key {};  // the voice fields are left zero
    VoiceSettings settings {};
    // Taken anew whenever the layer or anything read from it differs from the last read; 0 is none.
    uint64_t stamp = 0;

    void read(const CLayer& l);
};
