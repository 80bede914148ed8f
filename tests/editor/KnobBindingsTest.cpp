// The knob binding table against the processor's parameter table and the layer field table: every
// knob's pair, host indices and aftertouch slot agree, and every knob exists in the editor.

#include "editor/KnobBindings.h"

#include "editor/EditorLayout.h"
#include "core/bank/LayerFields.h"
#include "processor/HostParameterTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The byte offset in CLayer of the pair a member pointer names.
size_t offsetOfPair(MorphPair CLayer::*pair)
{
    // Cross-checks halvexa::knobBindings three ways. First against a literal table of knob name,
    // layer-field name, host item and aftertouch slot; then against kHostParameters through each
    // binding's value and sense indices for every layer; then against the editor layout's
    // controls. Pairs are matched by byte offset: offsetOfPair measures a member pointer on one
    // static value-initialised CLayer, and fieldAt looks that offset up in kLayerFields. A binding
    // and a field therefore agree only when they name the very same member.
    static CLayer probe {};
    // The offset is the byte distance from the object's start to the member, so it is the same for
    // every CLayer and comparable with LayerField::offset.
    return size_t(reinterpret_cast<const char*>(&(probe.*pair)) - reinterpret_cast<const char*>(&probe));
}

const LayerField* fieldAt(size_t offset)
{
    // A linear search that returns the first field at that offset; nullptr when none starts there,
    // which the test turns into an ASSERT failure.
    for (const auto& f : kLayerFields)
        if (f.offset == offset)
            return &f;
    return nullptr;
}
} // namespace

TEST(KnobBindings, EveryRowNamesTheKnobPairItemAndAftertouchSlot)
{
    // Rows are compared with knobBindings by position, so they must stay in binding order.
    // Aftertouch slots follow item order until the delay knobs (item 27 takes slot 33), and the
    // gate, mod and wave knobs (items 32 to 36) then take slots 28 to 32.
    struct Row { const char* knob; const char* pair; int item; int aftertouch; };
    // Knob, CLayer pair, host item (-1: the discrete modulation-envelope amount), aftertouch slot.
    const Row rows[] = {
        { "lfo1RateKnob", "Lfo1_Rate", 0, 0 },           { "lfo1AmountKnob", "Lfo1_Amt", 1, 1 },
        { "lfo2RateKnob", "Lfo2_Rate", 2, 2 },           { "lfo2AmountKnob", "Lfo2_Amt", 3, 3 },
        { "modEnvAttackKnob", "ModEnv_Attack", 4, 4 },   { "modEnvDecayKnob", "ModEnv_Decay", 5, 5 },
        { "modEnvAmountKnob", "ModEnd_Amount", -1, 6 },  { "osc1FmKnob", "Osc1_FM_Amt", 6, 7 },
        { "osc2CoarseKnob", "Osc2_Coarse", 7, 8 },       { "osc2FinetuneKnob", "Osc2_Finetune", 8, 9 },
        { "pulseWidthKnob", "Osc_PWidth", 9, 10 },       { "oscMixKnob", "Osc_Mix", 10, 11 },
        { "ampAttackKnob", "Amp_Attack", 11, 12 },       { "ampDecayKnob", "Amp_Decay", 12, 13 },
        { "ampSustainKnob", "Amp_Sustain", 13, 14 },     { "ampReleaseKnob", "Amp_Release", 14, 15 },
        { "ampGainKnob", "Amp_Gain", 15, 16 },           { "filterAttackKnob", "Fil_Attack", 16, 17 },
        { "filterDecayKnob", "Fil_Decay", 17, 18 },      { "filterSustainKnob", "Fil_Sustain", 18, 19 },
        { "filterReleaseKnob", "Fil_Release", 19, 20 },  { "filterFreqKnob", "Fil_Freq", 20, 21 },
        { "filterResonanceKnob", "Fil_Resonance", 21, 22 }, { "filterEnvAmountKnob", "Fil_Env_Amt", 22, 23 },
        { "panPositionKnob", "Pan_Position", 23, 24 },   { "panRateKnob", "Pan_Lfo_Rate", 24, 25 },
        { "panAmountKnob", "Pan_Lfo_Amt", 25, 26 },      { "portamentoKnob", "Port_Time", 26, 27 },
        { "delayLevelKnob", "Dly_Level", 27, 33 },       { "delayLeftTimeKnob", "L_Dly_Time", 28, 34 },
        { "delayRightTimeKnob", "R_Dly_Time", 29, 35 },  { "delayLeftFeedbackKnob", "L_Dly_Fdbck", 30, 36 },
        { "delayRightFeedbackKnob", "R_Dly_Fdbck", 31, 37 }, { "gateLevelKnob", "Gat_Level", 32, 28 },
        { "modLevelKnob", "Mod_Level", 33, 29 },         { "waveLevelKnob", "Wave_Level", 34, 30 },
        { "waveCoarseKnob", "Wave_Semitones", 35, 31 },  { "waveFinetuneKnob", "Wave_Finetune", 36, 32 },
    };
    // Stops the test before either array is indexed past its end when the counts differ.
    ASSERT_EQ(std::size(rows), halvexa::knobBindings.size());
    std::set<int> slots;
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const auto& b = halvexa::knobBindings[i];
        const auto& r = rows[i];
        SCOPED_TRACE(r.knob);
        EXPECT_STREQ(b.knobName, r.knob);
        EXPECT_EQ(b.item, r.item);
        EXPECT_EQ(b.aftertouchIndex, r.aftertouch);
        const auto* field = fieldAt(offsetOfPair(b.pair));
        ASSERT_NE(field, nullptr);
        EXPECT_STREQ(field->name, r.pair);
        slots.insert(b.aftertouchIndex);
    }
    // The set keeps distinct slots only. Its size reaching kNumMorphPairs, with one insert per
    // row, rules out two knobs sharing a slot when the row count equals kNumMorphPairs.
    EXPECT_EQ(slots.size(), size_t(kNumMorphPairs)) << "each aftertouch slot belongs to one knob";
}

