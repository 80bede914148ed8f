// The eleven section-preset kinds: their attributes in order, what a paste changes in a layer, and
// the wave kind's reload.

#include "core/bank/LayerFields.h"
#include "patches/PresetValueText.h"
#include "patches/SectionPresetKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// One section-preset kind: its number, its expected name and the rows of its attributes.
struct KindCase
{
    int kind;
    const char* name;
    // The kind's keys with the fields they mirror, in the order they are written.
    std::vector<std::pair<std::string, std::string>> rows;
};

// A key often differs from its field's name (pan_mod_sync mirrors Pad_Mode_Sync, for example), so
// the test looks fields up by the field name and checks attributes by the key.
const std::vector<KindCase>& kindCases()
{
    static const std::vector<KindCase> cases = {
        { 0, "LFO1", { { "lfo1_rate", "Lfo1_Rate" }, { "lfo1_waveform", "Lfo1_Waveform" },
                       { "lfo1_destination", "Lfo1_Destination" }, { "lfo1_amount", "Lfo1_Amt" },
                       { "lfo1_sync", "Lfo1_Sync" }, { "lfo1_value", "lfo1_value" }, { "lfo1_target", "lfo1_target" } } },
        { 1, "LFO2", { { "lfo2_rate", "Lfo2_Rate" }, { "lfo2_destination", "Lfo2_Destination" },
                       { "lfo2_amount", "Lfo2_Amt" }, { "lfo2_sync", "Lfo2_Sync" },
                       { "lfo2_arpeggio_step", "lfo2_arpeggio_step" }, { "lfo2_arpeggio_stage", "lfo2_arpeggio_stage" },
                       { "lfo2_arp_hold", "Lfo2_Arp_Hold" }, { "lfo2_arp_mode", "Lfo2_Arp_Mode" } } },
        { 2, "MOD", { { "modenv_attack", "ModEnv_Attack" }, { "modenv_decay", "ModEnv_Decay" },
                      { "modenv_destination", "Modenv_Destination" }, { "modenv_amount", "ModEnd_Amount" } } },
        { 3, "OSC", { { "osc1_waveform", "Osc1_Waveform" }, { "osc1_fm_amount", "Osc1_FM_Amt" },
                      { "osc2_waveform", "Osc2_Waveform" }, { "osc2_semitones", "Osc2_Coarse" },
                      { "osc2_finetune", "Osc2_Finetune" }, { "osc2_kbd_track", "Osc2_KbdTrack" },
                      { "osc_pulse_width", "Osc_PWidth" }, { "osc_mode", "Osc_Mode" }, { "osc_mix", "Osc_Mix" } } },
        { 4, "PAN", { { "pan_position", "Pan_Position" }, { "pan_mod_rate", "Pan_Lfo_Rate" },
                      { "pan_mod_amount", "Pan_Lfo_Amt" }, { "pan_follower", "pan_follower" },
                      { "pan_mod_sync", "Pad_Mode_Sync" }, { "pan_reset", "pan_reset" } } },
        { 5, "AMP", { { "amp_attack", "Amp_Attack" }, { "amp_decay", "Amp_Decay" }, { "amp_sustain", "Amp_Sustain" },
                      { "amp_release", "Amp_Release" }, { "amp_gain", "Amp_Gain" }, { "amp_limiter", "Amp_Limiter" },
                      { "amp_shapes", "Amp_Shapes" } } },
        { 6, "FILTER", { { "filter_attack", "Fil_Attack" }, { "filter_decay", "Fil_Decay" },
                         { "filter_sustain", "Fil_Sustain" }, { "filter_release", "Fil_Release" },
                         { "filter_freq", "Fil_Freq" }, { "filter_resonance", "Fil_Resonance" },
                         { "filter_env_amount", "Fil_Env_Amt" }, { "filter_type", "Filter_Type" },
                         { "filter_velocity", "Filter_Velocity" }, { "filter_kbd_track", "Filter_Kbd_Track" },
                         { "filter_distortion", "Filter_Distorsion" }, { "misc_softfilter", "Soft_Filter" } } },
        { 7, "DELAY", { { "level", "Dly_Level" }, { "l", "L_Dly_Time" }, { "r", "R_Dly_Time" },
                        { "feedback_l", "L_Dly_Fdbck" }, { "feedback_r", "R_Dly_Fdbck" }, { "cross", "Delay_Cross" },
                        { "sync", "Delay_Sync" } } },
        { 8, "GATE", { { "gate_level", "Gat_Level" }, { "gate", "gate" } } },
        { 9, "MOD_GATE", { { "mod_level", "Mod_Level" }, { "mod_dst", "mod_dst" }, { "mod_values", "mod_values" } } },
        { 10, "WAVE_GATE", { { "wave_level", "Wave_Level" }, { "wave_semitones", "Wave_Semitones" },
                             { "wave_finetune", "Wave_Finetune" }, { "wave_kbd_track", "Wave_Kbd_Track" },
                             { "wave_bank_name", "wave_bank_name" }, { "wave_name", "wave_name" },
                             { "wave_mode", "Wave_Mode" }, { "padmode", "padmode" } } },
    };
    return cases;
}

