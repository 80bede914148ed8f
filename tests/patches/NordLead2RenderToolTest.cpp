// The render tool plays a Nord Lead 2 program from a SysEx file: oscillator 2 alone, three
// semitones above the key, through the open filter; and it says how many programs it imported.

#include "support/NordLead2Files.h"
#include "support/RenderToolRun.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
nl2_files::Values triangleThreeSemitonesUp()
{
    nl2_files::Values v {};
    v[0] = 63;     // Osc2_Coarse: 63 - 60 = +3 semitones
    v[1] = 64;     // Osc2_Finetune: 64/127, a hair above the centre
    v[2] = 127;    // Osc_Mix: oscillator 2 only
    v[3] = 127;    // Fil_Freq: open
    v[9] = 0;      // Fil_Decay
    v[13] = 127;   // Amp_Decay
    v[14] = 127;   // Amp_Sustain
    v[17] = 127;   // Amp_Gain
    v[20] = 64;    // ModEnd_Amount
    v[51] = 2;     // Osc2_Waveform: triangle
    v[54] = 1;     // Osc2_KbdTrack
    v[58] = 2;     // Misc_Playmode: polyphonic
    v[61] = 2;     // Modenv_Destination: pulse width (no effect on a triangle)
    v[64] = 2;     // Octave_Shift: none
    v[65] = 8;     // LFO 2 to no destination
    return v;
}
} // namespace

TEST(NordLead2RenderTool, PlaysAnImportedProgramAtItsPitch)
{
    ScopedTestHome home;
    const auto dump = home.home().getChildFile("Triangle Up.syx");
    // Another program first, so that the tool must pick the second by its index.
    std::vector<uint8_t> bytes = nl2_files::singleDump(nl2_files::hardwareValues(1));
    nl2_files::appendMessage(bytes, 0, 0, triangleThreeSemitonesUp());
    ASSERT_TRUE(dump.replaceWithData(bytes.data(), bytes.size()));
    const auto wav = home.home().getChildFile("out.wav");

    const auto rendered = runRenderTool({ "--sysex", dump.getFullPathName(), "--program-index", "1", "--note", "57",
                                          "--length", "1.5", "--seconds", "1.5" },
                                        wav);
    ASSERT_TRUE(rendered.ok) << rendered.error;
    const float* left = rendered.audio.getReadPointer(0);
    std::vector<float> samples(left + 4410, left + 44100 + 4410);

    // Key 57 is 220 Hz; plus three semitones and the fine tune's 4/127 of a semitone.
    const double expected = 220.0 * std::pow(2.0, (3.0 + (64.0 / 127.0 - 0.5)) / 12.0);
    EXPECT_NEAR(measureFrequency(samples, rendered.sampleRate), expected, 0.3);
    EXPECT_GT(rms(samples, 0, int(samples.size())), 0.05);
}

TEST(NordLead2RenderTool, SaysHowManyProgramsItTookAndSkipsADamagedMessage)
{
    ScopedTestHome home;
    const auto dump = home.home().getChildFile("Damaged.syx");
    // A message broken off after 100 bytes comes first: it takes no program, so the good one is
    // program 0.
    std::vector<uint8_t> bytes = nl2_files::singleDump(nl2_files::hardwareValues(1));
    bytes.resize(99);
    bytes.push_back(0xF7);
    nl2_files::appendMessage(bytes, 0, 0, triangleThreeSemitonesUp());
    ASSERT_TRUE(dump.replaceWithData(bytes.data(), bytes.size()));
    const auto wav = home.home().getChildFile("out.wav");

    juce::ChildProcess tool;
    ASSERT_TRUE(tool.start({ HALVEXA_RENDER_TOOL, "--out", wav.getFullPathName(), "--sysex", dump.getFullPathName(),
                             "--note", "57", "--length", "1.5", "--seconds", "1.5" },
                           juce::ChildProcess::wantStdErr));
    const auto said = tool.readAllProcessOutput();
    ASSERT_TRUE(tool.waitForProcessToFinish(60000));
    ASSERT_EQ(tool.getExitCode(), 0u) << said;
    EXPECT_TRUE(said.contains("imported 1 program from " + dump.getFullPathName())) << said;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(wav.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    juce::AudioBuffer<float> audio(int(reader->numChannels), int(reader->lengthInSamples));
    ASSERT_TRUE(reader->read(&audio, 0, audio.getNumSamples(), 0, true, true));
    const float* left = audio.getReadPointer(0);
    std::vector<float> samples(left + 4410, left + 44100 + 4410);
    const double expected = 220.0 * std::pow(2.0, (3.0 + (64.0 / 127.0 - 0.5)) / 12.0);
    EXPECT_NEAR(measureFrequency(samples, reader->sampleRate), expected, 0.3);
}

TEST(NordLead2RenderTool, AFileOfOneMessageCutShortHoldsNoProgram)
{
    ScopedTestHome home;
    const auto good = nl2_files::singleDump(triangleThreeSemitonesUp());
    const struct
    {
        const char* file;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "Header.syx", { 0xF0, 0x33, 0x0F, 0x04 } },
        { "Cut at 70.syx", std::vector<uint8_t>(good.begin(), good.begin() + 70) },
    };
    for (const auto& c : cases)
    {
        const auto dump = home.home().getChildFile(c.file);
        ASSERT_TRUE(dump.replaceWithData(c.bytes.data(), c.bytes.size()));
        const auto wav = home.home().getChildFile("out.wav");
        juce::ChildProcess tool;
        ASSERT_TRUE(tool.start({ HALVEXA_RENDER_TOOL, "--out", wav.getFullPathName(), "--sysex", dump.getFullPathName(),
                                 "--seconds", "0.2" },
                               juce::ChildProcess::wantStdErr));
        const auto said = tool.readAllProcessOutput();
        ASSERT_TRUE(tool.waitForProcessToFinish(60000));
        EXPECT_NE(tool.getExitCode(), 0u) << c.file << ": " << said;
        EXPECT_TRUE(said.contains("no Nord Lead 2 program in " + dump.getFullPathName())) << said;
        EXPECT_FALSE(wav.exists()) << c.file;
    }
}
