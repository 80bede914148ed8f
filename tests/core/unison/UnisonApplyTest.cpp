/*
 * Checks applyUnisonPreset on a bare program record and through the processor. A preset gives each
 * of the four layers an on flag, gain, pan, octave and fine value. Applying it copies layer A into
 * the enabled layers and gives every layer its stack values. The processor's applyUnisonConfig
 * applies a record from the process-wide table only when the index is below the table's count.
 */
#include "core/bank/ProgramBankOps.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "core/unison/UnisonApply.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Every array has four distinct values, so a value landing on the wrong layer shows up; only A and
// B are switched on.
CUnisonPreset pairPreset()
{
    CUnisonPreset u {};
    std::strcpy(u.name, "Pair");
    const int32_t on[4] = { 1, 1, 0, 0 };
    const float gain[4] = { 0.9f, 0.8f, 0.7f, 0.6f }, pan[4] = { 0.2f, 0.8f, 0.4f, 0.6f };
    // Octaves here run from -2 to 2; the layer stores them offset by 2, so -1 becomes 1 (see
    // expectStack).
    const int32_t octave[4] = { 0, -1, 2, -2 };
    const float fine[4] = { 0.45f, 0.55f, 0.5f, 0.25f };
    std::memcpy(u.layerOn, on, sizeof on);
    std::memcpy(u.gain, gain, sizeof gain);
    std::memcpy(u.pan, pan, sizeof pan);
    std::memcpy(u.octave, octave, sizeof octave);
    std::memcpy(u.fine, fine, sizeof fine);
    return u;
}

// Only the .value parts of gain, pan and fine are compared, so a depth can differ and still pass.
void expectStack(const CLayer& layer, const CUnisonPreset& u, int k)
{
    EXPECT_EQ(layer.Amp_Gain.value, u.gain[k]) << k;
    EXPECT_EQ(layer.Pan_Position.value, u.pan[k]) << k;
    EXPECT_EQ(layer.Octave_Shift, u.octave[k] + 2) << k;
    EXPECT_EQ(layer.Osc2_Finetune.value, u.fine[k]) << k;
}
} // namespace

TEST(UnisonApply, CopiesLayerAIntoEnabledLayersAndSetsTheStackValues)
{
    CProgram program {};
    initProgram(program);
    CLayer& a = program.layers[0];
    a.Layer_Active = 1;
    a.Fil_Freq = { 0.3f, 0.7f };
    a.Amp_Gain.depth = 0.25f;
    a.Aftertouch_Sense[5] = -9;
    // B starts with its own filter values, so the byte comparison below shows they were
    // overwritten by A's.
    program.layers[1].Fil_Freq = { 0.9f, 0.1f };
    // C is switched on and given its own filter, so the test can show that the preset switches it
    // off without copying A over it.
    program.layers[2].Layer_Active = 1;
    program.layers[2].Fil_Freq = { 0.6f, 0.0f };
    // These copies are taken before applying, because a is a reference into the program the call
    // changes.
    const CLayer originalA = a;
    const CLayer originalC = program.layers[2];
    const auto u = pairPreset();

    applyUnisonPreset(program, u);

    // B: a copy of A as it was, switched on, with its own stack values.
    CLayer expectedB = originalA;
    expectedB.Layer_Active = 1;
    expectedB.Amp_Gain.value = u.gain[1];
    expectedB.Pan_Position.value = u.pan[1];
    expectedB.Octave_Shift = uint8_t(u.octave[1] + 2);
    expectedB.Osc2_Finetune.value = u.fine[1];
    // A byte comparison of the whole layer proves nothing beyond the listed fields differs from
    // A's old state.
    EXPECT_EQ(std::memcmp(&program.layers[1], &expectedB, sizeof(CLayer)), 0);

    // C and D: switched off, not copied, but given their stack values.
    EXPECT_EQ(program.layers[2].Layer_Active, 0);
    EXPECT_EQ(program.layers[3].Layer_Active, 0);
    EXPECT_EQ(program.layers[2].Fil_Freq.value, originalC.Fil_Freq.value);
    // Every layer gets its stack values, including A and the switched-off C and D.
    for (int k = 0; k < 4; ++k)
        expectStack(program.layers[k], u, k);

    // A keeps its depths and everything else.
    EXPECT_EQ(a.Layer_Active, 1);
    EXPECT_EQ(a.Amp_Gain.depth, 0.25f);
    EXPECT_EQ(a.Fil_Freq.depth, 0.7f);
    EXPECT_EQ(a.Aftertouch_Sense[5], -9);
}

TEST(UnisonApply, RecordSwitchingLayerAOffSwitchesItOff)
{
    CProgram program {};
    initProgram(program);
    program.layers[0].Layer_Active = 1;
    auto u = pairPreset();
    // With layerOn[0] at 0, the preset turns A off even though it was on before.
    u.layerOn[0] = 0;
    applyUnisonPreset(program, u);
    EXPECT_EQ(program.layers[0].Layer_Active, 0);
    EXPECT_EQ(program.layers[1].Layer_Active, 1);
}

TEST(UnisonApply, ProcessorAppliesTableRecordsOnlyForIndicesInTheTable)
{
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    auto& table = processWide().unisonTable;
    table.records[0] = pairPreset();
    // A count of 1 makes index 0 the only valid record.
    table.count = 1;

    const CProgram before = processor.getCurrentProgramRecord();
    // -1 is negative, and 1, 64 and 1000 are at or past the count; each must leave the program
    // byte-identical.
    for (const int r : { -1, 1, 64, 1000 })
    {
        processor.applyUnisonConfig(r);
        EXPECT_EQ(std::memcmp(&processor.getCurrentProgramRecord(), &before, sizeof(CProgram)), 0) << r;
    }
    processor.applyUnisonConfig(0);
    for (int k = 0; k < 4; ++k)
        expectStack(processor.getCurrentProgramRecord().layers[k], table.records[0], k);
}
