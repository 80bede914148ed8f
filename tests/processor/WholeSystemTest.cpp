// The whole synthesizer rendered offline as a host drives it: pitch, level and routing of real
// notes through the block renderer, the layer renderer, the voices, the effects and the resamplers.

#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "core/util/Random15.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"
#include "tools/OfflineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// A render's audio together with its sample rate, which channel needs to turn seconds into
// samples.
struct Rendered
{
    juce::AudioBuffer<float> audio;
    double rate;

    std::vector<float> channel(int ch, double fromSeconds = 0.1) const
    {
        // The default 0.1 s at 44100 Hz skips the first 4410 samples.
        const int from = int(fromSeconds * rate);
        return std::vector<float>(audio.getReadPointer(ch) + from, audio.getReadPointer(ch) + audio.getNumSamples());
    }
};

// Note 69 held for the whole render; edit prepares the current program first.
Rendered renderNote(double rate, int block, int quality = 1, const std::function<void(CProgram&)>& edit = {},
                    bool plugin = false, double seconds = 0.5)
{
    // The wrapper type depends on plugin: VST3 for a plug-in render, Standalone otherwise.
    CHalvexa processor(plugin ? juce::AudioProcessor::wrapperType_VST3 : juce::AudioProcessor::wrapperType_Standalone,
                       juce::PluginHostType::UnknownHost);
    // The layer buses start inactive; a plug-in render enables them as a host does on request.
    if (plugin)
    {
        // EXPECT_TRUE, since GoogleTest's fatal ASSERT macros only compile in functions that
        // return void.
        EXPECT_TRUE(processor.enableAllBuses());
    }
    if (edit)
        edit(processor.getCurrentProgramRecord());
    RenderRequest request;
    request.sampleRate = rate;
    request.blockSize = block;
    request.renderQuality = quality;
    request.seconds = seconds;
    // The note starts at 0 and ends one second after the render does, so it sounds through every
    // sample.
    addNote(request.midi, 69, 100, 0.0, seconds + 1.0);
    auto result = renderOffline(processor, request);
    EXPECT_TRUE(result.error.isEmpty()) << result.error;
    return { std::move(result.audio), rate };
}

} // namespace

TEST(WholeSystem, Note69PlaysAtItsPitchAtEveryRateAndBlockSize)
{
    ScopedTestHome home;
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 1, 64, 4096 })
        {
            // One-sample blocks render only 0.25 s, which still leaves 0.15 s after channel's 0.1
            // s skip.
            const auto r = renderNote(rate, block, 1, {}, false, block == 1 ? 0.25 : 0.5);
            SCOPED_TRACE(testing::Message() << rate << " Hz, block " << block);
            EXPECT_TRUE(allFinite(r.audio));
            // Nine rate and block combinations, each expected at 439.94 Hz within 0.5 Hz.
            EXPECT_NEAR(measureFrequency(r.channel(0), rate), 439.94, 0.5);
            // An RMS above 0.01 shows the note is heard, not merely finite.
            EXPECT_GT(rms(r.channel(0), 0, int(r.channel(0).size())), 0.01);
        }
}

TEST(WholeSystem, MonoLayerPlaysSevenCentsSharp)
{
    ScopedTestHome home;
    const auto r = renderNote(44100.0, 512, 1, [](CProgram& p) { p.layers[0].Misc_Playmode = 0; });
    // 439.94 × 2^(7/1200) ≈ 441.72 Hz.
    EXPECT_NEAR(measureFrequency(r.channel(0), 44100.0), 439.94 * std::exp2(7.0 / 1200.0), 0.5);
}

TEST(WholeSystem, RenderQualitiesKeepPitchAndLevel)
{
    ScopedTestHome home;
    double level[3] {};
    for (int quality = 0; quality < 3; ++quality)
    {
        const auto r = renderNote(48000.0, 512, quality);
        SCOPED_TRACE(testing::Message() << "quality " << quality);
        EXPECT_TRUE(allFinite(r.audio));
        const auto left = r.channel(0);
        EXPECT_NEAR(measureFrequency(left, 48000.0), 439.94, 0.5);
        // Levels are kept in dB so that the quality settings can be compared with each other
        // afterwards.
        level[quality] = toDecibels(rms(left, 0, int(left.size())));
    }
    // Quality 2 stays within 0.3 dB of quality 1, and quality 0 is expected 6 dB lower, within 0.5
    // dB.
    EXPECT_NEAR(level[2], level[1], 0.3);
    EXPECT_NEAR(level[0], level[1] - 6.0, 0.5) << "half rate has no gain compensation";
}

