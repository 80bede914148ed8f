// Morph depths (-1..1) on the host's 0..1 scale: the framework's parameter objects map them both
// ways, so host automation records and replays negative depths, while the bank and the
// processor's own indexed calls keep the depth itself.

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own test home and a VST3-typed processor. layer(i) writes straight into the
// current program's record, and parameter(index) reads what those writes left, through the
// framework's parameter objects.
struct HostDepthScale : ::testing::Test
{
    ScopedTestHome home;
    CHalvexa synth { juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost };
    CLayer& layer(int i) { return synth.getCurrentProgramRecord().layers[i]; }
    juce::AudioProcessorParameter& parameter(int index) { return *synth.getParameters()[index]; }
};
} // namespace

TEST_F(HostDepthScale, HostValuesMapOntoTheWholeDepthRange)
{
    // host is what the framework object is given; depth is what the bank and synth.getParameter
    // then hold. Every case keeps depth = 2 × host − 1, so 0.25 gives −0.5 and 0.1 gives −0.8.
    // Index 371 is layer B's discrete slot 35.
    struct Case { int index; float host; float depth; };
    // A:Lfo1_Rate_S, C:Fil_Freq_S, D:Wave_Finetune_S, B:ModEnd_Amount_S
    const Case cases[] = {
        { 1, 0.0f, -1.0f }, { 1, 0.5f, 0.0f }, { 1, 1.0f, 1.0f },
        { 189, 0.25f, -0.5f }, { 295, 0.75f, 0.5f }, { 296 + 40 + 35, 0.1f, -0.8f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        parameter(c.index).setValue(c.host);
        EXPECT_FLOAT_EQ(synth.getParameter(c.index), c.depth) << "the bank holds the depth";
        EXPECT_FLOAT_EQ(parameter(c.index).getValue(), c.host) << "the host reads back what it wrote";
        // The text shown for a host value is the depth, and parsing that text gives the host value
        // back.
        EXPECT_EQ(parameter(c.index).getText(c.host, 32), juce::String(c.depth)) << "shown as the depth";
        EXPECT_FLOAT_EQ(parameter(c.index).getValueForText(juce::String(c.depth)), c.host);
    }
    // Indices 189 and 371 landed in layer C's Fil_Freq and layer B's ModEnd_Amount depths, which
    // confirms the layer and slot arithmetic behind them.
    EXPECT_FLOAT_EQ(layer(2).Fil_Freq.depth, -0.5f);
    EXPECT_FLOAT_EQ(layer(1).ModEnd_Amount.depth, -0.8f);
}

TEST_F(HostDepthScale, EveryDepthSurvivesARoundTripThroughTheHost)
{
    for (int i = -1000; i <= 1000; ++i)
    {
        const float depth = float(i) / 1000.0f;
        layer(3).Amp_Gain.depth = depth;
        // 3 × 74 + 2 × 15 + 1 = 253 is layer D, continuous item 15, odd (depth) slot, the same
        // field written directly above.
        const int index = 3 * 74 + 2 * 15 + 1;
        const float host = parameter(index).getValue();
        ASSERT_GE(host, 0.0f);
        ASSERT_LE(host, 1.0f);
        parameter(index).setValue(host);
        // The tolerance is about one float step near 1. The 2001 depths from −1 to 1 in steps of
        // 0.001 go to host (depth + 1) / 2 and back.
        ASSERT_NEAR(layer(3).Amp_Gain.depth, depth, 1.2e-7f) << depth;
    }
}

TEST_F(HostDepthScale, DefaultsAndValueHalvesAreUnchanged)
{
    for (int index = 0; index < kNumHostParameters; ++index)
    {
        const auto& p = kHostParameters[size_t(index)];
        // Only PairDepth slots move their default onto the host scale, so a depth default of 0
        // reports 0.5. Every other default passes through and must already lie in 0..1.
        const float expected = p.slot == HostSlot::PairDepth ? (p.defaultValue + 1.0f) / 2.0f : p.defaultValue;
        ASSERT_FLOAT_EQ(parameter(index).getDefaultValue(), expected) << index;
        ASSERT_GE(parameter(index).getDefaultValue(), 0.0f) << index;
        ASSERT_LE(parameter(index).getDefaultValue(), 1.0f) << index;
    }
    // Index 40 is layer A's Fil_Freq value half (2 × 20), which takes the host value unchanged.
    parameter(40).setValue(0.3f);
    EXPECT_FLOAT_EQ(layer(0).Fil_Freq.value, 0.3f);
    EXPECT_FLOAT_EQ(parameter(40).getValue(), 0.3f);
}

TEST_F(HostDepthScale, GestureEndSendsTheHostItsOwnScale)
{
    struct Last final : juce::AudioProcessorListener
    {
        // The value starts at −5, outside 0..1, so a missing report cannot pass as 0.25.
        float value = -5.0f;
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float v) override { value = v; }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    } last;
    synth.addListener(&last);
    layer(0).ModEnd_Amount.depth = -0.5f;
    // Item 35, discrete, is ModEnd_Amount's depth half (index 331). Ending the gesture reports
    // (−0.5 + 1) / 2 = 0.25 to the host and leaves the stored depth alone.
    synth.beginParameterGesture(0, 35, true);
    synth.endParameterGesture(0, 35, true);
    EXPECT_FLOAT_EQ(last.value, 0.25f);
    EXPECT_FLOAT_EQ(layer(0).ModEnd_Amount.depth, -0.5f);
    synth.removeListener(&last);
}
