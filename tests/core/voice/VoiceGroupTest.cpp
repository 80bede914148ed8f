// Voices rendered side by side give exactly what rendering them one after another gives: the same
// samples, the same random numbers for the dither and the noise, and the same states afterwards.

#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// Eleven voices: with the layer choice below, voices 0 to 5 and 8 use layer 0, voices 6 and 10 use
// layer 2, voice 7 uses layer 3 and voice 9 uses layer 1, so every layer is used.
constexpr int kVoices = 11;
constexpr float kRate = 48000.0f;

// Four layers that cover the zero-delay filter in two types, the classic filter, unsynced noise
// (which draws random numbers between the dithers) and a short release.
void setUpLayers(CProgram& program)
{
    initProgram(program);
    for (int i = 0; i < kNumLayers; ++i)
    {
        CLayer& l = program.layers[i];
        l.Layer_Active = 1;
        l.Fil_Resonance = { 0.7f, 0.0f };
        l.Fil_Env_Amt = { 0.4f, 0.0f };
        l.Amp_Release = { 0.05f, 0.0f };
        l.Lfo1_Destination = 1;
    }
    program.layers[0].Filter_Model = 2;
    program.layers[0].Filter_Type = LowPass24;
    program.layers[1].Filter_Model = 3;
    program.layers[1].Filter_Type = HighPass12;
    program.layers[2].Filter_Model = 0;
    program.layers[3].Filter_Model = 2;
    program.layers[3].Osc2_Waveform = 6;
    program.layers[3].Osc_Mix = { 0.8f, 0.0f };
}

// Every voice points at this set's bend, wheel and program layers, so a VoiceSet has to stay where
// it was built; two sets built alike start in identical states.
struct VoiceSet
{
    CProgram program {};
    float bend = 0.5f, wheel = 0.0f;
    std::array<CVoice, kVoices> voices;

    VoiceSet()
    {
        generateTablesOnce();
        setUpLayers(program);
        for (int i = 0; i < kVoices; ++i)
        {
            CVoice& v = voices[size_t(i)];
            v.pitchBend = &bend;
            v.modWheel = &wheel;
            // Layer 0 gets most voices, so that a whole group of filters shares one type.
            const int layer = i < 6 ? 0 : i % kNumLayers;
            // Notes rise by 5 and velocities by 7 per voice, from 36 and 40 up to 86 and 110 at
            // voice 10, so no two voices play alike.
            v.noteOn({ uint8_t(36 + 5 * i), uint8_t(40 + 7 * i), uint8_t(layer), &program.layers[layer], false,
                       false, kRate, i, 0.0f, 0.0f, -1, false });
        }
    }
};

struct Buffers
{
    std::vector<float> lfo1, zero, gate;
    // Built afresh for each block, so the LFO ramp restarts at zero every block. Both render paths
    // read the same three arrays: the LFO, zeros for the other modulation slots, and an open gate.
    explicit Buffers(int n) : lfo1(size_t(n)), zero(size_t(n), 0.0f), gate(size_t(n), 1.0f)
    {
        for (int i = 0; i < n; ++i)
            lfo1[size_t(i)] = 0.3f * std::sin(0.01f * float(i));
    }
    VoiceBlockInputs inputs(int n) const
    {
        // Packs the same arguments, in the same order, that the one-voice render calls below pass,
        // with 44100 / 48000 = 0.91875 as the rate ratio.
        return { n, kRate, lfo1.data(), zero.data(), gate.data(), 44100.0f / kRate, zero.data(), nullptr, 0.0f };
    }
};
} // namespace

