#pragma once
// The 38 parameter knobs: which pair of the edited layer each one edits, its host item, the name
// its readout shows and the rule of its value readout. The host indices and the aftertouch slot
// come from the processor's parameter table and the layer field table, so no index or offset is
// typed here a second time; the checks below hold the member names to those tables.

#include "core/bank/LayerFields.h"
#include "core/bank/ProgramBank.h"
#include "processor/HostParameterTable.h"

#include <array>

namespace halvexa
{
// How a knob's value readout turns its pair into a text.
enum class ReadoutRule : uint8_t
{
    percent,         // the knob's value in percent
    invertedPercent, // (1 - edited half) in percent
    period,          // LFO period of the shown pair under the row's sync flag, in Hz or ticks
    lfo2Amount,      // percent, or octaves while the second LFO runs as the arpeggiator
    seconds,         // envelope time of the edited half
    bipolar,         // shown pair, -100..100 %
    fmOrTune,        // FM amount in percent, or the tune of oscillator 1 in semitones
    coarse,          // oscillator 2: semitones, noise colour or sync wave
    fine,            // edited half in semitones around the centre
    mix,             // the two oscillators' shares
    pan,             // -1..1
    delayTime,       // delay length in seconds or ticks
    waveCoarse       // semitones of the wave oscillator
};

// The host item of the modulation-envelope amount, which the host sees as the discrete pair 34/35
// rather than as a continuous item.
constexpr int kModEnvAmountItem = 34;

namespace knob_binding_detail
{
// The host parameter of a (layer, item) value half: continuous item j, or the discrete
// modulation-envelope amount for item -1.
constexpr int valueIndex(int item, int layer)
{
    return item >= 0 ? hostParameterIndex(layer, item, false) : hostParameterIndex(layer, kModEnvAmountItem, true);
}
// Its depth (sensitivity) half: the next index in both layouts.
constexpr int senseIndex(int item, int layer)
{
    const int v = valueIndex(item, layer);
    return v < 0 ? -1 : v + 1;
}

// The aftertouch slot of the layer field that the host table puts at the item's value half.
constexpr int aftertouchIndexOf(int item)
{
    const auto& p = kHostParameters[size_t(valueIndex(item, 0))];
    for (const auto& f : kLayerFields)
        if (f.kind == FieldKind::Pair && f.offset == p.offset)
            return f.aftertouchIndex;
    return -1;
}
} // namespace knob_binding_detail

struct KnobBinding
{
    const char* knobName;
    MorphPair CLayer::*pair;
    int item;                     // continuous host item j, or -1 for the modulation-envelope amount
    int aftertouchIndex;          // slot of the layer's Aftertouch_Sense that the knob's amount edits
    const char* readoutName;      // the plain name; some rows choose another from the layer
    ReadoutRule rule;
    uint8_t CLayer::*syncFlag;    // the period rule's sync byte, else null

