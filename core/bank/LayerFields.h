#pragma once
// One table that names every field of CLayer with its place, kind and default, and with the host
// item, aftertouch slot, controller-map key and MIDI-out controller of the fields that have them.
// Host parameters, the MIDI map, section presets, the SysEx mapping, randomise and the editor read
// offsets from here instead of retyping them.

#include "core/bank/ProgramBank.h"

#include <iterator>
#include <cstring>
#include <string_view>

enum class FieldKind : uint8_t
{
    Byte,        // u8
    Pair,        // MorphPair
    Float,       // f32 (renderer state)
    Int32,       // i32 (renderer state)
    ByteArray,   // u8[n]
    SignedArray, // i8[n]
    FloatArray,  // f32[n]
    Text,        // char[32], NUL-padded
    Reserved     // reserved or padding
};

struct LayerField
{
    const char* name;       // member name of CLayer
    uint16_t offset;
    uint16_t size;
    FieldKind kind;
    float defaultValue;     // for pairs the value half; bytes, floats and ints as numbers
    float defaultDepth;     // pairs only
    bool initWrites;        // initLayer writes the default (false: the bytes are kept)
    int8_t continuousItem;  // host item j 0..36, or -1
    int8_t discreteItem;    // host item k 0..39, or -1 (ModEnd_Amount: value 34, depth 35)
    int8_t aftertouchIndex; // slot in Aftertouch_Sense, or -1
    int8_t midiOut;         // controller sent for the value half when "MIDI Out" is on, or -1
    const char* hostName;   // host parameter item name, or nullptr
    const char* key;        // controller-map and section-preset key, or nullptr
};

namespace layer_fields_detail
{
constexpr LayerField pair(const char* n, uint16_t off, float v, float d, int8_t j, int8_t at, int8_t cc,
                          const char* key)
{
    return { n, off, 8, FieldKind::Pair, v, d, true, j, -1, at, cc, n, key };
}
constexpr LayerField discrete(const char* n, uint16_t off, float v, int8_t k, int8_t cc, const char* key,
                              const char* hostName = nullptr)
{
    return { n, off, 1, FieldKind::Byte, v, 0, true, -1, k, -1, cc, hostName ? hostName : n, key };
}
constexpr LayerField plain(const char* n, uint16_t off, uint16_t size, FieldKind kind, float v, bool writes)
{
    return { n, off, size, kind, v, 0, writes, -1, -1, -1, -1, nullptr, nullptr };
}
} // namespace layer_fields_detail