TEST(VoiceGroup, SideBySideEqualsOneAfterAnother)
{
    VoiceSet together, alone;
    // Blocks of several lengths; some voices are released between blocks and end inside later ones.
    const int blocks[] = { 512, 100, 64, 1, 333, 128, 512, 200, 512, 512 };
    std::uint32_t seed = 12345;
    for (size_t b = 0; b < std::size(blocks); ++b)
    {
        const int n = blocks[b];
        const Buffers buffers(n);
        // Block 3 is the one-sample block; releasing voices 0, 2, …, 10 there (six voices) leaves
        // the later blocks for their releases to end in.
        if (b == 3)
            for (int i = 0; i < kVoices; i += 2)
            {
                together.voices[size_t(i)].release();
                alone.voices[size_t(i)].release();
            }

        std::vector<float> outTogether(size_t(2 * n), 0.0f), outAlone(size_t(2 * n), 0.0f);
        CVoice* pointers[kVoices];
        float* targets[kVoices];
        for (int i = 0; i < kVoices; ++i)
        {
            pointers[i] = &together.voices[size_t(i)];
            // Even voices write into the first half of the output and odd voices into the second,
            // so each half is shared by several voices.
            targets[i] = outTogether.data() + (i % 2) * n;
        }
        // Both paths start each block from the same random state, and the next block continues
        // from the state the side-by-side path left. Equal states after a block mean both paths
        // drew the same count of numbers.
        processRandom().seed(seed);
        CVoice::renderVoices(pointers, targets, kVoices, buffers.inputs(n));
        const std::uint32_t afterTogether = processRandom().currentState();

        processRandom().seed(seed);
        for (int i = 0; i < kVoices; ++i)
            alone.voices[size_t(i)].render(outAlone.data() + (i % 2) * n, n, kRate, buffers.lfo1.data(),
                                           buffers.zero.data(), buffers.gate.data(), 44100.0f / kRate,
                                           buffers.zero.data(), nullptr, 0.0f);
        EXPECT_EQ(processRandom().currentState(), afterTogether) << "block " << b;
        seed = afterTogether;

        for (size_t i = 0; i < outTogether.size(); ++i)
            ASSERT_EQ(outTogether[i], outAlone[i]) << "block " << b << " sample " << i;
        for (int i = 0; i < kVoices; ++i)
        {
            const CVoice& a = together.voices[size_t(i)];
            const CVoice& c = alone.voices[size_t(i)];
            EXPECT_EQ(a.isSounding(), c.isSounding()) << i;
            // Besides whether each voice still sounds, its filter state s3 and its oscillator 1
            // phase must match, so the next block starts alike in both sets.
            EXPECT_EQ(a.newFilter.s3, c.newFilter.s3) << i;
            EXPECT_EQ(a.osc1Phase, c.osc1Phase) << i;
        }
    }
    int ended = 0;
    for (const auto& v : together.voices)
        ended += v.isSounding() ? 0 : 1;
    EXPECT_GT(ended, 0);  // the released voices ended inside the blocks
}

TEST(VoiceGroup, LcgAdvanceMatchesSingleDraws)
{
    for (const std::uint64_t count : { 0ull, 1ull, 2ull, 7ull, 512ull, 100000ull })
    {
        // The loop draws count numbers one by one from seed 99. advance must reach the same state
        // in a single call, including zero draws, where the state stays at the seed.
        Lcg15 g(99);
        for (std::uint64_t i = 0; i < count; ++i)
            g.draw();
        EXPECT_EQ(Lcg15::advance(99, count), g.currentState()) << count;
    }
}

TEST(VoiceGroup, DrawsOneRandomPerSampleForTheDitherAndOneMoreForFreeNoise)
{
    struct Case
    {
        uint8_t waveform, mode, enable;
        int drawsPerSample;
    };
    // Waveforms 6 and 3 with mode 0 and enable 1 expect two draws per sample. Waveform 6 with mode
    // 1 or with enable 0, and waveform 1, expect one.
    const Case cases[] = { { 1, 0, 1, 1 }, { 6, 0, 1, 2 }, { 3, 0, 1, 2 }, { 6, 1, 1, 1 }, { 6, 0, 0, 1 } };
    for (const auto& c : cases)
    {
        VoiceRig rig(kRate);
        rig.layer().Osc2_Waveform = c.waveform;
        rig.layer().Osc_Mode = c.mode;
        rig.layer().Osc_Enable = c.enable;
        rig.noteOn(60);
        // Seeded after noteOn, so only the 300 rendered samples count: at two draws per sample,
        // seed 5 is advanced by 600.
        processRandom().seed(5);
        rig.render(300, 300);
        EXPECT_EQ(processRandom().currentState(), Lcg15::advance(5, uint64_t(300 * c.drawsPerSample)))
            << int(c.waveform) << " " << int(c.mode) << " " << int(c.enable);
    }
}
