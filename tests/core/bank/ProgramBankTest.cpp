// The bank record: layout, defaults, what initLayer keeps, and the randomiser's draws.

#include "core/bank/LayerFields.h"
#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace
{
// Hands out a scripted list of numbers and counts what was drawn.
class ScriptedRandom final : public RandomSource
{
public:
    // whenEmpty is returned once the script runs out, so one value can drive any number of draws.
    explicit ScriptedRandom(std::deque<int> script, int whenEmpty = 0)
        : numbers(std::move(script)), fallback(whenEmpty) {}
    int next15() override
    {
        // Counts every call, fallback draws included, so a test can check how many numbers a
        // routine consumed.
        ++drawn;
        if (numbers.empty())
            return fallback;
        const int n = numbers.front();
        numbers.pop_front();
        return n;
    }
    std::deque<int> numbers;
    int fallback;
    int drawn = 0;
};

std::unique_ptr<CProgramBank> freshBank()
{
    auto bank = std::make_unique<CProgramBank>();
    // Zeroing first makes any bytes that initBank leaves unwritten zero, so comparisons do not
    // depend on leftover memory.
    std::memset(bank.get(), 0, sizeof(CProgramBank));
    initBank(*bank);
    return bank;
}

float readFloat(const CLayer& layer, size_t offset)
{
    float v;
    // Copies four raw bytes at a byte offset into a float, so a field can be read from the field
    // table's offset alone.
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&layer) + offset, 4);
    return v;
}
} // namespace

TEST(ProgramBank, FreshBankHoldsTheDefaults)
{
    auto bank = freshBank();
    for (const auto& program : bank->programs)
    {
        EXPECT_EQ(readFixedName(program.name), "---");
        EXPECT_EQ(program.layers[0].Layer_Active, 1);
        for (int i = 1; i < kNumLayers; ++i)
            EXPECT_EQ(program.layers[i].Layer_Active, 0);
    }
    // An arbitrary program and layer, which shows the defaults reach beyond the first slot.
    const CLayer& l = bank->programs[77].layers[2];
    EXPECT_EQ(l.Osc1_Waveform, 1);
    EXPECT_EQ(l.Osc2_Waveform, 2);
    EXPECT_EQ(l.Misc_Playmode, 2);
    EXPECT_EQ(l.Octave_Shift, 2);
    EXPECT_EQ(l.Bend_Range_Up, 2);
    EXPECT_EQ(l.Filter_Model, 2);
    EXPECT_EQ(l.Pad_Mode_Sync, 1);
    EXPECT_EQ(l.Osc_Enable, 1);
    EXPECT_EQ(l.Delay_Cross, 1);
    EXPECT_EQ(l.Delay_Sync, 1);
    EXPECT_EQ(l.Wave_Kbd_Track, 1);
    EXPECT_EQ(l.Osc2_KbdTrack, 1);
    EXPECT_FLOAT_EQ(l.pan_follower, 1.0f);
    EXPECT_FLOAT_EQ(l.Fil_Freq.value, 1.0f);
    EXPECT_FLOAT_EQ(l.ModEnd_Amount.value, 0.5f);
    EXPECT_FLOAT_EQ(l.ModEnd_Amount.depth, 0.5f);
    EXPECT_FLOAT_EQ(l.Amp_Sustain.value, 1.0f);
    EXPECT_FLOAT_EQ(l.L_Dly_Time.value, 0.15f);
    EXPECT_FLOAT_EQ(l.Mod_Level.value, 0.5f);
    EXPECT_FLOAT_EQ(l.Wave_Finetune.value, 0.5f);

    EXPECT_FLOAT_EQ(bank->globals.masterVolume, 0.75f);
    EXPECT_FLOAT_EQ(bank->globals.pitchBend, 0.5f);
    EXPECT_FLOAT_EQ(bank->globals.modWheel, 0.0f);
}

TEST(ProgramBank, FieldTableDefaultsMatchTheRecord)
{
    // Every pair default written by initLayer is the one the table gives, depth included.
    auto bank = freshBank();
    const CLayer& l = bank->programs[0].layers[0];
    for (const auto& f : kLayerFields)
        if (f.kind == FieldKind::Pair)
        {
            // A pair field keeps its value at offset and its depth 4 bytes later.
            EXPECT_FLOAT_EQ(readFloat(l, f.offset), f.defaultValue) << f.name;
            EXPECT_FLOAT_EQ(readFloat(l, f.offset + 4u), f.defaultDepth) << f.name;
        }
    EXPECT_EQ(findLayerField("Filter_Type")->offset, 240);
    EXPECT_EQ(fieldForContinuousItem(20)->offset, offsetof(CLayer, Fil_Freq));
    EXPECT_EQ(fieldForDiscreteItem(29)->offset, offsetof(CLayer, mod_dst));
    EXPECT_STREQ(fieldForDiscreteItem(29)->hostName, "Modenv_Destination");
    EXPECT_EQ(fieldForAftertouchIndex(33)->offset, offsetof(CLayer, Dly_Level));
    EXPECT_EQ(fieldForAftertouchIndex(28)->offset, offsetof(CLayer, Gat_Level));
    // Continuous item 37 maps to no field, so the lookup returns nullptr.
    EXPECT_EQ(fieldForContinuousItem(37), nullptr);
}