// In offset order; every byte of CLayer belongs to exactly one entry.
namespace layer_fields_detail
{
using K = FieldKind;
inline constexpr LayerField kTable[] = {
        plain("Layer_Active", 0, 1, K::Byte, 0, false),
        plain("pad0", 1, 3, K::Reserved, 0, false),
        pair("Lfo1_Rate", 4, 0, 0, 0, 0, 19, "lfo1_rate"),
        discrete("Lfo1_Waveform", 12, 0, 1, 20, "lfo1_waveform"),
        discrete("Lfo1_Destination", 13, 0, 2, 21, "lfo1_destination"),
        plain("pad1", 14, 2, K::Reserved, 0, false),
        pair("Lfo1_Amt", 16, 0, 0, 1, 1, 22, "lfo1_amount"),
        discrete("Lfo1_Sync", 24, 0, 0, -1, "lfo1_sync"),
        plain("pad2", 25, 3, K::Reserved, 0, false),
        plain("lfo1_value", 28, 4, K::Float, 0, true),
        plain("lfo1_target", 32, 4, K::Float, 0, true),
        plain("lfo1_counter", 36, 4, K::Int32, 0, true),
        pair("Lfo2_Rate", 40, 0, 0, 2, 2, 23, "lfo2_rate"),
        discrete("Lfo2_Arp_Hold", 48, 0, 6, -1, "lfo2_arp_hold"),
        discrete("Lfo2_Arp_Mode", 49, 0, 5, -1, "lfo2_arp_mode"),
        discrete("Lfo2_Destination", 50, 0, 4, 24, "lfo2_destination"),
        plain("pad3", 51, 1, K::Reserved, 0, false),
        pair("Lfo2_Amt", 52, 0, 0, 3, 3, 25, "lfo2_amount"),
        discrete("Lfo2_Sync", 60, 0, 3, -1, "lfo2_sync"),
        plain("pad4", 61, 3, K::Reserved, 0, false),
        plain("lfo2_value", 64, 4, K::Float, 0, true),
        plain("lfo2_counter", 68, 4, K::Int32, 0, true),
        plain("lfo2_arpeggio_step", 72, 4, K::Int32, 0, true),
        plain("lfo2_arpeggio_stage", 76, 4, K::Int32, 0, true),
        pair("ModEnv_Attack", 80, 0, 0, 4, 4, 26, "modenv_attack"),
        pair("ModEnv_Decay", 88, 0, 0, 5, 5, 27, "modenv_decay"),
        discrete("Modenv_Destination", 96, 0, 7, -1, "modenv_destination"),
        plain("pad5", 97, 3, K::Reserved, 0, false),
        // Not a continuous host item: its two halves are the discrete items 34 and 35.
        { "ModEnd_Amount", 100, 8, K::Pair, 0.5f, 0.5f, true, -1, 34, 6, 29, "ModEnd_Amount", "modenv_amount" },
        discrete("Osc1_Waveform", 108, 1, 14, 30, "osc1_waveform"),
        plain("pad6", 109, 3, K::Reserved, 0, false),
        pair("Osc1_FM_Amt", 112, 0, 0, 6, 7, 70, "osc1_fm_amount"),
        discrete("Osc2_Waveform", 120, 2, 15, 31, "osc2_waveform"),
        plain("pad7", 121, 3, K::Reserved, 0, false),
        pair("Osc2_Coarse", 124, 0.5f, 0, 7, 8, 78, "osc2_semitones"),
        pair("Osc2_Finetune", 132, 0.5f, 0, 8, 9, 33, "osc2_finetune"),
        discrete("Osc2_KbdTrack", 140, 1, 16, 34, "osc2_kbd_track"),
        plain("pad8", 141, 3, K::Reserved, 0, false),
        pair("Osc_PWidth", 144, 0, 0, 9, 10, 79, "osc_pulse_width"),
        discrete("Osc_Mode", 152, 0, 18, -1, "osc_mode"),
        plain("pad9", 153, 3, K::Reserved, 0, false),
        pair("Osc_Mix", 156, 0, 0, 10, 11, 8, "osc_mix"),
        pair("Amp_Attack", 164, 0, 0, 11, 12, 73, "amp_attack"),
        pair("Amp_Decay", 172, 0.2f, 0, 12, 13, 36, "amp_decay"),
        pair("Amp_Sustain", 180, 1.0f, 0, 13, 14, 37, "amp_sustain"),
        pair("Amp_Release", 188, 0.2f, 0, 14, 15, 72, "amp_release"),
        pair("Amp_Gain", 196, 1.0f, 0, 15, 16, 7, "amp_gain"),
        discrete("Amp_Limiter", 204, 0, 21, -1, "amp_limiter"),
        plain("pad10", 205, 3, K::Reserved, 0, false),
        pair("Fil_Attack", 208, 0, 0, 16, 17, 38, "filter_attack"),
        pair("Fil_Decay", 216, 0.2f, 0, 17, 18, 39, "filter_decay"),
        pair("Fil_Sustain", 224, 0.5f, 0, 18, 19, 40, "filter_sustain"),
        pair("Fil_Release", 232, 0.2f, 0, 19, 20, 41, "filter_release"),
        discrete("Filter_Type", 240, 0, 23, 44, "filter_type"),
        plain("pad11", 241, 3, K::Reserved, 0, false),
        pair("Fil_Freq", 244, 1.0f, 0, 20, 21, 74, "filter_freq"),
        pair("Fil_Resonance", 252, 0, 0, 21, 22, 42, "filter_resonance"),
        pair("Fil_Env_Amt", 260, 0, 0, 22, 23, 43, "filter_env_amount"),
        discrete("Filter_Velocity", 268, 0, 24, 45, "filter_velocity"),
        discrete("Filter_Kbd_Track", 269, 0, 25, 46, "filter_kbd_track"),
        discrete("Filter_Distorsion", 270, 0, 26, 80, "filter_distortion"),
        plain("pad12", 271, 1, K::Reserved, 0, false),
        pair("Pan_Position", 272, 0.5f, 0, 23, 24, -1, "pan_position"),
        pair("Pan_Lfo_Rate", 280, 0.5f, 0, 24, 25, -1, "pan_mod_rate"),
        pair("Pan_Lfo_Amt", 288, 0, 0, 25, 26, -1, "pan_mod_amount"),
        plain("Pan_Phase", 296, 4, K::Float, 0, true),
        plain("pan_follower", 300, 4, K::Float, 1.0f, true),
        discrete("Pad_Mode_Sync", 304, 1, 19, -1, "pan_mod_sync"),
        plain("pan_reset", 305, 1, K::Byte, 0, true),
        discrete("Misc_Unison", 306, 0, 8, 16, "misc_unison"),
        discrete("Misc_Playmode", 307, 2, 9, 15, "misc_playmode"),
        pair("Port_Time", 308, 0, 0, 26, 27, 5, "misc_portamento"),
        discrete("Misc_Portamento_Auto", 316, 0, 10, 65, "misc_portamento_auto"),
        discrete("Misc_Wheel_Mode", 317, 0, 11, -1, "misc_wheel_mode"),
        discrete("Octave_Shift", 318, 2, 13, 17, "misc_oct_shift"),
        plain("Bend_Range_Up", 319, 1, K::Byte, 2, true),
        pair("Dly_Level", 320, 0, 0, 27, 33, -1, "delay.level"),
        pair("L_Dly_Time", 328, 0.15f, 0, 28, 34, -1, "delay.l"),
        pair("R_Dly_Time", 336, 0.2f, 0, 29, 35, -1, "delay.r"),
        pair("L_Dly_Fdbck", 344, 0.25f, 0, 30, 36, -1, "delay.feedback_l"),
        pair("R_Dly_Fdbck", 352, 0.25f, 0, 31, 37, -1, "delay.feedback_r"),
        discrete("Delay_Cross", 360, 1, 28, -1, "delay.cross"),
        discrete("Delay_Sync", 361, 1, 27, -1, "delay.sync"),
        plain("Last_Note", 362, 1, K::Byte, 0, false),
        plain("gate", 363, 32, K::ByteArray, 0, true),
        plain("pad13", 395, 1, K::Reserved, 0, false),
        pair("Gat_Level", 396, 0, 0, 32, 28, -1, "gate_level"),
        discrete("Midi2Velocity_Mode", 404, 0, 12, -1, "midi_to_velocity_swap"),
        discrete("Amp_Shapes", 405, 0, 20, -1, "amp_shapes"),
        discrete("mod_dst", 406, 0, 29, -1, "mod_dst", "Modenv_Destination"),
        plain("pad14", 407, 1, K::Reserved, 0, false),
        plain("mod_values", 408, 128, K::FloatArray, 0, true),
        pair("Mod_Level", 536, 0.5f, 0, 33, 29, -1, "mod_level"),
        pair("Wave_Level", 544, 0.5f, 0, 34, 30, -1, "wave_level"),
        pair("Wave_Semitones", 552, 0.5f, 0, 35, 31, -1, "wave_semitones"),
        pair("Wave_Finetune", 560, 0.5f, 0, 36, 32, -1, "wave_finetune"),
        discrete("Wave_Kbd_Track", 568, 1, 31, -1, "wave_kbd_track"),
        plain("wave_bank_name", 569, 32, K::Text, 0, true),
        plain("wave_name", 601, 32, K::Text, 0, true),
        discrete("Osc_Enable", 633, 1, 17, -1, "osc_enable"),
        discrete("Wave_Mode", 634, 0, 30, -1, "wave_mode"),
        plain("Bend_Range_Down", 635, 1, K::Byte, 0, true),
        discrete("Soft_Filter", 636, 0, 22, -1, "misc_softfilter"),
        plain("padmode", 637, 1, K::Byte, 0, true),
        plain("Aftertouch_Sense", 638, 38, K::SignedArray, 0, true),
        plain("Aftertouch_Source", 676, 1, K::Byte, 0, false),
        plain("Filter_Model", 677, 1, K::Byte, 2, true),
        plain("Key_Split", 678, 1, K::Byte, 0, false),
        plain("Key_Low", 679, 1, K::Byte, 0, false),
        plain("Key_High", 680, 1, K::Byte, 0, false),
        plain("Gate_Speed", 681, 1, K::Byte, 0, false),
        plain("reserved", 682, 312, K::Reserved, 0, true),
        plain("pad15", 994, 2, K::Reserved, 0, false),
};
} // namespace layer_fields_detail