TEST(KnobBindings, HostIndicesAndPairOffsetsAgreeWithTheParameterTable)
{
    for (const auto& b : halvexa::knobBindings)
    {
        SCOPED_TRACE(b.knobName);
        for (int layer = 0; layer < kNumLayers; ++layer)
        {
            const int value = b.valueIndex(layer);
            const int sense = b.senseIndex(layer);
            if (b.item >= 0)
            {
                // Worked example: layer 2, item 5 gives value 158 and sense 159, so each item owns
                // two adjacent host indices per layer.
                EXPECT_EQ(value, 74 * layer + 2 * b.item);
                EXPECT_EQ(sense, value + 1);
            }
            else
            {
                // The item -1 binding lives in a separate per-layer block; for layer 1 that is 296
                // + 40 + 34 = 370, with sense 371.
                EXPECT_EQ(value, 296 + 40 * layer + 34);
                EXPECT_EQ(sense, 296 + 40 * layer + 35);
            }
            // Both host entries must be pair slots of this layer at the binding's CLayer offset,
            // so the editor's value and depth edits reach the member the host parameter reads.
            const auto& v = kHostParameters[size_t(value)];
            const auto& s = kHostParameters[size_t(sense)];
            EXPECT_EQ(v.slot, HostSlot::PairValue);
            EXPECT_EQ(s.slot, HostSlot::PairDepth);
            EXPECT_EQ(v.layer, layer);
            EXPECT_EQ(size_t(v.offset), offsetOfPair(b.pair)) << "the member the editor writes is the host's";
            EXPECT_EQ(size_t(s.offset), offsetOfPair(b.pair));
        }
        // Only the ModEnd_Amount binding lacks gestures, and a sync flag is present exactly when
        // the readout rule is period.
        EXPECT_EQ(b.hasGestures(), b.pair != &CLayer::ModEnd_Amount);
        EXPECT_EQ(b.syncFlag != nullptr, b.rule == halvexa::ReadoutRule::period);
    }
}

TEST(KnobBindings, EveryKnobIsAParameterKnobOfTheLayout)
{
    for (const auto& b : halvexa::knobBindings)
    {
        // A negative index means the layout has no control of that name; the ASSERT stops before
        // it is used to index controls.
        const int row = halvexa::layout::indexOf(b.knobName);
        ASSERT_GE(row, 0) << b.knobName;
        EXPECT_EQ(halvexa::layout::controls[row].kind, halvexa::layout::ControlKind::ParameterKnob) << b.knobName;
    }
}