// The attribute names a row stands for: a pair two, an array one per element.
std::vector<std::string> attributeNames(const std::string& key, const LayerField& f)
{
    if (f.kind == FieldKind::Pair)
        return { key + "_0_", key + "_1_" };
    if (f.kind == FieldKind::ByteArray || f.kind == FieldKind::FloatArray)
    {
        std::vector<std::string> names;
        for (int i = 0; i < 32; ++i)
            names.push_back(key + std::to_string(i));
        return names;
    }
    return { key };
}

// Every field a different value, each float exact in six digits.
CLayer distinctLayer()
{
    CLayer layer;
    std::memset(&layer, 0, sizeof layer);
    int n = 1;
    for (const auto& f : kLayerFields)
    {
        uint8_t* at = fieldBytes(layer, f);
        switch (f.kind)
        {
            // For n = 2 the pair becomes {1.0, -0.5}.
            case FieldKind::Pair: pairField(layer, f) = { 0.5f * float(n), -0.25f * float(n) }; break;
            case FieldKind::Float:
            {
                const float v = 0.125f * float(n);
                std::memcpy(at, &v, 4);
                break;
            }
            case FieldKind::Int32:
            {
                const int32_t v = -1000 * n;
                std::memcpy(at, &v, 4);
                break;
            }
            case FieldKind::FloatArray:
                for (int i = 0; i < f.size / 4; ++i)
                {
                    // Element i of a float array is n + 0.5 * i, so the elements also differ from
                    // one another.
                    const float v = float(n) + 0.5f * float(i);
                    std::memcpy(at + 4 * i, &v, 4);
                }
                break;
            case FieldKind::Text:
                // The name ends in a two-byte UTF-8 character, so text is checked beyond ASCII.
                // snprintf cuts the text at kNameLength and ends it with a nul.
                std::snprintf(reinterpret_cast<char*>(at), kNameLength, "name %d \xc3\xa9", n);
                break;
            case FieldKind::Byte:
            case FieldKind::ByteArray:
            case FieldKind::SignedArray:
            case FieldKind::Reserved:
                // Byte-wide kinds get n + i, wrapping at 256.
                for (int i = 0; i < f.size; ++i)
                    at[i] = uint8_t(n + i);
                break;
        }
        ++n;
    }
    return layer;
}

// Supplies the program that presets read from and paste into, and counts how many times the
// program's waves are reloaded.
struct CountingTarget : PresetTarget
{
    CProgram program {};
    int waveReloads = 0;
    CProgram& getCurrentProgramRecord() override { return program; }
    void loadProgramWaves() override { ++waveReloads; }
};
} // namespace

