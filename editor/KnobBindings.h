#pragma once
// The 38 parameter knobs: which pair of the edited layer each one edits, its host item (−1: the
// modulation-envelope amount, which the host sees as a discrete pair), the index of its aftertouch
// amount and the name its readout shows.

#include "core/bank/ProgramBank.h"

#include <array>

namespace halvexa
{
struct KnobBinding
{
    const char* knobName;
    MorphPair CLayer::*pair;
    int item;
    int aftertouchIndex;
    const char* readoutName;
};

inline const std::array<KnobBinding, 38> knobBindings { {
    { "lfo1RateKnob", &CLayer::Lfo1_Rate, 0, 0, "Lfo1 Period" },
    { "lfo1AmountKnob", &CLayer::Lfo1_Amt, 1, 1, "LFO1 Amount" },
    { "lfo2RateKnob", &CLayer::Lfo2_Rate, 2, 2, "Lfo2/Arp Period" },
    { "lfo2AmountKnob", &CLayer::Lfo2_Amt, 3, 3, "LFO2 Amount" },
    { "modEnvAttackKnob", &CLayer::ModEnv_Attack, 4, 4, "Mod Env Attack Time" },
    { "modEnvDecayKnob", &CLayer::ModEnv_Decay, 5, 5, "Mod Env Decay Time" },
    { "modEnvAmountKnob", &CLayer::ModEnd_Amount, -1, 6, "Mod Env Amount" },
    { "osc1FmKnob", &CLayer::Osc1_FM_Amt, 6, 7, "Osc2->Osc1 FM Amount" },
    { "osc2CoarseKnob", &CLayer::Osc2_Coarse, 7, 8, "Osc2 Coarse" },
    { "osc2FinetuneKnob", &CLayer::Osc2_Finetune, 8, 9, "Osc2 Finetune" },
    { "pulseWidthKnob", &CLayer::Osc_PWidth, 9, 10, "Osc(s) Pulse Width" },
    { "oscMixKnob", &CLayer::Osc_Mix, 10, 11, "Osc(s) Mix" },
    { "ampAttackKnob", &CLayer::Amp_Attack, 11, 12, "Amp Attack Time" },
    { "ampDecayKnob", &CLayer::Amp_Decay, 12, 13, "Amp Decay Time" },
    { "ampSustainKnob", &CLayer::Amp_Sustain, 13, 14, "Amp Sustain Level" },
    { "ampReleaseKnob", &CLayer::Amp_Release, 14, 15, "Amp Release Time" },
    { "ampGainKnob", &CLayer::Amp_Gain, 15, 16, "Amp Gain" },
    { "filterAttackKnob", &CLayer::Fil_Attack, 16, 17, "Flt Attack Time" },
    { "filterDecayKnob", &CLayer::Fil_Decay, 17, 18, "Flt Decay Time" },
    { "filterSustainKnob", &CLayer::Fil_Sustain, 18, 19, "Flt Sustain Level" },
    { "filterReleaseKnob", &CLayer::Fil_Release, 19, 20, "Flt Release Time" },
    { "filterFreqKnob", &CLayer::Fil_Freq, 20, 21, "Flt Freq" },
    { "filterResonanceKnob", &CLayer::Fil_Resonance, 21, 22, "Flt Resonance" },
    { "filterEnvAmountKnob", &CLayer::Fil_Env_Amt, 22, 23, "Flt Env Amount" },
    { "panPositionKnob", &CLayer::Pan_Position, 23, 24, "Pan Position" },
    { "panRateKnob", &CLayer::Pan_Lfo_Rate, 24, 25, "Pan Mod Period" },
    { "panAmountKnob", &CLayer::Pan_Lfo_Amt, 25, 26, "Pan Mod Amount" },
    { "portamentoKnob", &CLayer::Port_Time, 26, 27, "Glide/Portamento" },
    { "delayLevelKnob", &CLayer::Dly_Level, 27, 33, "Dly Level" },
    { "delayLeftTimeKnob", &CLayer::L_Dly_Time, 28, 34, "Left Delay Time" },
    { "delayRightTimeKnob", &CLayer::R_Dly_Time, 29, 35, "Right Delay Time" },
    { "delayLeftFeedbackKnob", &CLayer::L_Dly_Fdbck, 30, 36, "Dly Feedback L" },
    { "delayRightFeedbackKnob", &CLayer::R_Dly_Fdbck, 31, 37, "Dly Feedback R" },
    { "gateLevelKnob", &CLayer::Gat_Level, 32, 28, "Gate Level" },
    { "modLevelKnob", &CLayer::Mod_Level, 33, 29, "Mod Level" },
    { "waveLevelKnob", &CLayer::Wave_Level, 34, 30, "Wave Level" },
    { "waveCoarseKnob", &CLayer::Wave_Semitones, 35, 31, "Wave Coarse" },
    { "waveFinetuneKnob", &CLayer::Wave_Finetune, 36, 32, "Wave Finetune" },
} };
} // namespace halvexa
