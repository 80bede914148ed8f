// Block processing: events applied at their sample positions, in position order, with every sample
// rendered exactly once whatever the events, the block length or the render quality.

#include "DispatchFixture.h"

#include <thread>

namespace
{
juce::MidiMessage on(int note, int channel = 1) { return juce::MidiMessage::noteOn(channel, note, uint8_t(100)); }
juce::MidiMessage off(int note) { return juce::MidiMessage::noteOff(1, note); }
juce::MidiMessage cc(int c, int v, int channel = 1) { return juce::MidiMessage::controllerEvent(channel, c, v); }
} // namespace

using BlockProcessing = DispatchFixture;

TEST_F(BlockProcessing, NoteStartsAtItsSamplePosition)
{
    // An empty first block advances the sample clock by kBlock, so a start at kBlock + 100 shows
    // that positions are counted from the samples already rendered.
    processMessages({});
    processMessages({ { on(60), 100 } });
    EXPECT_EQ(voiceStartSample(0), kBlock + 100);
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_NE(voice(0).ampEnv.stage, 0);
}

TEST_F(BlockProcessing, OutOfOrderEventsAreAppliedByPosition)
{
    // Added out of position order: the note-on at 200 before the note-off at 50.
    juce::MidiBuffer midi;
    const uint8_t noteOn[] = { 0x90, 64, 100 }, noteOff[] = { 0x80, 60, 0 }, earlyOn[] = { 0x90, 60, 100 };
    midi.addEvent(earlyOn, 3, 10);
    midi.addEvent(noteOn, 3, 200);
    midi.addEvent(noteOff, 3, 50);
    process(midi);
    // Note 60, on at 10, takes voice 0; only note 64 is still held afterwards, which requires the
    // note-off at 50 to reach note 60 even though it was added after the note-on at 200.
    EXPECT_EQ(voiceStartSample(0), 10);
    const auto heldNow = heldVoices();
    ASSERT_EQ(heldNow.size(), 1u);
    EXPECT_EQ(voice(heldNow[0]).note, 64);
    EXPECT_EQ(voiceStartSample(heldNow[0]), 200);
}

TEST_F(BlockProcessing, EventsAtOnePositionKeepTheirOrder)
{
    // On, off and on again for note 60, all at sample 30, applied in the order added, leave
    // exactly one voice held; the off applied last would leave none.
    processMessages({ { on(60), 30 }, { off(60), 30 }, { on(60), 30 } });
    const auto heldNow = heldVoices();
    ASSERT_EQ(heldNow.size(), 1u);
    EXPECT_EQ(voice(heldNow[0]).note, 60);
    EXPECT_EQ(voiceStartSample(heldNow[0]), 30);
}

TEST_F(BlockProcessing, EverySampleIsRenderedOnceWhateverTheEvents)
{
    struct Case { int samples; int quality; std::vector<int> positions; };
    // Includes a zero-sample block that still carries events, a 1000-sample block that is rendered
    // in pieces, and each render quality.
    const Case cases[] = {
        { 256, 1, {} },
        { 256, 1, { 0, 0, 17, 17, 255 } },
        { 256, 1, { 256, 300, -5 } },           // outside the block: applied at its ends
        { 1, 1, { 0 } },
        { 0, 1, { 0, 3 } },
        { 1000, 1, { 10, 500, 999 } },           // longer than prepared: rendered in pieces
        { 257, 0, { 3, 100 } },
        { 256, 2, { 1, 2, 255 } },
        { 4096, 2, { 4000 } },
    };
    for (const auto& c : cases)
    {
        processWide().settings.renderQuality = uint8_t(c.quality);
        juce::MidiBuffer midi;
        for (int p : c.positions)
            midi.addEvent(cc(3, 1), p);   // controller 3 drives no control
        // The difference in samplesRendered must equal the block length in every case, 0 and 1000
        // included.
        const int64_t before = samplesRendered();
        const auto buffer = process(midi, c.samples);
        EXPECT_EQ(samplesRendered() - before, c.samples) << c.samples << " samples";
        // No note plays, so any nonzero sample fails and names its channel and index.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < c.samples; ++i)
                ASSERT_EQ(buffer.getSample(ch, i), 0.0f) << "channel " << ch << " sample " << i;
    }
}

