/*
 * Drives one voice through VoiceRig: layer fields are set, noteOn starts the note, render produces
 * chunks, and release ends it. The tests check that extreme or out-of-range settings and NaN
 * inputs still give finite output that ends, that a note plays bit for bit alike in any block
 * size, that an inactive layer starts nothing, that the waveshaper adds harmonics in both quality
 * settings, and that coarse tuning lands on whole semitones. Each case builds a fresh rig, except
 * the coarse-tune loop, which retriggers one rig.
 */
#include "VoiceRig.h"
#include "support/EventWait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>

TEST(CVoice, MaximalPitchAutomationRendersInBoundedTime)
{
    VoiceRig rig;
    auto& l = rig.layer();
    // Each of these pitch settings is set to its highest value, or routed onto pitch, so every
    // pitch source pushes upward together.
    l.Octave_Shift = 255;
    l.Bend_Range_Up = 255;
    l.Osc2_Coarse = { 1.0f, 0.0f };
    l.Osc1_FM_Amt = { 1.0f, 0.0f };
    l.Lfo1_Destination = 3;
    l.Lfo2_Destination = 2;
    l.Modenv_Destination = 4;
    l.Osc_Mode = 1;
    rig.pitchBend = 1.0f;
    rig.noteOn(127);
    // A phase wrapped by repeated subtraction would never finish.
    std::vector<float> out;
    // Rendering runs on another thread so a render that never returns shows up as a timeout at
    // kHangDeadline.
    auto rendered = std::async(std::launch::async, [&] { out = rig.render(8192, 512, 1.0f, 1.0f, 1.0f); });
    ASSERT_EQ(rendered.wait_for(kHangDeadline), std::future_status::ready) << "the render never finished";
    EXPECT_TRUE(allFinite(out));
    // The bound 6.2832 sits just above 2π, so the phase must stay wrapped into one cycle.
    EXPECT_TRUE(std::isfinite(rig.voice.osc1Phase) && rig.voice.osc1Phase >= 0.0f && rig.voice.osc1Phase < 6.2832f);
}

