/*
 * Builds the key table for each of the eleven section-preset kinds and gives each kind's class its
 * kind number and table. Each row pairs a preset key with the name of a layer field. A
 * compile-time check walks every table against kLayerFields, so a row naming no field, or a field
 * kind a preset cannot hold, stops the build. createSectionPreset turns a kind number back into
 * the class that its constructor numbers the same way. Only WAVE_GATE adds behaviour: a paste
 * followed by a wave reload.
 */
#include "patches/SectionPresetKinds.h"

#include <iterator>
#include <string_view>

namespace
{
// An index rather than a pointer: GCC's UBSan instrumentation makes a pointer's comparison with
// nullptr non-constant, which would break the static_assert below in sanitizer builds.
constexpr int layerFieldIndex(std::string_view name)
{
    // The position is counted beside the range-for, so the result is the index of the first field
    // whose name is equal. For example, a name matching the third entry gives 2.
    int i = 0;
    for (const auto& f : kLayerFields)
    {
        if (name == f.name)
            return i;
        ++i;
    }
    // No field has this name; rowsNameFields treats the -1 as a failed row.
    return -1;
}

// Every row names a field of the layer table whose kind a preset can hold.
template <size_t N>
constexpr bool rowsNameFields(const PresetKey (&rows)[N])
{
    for (const auto& row : rows)
    {
        // A misspelled field name gives -1 here and so fails the static_assert. The mistake is
        // caught at compile time, not when a preset is loaded.
        const int i = layerFieldIndex(row.field);
        if (i < 0)
            return false;
        const FieldKind kind = kLayerFields[static_cast<size_t>(i)].kind;
        // Reserved and SignedArray fields are refused even when the name exists, so every table
        // holds only kinds a preset can carry.
        if (kind == FieldKind::Reserved || kind == FieldKind::SignedArray)
            return false;
    }
    return true;
}

// N is deduced from the array's type, so adding or removing a row needs no count kept by hand.
template <size_t N>
constexpr PresetKeyTable table(const PresetKey (&rows)[N])
{
    return { rows, N };
}

// Each kind's keys in the order they are written; the odd spellings are the files'.
constexpr PresetKey kLfo1[] = {
    { "lfo1_rate", "Lfo1_Rate" },       { "lfo1_waveform", "Lfo1_Waveform" }, { "lfo1_destination", "Lfo1_Destination" },
    { "lfo1_amount", "Lfo1_Amt" },      { "lfo1_sync", "Lfo1_Sync" },         { "lfo1_value", "lfo1_value" },
    { "lfo1_target", "lfo1_target" },
};
// Rows are written in this order, which may differ from the order of the fields in the layer
// table.
constexpr PresetKey kLfo2[] = {
    { "lfo2_rate", "Lfo2_Rate" },
    { "lfo2_destination", "Lfo2_Destination" },
    { "lfo2_amount", "Lfo2_Amt" },
    { "lfo2_sync", "Lfo2_Sync" },
    { "lfo2_arpeggio_step", "lfo2_arpeggio_step" },
    { "lfo2_arpeggio_stage", "lfo2_arpeggio_stage" },
    { "lfo2_arp_hold", "Lfo2_Arp_Hold" },
    { "lfo2_arp_mode", "Lfo2_Arp_Mode" },
};
constexpr PresetKey kMod[] = {
    { "modenv_attack", "ModEnv_Attack" },
    { "modenv_decay", "ModEnv_Decay" },
    { "modenv_destination", "Modenv_Destination" },
    { "modenv_amount", "ModEnd_Amount" },
};
constexpr PresetKey kOsc[] = {
    { "osc1_waveform", "Osc1_Waveform" },   { "osc1_fm_amount", "Osc1_FM_Amt" }, { "osc2_waveform", "Osc2_Waveform" },
    { "osc2_semitones", "Osc2_Coarse" },    { "osc2_finetune", "Osc2_Finetune" }, { "osc2_kbd_track", "Osc2_KbdTrack" },
    { "osc_pulse_width", "Osc_PWidth" },    { "osc_mode", "Osc_Mode" },          { "osc_mix", "Osc_Mix" },
};
constexpr PresetKey kPan[] = {
    { "pan_position", "Pan_Position" },   { "pan_mod_rate", "Pan_Lfo_Rate" }, { "pan_mod_amount", "Pan_Lfo_Amt" },
    { "pan_follower", "pan_follower" },   { "pan_mod_sync", "Pad_Mode_Sync" }, { "pan_reset", "pan_reset" },
};
constexpr PresetKey kAmp[] = {
    { "amp_attack", "Amp_Attack" },   { "amp_decay", "Amp_Decay" },     { "amp_sustain", "Amp_Sustain" },
    { "amp_release", "Amp_Release" }, { "amp_gain", "Amp_Gain" },       { "amp_limiter", "Amp_Limiter" },
    { "amp_shapes", "Amp_Shapes" },
};
constexpr PresetKey kFilter[] = {
    { "filter_attack", "Fil_Attack" },
    { "filter_decay", "Fil_Decay" },
    { "filter_sustain", "Fil_Sustain" },
    { "filter_release", "Fil_Release" },
    { "filter_freq", "Fil_Freq" },
    { "filter_resonance", "Fil_Resonance" },
    { "filter_env_amount", "Fil_Env_Amt" },
    { "filter_type", "Filter_Type" },
    { "filter_velocity", "Filter_Velocity" },
    { "filter_kbd_track", "Filter_Kbd_Track" },
    { "filter_distortion", "Filter_Distorsion" },
    { "misc_softfilter", "Soft_Filter" },
};
// The delay's keys carry no section prefix; "l" and "r" are the delay times.
constexpr PresetKey kDelay[] = {
    { "level", "Dly_Level" },           { "l", "L_Dly_Time" },          { "r", "R_Dly_Time" },
    { "feedback_l", "L_Dly_Fdbck" },    { "feedback_r", "R_Dly_Fdbck" }, { "cross", "Delay_Cross" },
    { "sync", "Delay_Sync" },
};
constexpr PresetKey kGate[] = {
    { "gate_level", "Gat_Level" },
    { "gate", "gate" },  // gate0 .. gate31
};
constexpr PresetKey kModGate[] = {
    { "mod_level", "Mod_Level" },
    { "mod_dst", "mod_dst" },
    { "mod_values", "mod_values" },  // mod_values0 .. mod_values31
};
constexpr PresetKey kWaveGate[] = {
    { "wave_level", "Wave_Level" },         { "wave_semitones", "Wave_Semitones" }, { "wave_finetune", "Wave_Finetune" },
    { "wave_kbd_track", "Wave_Kbd_Track" }, { "wave_bank_name", "wave_bank_name" }, { "wave_name", "wave_name" },
    { "wave_mode", "Wave_Mode" },           { "padmode", "padmode" },
};

// All eleven tables are checked together; any one bad row makes the whole expression false at
// compile time.
static_assert(rowsNameFields(kLfo1) && rowsNameFields(kLfo2) && rowsNameFields(kMod) && rowsNameFields(kOsc)
              && rowsNameFields(kPan) && rowsNameFields(kAmp) && rowsNameFields(kFilter) && rowsNameFields(kDelay)
              && rowsNameFields(kGate) && rowsNameFields(kModGate) && rowsNameFields(kWaveGate));
} // namespace