inline constexpr const auto& kLayerFields = layer_fields_detail::kTable;
constexpr int kNumLayerFields = int(std::size(layer_fields_detail::kTable));

// The table covers the record exactly, in offset order.
constexpr bool layerFieldsTile()
{
    uint32_t next = 0;
    for (const auto& f : kLayerFields)
    {
        if (f.offset != next)
            return false;
        next += f.size;
    }
    return next == sizeof(CLayer);
}
static_assert(layerFieldsTile(), "kLayerFields must cover every byte of CLayer once");

constexpr int countLayerFields(FieldKind kind)
{
    int n = 0;
    for (const auto& f : kLayerFields)
        n += f.kind == kind ? 1 : 0;
    return n;
}
static_assert(countLayerFields(FieldKind::Pair) == kNumMorphPairs);

// The index into kLayerFields of the field with this member name, -1 when there is none; usable in
// constant expressions, so tables of fields by name are checked when they compile.
constexpr int layerFieldIndex(std::string_view name)
{
    for (int i = 0; i < kNumLayerFields; ++i)
        if (std::string_view(kLayerFields[i].name) == name)
            return i;
    return -1;
}

// Looks a field up by its member name; nullptr when there is none.
const LayerField* findLayerField(std::string_view name);

// The field behind continuous host item j (0..36) or discrete host item k (0..33), nullptr when the
// item has no field of its own (pitch bend, mod wheel, reserved) or is out of range.
const LayerField* fieldForContinuousItem(int j);
const LayerField* fieldForDiscreteItem(int k);
// The pair whose Aftertouch_Sense slot is i (0..37).
const LayerField* fieldForAftertouchIndex(int i);

inline uint8_t* fieldBytes(CLayer& layer, const LayerField& f)
{
    return reinterpret_cast<uint8_t*>(&layer) + f.offset;
}
inline const uint8_t* fieldBytes(const CLayer& layer, const LayerField& f)
{
    return reinterpret_cast<const uint8_t*>(&layer) + f.offset;
}
inline MorphPair& pairField(CLayer& layer, const LayerField& f)
{
    return *reinterpret_cast<MorphPair*>(fieldBytes(layer, f));
}
inline const MorphPair& pairField(const CLayer& layer, const LayerField& f)
{
    return *reinterpret_cast<const MorphPair*>(fieldBytes(layer, f));
}
