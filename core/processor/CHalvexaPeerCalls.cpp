// The calls that MIDI dispatch makes into host parameters, program and wave selection and the
// controller map's tables, kept together so that each is one line to re-point.

#include "core/processor/CHalvexa.h"

#include "core/processor/HostParameterTable.h"

float CHalvexa::parameterValue(int index) const
{
    return hostParameterValue(index);
}

void CHalvexa::setPitchBendFromMidi(float value)
{
    storeParameter(hostParameterIndex(0, 32, true), value, false);
}

void CHalvexa::selectLayerWaveNow(int program, int layer, int n)
{
    if (program >= 0 && program < kNumPrograms)
        selectLayerWave(bank->programs[program], layer, n);
}

void CHalvexa::selectLayerWaveBankNow(int program, int layer, int n)
{
    if (program >= 0 && program < kNumPrograms)
        selectLayerWaveBank(bank->programs[program], layer, n);
}

void CHalvexa::loadEditLayerWaveNow()
{
    loadEditLayerWave();
}

uint32_t CHalvexa::controllerOfControl(int id) const
{
    return midiMap.controlController(id);
}

uint32_t CHalvexa::controllerOfButton(int id) const
{
    return midiMap.buttonController(id);
}