TEST(WholeSystem, LayerBReachesItsOwnPairAndTheMaster)
{
    ScopedTestHome home;
    // Only layer B plays, and the plug-in render enables the extra buses.
    const auto r = renderNote(44100.0, 256, 1, [](CProgram& p) {
        p.layers[0].Layer_Active = 0;
        p.layers[1].Layer_Active = 1;
    }, true);
    // Ten channels in five stereo pairs; the checks below use 0 to 1 as the master and 4 to 5 as
    // layer B's pair.
    ASSERT_EQ(r.audio.getNumChannels(), 10);
    const auto master = r.channel(0), layerB = r.channel(4);
    const double masterRms = rms(master, 0, int(master.size()));
    const double layerRms = rms(layerB, 0, int(layerB.size()));
    EXPECT_GT(layerRms, 0.01);
    // 0.75 × 0.75 = 0.5625, within 0.01.
    EXPECT_NEAR(masterRms / layerRms, 0.75 * 0.75, 0.01) << "master = mix x masterVolume squared";
    // Every other pair must be exactly silent, not merely quiet.
    for (int ch : { 2, 3, 6, 7, 8, 9 })
        EXPECT_EQ(r.audio.getMagnitude(ch, 0, r.audio.getNumSamples()), 0.0f) << "channel " << ch;
    EXPECT_NEAR(measureFrequency(r.channel(5), 44100.0), 439.94, 0.5);
}

TEST(WholeSystem, MonoLayerCopiesLeftToRightAndUnisonSpreadsTheSides)
{
    ScopedTestHome home;
    const auto plain = renderNote(44100.0, 512);
    // fromSeconds 0.0 compares from the very first sample.
    const auto l = plain.channel(0, 0.0), r = plain.channel(1, 0.0);
    // Vector equality: each sample equal, with no tolerance.
    EXPECT_EQ(l, r) << "a layer without unison sounds the same on both sides";

    // Polyphonic unison: two voices, 7 cents apart either way, one per side.
    const auto wide = renderNote(44100.0, 512, 1, [](CProgram& p) { p.layers[0].Misc_Unison = 4; });
    const double left = measureFrequency(wide.channel(0), 44100.0);
    const double right = measureFrequency(wide.channel(1), 44100.0);
    const double flat = 439.94 * std::exp2(-7.0 / 1200.0), sharp = 439.94 * std::exp2(7.0 / 1200.0);
    // min and max let either side be the flat voice: about 438.17 Hz and 441.72 Hz.
    EXPECT_NEAR(std::min(left, right), flat, 0.5);
    EXPECT_NEAR(std::max(left, right), sharp, 0.5);
}

namespace
{
// One 256-sample block at 44.1 kHz with the given events, then a second empty one.
juce::AudioBuffer<float> renderEvents(const std::vector<std::pair<juce::MidiMessage, int>>& events)
{
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    processRandom().seed(1);   // the voices' dither draws from it: the same numbers for each render
    // The rate and block size are set before prepareToPlay, as a host sets them.
    processor.setRateAndBufferSizeDetails(44100.0, 256);
    processor.prepareToPlay(44100.0, 256);
    // Two 256-sample blocks fill out's 512 samples.
    juce::AudioBuffer<float> out(2, 512), block(2, 256);
    for (int b = 0; b < 2; ++b)
    {
        juce::MidiBuffer midi;
        // Events go into the first block only; the second, empty block also compares the tail.
        if (b == 0)
            for (const auto& [message, position] : events)
                midi.addEvent(message, position);
        // Cleared so that each block starts from silence.
        block.clear();
        processor.processBlock(block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom(ch, 256 * b, block, ch, 0, 256);
    }
    return out;
}
} // namespace

TEST(WholeSystem, EventsSoundAtTheirSamplePositions)
{
    ScopedTestHome home;
    const auto out = renderEvents({ { juce::MidiMessage::noteOn(1, 69, uint8_t(100)), 100 } });
    // The note-on is at position 100, so samples 0 to 99 must be exactly zero.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out.getSample(0, i), 0.0f) << i;
    // Samples 100 to 255, the rest of the first block.
    EXPECT_GT(out.getMagnitude(0, 100, 156), 0.0f);

    // Controllers that drive nothing split the block into segments without changing a sample.
    resetProcessWideForTesting();
    // Controller 102 at 37 (before the note), and at 150 and 151 (adjacent positions), splits the
    // first block into several segments.
    const auto split = renderEvents({ { juce::MidiMessage::noteOn(1, 69, uint8_t(100)), 100 },
                                      { juce::MidiMessage::controllerEvent(1, 102, 5), 37 },
                                      { juce::MidiMessage::controllerEvent(1, 102, 9), 150 },
                                      { juce::MidiMessage::controllerEvent(1, 102, 1), 151 } });
    // Both channels over both blocks must match the render without controllers, sample for sample.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(split.getSample(ch, i), out.getSample(ch, i)) << ch << " " << i;
}