// Each constructor's number must match its case in createSectionPreset (0..10) so that a kind
// number and its class agree.
LFO1::LFO1() : AbstractPreset(0, table(kLfo1)) {}
LFO2::LFO2() : AbstractPreset(1, table(kLfo2)) {}
MOD::MOD() : AbstractPreset(2, table(kMod)) {}
OSC::OSC() : AbstractPreset(3, table(kOsc)) {}
PAN::PAN() : AbstractPreset(4, table(kPan)) {}
AMP::AMP() : AbstractPreset(5, table(kAmp)) {}
FILTER::FILTER() : AbstractPreset(6, table(kFilter)) {}
DELAY::DELAY() : AbstractPreset(7, table(kDelay)) {}
GATE::GATE() : AbstractPreset(8, table(kGate)) {}
MOD_GATE::MOD_GATE() : AbstractPreset(9, table(kModGate)) {}
WAVE_GATE::WAVE_GATE() : AbstractPreset(10, table(kWaveGate)) {}

void WAVE_GATE::pasteToLayer(PresetTarget& target, int layer) const
{
    // A layer outside 0..kNumLayers-1 returns before anything is pasted, so neither the layer nor
    // the loaded waves change.
    if (layer < 0 || layer >= kNumLayers)
        return;
    // The base paste writes the wave-bank and wave names first. The reload must come after it, or
    // the waves of the old names would be loaded.
    AbstractPreset::pasteToLayer(target, layer);
    target.loadProgramWaves();
}

std::unique_ptr<AbstractPreset> createSectionPreset(int kind)
{
    // The case numbers mirror the constructors above and stay below kNumPresetKinds, which is 11.
    switch (kind)
    {
        case 0: return std::make_unique<LFO1>();
        case 1: return std::make_unique<LFO2>();
        case 2: return std::make_unique<MOD>();
        case 3: return std::make_unique<OSC>();
        case 4: return std::make_unique<PAN>();
        case 5: return std::make_unique<AMP>();
        case 6: return std::make_unique<FILTER>();
        case 7: return std::make_unique<DELAY>();
        case 8: return std::make_unique<GATE>();
        case 9: return std::make_unique<MOD_GATE>();
        case 10: return std::make_unique<WAVE_GATE>();
        // Any other number, such as -1 or 11, gives null, which the caller has to check.
        default: return nullptr;
    }
}
