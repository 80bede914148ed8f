#pragma once
// The built-in names of the MIDI controller map: every control and panel button that a controller
// can drive, with its default controller number, which is also its id. The spellings are those of
// map files written by other installations and must stay as they are. "misc_unison" once also
// stood for id 16, but its later entry (50) won, so id 16 has no name and is never written.

#include <iterator>

struct MidiMapName
{
    const char* name;
    int id;
};

// In ascending id order (the order of the attributes in a map file).
inline constexpr MidiMapName kMidiControlNames[] = {
    { "mod_wheel", 1 },
    { "misc_portamento", 5 },
    { "amp_gain", 7 },
    { "osc_mix", 8 },
    { "user_morph_assign", 14 },
    { "misc_playmode", 15 },
    { "misc_oct_shift", 17 },
    { "misc_wheel_mode", 18 },
    { "lfo1_rate", 19 },
    { "lfo1_waveform", 20 },
    { "lfo1_destination", 21 },
    { "lfo1_amount", 22 },
    { "lfo2_rate", 23 },
    { "layer_to_apply_midi_cc_1", 24 },
    { "lfo2_amount", 25 },
    { "modenv_attack", 26 },
    { "modenv_decay", 27 },
    { "modenv_destination", 28 },
    { "modenv_amount", 29 },
    { "osc1_waveform", 30 },
    { "osc2_waveform", 31 },
    { "osc2_finetune", 33 },
    { "osc2_kbd_track", 34 },
    { "osc_mode", 35 },
    { "amp_decay", 36 },
    { "amp_sustain", 37 },
    { "filter_decay", 39 },
    { "filter_sustain", 40 },
    { "filter_release", 41 },
    { "filter_resonance", 42 },
    { "filter_env_amount", 43 },
    { "filter_type", 44 },
    { "filter_velocity", 45 },
    { "filter_kbd_track", 46 },
    { "layer_to_apply_midi_cc_2", 47 },
    { "layer_to_apply_midi_cc_3", 48 },
    { "osc_enable", 49 },
    { "misc_unison", 50 },
    { "misc_portamento_auto", 65 },
    { "osc1_fm_amount", 70 },
    { "click_style_midi_cc", 71 },
    { "amp_release", 72 },
    { "amp_attack", 73 },
    { "filter_freq", 74 },
    { "osc2_semitones", 78 },
    { "osc_pulse_width", 79 },
    { "filter_distortion", 80 },
    { "delay.level", 81 },
    { "delay.l", 82 },
    { "delay.r", 83 },
    { "delay.feedback_l", 84 },
    { "delay.feedback_r", 85 },
    { "pan_position", 86 },
    { "pan_mod_rate", 87 },
    { "pan_mod_amount", 88 },
    { "filter_attack", 89 },
    { "lfo1_sync", 90 },
    { "lfo2_sync", 91 },
    { "pan_mod_sync", 92 },
    { "amp_limiter", 93 },
    { "misc_softfilter", 94 },
    { "delay.cross", 95 },
    { "delay.sync", 102 },
    { "amp_shapes_1", 103 },
    { "amp_shapes_2", 104 },
    { "amp_shapes_3", 105 },
    { "midi_to_velocity_swap", 106 },
    { "gate_level", 107 },
    { "mod_level", 108 },
    { "mod_dst", 109 },
    { "wave_level", 110 },
    { "layer_0_active", 111 },
    { "layer_1_active", 112 },
    { "layer_2_active", 113 },
    { "layer_3_active", 114 },
    { "wave_semitones", 115 },
    { "wave_finetune", 116 },
    { "wave_kbd_track", 117 },
    { "wave_mode", 118 },
    { "padmode", 119 },
};

// The panel buttons a controller presses in CC button mode, ids 14..45.
inline constexpr MidiMapName kMidiButtonNames[] = {
    { "button_assign_morgh", 14 },
    { "button_lfo1_wave_form", 15 },
    { "button_lfo1_destination", 16 },
    { "button_lfo2_arp", 17 },
    { "button_lfo2_destination", 18 },
    { "button_modenv_dest", 19 },
    { "button_osc1_waveform", 20 },
    { "button_osc2_waveform", 21 },
    { "button_amp_limiter", 22 },
    { "button_osc2_kbd_key_track", 23 },
    { "button_osc2_mode", 24 },
    { "button_filter_type_left", 25 },
    { "button_filter_type_rigth", 26 },
    { "button_filter_velocity", 27 },
    { "button_filter_kbd_key_track", 28 },
    { "button_filter_distortion", 29 },
    { "button_wave_key_track", 30 },
    { "button_octave_shift_left", 31 },
    { "button_octave_shift_rigth", 32 },
    { "button_wheel_mode", 33 },
    { "button_program_up", 34 },
    { "button_program_down", 35 },
    { "button_poly_mono_legato", 36 },
    { "button_portamen_auto", 37 },
    { "button_program_1", 40 },
    { "button_program_2", 41 },
    { "button_program_3", 42 },
    { "button_program_4", 43 },
    { "button_phaser_chorus", 44 },
    { "button_phs_chr", 45 },
};

constexpr int kNumMidiControlNames = int(std::size(kMidiControlNames));
constexpr int kNumMidiButtonNames = int(std::size(kMidiButtonNames));
static_assert(kNumMidiControlNames == 80 && kNumMidiButtonNames == 30);

constexpr bool midiMapIdsAscend(const MidiMapName* names, int count)
{
    for (int i = 1; i < count; ++i)
        if (names[i].id <= names[i - 1].id)
            return false;
    return true;
}
static_assert(midiMapIdsAscend(kMidiControlNames, kNumMidiControlNames), "control ids must ascend");
static_assert(midiMapIdsAscend(kMidiButtonNames, kNumMidiButtonNames), "button ids must ascend");
