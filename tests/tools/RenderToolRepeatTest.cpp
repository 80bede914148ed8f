// The render tool renders one command line to the same bytes every time: its random numbers start
// from a fixed seed (so a render is what the processor renders from that seed), and so do the
// phases of a PAD set it renders into an empty cache.

#include "processor/CHalvexa.h"
#include "patches/StarterContent.h"
#include "support/MidiFileBytes.h"
#include "support/RenderToolRun.h"
#include "support/TestHome.h"
#include "tools/MidiFileInput.h"
#include "tools/OfflineRender.h"
#include "tools/RenderToolOptions.h"

#include <gtest/gtest.h>

namespace
{
// Two layers, one with an LFO: the program the song plays.
constexpr int kTwoLayerProgram = 7;
constexpr int kPadOrganProgram = 16;

// A chord, a note over it and the chord let go: 1.5 s at 120 bpm.
juce::MemoryBlock songFile()
{
    juce::MidiMessageSequence track;
    for (const int note : { 48, 55, 64 })
    {
        track.addEvent(juce::MidiMessage::noteOn(1, note, uint8_t(90)), 0.0);
        track.addEvent(juce::MidiMessage::noteOff(1, note), 1920.0);
    }
    track.addEvent(juce::MidiMessage::noteOn(1, 72, uint8_t(110)), 480.0);
    track.addEvent(juce::MidiMessage::noteOff(1, 72), 2880.0);
    return midiFileOf(track);
}

juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes;
}

// Whether two buffers hold exactly the same samples.
bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch), sizeof(float) * size_t(a.getNumSamples())) != 0)
            return false;
    return true;
}

struct RenderToolRepeat : ::testing::Test
{
    ScopedTestHome home;
    void SetUp() override
    {
        CHalvexa first;  // lays out the data folder with the starter bank and the wave bank
    }
    juce::File at(const char* name) const { return home.home().getChildFile(name); }
    juce::File starterBank() const
    {
        return home.dataFolder().getChildFile("Banks").getChildFile(kStarterBankFileName);
    }
};
} // namespace

TEST_F(RenderToolRepeat, OneSongRendersToTheSameBytesFromTheFixedSeed)
{
    const auto bytes = songFile();
    const auto song = at("song.mid");
    ASSERT_TRUE(song.replaceWithData(bytes.getData(), bytes.getSize()));
    const juce::StringArray options { "--midi", song.getFullPathName(), "--bank", starterBank().getFullPathName(),
                                      "--program-index", juce::String(kTwoLayerProgram) };
    const auto first = runRenderTool(options, at("first.wav"));
    ASSERT_TRUE(first.ok) << first.error;
    const auto second = runRenderTool(options, at("second.wav"));
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(bytesOf(at("first.wav")), bytesOf(at("second.wav")));
    EXPECT_GT(first.audio.getMagnitude(0, first.audio.getNumSamples()), 0.05f) << "the song sounds";

    // The same song through a processor here, from the tool's seed: the same samples. From any other
    // seed they differ, so the song does draw random numbers.
    RenderRequest request;
    double played = 0.0;
    ASSERT_EQ(readMidiFileBytes(bytes.getData(), bytes.getSize(), request.midi, played), MidiFileStatus::ok);
    request.seconds = played + 1.0;
    for (const uint32_t seed : { kRenderToolRandomSeed, kRenderToolRandomSeed + 1 })
    {
        SCOPED_TRACE(seed);
        CHalvexa processor;
        processor.setCurrentProgram(kTwoLayerProgram);
        processor.waitForWaveLoads();
        request.randomSeed = seed;
        const auto here = renderOffline(processor, request);
        ASSERT_TRUE(here.error.isEmpty()) << here.error;
        EXPECT_EQ(sameSamples(here.audio, first.audio), seed == kRenderToolRandomSeed);
    }
}

TEST_F(RenderToolRepeat, APadSetRenderedIntoAnEmptyCacheRepeats)
{
    const auto cache = home.dataFolder().getChildFile("Cache").getChildFile("PADCacheEco");
    const juce::StringArray options { "--bank", starterBank().getFullPathName(), "--program-index",
                                      juce::String(kPadOrganProgram), "--note", "57", "--length", "0.5", "--seconds",
                                      "0.5" };
    juce::MemoryBlock renders[2];
    for (auto& render : renders)
    {
        ASSERT_TRUE(!cache.exists() || cache.deleteRecursively());
        const auto wav = at("pad.wav");
        const auto run = runRenderTool(options, wav);
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_GT(run.audio.getMagnitude(0, run.audio.getNumSamples()), 0.05f);
        EXPECT_TRUE(cache.getChildFile("Halvexa Waves/Organ/ps.sfz").existsAsFile()) << "the set was rendered";
        render = bytesOf(wav);
    }
    EXPECT_EQ(renders[0], renders[1]);
}

TEST_F(RenderToolRepeat, ASongThatChangesProgramOrBankFirstPlaysItFromTheFirstNote)
{
    // The starter bank's "Wave Organ" plays a wave alone: a note that comes before its wave is in
    // is silent. Each song changes program (or bank and program, in either order) at its start and
    // plays notes at 0.05 s and 3 s.
    constexpr int kWaveOrgan = 8;
    const auto banks = home.dataFolder().getChildFile("Banks");
    ASSERT_TRUE(starterBank().copyFileTo(banks.getChildFile("Z Copy.fxb")));  // bank 1
    const auto reference = runRenderTool({ "--bank", starterBank().getFullPathName(), "--program-index",
                                           juce::String(kWaveOrgan), "--note", "60", "--seconds", "0.6" },
                                         at("reference.wav"));
    ASSERT_TRUE(reference.ok) << reference.error;
    const float expected = reference.audio.getRMSLevel(0, 0, 4410);
    ASSERT_GT(expected, 0.01f);

    const auto bankSelect = juce::MidiMessage::controllerEvent(1, 0, 1);
    const auto programChange = juce::MidiMessage::programChange(1, kWaveOrgan);
    struct Case { const char* what; std::vector<juce::MidiMessage> first; };
    const Case cases[] = {
        { "a program change", { programChange } },
        { "bank select, then program change", { bankSelect, programChange } },
        { "program change, then bank select", { programChange, bankSelect } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::MidiMessageSequence track;
        for (const auto& message : c.first)
            track.addEvent(message, 0.0);
        track.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 96.0);    // 0.05 s
        track.addEvent(juce::MidiMessage::noteOff(1, 60), 1920.0);
        track.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 5760.0);  // 3 s
        track.addEvent(juce::MidiMessage::noteOff(1, 60), 6720.0);
        const auto bytes = midiFileOf(track);
        const auto song = at("changes.mid");
        ASSERT_TRUE(song.replaceWithData(bytes.getData(), bytes.getSize()));
        const juce::StringArray options { "--midi", song.getFullPathName() };
        const auto first = runRenderTool(options, at("first.wav"));
        ASSERT_TRUE(first.ok) << first.error;
        const auto second = runRenderTool(options, at("second.wav"));
        ASSERT_TRUE(second.ok) << second.error;
        const int rate = int(first.sampleRate);
        for (const double seconds : { 0.05, 3.0 })
        {
            const float heard = first.audio.getRMSLevel(0, int(seconds * rate), 4410);
            EXPECT_NEAR(juce::Decibels::gainToDecibels(heard), juce::Decibels::gainToDecibels(expected), 1.0)
                << "the note at " << seconds << " s";
        }
        EXPECT_EQ(bytesOf(at("first.wav")), bytesOf(at("second.wav"))) << "two renders of one song";
    }
}