TEST(SectionPresetKinds, AttributesInOrderAndPastesCoverExactlyTheirFields)
{
    const CLayer source = distinctLayer();
    for (const auto& c : kindCases())
    {
        SCOPED_TRACE(c.name);
        auto preset = createSectionPreset(c.kind);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->getName(), c.name);
        // The WAVE_GATE kind reports MOD_GATE as its group. Every other kind's group is its own
        // name.
        EXPECT_EQ(preset->getGroupName(), c.kind == 10 ? "MOD_GATE" : c.name);
        EXPECT_EQ(preset->getKind(), c.kind);
        EXPECT_TRUE(preset->name.isEmpty());
        EXPECT_FALSE(preset->isDefault);

        std::vector<std::string> expectedNames;
        // `covered` marks every byte of every field a row mirrors. The paste must change exactly
        // these bytes of the layer.
        std::vector<bool> covered(sizeof(CLayer), false);
        for (const auto& [key, fieldName] : c.rows)
        {
            const LayerField* f = findLayerField(fieldName);
            ASSERT_NE(f, nullptr) << fieldName;
            for (const auto& name : attributeNames(key, *f))
                expectedNames.push_back(name);
            for (int i = 0; i < f->size; ++i)
                covered[size_t(f->offset + i)] = true;
        }

        CountingTarget target;
        // The source goes into layer 2, and the settings are taken from layer 2, so reading from
        // the wrong layer gives zeros.
        target.program.layers[2] = source;
        const auto element = preset->createSettingsXml(target, 2);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getTagName(), "settings");
        EXPECT_EQ(element->getNumChildElements(), 0);
        std::vector<std::string> names;
        for (int i = 0; i < element->getNumAttributes(); ++i)
            names.push_back(element->getAttributeName(i).toStdString());
        EXPECT_EQ(names, expectedNames);

        // The values are loaded before every layer is filled with 0xA5, so the paste can only use
        // what the preset stored from the element.
        preset->loadFromXml(*element);
        for (int layer = 0; layer < kNumLayers; ++layer)
            std::memset(&target.program.layers[layer], 0xA5, sizeof(CLayer));
        preset->pasteToLayer(target, 1);
        EXPECT_EQ(target.waveReloads, c.kind == 10 ? 1 : 0) << "the wave kind reloads the program's waves once";

        const auto* pasted = reinterpret_cast<const uint8_t*>(&target.program.layers[1]);
        const auto* from = reinterpret_cast<const uint8_t*>(&source);
        for (size_t i = 0; i < sizeof(CLayer); ++i)
            EXPECT_EQ(pasted[i], covered[i] ? from[i] : 0xA5) << "byte " << i;
        // Layers 0, 2 and 3 must keep their 0xA5 fill: a paste into layer 1 touches no other
        // layer.
        for (int layer : { 0, 2, 3 })
            for (size_t i = 0; i < sizeof(CLayer); ++i)
                ASSERT_EQ(reinterpret_cast<const uint8_t*>(&target.program.layers[layer])[i], 0xA5) << layer;
    }
}

// Kinds outside 0 to 10 give nullptr. Layer 4 and layer -1 give no settings element.
TEST(SectionPresetKinds, FactoryKnowsElevenKinds)
{
    for (int kind : { -1, 11, 255, 1 << 30 })
        EXPECT_EQ(createSectionPreset(kind), nullptr) << kind;
    CountingTarget target;
    auto lfo = createSectionPreset(0);
    EXPECT_EQ(lfo->createSettingsXml(target, 4), nullptr);
    EXPECT_EQ(lfo->createSettingsXml(target, -1), nullptr);
}

// Pasting from an element with no attributes zeroes every field the kind covers, so text fields
// become empty.
TEST(SectionPresetKinds, ElementWithoutAttributesPastesZerosAndEmptyNames)
{
    const juce::XmlElement empty("settings");
    for (const auto& c : kindCases())
    {
        auto preset = createSectionPreset(c.kind);
        CountingTarget target;
        std::memset(&target.program.layers[0], 0xA5, sizeof(CLayer));
        preset->loadFromXml(empty);
        preset->pasteToLayer(target, 0);
        for (const auto& row : c.rows)
        {
            const LayerField* f = findLayerField(row.second);
            for (int i = 0; i < f->size; ++i)
                EXPECT_EQ(fieldBytes(target.program.layers[0], *f)[i], 0) << c.name << " " << row.second;
        }
    }
}

// Values copied through attribute text keep six significant digits. 0.123456789 becomes 0.123457,
// 1/3 becomes 0.333333, and the integer 11 passes through unchanged.
TEST(SectionPresetKinds, CopyingThroughTextRoundsFloatsToSixDigits)
{
    CountingTarget target;
    target.program.layers[0].Fil_Freq = { 0.123456789f, 1.0f / 3.0f };
    target.program.layers[0].Filter_Type = 11;
    auto filter = createSectionPreset(6);
    // The element is taken from layer 0 and then pasted into layer 2, so the values on layer 2 can
    // only come from the text.
    filter->loadFromXml(*filter->createSettingsXml(target, 0));
    filter->pasteToLayer(target, 2);
    EXPECT_EQ(target.program.layers[2].Fil_Freq.value, 0.123457f);
    EXPECT_EQ(target.program.layers[2].Fil_Freq.depth, 0.333333f);
    EXPECT_EQ(target.program.layers[2].Filter_Type, 11);
}
