/*
 * Builds the starter bank in memory and writes it, with a default program, into the user data
 * folder. Settings name layer fields by their table names; apply looks each one up and writes the
 * value either into a pair's value half or as a single byte. makeSound resets a program, names it
 * and applies settings to layer A only. makeWaveSound adds the wave oscillator set-up on top of
 * that. installStarterContent writes each file only when its folder exists and the file is absent.
 */
#include "patches/StarterContent.h"

#include "core/bank/LayerFields.h"
#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"
#include "core/util/FolderListing.h"
#include "patches/ProgramFiles.h"
#include "waves/HalvexaWaveBank.h"

#include <cstring>
#include <initializer_list>
#include <memory>

namespace
{
// Byte settings are written as whole numbers, since apply truncates the float when it converts it
// to a byte.
struct Setting
{
    const char* field;
    float value;  // pairs: the value half; bytes: the byte
};

void apply(CLayer& layer, std::initializer_list<Setting> settings)
{
    for (const auto& s : settings)
    {
        // An unknown name asserts in debug builds and is skipped otherwise, leaving that field at
        // its initialised value.
        const LayerField* f = findLayerField(s.field);
        jassert(f != nullptr);
        if (f == nullptr)
            continue;
        // For a pair only the value half is set; the rest of the pair keeps what initProgram gave
        // it. For a byte, 3 is stored as 3, but 0.45f would become 0.
        if (f->kind == FieldKind::Pair)
            pairField(layer, *f).value = s.value;
        else
            *fieldBytes(layer, *f) = uint8_t(s.value);
    }
}

void makeSound(CProgram& program, const char* name, std::initializer_list<Setting> layerA)
{
    // Resetting first means every field not listed holds its initialised value. Layers other than
    // 0 are left as initProgram set them.
    initProgram(program);
    writeFixedName(program.name, name);
    apply(program.layers[0], layerA);
}

// A sound on the wave oscillator alone, playing a wave of the generated wave bank.
void makeWaveSound(CProgram& program, const char* name, const char* wave, std::initializer_list<Setting> layerA)
{
    // makeSound runs first because its initProgram would wipe the names written below.
    makeSound(program, name, layerA);
    auto& layer = program.layers[0];
    // With Osc_Enable 0 only the wave oscillator sounds.
    layer.Osc_Enable = 0;
    writeFixedName(layer.wave_bank_name, kHalvexaWaveBankName);
    writeFixedName(layer.wave_name, wave);
}
} // namespace