TEST(CVoice, BytesOutOfRangeNeitherCrashNorPoison)
{
    VoiceRig rig;
    auto& l = rig.layer();
    // Values 200 and 255 lie beyond the choices these fields select, and the voice must still
    // render finite output with a peak under 10.
    l.Filter_Type = 200;
    l.Osc1_Waveform = 200;
    l.Osc2_Waveform = 200;
    l.Lfo1_Destination = 200;
    l.Lfo2_Destination = 200;
    l.Modenv_Destination = 200;
    l.mod_dst = 200;
    l.Misc_Wheel_Mode = 200;
    l.Filter_Distorsion = 200;
    l.Filter_Kbd_Track = 200;
    l.Amp_Shapes = 255;
    rig.noteOn(60);
    const auto out = rig.render(4096, 256, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(allFinite(out));
    EXPECT_LT(peak(out), 10.0);
}

TEST(CVoice, ImmediateReleaseWithCurvedReleaseEndsWithoutNaN)
{
    VoiceRig rig;
    rig.layer().Amp_Shapes = 4;
    rig.noteOn(60);
    // Release comes straight after noteOn, before any sample is rendered, so the amplifier
    // envelope is released from level 0.
    rig.voice.release();
    const auto out = rig.render(1024);
    EXPECT_TRUE(allFinite(out));
    EXPECT_FALSE(rig.voice.isSounding());
    EXPECT_TRUE(std::isfinite(rig.voice.ampEnv.level));
}

TEST(CVoice, AmplifierFollowsTheEnvelopeAndEnds)
{
    VoiceRig rig;
    auto& l = rig.layer();
    // Release 0 gives the shortest release; in the envelope test that is rate/128 samples.
    l.Amp_Release = { 0.0f, 0.0f };
    rig.noteOn(60);
    const auto held = rig.render(4410);
    // The RMS is taken from sample 2205 on, past the start of the note, in the held half of the
    // render.
    EXPECT_GT(rms(held, 2205), 0.3);
    rig.voice.release();
    // int(44100 / 128) is 344, so 346 samples cover the roughly 344.5-sample release.
    rig.render(int(44100 / 128) + 2);  // the shortest release
    EXPECT_FALSE(rig.voice.isSounding());
    EXPECT_EQ(peak(rig.render(256)), 0.0);
}

// The passes keep a buffer that holds one value over a chunk as that one value; whichever path
// reads it (oscillators side by side, hard sync and noise sample by sample, the amplifier), a voice
// sounds the same in blocks of any size: through its attack, a held note, a glide and its release.
TEST(CVoice, OutputDoesNotDependOnTheBlockSize)
{
    struct Case
    {
        const char* name;
        void (*set)(CLayer&);
    };
    const Case cases[] = {
        { "default", [](CLayer&) {} },
        { "FM", [](CLayer& l) { l.Osc1_FM_Amt = { 0.5f, 0.0f }; } },
        { "FM from the wave", [](CLayer& l) {
              l.Osc1_FM_Amt = { 0.5f, 0.0f };
              l.Wave_Mode = 1;
          } },
        { "hard sync", [](CLayer& l) { l.Osc_Mode = 1; } },
        { "ring", [](CLayer& l) { l.Osc_Mode = 2; } },
        { "noise", [](CLayer& l) { l.Osc2_Waveform = 3; } },
        { "glide", [](CLayer& l) { l.Port_Time = { 0.6f, 0.0f }; } },
        { "LFO on the pitch", [](CLayer& l) { l.Lfo2_Destination = 2; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each block size gets a fresh rig, so no state carries from one rendering into the next.
        const auto render = [&c](int blockSize) {
            VoiceRig rig;
            c.set(rig.layer());
            rig.noteOn(48);
            auto out = rig.render(3000, blockSize, 0.2f, 0.1f, 0.0f);
            rig.noteOn(55);  // a new note, legato where the layer glides
            const auto next = rig.render(3000, blockSize, 0.2f, 0.1f, 0.0f);
            rig.voice.release();
            const auto released = rig.render(6000, blockSize, 0.2f, 0.1f, 0.0f);
            out.insert(out.end(), next.begin(), next.end());
            out.insert(out.end(), released.begin(), released.end());
            return out;
        };
        // The 512-sample rendering is the reference; its peak check keeps silent output from
        // matching trivially.
        const auto whole = render(512);
        EXPECT_GT(peak(whole), 0.01);
        // A block size of 37 divides neither 512 nor the 3000- and 6000-sample spans, so chunk
        // ends fall mid-stage; a size of 1 steps sample by sample. Equality is exact, bit for bit.
        EXPECT_EQ(render(37), whole);
        EXPECT_EQ(render(1), whole);
    }
}

TEST(CVoice, InactiveLayerStartsNothing)
{
    VoiceRig rig;
    rig.layer().Layer_Active = 0;
    rig.noteOn(60);
    EXPECT_FALSE(rig.voice.isSounding());
}

TEST(CVoice, WaveshaperShapesBothWays)
{
    for (const uint8_t hq : std::initializer_list<uint8_t> { 0, 1 })
    {
        // The setting is global in engineData, so it is set here and put back to 1 at the end for
        // the tests that follow.
        engineData().settings.hqDistortion = hq;
        for (const uint8_t mode : std::initializer_list<uint8_t> { 1, 2, 3 })
        {
            VoiceRig rig;
            rig.layer().Filter_Distorsion = mode;
            rig.layer().Osc1_Waveform = 3;
            rig.noteOn(57);
            const auto out = rig.render(8192);
            EXPECT_TRUE(allFinite(out));
            // A shaped sine gains harmonics.
            const double f = 439.94 / 2;
            // The second and third harmonics together must reach at least 1% of the fundamental.
            EXPECT_GT(magnitudeAt(out, 3 * f, 44100) + magnitudeAt(out, 2 * f, 44100),
                      0.01 * magnitudeAt(out, f, 44100)) << int(hq) << " " << int(mode);
        }
    }
    engineData().settings.hqDistortion = 1;
}

TEST(CVoice, NanModulationAndBendKeepTheOutputFinite)
{
    for (const uint8_t model : std::initializer_list<uint8_t> { 0, 2 })
    {
        VoiceRig rig;
        auto& l = rig.layer();
        l.Filter_Model = model;
        l.Lfo1_Destination = 0;  // pulse width
        l.Lfo2_Destination = 0;  // cutoff
        l.mod_dst = 2;
        l.Osc1_Waveform = 0;
        // The bend is NaN before noteOn, and the three render inputs are NaN too.
        rig.pitchBend = std::nanf("");
        rig.noteOn(60);
        const float nan = std::nanf("");
        const auto out = rig.render(2048, 256, nan, nan, nan);
        EXPECT_TRUE(allFinite(out)) << int(model);
    }
}

// Coarse values stored as b/120 (SysEx imports, presets, controller 78) play exactly b - 60
// semitones above oscillator 1, for every b.
TEST(CVoice, CoarseTuneStepsAreExactSemitones)
{
    VoiceRig rig;
    for (int b = 0; b <= 120; ++b)
    {
        rig.layer().Osc2_Coarse = { float(b) / 120.0f, 0.0f };
        rig.noteOn(60);
        // Multiplying by 12 gives semitones, so the pitches differ in octaves: b = 72 must give
        // 1.0, twelve semitones.
        const double semitones = double(rig.voice.osc2Pitch - rig.voice.osc1Pitch) * 12.0;
        EXPECT_NEAR(semitones, b - 60, 1e-3) << "b = " << b;
    }
}
