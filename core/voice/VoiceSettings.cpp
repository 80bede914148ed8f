#include "core/voice/VoiceSettings.h"

#include <algorithm>

namespace
{
uint8_t routeOrNone(uint8_t value, uint8_t count)
{
    return value < count ? value : kNoRoute;
}
} // namespace

VoiceSettings readVoiceSettings(const CLayer& layer)
{
    VoiceSettings s {};
    s.octave = std::min<int>(layer.Octave_Shift, 4) - 2;
    s.osc1Waveform = routeOrNone(layer.Osc1_Waveform, 6);
    s.osc2Waveform = routeOrNone(layer.Osc2_Waveform, 7);
    s.sync = (layer.Osc_Mode & 1) != 0;
    s.ring = (layer.Osc_Mode & 2) != 0;
    s.oscEnabled = layer.Osc_Enable != 0;
    s.waveIsFmSource = layer.Wave_Mode != 0;
    s.osc2KbdTrack = layer.Osc2_KbdTrack != 0;
    s.waveKbdTrack = layer.Wave_Kbd_Track != 0;
    s.lfo1Destination = routeOrNone(layer.Lfo1_Destination, 5);
    s.lfo2Destination = routeOrNone(layer.Lfo2_Destination, 4);
    s.modEnvDestination = routeOrNone(layer.Modenv_Destination, 5);
    s.seqDestination = routeOrNone(layer.mod_dst, 4);
    s.wheelMode = routeOrNone(layer.Misc_Wheel_Mode, 6);
    s.filterType = std::min<uint8_t>(layer.Filter_Type, 11);
    s.filterModel = layer.Filter_Model;
    s.filterKbdTrack = std::min<uint8_t>(layer.Filter_Kbd_Track, 3);
    s.filterVelocity = layer.Filter_Velocity != 0;
    s.distortion = layer.Filter_Distorsion <= 3 ? layer.Filter_Distorsion : 0;
    s.ampShapes = layer.Amp_Shapes & 7u;
    s.bendUp = layer.Bend_Range_Up;
    s.bendDown = layer.Bend_Range_Down;
    return s;
}
