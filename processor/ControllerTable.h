#pragma once
// What each control of the MIDI controller map does to the program, in processing order. A control
// id is its default controller number; the map's controlCC[id] says which controller drives it.

#include "core/bank/LayerFields.h"

#include <cstdint>
#include <string_view>

enum class ControlAction : uint8_t
{
    PairValue,      // value half of the pair = v / arg
    ByteValue,      // byte = v
    ByteFlag,       // byte = (v != 0)
    ByteLow2,       // byte = v & 3
    ByteBit,        // bit arg of the byte = (v != 0)
    ModWheel,       // the bank's modulation wheel = v / 127
    MorphAssign,    // the "User Morph Assign" flag
    UnisonSwitch,   // Misc_Unison = 4 or 0 (threshold 64, or 1 with a Nord Lead map)
    OctaveShift,    // min(v, 4)
    ArpeggiatorMode,
    OscWaveform,    // v / arg, 0 leaves it (a Nord Lead map writes v)
    BankSelect,
    LayerWave,
    LayerWaveBank,
    ButtonMode,
    LayerActive,    // layer arg's on byte, whatever the target layer
    PadMode
};

struct ControlRow
{
    uint8_t id;
    ControlAction action;
    int16_t field;  // index into kLayerFields, -1 for rows that write no layer field
    uint8_t arg;
};

namespace controller_table_detail
{
constexpr int16_t fieldIndex(std::string_view name)
{
    return int16_t(layerFieldIndex(name));
}
constexpr ControlRow row(uint8_t id, ControlAction action, const char* field = nullptr, uint8_t arg = 0)
{
    return { id, action, field ? fieldIndex(field) : int16_t(-1), arg };
}
constexpr ControlRow pair(uint8_t id, const char* field, uint8_t divisor = 127)
{
    return row(id, ControlAction::PairValue, field, divisor);
}
constexpr ControlRow byte(uint8_t id, const char* field) { return row(id, ControlAction::ByteValue, field); }

using A = ControlAction;
inline constexpr ControlRow kRows[] = {
    row(1, A::ModWheel),
    pair(5, "Port_Time"), pair(7, "Amp_Gain"), pair(8, "Osc_Mix"),
    row(14, A::MorphAssign),
    byte(15, "Misc_Playmode"),
    row(16, A::UnisonSwitch, "Misc_Unison"),
    row(17, A::OctaveShift, "Octave_Shift"),
    byte(18, "Misc_Wheel_Mode"),
    pair(19, "Lfo1_Rate"),
    byte(20, "Lfo1_Waveform"), byte(21, "Lfo1_Destination"),
    pair(22, "Lfo1_Amt"), pair(23, "Lfo2_Rate"),
    row(24, A::ArpeggiatorMode, "Lfo2_Destination"),
    pair(25, "Lfo2_Amt"), pair(26, "ModEnv_Attack"), pair(27, "ModEnv_Decay"),
    byte(28, "Modenv_Destination"),
    pair(29, "ModEnd_Amount"),
    row(30, A::OscWaveform, "Osc1_Waveform", 22),
    row(31, A::OscWaveform, "Osc2_Waveform", 19),
    row(0, A::BankSelect),
    pair(33, "Osc2_Finetune"), pair(36, "Amp_Decay"), pair(37, "Amp_Sustain"),
    byte(34, "Osc2_KbdTrack"), byte(35, "Osc_Mode"),
    pair(39, "Fil_Decay"), pair(40, "Fil_Sustain"), pair(41, "Fil_Release"), pair(42, "Fil_Resonance"),
    pair(43, "Fil_Env_Amt"),
    byte(44, "Filter_Type"), byte(45, "Filter_Velocity"), byte(46, "Filter_Kbd_Track"),
    row(47, A::LayerWave),
    row(48, A::LayerWaveBank),
    byte(49, "Osc_Enable"),
    byte(50, "Misc_Unison"),
    byte(65, "Misc_Portamento_Auto"),
    pair(70, "Osc1_FM_Amt"), pair(72, "Amp_Release"), pair(73, "Amp_Attack"), pair(74, "Fil_Freq"),
    row(71, A::ButtonMode),
    pair(78, "Osc2_Coarse", 120),
    pair(79, "Osc_PWidth"),
    byte(80, "Filter_Distorsion"),
    pair(81, "Dly_Level"), pair(82, "L_Dly_Time"), pair(83, "R_Dly_Time"), pair(84, "L_Dly_Fdbck"),
    pair(85, "R_Dly_Fdbck"), pair(86, "Pan_Position"), pair(87, "Pan_Lfo_Rate"), pair(88, "Pan_Lfo_Amt"),
    pair(89, "Fil_Attack"),
    byte(90, "Lfo1_Sync"), byte(91, "Lfo2_Sync"), byte(92, "Pad_Mode_Sync"), byte(93, "Amp_Limiter"),
    byte(94, "Soft_Filter"), byte(95, "Delay_Cross"),
    row(102, A::ByteFlag, "Delay_Sync"),
    row(103, A::ByteBit, "Amp_Shapes", 0), row(104, A::ByteBit, "Amp_Shapes", 1),
    row(105, A::ByteBit, "Amp_Shapes", 2),
    row(106, A::ByteFlag, "Midi2Velocity_Mode"),
    pair(107, "Gat_Level"), pair(108, "Mod_Level"), pair(110, "Wave_Level"),
    row(109, A::ByteLow2, "mod_dst"),
    row(111, A::LayerActive, nullptr, 0), row(112, A::LayerActive, nullptr, 1),
    row(113, A::LayerActive, nullptr, 2), row(114, A::LayerActive, nullptr, 3),
    pair(115, "Wave_Semitones"), pair(116, "Wave_Finetune"),
    byte(117, "Wave_Kbd_Track"),
    row(118, A::ByteFlag, "Wave_Mode"),
    row(119, A::PadMode),
};

constexpr bool rowsAreWellFormed()
{
    for (const auto& r : kRows)
    {
        const bool needsField = r.action <= A::ByteBit || r.action == A::UnisonSwitch
                                || r.action == A::OctaveShift || r.action == A::ArpeggiatorMode
                                || r.action == A::OscWaveform;
        if (needsField != (r.field >= 0))
            return false;
        if (r.action == A::PairValue && (kLayerFields[r.field].kind != FieldKind::Pair || r.arg == 0))
            return false;
        if (r.action != A::PairValue && r.field >= 0 && kLayerFields[r.field].kind != FieldKind::Byte)
            return false;
    }
    return true;
}
static_assert(rowsAreWellFormed(), "every row names a field of the right kind");
} // namespace controller_table_detail

inline constexpr const auto& kControlRows = controller_table_detail::kRows;

// The host parameter index a row reports for a layer: the pair's value index, the byte's discrete
// index, 329 for the modulation wheel; -1 for rows that report nothing.
constexpr int reportedParameterIndex(const ControlRow& r, int layer)
{
    if (r.action == ControlAction::ModWheel)
        return 329;
    if (r.field < 0 || r.action == ControlAction::OctaveShift)
        return -1;
    const LayerField& f = kLayerFields[r.field];
    if (f.continuousItem >= 0)
        return 74 * layer + 2 * f.continuousItem;
    if (f.discreteItem >= 0)
        return 296 + 40 * layer + f.discreteItem;
    return -1;
}
