#pragma once
// What the MIDI controller help says about each entry of the controller map. A control's text is
// found from the row the processor applies for its id (ControllerTable.h): the layer field it
// writes, or what its action does. A panel button's text names the editor control that the code
// presses. The map's own keys (MidiMapNames.h) stay what map files spell; they are never shown.

#include "processor/ControllerTable.h"

#include <cstring>
#include <string>

namespace controller_help
{
// The name a layer field goes by in the help; bit is the bit a ByteBit row sets, −1 for any.
struct FieldName
{
    const char* field;
    int bit;
    const char* name;
};

// clang-format off
inline constexpr FieldName kFieldNames[] = {
    { "Port_Time", -1, "Glide time" },
    { "Amp_Gain", -1, "Amp gain" },
    { "Osc_Mix", -1, "Oscillator mix" },
    { "Misc_Playmode", -1, "Play mode (poly, legato, mono)" },
    { "Misc_Unison", -1, "Unison, chorus and phaser" },
    { "Octave_Shift", -1, "Keyboard octave shift" },
    { "Misc_Wheel_Mode", -1, "Wheel mode (wheel destination)" },
    { "Lfo1_Rate", -1, "LFO 1 rate" },
    { "Lfo1_Waveform", -1, "LFO 1 waveform" },
    { "Lfo1_Destination", -1, "LFO 1 destination" },
    { "Lfo1_Amt", -1, "LFO 1 amount" },
    { "Lfo2_Rate", -1, "LFO 2 / arpeggiator rate" },
    { "Lfo2_Destination", -1, "Arpeggiator pattern or LFO 2 destination" },
    { "Lfo2_Amt", -1, "LFO 2 amount / arpeggiator range" },
    { "ModEnv_Attack", -1, "Mod envelope attack" },
    { "ModEnv_Decay", -1, "Mod envelope decay" },
    { "Modenv_Destination", -1, "Mod envelope destination" },
    { "ModEnd_Amount", -1, "Mod envelope amount" },
    { "Osc1_Waveform", -1, "Oscillator 1 waveform" },
    { "Osc2_Waveform", -1, "Oscillator 2 waveform" },
    { "Osc2_Finetune", -1, "Oscillator 2 fine tune" },
    { "Osc2_KbdTrack", -1, "Oscillator 2 keyboard tracking" },
    { "Osc_Mode", -1, "Oscillator mode (ring, sync)" },
    { "Amp_Attack", -1, "Amp attack" },
    { "Amp_Decay", -1, "Amp decay" },
    { "Amp_Sustain", -1, "Amp sustain" },
    { "Amp_Release", -1, "Amp release" },
    { "Fil_Attack", -1, "Filter attack" },
    { "Fil_Decay", -1, "Filter decay" },
    { "Fil_Sustain", -1, "Filter sustain" },
    { "Fil_Release", -1, "Filter release" },
    { "Fil_Freq", -1, "Filter cutoff" },
    { "Fil_Resonance", -1, "Filter resonance" },
    { "Fil_Env_Amt", -1, "Filter envelope amount" },
    { "Filter_Type", -1, "Filter type" },
    { "Filter_Velocity", -1, "Velocity to filter" },
    { "Filter_Kbd_Track", -1, "Filter keyboard tracking" },
    { "Filter_Distorsion", -1, "Filter drive" },
    { "Osc_Enable", -1, "Oscillators on/off" },
    { "Misc_Portamento_Auto", -1, "Auto glide" },
    { "Osc1_FM_Amt", -1, "FM amount (oscillator 2 to 1)" },
    { "Osc2_Coarse", -1, "Oscillator 2 semitones" },
    { "Osc_PWidth", -1, "Pulse width" },
    { "Dly_Level", -1, "Delay level" },
    { "L_Dly_Time", -1, "Delay time left" },
    { "R_Dly_Time", -1, "Delay time right" },
    { "L_Dly_Fdbck", -1, "Delay feedback left" },
    { "R_Dly_Fdbck", -1, "Delay feedback right" },
    { "Delay_Cross", -1, "Delay cross feedback" },
    { "Delay_Sync", -1, "Delay tempo sync" },
    { "Pan_Position", -1, "Pan position" },
    { "Pan_Lfo_Rate", -1, "Pan modulation rate" },
    { "Pan_Lfo_Amt", -1, "Pan modulation amount" },
    { "Pad_Mode_Sync", -1, "Pan modulation sync" },
    { "Lfo1_Sync", -1, "LFO 1 sync" },
    { "Lfo2_Sync", -1, "LFO 2 sync" },
    { "Amp_Limiter", -1, "Amp limiter" },
    { "Soft_Filter", -1, "Soft filter" },
    { "Amp_Shapes", 0, "Amp attack exponential" },
    { "Amp_Shapes", 1, "Amp decay exponential" },
    { "Amp_Shapes", 2, "Amp release exponential" },
    { "Midi2Velocity_Mode", -1, "Velocity to morph" },
    { "Gat_Level", -1, "Gate level" },
    { "Mod_Level", -1, "Sequencer level" },
    { "mod_dst", -1, "Sequencer destination" },
    { "Wave_Level", -1, "Wave level" },
    { "Wave_Semitones", -1, "Wave semitones" },
    { "Wave_Finetune", -1, "Wave fine tune" },
    { "Wave_Kbd_Track", -1, "Wave keyboard tracking" },
    { "Wave_Mode", -1, "Wave FM" },
};

// The panel buttons by the code a controller presses them with (CC 14..45 in button mode): the
// editor control the code presses (its name in the layout) and what the help calls it.
struct ButtonName
{
    int code;
    const char* control;
    const char* name;
};

inline constexpr ButtonName kButtonNames[] = {
    { 14, "morphAssignButton", "Morph assign button" },
    { 15, "lfo1WaveformButton", "LFO 1 waveform button" },
    { 16, "lfo1DestinationButton", "LFO 1 destination button" },
    { 17, "lfo2ArpButton", "LFO 2 / arpeggiator button" },
    { 18, "lfo2DestinationButton", "LFO 2 destination / pattern button" },
    { 19, "modEnvDestinationButton", "Mod envelope destination button" },
    { 20, "osc1WaveformButton", "Oscillator 1 waveform button" },
    { 21, "osc2WaveformButton", "Oscillator 2 waveform button" },
    { 22, "ampLimiterButton", "Amp limiter button" },
    { 23, "osc2KbdTrackButton", "Oscillator 2 keyboard tracking button" },
    { 24, "oscModeButton", "Oscillator mode button" },
    { 25, "filterTypeLeftButton", "Filter type: previous" },
    { 26, "filterTypeRightButton", "Filter type: next" },
    { 27, "filterVelocityButton", "Velocity to filter button" },
    { 28, "filterKbdTrackButton", "Filter keyboard tracking button" },
    { 29, "filterDistortionButton", "Filter drive button" },
    { 30, "waveKbdTrackButton", "Wave keyboard tracking button" },
    { 31, "octaveLeftButton", "Octave down" },
    { 32, "octaveRightButton", "Octave up" },
    { 33, "wheelModeButton", "Wheel mode button" },
    { 34, "programUpButton", "Next program" },
    { 35, "programDownButton", "Previous program" },
    { 36, "playModeButton", "Play mode button" },
    { 37, "autoPortamentoButton", "Auto glide button" },
    { 40, "layerButtonA", "Layer A: edit layer A" },
    { 41, "layerButtonB", "Layer B: edit layer B" },
    { 42, "layerButtonC", "Layer C: edit layer C" },
    { 43, "layerButtonD", "Layer D: edit layer D" },
    { 44, "unisonButton", "Unison button" },
    { 45, "chorusPhaserButton", "Chorus / phaser button" },
};
// clang-format on

inline bool sameText(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// The row the processor applies for a control id; null when it has none.
inline const ControlRow* rowFor(int id)
{
    for (const auto& row : kControlRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

inline const char* fieldName(const ControlRow& row)
{
    const char* field = kLayerFields[row.field].name;
    const int bit = row.action == ControlAction::ByteBit ? row.arg : -1;
    for (const auto& entry : kFieldNames)
        if (sameText(entry.field, field) && entry.bit == bit)
            return entry.name;
    return nullptr;
}

// What the help says a control id does; empty when the processor does nothing with it.
inline std::string controlText(int id)
{
    const ControlRow* row = rowFor(id);
    if (row == nullptr)
        return {};
    switch (row->action)
    {
        case ControlAction::ModWheel: return "Modulation wheel";
        case ControlAction::MorphAssign: return "User morph assign on/off";
        case ControlAction::UnisonSwitch: return "Unison on/off";
        case ControlAction::ArpeggiatorMode: return "Arpeggiator pattern or LFO 2 destination";
        case ControlAction::BankSelect: return "Bank select";
        case ControlAction::LayerWave: return "Wave of the layer";
        case ControlAction::LayerWaveBank: return "Wave bank of the layer";
        case ControlAction::ButtonMode: return "Panel button mode on/off";
        case ControlAction::LayerActive: return std::string("Layer ") + char('A' + row->arg) + " on/off";
        case ControlAction::PadMode: return "PAD mode on/off";
        case ControlAction::PairValue:
        case ControlAction::ByteValue:
        case ControlAction::ByteFlag:
        case ControlAction::ByteLow2:
        case ControlAction::ByteBit:
        case ControlAction::OctaveShift:
        case ControlAction::OscWaveform: break; // named by the field they write
    }
    const char* name = row->field >= 0 ? fieldName(*row) : nullptr;
    return name != nullptr ? name : "";
}

// The button entry of a code; null when the code presses no button.
inline const ButtonName* buttonFor(int code)
{
    for (const auto& entry : kButtonNames)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

inline std::string buttonText(int code)
{
    const ButtonName* entry = buttonFor(code);
    return entry != nullptr ? entry->name : "";
}
} // namespace controller_help
