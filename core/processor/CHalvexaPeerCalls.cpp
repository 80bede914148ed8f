// The calls that MIDI dispatch makes into host parameters, program and wave selection and the
// controller map's tables, kept together so that each is one line to re-point. Parameter reads and the
// pitch-bend write work on the bank directly; wave selection is not wired yet.

#include "core/processor/CHalvexa.h"

float CHalvexa::parameterValue(int index) const
{
    const CProgram& program = bank->programs[currentProgram];
    if (index >= 0 && index < 296)
    {
        const LayerField* f = fieldForContinuousItem((index / 2) % 37);
        if (f == nullptr)
            return 0.0f;
        const MorphPair& pair = pairField(program.layers[index / 74], *f);
        return (index & 1) ? pair.depth : pair.value;
    }
    if (index < 296 || index >= 456)
        return 0.0f;
    const int layer = (index - 296) / 40, k = (index - 296) % 40;
    const CLayer& l = program.layers[layer];
    switch (k)
    {
        case 32: return layer == 0 ? bank->globals.pitchBend : hostShadow[size_t(layer)][size_t(k)];
        case 33: return layer == 0 ? bank->globals.modWheel : hostShadow[size_t(layer)][size_t(k)];
        case 34: return l.ModEnd_Amount.value;
        case 35: return l.ModEnd_Amount.depth;
        default: break;
    }
    const LayerField* f = fieldForDiscreteItem(k);
    if (f == nullptr)
        return hostShadow[size_t(layer)][size_t(k)];
    return float(*fieldBytes(l, *f)) / (k == 23 ? 20.0f : 10.0f);
}

void CHalvexa::setPitchBendFromMidi(float value)
{
    bank->globals.pitchBend = value;
    for (auto* l : listeners)
        l->parameterChanged(328, value);
}

void CHalvexa::selectLayerWaveNow(int, int, int)
{
}

void CHalvexa::selectLayerWaveBankNow(int, int, int)
{
}

void CHalvexa::loadEditLayerWaveNow()
{
}

uint32_t CHalvexa::controllerOfControl(int id) const
{
    return midiMap.controlController(id);
}

uint32_t CHalvexa::controllerOfButton(int id) const
{
    return midiMap.buttonController(id);
}