void makeStarterBank(CProgramBank& bank)
{
    // initBank covers every slot; programs not filled below, such as 12..15, stay initialised.
    initBank(bank);
    auto* p = bank.programs;
    // The empty list leaves Init as initProgram made it, apart from its name.
    makeSound(p[0], "Init", {});
    // Where a sound would clip, its layer gain is lowered: one note anywhere on the keyboard peaks
    // below -1 dBFS and a four-note chord below full scale. The gain follows the filter, so the sound
    // itself is as it was.
    makeSound(p[1], "Warm Pad", { { "Amp_Attack", 0.45f }, { "Amp_Release", 0.6f }, { "Fil_Freq", 0.55f },
                                  { "Osc2_Finetune", 0.56f }, { "Osc_Mix", 0.5f }, { "Misc_Unison", 1 },
                                  { "Dly_Level", 0.2f }, { "Amp_Gain", 0.41f } });
    makeSound(p[2], "Round Bass", { { "Misc_Playmode", 0 }, { "Octave_Shift", 1 }, { "Filter_Type", 1 },
                                    { "Fil_Freq", 0.35f }, { "Fil_Env_Amt", 0.5f }, { "Fil_Decay", 0.3f },
                                    { "Fil_Sustain", 0.2f }, { "Amp_Sustain", 0.8f } });
    makeSound(p[3], "Pluck", { { "Amp_Decay", 0.35f }, { "Amp_Sustain", 0.0f }, { "Fil_Freq", 0.3f },
                               { "Fil_Env_Amt", 0.6f }, { "Fil_Decay", 0.25f }, { "Fil_Sustain", 0.0f },
                               { "Amp_Gain", 0.38f } });
    makeSound(p[4], "Sync Lead", { { "Osc_Mode", 1 }, { "Osc2_Coarse", 0.6f }, { "Osc_Mix", 0.7f },
                                   { "Misc_Playmode", 1 }, { "Port_Time", 0.2f }, { "Dly_Level", 0.15f } });
    makeSound(p[5], "Wide Strings", { { "Osc1_Waveform", 1 }, { "Osc2_Waveform", 1 }, { "Osc2_Finetune", 0.54f },
                                      { "Osc_Mix", 0.5f }, { "Amp_Attack", 0.35f }, { "Amp_Release", 0.5f },
                                      { "Misc_Unison", 3 }, { "Fil_Freq", 0.7f }, { "Amp_Gain", 0.29f } });
    makeSound(p[6], "Arp Pulse", { { "Lfo2_Arp_Hold", 1 }, { "Lfo2_Arp_Mode", 2 }, { "Lfo2_Rate", 0.6f },
                                   { "Osc1_Waveform", 3 }, { "Osc_PWidth", 0.3f }, { "Amp_Decay", 0.3f },
                                   { "Amp_Sustain", 0.0f } });
    // Two layers an octave apart.
    makeSound(p[7], "Octave Keys", { { "Amp_Decay", 0.5f }, { "Amp_Sustain", 0.4f }, { "Fil_Freq", 0.6f },
                                     { "Amp_Gain", 0.4f } });
    // Layer B is a whole copy of layer A. Layer_Active is set after the copy, which would
    // otherwise bring layer A's value.
    p[7].layers[1] = p[7].layers[0];
    p[7].layers[1].Layer_Active = 1;
    // Only the octave and a lower gain (0.24 against layer A's 0.4) distinguish the two layers.
    apply(p[7].layers[1], { { "Octave_Shift", 3 }, { "Amp_Gain", 0.24f } });

    makeWaveSound(p[8], "Wave Organ", "Organ", { { "Wave_Level", 0.39f }, { "Fil_Freq", 0.8f }, { "Amp_Release", 0.2f },
                                                 { "Amp_Gain", 0.28f } });
    makeWaveSound(p[9], "Wave Choir", "Choir Loop", { { "Wave_Level", 0.44f }, { "Amp_Attack", 0.4f },
                                                      { "Amp_Release", 0.5f }, { "Dly_Level", 0.2f },
                                                      { "Amp_Gain", 0.43f } });
    makeWaveSound(p[10], "Wave Glass", "Glass Loop", { { "Wave_Level", 0.46f }, { "Amp_Decay", 0.6f },
                                                       { "Amp_Sustain", 0.3f }, { "Amp_Release", 0.5f },
                                                       { "Amp_Gain", 0.41f } });
    makeWaveSound(p[11], "Wave Vowel", "Vowel Ah", { { "Wave_Level", 0.8f }, { "Fil_Freq", 0.7f },
                                                     { "Misc_Unison", 1 }, { "Amp_Gain", 0.44f } });
    // The organ cycle as a PAD: rendered into the cache on first use.
    makeWaveSound(p[16], "PAD Organ", "Organ", { { "Wave_Level", 0.47f }, { "Fil_Freq", 0.8f }, { "Amp_Attack", 0.3f },
                                                 { "Amp_Release", 0.5f }, { "Amp_Gain", 0.43f } });
    // padmode is set directly after makeWaveSound; PAD Organ is the only starter program that sets
    // it.
    p[16].layers[0].padmode = 1;
}

void installStarterContent(const juce::File& dataFolder)
{
    const auto banks = dataFolder.getChildFile("Banks");
    // A missing "Banks" folder is not created. Any existing .fxb, whatever its name, keeps the
    // starter bank from being written.
    if (banks.isDirectory() && listFolder(banks, FolderEntries::files, "*.fxb").isEmpty())
    {
        // The bank lives on the heap and is freed when this block ends, after the write.
        auto bank = std::make_unique<CProgramBank>();
        makeStarterBank(*bank);
        writeBankFile(banks.getChildFile(kStarterBankFileName), *bank);
    }

    const auto presets = dataFolder.getChildFile("Presets");
    const auto defaultProgram = presets.getChildFile("Default.fxp");
    // A missing "Presets" folder is not created, and an existing Default.fxp is never overwritten.
    if (presets.isDirectory() && !defaultProgram.exists())
    {
        // initProgram leaves padding and renderer state as it is; the file gets zeros there.
        CProgram program;
        std::memset(&program, 0, sizeof program);
        initProgram(program);
        // The default program has no sound settings applied; only its name differs from
        // initProgram's result.
        writeFixedName(program.name, "Default");
        writeProgramFile(defaultProgram, program);
    }
}