TEST_F(BlockProcessing, EventsPastAPieceBoundaryStartInTheirPiece)
{
    // In a 1000-sample block, note 62 at 3 takes voice 0 although it was added second; note 60 at
    // 700 falls in a later piece and must still start at 700.
    processMessages({ { on(60), 700 }, { on(62), 3 } }, 1000);
    EXPECT_EQ(voiceStartSample(0), 3);
    EXPECT_EQ(voiceStartSample(1), 700);
}

TEST_F(BlockProcessing, EveryOutputChannelIsWritten)
{
    // Every channel must read back as zero for each channel count, from mono to 32 channels.
    for (int channels : { 1, 2, 7, 10, 32 })
    {
        const auto buffer = process({}, kBlock, channels);
        for (int ch = 0; ch < channels; ++ch)
            EXPECT_EQ(buffer.getMagnitude(ch, 0, kBlock), 0.0f) << channels << " channels, channel " << ch;
    }
}

TEST_F(BlockProcessing, ABlockRendersWhileAnotherThreadHoldsTheRenderLock)
{
    // The lock is the writers' (a state capture, a bank load): the audio thread never takes it.
    std::atomic<bool> held { false }, release { false };
    // This thread holds the render lock until release is set; if processBlock waited for that
    // lock, the process call below would never return.
    std::thread other([&] {
        const juce::ScopedLock lock(processor->getRenderLock());
        held = true;
        while (!release)
            std::this_thread::yield();
    });
    // Rendering starts only once the lock is surely held.
    while (!held)
        std::this_thread::yield();
    const int64_t before = samplesRendered();
    const auto out = process([] {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 100);
        return midi;
    }());
    release = true;
    other.join();
    EXPECT_EQ(samplesRendered(), before + kBlock);
    EXPECT_EQ(voice(0).note, 60);
    // The start is counted from the clock before this block, so the note begins 100 samples into
    // it.
    EXPECT_EQ(voiceStartSample(0), before + 100);
    EXPECT_GT(out.getMagnitude(0, 100, kBlock - 100), 0.0f) << "the note sounds in the block it was played in";
}

TEST_F(BlockProcessing, ProgramChangeSwitchesAtItsPositionAndLoadsLater)
{
    // Program 8 plays a wave; the loaders take it from the audio thread, with no message thread.
    processMessages({ { juce::MidiMessage::programChange(1, 8), 20 }, { on(60), 40 } });
    // The program change at 20 is applied before the note at 40: voice 0 points at program 8's
    // first layer, compared by address.
    EXPECT_EQ(processor->getCurrentProgram(), 8);
    EXPECT_EQ(voice(0).layer, &processor->getBank().programs[8].layers[0]);
    processor->waitForWaveLoads();
    const auto& wave = processor->getBank().programs[8].layers[0].wave_name;
    // wave_name is a fixed-size char array; strnlen keeps the read within it when it holds no
    // terminator.
    EXPECT_EQ(Access::loadedWaveName(*processor, 0), juce::String::fromUTF8(wave, int(strnlen(wave, sizeof wave))));
    // The name must also be non-empty, so that the equality is not met by two empty names.
    EXPECT_NE(Access::loadedWaveName(*processor, 0), "");
}

TEST_F(BlockProcessing, MidiOutReturnsOnlyTheQueuedControllers)
{
    // With midiOut off, the queued controller is dropped: nothing comes out, yet the queue is
    // still emptied.
    Access::midiOutQueue(*processor).push(19, 127);
    processMessages({ { on(60), 0 } });
    EXPECT_TRUE(lastMidi.isEmpty());
    EXPECT_TRUE(Access::midiOutQueue(*processor).isEmpty());

    // With midiOut on, exactly the queued controller comes out; the incoming note-on is not passed
    // through.
    processor->midiOut = 1;
    Access::midiOutQueue(*processor).push(19, 127);
    processMessages({ { on(62), 0 } });
    ASSERT_EQ(lastMidi.getNumEvents(), 1);
    const auto message = (*lastMidi.begin()).getMessage();
    EXPECT_TRUE(message.isControllerOfType(19));
    EXPECT_EQ(message.getControllerValue(), 127);
    EXPECT_TRUE(Access::midiOutQueue(*processor).isEmpty());
}

TEST_F(BlockProcessing, SoundingVoicesAreCountedPerBlock)
{
    processMessages({ { on(60), 0 }, { on(64), 0 }, { on(67), 0 } });
    // Three notes started at sample 0 are all still sounding when the block ends.
    EXPECT_EQ(processor->soundingVoices, 3);
}
