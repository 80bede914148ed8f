#include "core/unison/UnisonApply.h"

#include <algorithm>

namespace
{
void setStackValues(CLayer& layer, const CUnisonPreset& preset, int k)
{
    layer.Amp_Gain.value = preset.gain[k];
    layer.Pan_Position.value = preset.pan[k];
    layer.Octave_Shift = uint8_t(std::clamp(preset.octave[k], int32_t(-2), int32_t(2)) + 2);
    layer.Osc2_Finetune.value = preset.fine[k];
}
} // namespace

void applyUnisonPreset(CProgram& program, const CUnisonPreset& preset)
{
    CLayer& a = program.layers[0];
    for (int k = kNumLayers - 1; k >= 1; --k)
    {
        CLayer& layer = program.layers[k];
        if (preset.layerOn[k] != 0)
        {
            layer = a;
            layer.Layer_Active = 1;
        }
        else
        {
            layer.Layer_Active = 0;
        }
        setStackValues(layer, preset, k);
    }
    a.Layer_Active = preset.layerOn[0] != 0 ? 1 : 0;
    setStackValues(a, preset, 0);
}
