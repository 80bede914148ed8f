/*
 * Turns a unison record into layer switches and per-layer gain, pan, octave and fine-tune values
 * on a program.
 */
#include "core/unison/UnisonApply.h"

#include "core/bank/SharedRecordCopy.h"
#include "core/util/RelaxedAtomic.h"

#include <algorithm>

namespace
{
// The program may be the live one, whose parameter fields a host stores into without a lock.
void setStackValues(CLayer& layer, const CUnisonPreset& preset, int k)
{
    storeRelaxed(layer.Amp_Gain.value, preset.gain[k]);
    storeRelaxed(layer.Pan_Position.value, preset.pan[k]);
    // Clamping and then adding 2 stores octaves -2..2 as 0..4, so -1 becomes 1.
    storeRelaxed(layer.Octave_Shift, uint8_t(std::clamp(preset.octave[k], int32_t(-2), int32_t(2)) + 2));
    storeRelaxed(layer.Osc2_Finetune.value, preset.fine[k]);
}
} // namespace

void applyUnisonPreset(CProgram& program, const CUnisonPreset& preset)
{
    CLayer& a = program.layers[0];
    // Layers B to D copy layer A before A's own values are set; their copied gain, pan, octave and
    // fine tune are then overwritten by their own values.
    for (int k = kNumLayers - 1; k >= 1; --k)
    {
        CLayer& layer = program.layers[k];
        if (preset.layerOn[k] != 0)
        {
            copySharedLayer(layer, a);
            // Layer_Active is set after the copy, so whatever the copy brought in is replaced by
            // the record's choice.
            storeRelaxed(layer.Layer_Active, uint8_t(1));
        }
        else
        {
            storeRelaxed(layer.Layer_Active, uint8_t(0));
        }
        setStackValues(layer, preset, k);
    }
    storeRelaxed(a.Layer_Active, uint8_t(preset.layerOn[0] != 0 ? 1 : 0));
    setStackValues(a, preset, 0);
}