TEST(ProgramBank, InitLayerKeepsExactlyTheBytesItMust)
{
    CLayer layer;
    // Filling with 0xA5 means any byte initLayer does not write still shows that pattern
    // afterwards.
    std::memset(&layer, 0xA5, sizeof(layer));
    initLayer(layer);

    std::vector<bool> kept(sizeof(CLayer), false);
    // Marks the bytes of every table field flagged as not written by initLayer. Only these are
    // expected to keep 0xA5.
    for (const auto& f : kLayerFields)
        if (!f.initWrites)
            for (int i = 0; i < f.size; ++i)
                kept[size_t(f.offset + i)] = true;

    // Layer_Active, Last_Note, Aftertouch_Source, Key_Split, Key_Low, Key_High, Gate_Speed and
    // 38 bytes of padding.
    int keptCount = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&layer);
    for (size_t i = 0; i < sizeof(CLayer); ++i)
    {
        if (kept[i])
        {
            ++keptCount;
            EXPECT_EQ(bytes[i], 0xA5) << "byte " << i << " must keep its value";
        }
    }
    EXPECT_EQ(keptCount, 7 + 38);
    EXPECT_EQ(layer.Key_Split, 0xA5);
    EXPECT_EQ(layer.Key_Low, 0xA5);
    EXPECT_EQ(layer.Aftertouch_Source, 0xA5);
    // The reserved bytes and wave_name are not kept: initLayer zeroes them even though they start
    // as 0xA5.
    for (uint8_t b : layer.reserved)
        EXPECT_EQ(b, 0);
    for (char c : layer.wave_name)
        EXPECT_EQ(c, 0);
}

TEST(ProgramBank, InitBankLeavesTheLastGlobalByte)
{
    auto bank = std::make_unique<CProgramBank>();
    std::memset(bank.get(), 0x5A, sizeof(CProgramBank));
    initBank(*bank);
    const auto* g = reinterpret_cast<const uint8_t*>(&bank->globals);
    // Bytes 12 to 1018 of the globals are cleared. The first 12 bytes are not checked here, and
    // byte 1019 must keep the 0x5A fill.
    for (int i = 12; i < 1019; ++i)
        EXPECT_EQ(g[i], 0) << i;
    EXPECT_EQ(g[1019], 0x5A);
    // The program name keeps the bytes after its terminator.
    EXPECT_EQ(uint8_t(bank->programs[3].name[4]), 0x5A);
}