    // Host parameter of the value half, and of the sensitivity half, on a layer.
    constexpr int valueIndex(int layer) const { return knob_binding_detail::valueIndex(item, layer); }
    constexpr int senseIndex(int layer) const { return knob_binding_detail::senseIndex(item, layer); }
    // Only knobs with a continuous host item announce their touches as gestures.
    constexpr bool hasGestures() const { return item >= 0; }
};

namespace knob_binding_detail
{
constexpr KnobBinding knob(const char* name, MorphPair CLayer::*pair, int item, const char* readoutName,
                           ReadoutRule rule, uint8_t CLayer::*syncFlag = nullptr)
{
    return { name, pair, item, aftertouchIndexOf(item), readoutName, rule, syncFlag };
}
} // namespace knob_binding_detail

inline constexpr std::array<KnobBinding, 38> knobBindings = [] {
    using knob_binding_detail::knob;
    using R = ReadoutRule;
    return std::array<KnobBinding, 38> { {
        knob("lfo1RateKnob", &CLayer::Lfo1_Rate, 0, "Lfo1 Period", R::period, &CLayer::Lfo1_Sync),
        knob("lfo1AmountKnob", &CLayer::Lfo1_Amt, 1, "LFO1 Amount", R::percent),
        knob("lfo2RateKnob", &CLayer::Lfo2_Rate, 2, "Lfo2/Arp Period", R::period, &CLayer::Lfo2_Sync),
        knob("lfo2AmountKnob", &CLayer::Lfo2_Amt, 3, "LFO2 Amount", R::lfo2Amount),
        knob("modEnvAttackKnob", &CLayer::ModEnv_Attack, 4, "Mod Env Attack Time", R::seconds),
        knob("modEnvDecayKnob", &CLayer::ModEnv_Decay, 5, "Mod Env Decay Time", R::seconds),
        knob("modEnvAmountKnob", &CLayer::ModEnd_Amount, -1, "Mod Env Amount", R::bipolar),
        knob("osc1FmKnob", &CLayer::Osc1_FM_Amt, 6, "Osc2->Osc1 FM Amount", R::fmOrTune),
        knob("osc2CoarseKnob", &CLayer::Osc2_Coarse, 7, "Osc2 Coarse", R::coarse),
        knob("osc2FinetuneKnob", &CLayer::Osc2_Finetune, 8, "Osc2 Finetune", R::fine),
        knob("pulseWidthKnob", &CLayer::Osc_PWidth, 9, "Osc(s) Pulse Width", R::invertedPercent),
        knob("oscMixKnob", &CLayer::Osc_Mix, 10, "Osc(s) Mix", R::mix),
        knob("ampAttackKnob", &CLayer::Amp_Attack, 11, "Amp Attack Time", R::seconds),
        knob("ampDecayKnob", &CLayer::Amp_Decay, 12, "Amp Decay Time", R::seconds),
        knob("ampSustainKnob", &CLayer::Amp_Sustain, 13, "Amp Sustain Level", R::percent),
        knob("ampReleaseKnob", &CLayer::Amp_Release, 14, "Amp Release Time", R::seconds),
        knob("ampGainKnob", &CLayer::Amp_Gain, 15, "Amp Gain", R::percent),
        knob("filterAttackKnob", &CLayer::Fil_Attack, 16, "Flt Attack Time", R::seconds),
        knob("filterDecayKnob", &CLayer::Fil_Decay, 17, "Flt Decay Time", R::seconds),
        knob("filterSustainKnob", &CLayer::Fil_Sustain, 18, "Flt Sustain Level", R::percent),
        knob("filterReleaseKnob", &CLayer::Fil_Release, 19, "Flt Release Time", R::seconds),
        knob("filterFreqKnob", &CLayer::Fil_Freq, 20, "Flt Freq", R::percent),
        knob("filterResonanceKnob", &CLayer::Fil_Resonance, 21, "Flt Resonance", R::percent),
        knob("filterEnvAmountKnob", &CLayer::Fil_Env_Amt, 22, "Flt Env Amount", R::percent),
        knob("panPositionKnob", &CLayer::Pan_Position, 23, "Pan Position", R::pan),
        knob("panRateKnob", &CLayer::Pan_Lfo_Rate, 24, "Pan Mod Period", R::period, &CLayer::Pad_Mode_Sync),
        knob("panAmountKnob", &CLayer::Pan_Lfo_Amt, 25, "Pan Mod Amount", R::percent),
        knob("portamentoKnob", &CLayer::Port_Time, 26, "Glide/Portamento", R::percent),
        knob("delayLevelKnob", &CLayer::Dly_Level, 27, "Dly Level", R::percent),
        knob("delayLeftTimeKnob", &CLayer::L_Dly_Time, 28, "Left Delay Time", R::delayTime),
        knob("delayRightTimeKnob", &CLayer::R_Dly_Time, 29, "Right Delay Time", R::delayTime),
        knob("delayLeftFeedbackKnob", &CLayer::L_Dly_Fdbck, 30, "Dly Feedback L", R::percent),
        knob("delayRightFeedbackKnob", &CLayer::R_Dly_Fdbck, 31, "Dly Feedback R", R::percent),
        knob("gateLevelKnob", &CLayer::Gat_Level, 32, "Gate Level", R::percent),
        knob("modLevelKnob", &CLayer::Mod_Level, 33, "Mod Level", R::percent),
        knob("waveLevelKnob", &CLayer::Wave_Level, 34, "Wave Level", R::percent),
        knob("waveCoarseKnob", &CLayer::Wave_Semitones, 35, "Wave Coarse", R::waveCoarse),
        knob("waveFinetuneKnob", &CLayer::Wave_Finetune, 36, "Wave Finetune", R::fine),
    } };
}();

namespace knob_binding_detail
{
// Every knob's two host parameters, on every layer, are the value and depth halves of one pair of
// that layer, and every knob has an aftertouch slot; the items cover the 37 continuous items once.
constexpr bool bindingsAgreeWithHostTable()
{
    bool itemSeen[kNumContinuousItems] {};
    int withoutItem = 0;
    for (const auto& b : knobBindings)
    {
        if (b.aftertouchIndex < 0 || b.aftertouchIndex >= kNumMorphPairs)
            return false;
        if (b.item < 0)
            ++withoutItem;
        else if (b.item >= kNumContinuousItems || itemSeen[b.item])
            return false;
        else
            itemSeen[b.item] = true;
        for (int layer = 0; layer < kNumLayers; ++layer)
        {
            const auto& v = kHostParameters[size_t(b.valueIndex(layer))];
            const auto& s = kHostParameters[size_t(b.senseIndex(layer))];
            if (v.slot != HostSlot::PairValue || s.slot != HostSlot::PairDepth || v.offset != s.offset
                || v.layer != layer || s.layer != layer)
                return false;
        }
    }
    return withoutItem == 1;
}
static_assert(bindingsAgreeWithHostTable());
static_assert(knobBindings[21].valueIndex(2) == 188 && knobBindings[6].senseIndex(1) == 371);
} // namespace knob_binding_detail
} // namespace halvexa