TEST(ProgramBank, RandomizeLayerDrawsInOrder)
{
    // 23 discrete draws less the two sync bytes, 35 unit values of two draws each, Delay_Cross and
    // 32 gate steps.
    std::deque<int> script;
    for (int i = 0; i < 21; ++i)
        script.push_back(7 + i);                     // discrete bytes
    for (int i = 0; i < 35; ++i)
    {
        script.push_back(16384);                     // fraction 0.5
        // Even pairs get sign draw 0 and are expected to hold 0.25. Odd pairs get 32767 and are
        // expected to hold 0.75.
        script.push_back(i % 2 == 0 ? 0 : 32767);    // minus, then plus
    }
    script.push_back(1);                             // Delay_Cross
    for (int i = 0; i < 32; ++i)
        script.push_back(i % 3 == 0 ? 1 : 0);        // gate steps
    // The fallback 99 would land in any field drawn past the end of the script. The draw count
    // below confirms that no extra draw happens.
    ScriptedRandom random(script, 99);

    CLayer layer;
    std::memset(&layer, 0, sizeof(layer));
    initLayer(layer);
    CLayer before = layer;
    // Both sync bytes are set to 1 so the test can see randomizeLayer clear them without consuming
    // a draw.
    layer.Lfo1_Sync = 1;
    layer.Lfo2_Sync = 1;
    randomizeLayer(layer, random);

    // 21 discrete + 35 × 2 unit + 1 Delay_Cross + 32 gate steps = 124 draws.
    EXPECT_EQ(random.drawn, 21 + 70 + 1 + 32);
    EXPECT_EQ(layer.Layer_Active, 7 & 1);
    // For example, draw 8 with a modulus of 5 gives waveform 3.
    EXPECT_EQ(layer.Lfo1_Waveform, 8 % 5);
    EXPECT_EQ(layer.Lfo1_Sync, 0);
    EXPECT_EQ(layer.Lfo1_Destination, 9 % 5);
    EXPECT_EQ(layer.Lfo2_Arp_Hold, 10 & 1);
    EXPECT_EQ(layer.Lfo2_Arp_Mode, 11 % 5);
    EXPECT_EQ(layer.Lfo2_Sync, 0);
    EXPECT_EQ(layer.Lfo2_Destination, 12 % 3);
    EXPECT_EQ(layer.Modenv_Destination, 13 % 3);
    EXPECT_EQ(layer.Osc1_Waveform, 14 % 5);
    EXPECT_EQ(layer.Osc2_Waveform, 15 % 5);
    EXPECT_EQ(layer.Osc2_KbdTrack, 16 & 1);
    EXPECT_EQ(layer.Osc_Mode, 17 % 3);
    EXPECT_EQ(layer.Filter_Type, 18 % 6);
    EXPECT_EQ(layer.Filter_Velocity, 19 & 1);
    EXPECT_EQ(layer.Filter_Kbd_Track, 20 & 3);
    EXPECT_EQ(layer.Filter_Distorsion, 21 % 3);
    EXPECT_EQ(layer.Misc_Unison, 22 % 3);
    EXPECT_EQ(layer.Misc_Playmode, 23 % 3);
    EXPECT_EQ(layer.Misc_Portamento_Auto, 24 & 1);
    EXPECT_EQ(layer.Misc_Wheel_Mode, 25 % 6);
    EXPECT_EQ(layer.Octave_Shift, 26 % 5);
    EXPECT_EQ(layer.Wave_Kbd_Track, 27 & 1);

    // Unit values alternate 0.25 and 0.75 in offset order, skipping the pan pairs.
    EXPECT_FLOAT_EQ(layer.Lfo1_Rate.value, 0.25f);
    EXPECT_FLOAT_EQ(layer.Lfo1_Amt.value, 0.75f);
    EXPECT_FLOAT_EQ(layer.ModEnd_Amount.value, 0.25f);      // 7th pair
    // Attack-style values are scaled by 0.8, so 0.25 becomes 0.2.
    EXPECT_FLOAT_EQ(layer.Amp_Attack.value, 0.25f * 0.8f);  // 13th
    EXPECT_FLOAT_EQ(layer.Amp_Release.value, 0.75f * 0.8f); // 16th
    // Gain is mapped into the upper half: 0.25 × 0.5 + 0.5 = 0.625. This keeps it at 0.5 or above.
    EXPECT_FLOAT_EQ(layer.Amp_Gain.value, 0.25f * 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(layer.Fil_Freq.value, 0.75f);           // 22nd
    EXPECT_FLOAT_EQ(layer.Fil_Resonance.value, 0.25f);
    EXPECT_FLOAT_EQ(layer.Port_Time.value, 0.25f);          // 25th, after Fil_Env_Amt
    EXPECT_FLOAT_EQ(layer.L_Dly_Fdbck.value, 0.25f * 0.8f); // 29th
    EXPECT_FLOAT_EQ(layer.R_Dly_Fdbck.value, 0.75f * 0.8f);
    EXPECT_FLOAT_EQ(layer.Wave_Finetune.value, 0.25f);      // 35th

    EXPECT_EQ(layer.Delay_Cross, 1);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(layer.gate[i], i % 3 == 0 ? 1 : 0);

    // Untouched: pan pairs, depths, limiter, soft filter, shapes, sequencer values, wave fields.
    EXPECT_EQ(std::memcmp(&layer.Pan_Position, &before.Pan_Position, 24), 0);
    EXPECT_FLOAT_EQ(layer.ModEnd_Amount.depth, 0.5f);
    EXPECT_EQ(layer.Amp_Limiter, before.Amp_Limiter);
    EXPECT_EQ(std::memcmp(layer.mod_values, before.mod_values, sizeof(layer.mod_values)), 0);
}

TEST(ProgramBank, RandomizeLayerStaysInItsRanges)
{
    // A seeded generator over 500 rounds, each starting from the previous round's layer, checks
    // that no draw leaves the allowed ranges.
    Lcg15 random(12345);
    CLayer layer;
    std::memset(&layer, 0, sizeof(layer));
    initLayer(layer);
    for (int round = 0; round < 500; ++round)
    {
        randomizeLayer(layer, random);
        EXPECT_LE(layer.Misc_Unison, 2) << "the unison bit is never set";
        EXPECT_EQ(layer.Amp_Limiter, 0);
        EXPECT_GE(layer.Fil_Freq.value, 0.3f);
        EXPECT_LE(layer.Filter_Type, 5);
        EXPECT_GE(layer.Amp_Gain.value, 0.5f);
    }
}

TEST(ProgramBank, RandomizeMorphAndProgram)
{
    // Every draw is 16384, which gives a depth of 0.5. Scaled fields show the same mappings as the
    // values: 0.5 × 0.8 = 0.4 and 0.5 × 0.5 + 0.5 = 0.75. The pan depth is not drawn and stays 0.
    ScriptedRandom half({}, 16384);
    CLayer layer;
    std::memset(&layer, 0, sizeof(layer));
    initLayer(layer);
    randomizeLayerMorph(layer, half);
    // One draw per unit pair: 35 draws in all, with no sign draw.
    EXPECT_EQ(half.drawn, 35);
    EXPECT_FLOAT_EQ(layer.Lfo1_Rate.depth, 0.5f);
    EXPECT_FLOAT_EQ(layer.Amp_Attack.depth, 0.4f);
    EXPECT_FLOAT_EQ(layer.Amp_Gain.depth, 0.75f);
    EXPECT_FLOAT_EQ(layer.Pan_Position.depth, 0.0f);

    CProgram program;
    std::memset(&program, 0, sizeof(program));
    initProgram(program);
    // With every draw 0, layer 0 stays active and layer 1 stays off.
    ScriptedRandom zeros({}, 0);
    randomizeProgram(program, zeros);
    EXPECT_EQ(program.layers[0].Layer_Active, 1);
    EXPECT_EQ(program.layers[1].Layer_Active, 0);
}

TEST(ProgramBank, ClearsCopiesAndResets)
{
    CProgram program;
    std::memset(&program, 0, sizeof(program));
    initProgram(program);
    CLayer& a = program.layers[0];
    CLayer& b = program.layers[1];
    Lcg15 random(7);
    randomizeLayerMorph(a, random);
    // Only depths are copied. b's Osc_Mix value keeps its zeroed initial value.
    copyLayerMorph(b, a);
    EXPECT_FLOAT_EQ(b.Osc_Mix.depth, a.Osc_Mix.depth);
    EXPECT_FLOAT_EQ(b.Osc_Mix.value, 0.0f);

    // Morph depths are cleared in every layer of the program, not only the first.
    clearProgramMorph(program);
    EXPECT_FLOAT_EQ(a.ModEnd_Amount.depth, 0.0f);
    EXPECT_FLOAT_EQ(b.Osc_Mix.depth, 0.0f);

    std::memset(a.Aftertouch_Sense, 100, sizeof(a.Aftertouch_Sense));
    clearProgramAftertouch(program);
    for (auto v : a.Aftertouch_Sense)
        EXPECT_EQ(v, 0);

    a.Dly_Level = { 0.9f, 0.3f };
    a.gate[5] = 1;
    a.Amp_Limiter = 1;
    a.pan_follower = 0.2f;
    a.mod_values[3] = 0.7f;
    // Resets delay, gate, limiter and pan follower to their defaults. The modulation sequence is
    // checked separately and must survive.
    resetLayerEffects(a);
    EXPECT_FLOAT_EQ(a.Dly_Level.value, 0.0f);
    EXPECT_FLOAT_EQ(a.R_Dly_Time.value, 0.2f);
    EXPECT_EQ(a.gate[5], 0);
    EXPECT_EQ(a.Amp_Limiter, 0);
    EXPECT_FLOAT_EQ(a.pan_follower, 1.0f);
    EXPECT_FLOAT_EQ(a.mod_values[3], 0.7f) << "effects reset leaves the modulation sequence";
    // Clears the modulation steps and puts Mod_Level back to its 0.5 default.
    resetLayerMod(a);
    EXPECT_FLOAT_EQ(a.mod_values[3], 0.0f);
    EXPECT_FLOAT_EQ(a.Mod_Level.value, 0.5f);
}

TEST(ProgramBank, NamesAreBoundedToTheirField)
{
    CProgram program;
    std::memset(program.name, 'x', sizeof(program.name));   // no terminator
    EXPECT_EQ(readFixedName(program.name), std::string(32, 'x'));
    // 40 characters are cut to 31 so a terminator fits in the 32-byte field.
    writeFixedName(program.name, std::string(40, 'y'));
    EXPECT_EQ(readFixedName(program.name), std::string(31, 'y'));
}
