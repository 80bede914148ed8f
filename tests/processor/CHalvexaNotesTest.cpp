// Note handling and voice allocation: stealing order, unison sets, mono and legato retrigger, key
// split, sustain, the arpeggiator's layers, LFO 1 restart and the polyphony bound.

#include "DispatchFixture.h"

#include "core/unison/UnisonSet.h"

// Polyphony 16 makes sixteen note-ons fill the pool exactly, so the seventeenth must steal.
class NoteHandling : public DispatchFixture
{
protected:
    void SetUp() override
    {
        DispatchFixture::SetUp();
        processWide().settings.polyphony = 16;
    }
    // Voices sounding in pool order, with their notes.
    std::vector<int> soundingNotes()
    {
        // Voices in their release still count, since only stage 0 is left out.
        std::vector<int> notes;
        for (int i = 0; i < 128; ++i)
            if (voice(i).ampEnv.stage != 0)
                notes.push_back(voice(i).note);
        return notes;
    }
    // The split switch is always written to layer 0, whichever layer's key range is being set.
    void splitKeyboard(int layerIndex, int low, int high)
    {
        layer(0).Key_Split = 1;
        layer(layerIndex).Key_Low = uint8_t(low);
        layer(layerIndex).Key_High = uint8_t(high);
    }
};

// Notes 40 to 55 take voices 0 to 15 in order. Voices 3 and 5 are released in that order, so note
// 60 takes voice 3, the older release, and is marked as a retrigger.
TEST_F(NoteHandling, SeventeenthNoteStealsTheOldestReleasedVoiceOfItsLayer)
{
    for (int note = 40; note < 56; ++note)
        processor->noteOn(note, 100);
    releaseWithTail(43);
    releaseWithTail(45);
    processor->noteOn(60, 100);
    EXPECT_EQ(voice(3).note, 60);
    EXPECT_TRUE(notes().voiceStart(3).retrigger);
    EXPECT_EQ(voice(5).note, 45);
}

// With no released voice, voice 0 is stolen first and voice 1 next, and the count stays at 16.
TEST_F(NoteHandling, WithEveryKeyHeldTheOldestVoiceIsStolen)
{
    for (int note = 40; note < 56; ++note)
        processor->noteOn(note, 100);
    processor->noteOn(60, 100);
    EXPECT_EQ(voice(0).note, 60);
    processor->noteOn(61, 100);
    EXPECT_EQ(voice(1).note, 61);
    EXPECT_EQ(soundingCount(), 16);
}

// Voice 0 (note 70, layer B) is released before voice 2 (note 41, layer A). Note 56 belongs to
// layer A, so it takes voice 2 and leaves the older layer B voice alone.
TEST_F(NoteHandling, StealingPrefersTheNotesOwnLayer)
{
    layer(1).Layer_Active = 1;
    splitKeyboard(0, 0, 59);
    splitKeyboard(1, 60, 127);
    processor->noteOn(70, 100);              // voice 0, layer B
    for (int note = 40; note < 55; ++note)   // voices 1..15, layer A
        processor->noteOn(note, 100);
    releaseWithTail(70);
    releaseWithTail(41);
    processor->noteOn(56, 100);
    EXPECT_EQ(voice(2).note, 56);
    EXPECT_EQ(voice(0).note, 70);
}

// With polyphony 4, six notes sound only four voices, no free voice is found, and voices 4 to 127
// stay idle.
TEST_F(NoteHandling, PolyphonyBoundsTheVoicesInUse)
{
    processWide().settings.polyphony = 4;
    for (int note = 60; note < 66; ++note)
        processor->noteOn(note, 100);
    EXPECT_EQ(soundingCount(), 4);
    EXPECT_EQ(processor->findFreeVoice(), -1);
    for (int i = 4; i < 128; ++i)
        ASSERT_EQ(voice(i).ampEnv.stage, 0) << i;
}

TEST_F(NoteHandling, UnisonSetsByPlayMode)
{
    struct Case { uint8_t playmode; uint8_t unison; std::vector<std::pair<float, int>> members; };
    const float w = 7.0f / 1200.0f, n = 1.0f / 1200.0f;
    // w and n are the wide and narrow detunes, and side -1 marks a voice with no unison partner.
    // Play mode 2 with unison 4 gives one wide pair. Modes 0 and 1 give one wide voice at unison
    // 0, and wide and narrow pairs at unison 4 or 7.
    const Case cases[] = {
        { 2, 0, { { 0.0f, -1 } } },
        { 2, 4, { { w, 0 }, { -w, 1 } } },
        { 0, 0, { { w, 0 } } },
        { 1, 0, { { w, 0 } } },
        { 0, 4, { { w, 0 }, { -w, 1 }, { n, 0 }, { -n, 1 } } },
        { 1, 7, { { w, 0 }, { -w, 1 }, { n, 0 }, { -n, 1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "playmode " << int(c.playmode) << " unison " << int(c.unison));
        controller(120, 0);  // all sound off, on the audio thread
        layer(0).Misc_Playmode = c.playmode;
        layer(0).Misc_Unison = c.unison;
        processor->noteOn(60, 100);
        ASSERT_EQ(soundingCount(), int(c.members.size()));
        for (size_t i = 0; i < c.members.size(); ++i)
        {
            EXPECT_EQ(voice(int(i)).detune, c.members[i].first) << i;
            EXPECT_EQ(voice(int(i)).side, c.members[i].second) << i;
        }
        // Releases the key so it is not down when the next case starts.
        processor->noteOff(60);
    }
}

// Unison 4 makes every note take two voices, so notes 40 to 47 fill all sixteen. Note 60 then
// replaces note 40's pair in voices 0 and 1, with each side kept in its own voice.
TEST_F(NoteHandling, PolyUnisonStealsTheMatchingMember)
{
    layer(0).Misc_Unison = 4;
    for (int note = 40; note < 48; ++note)   // 16 voices, two per note
        processor->noteOn(note, 100);
    releaseWithTail(40);
    processor->noteOn(60, 100);
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_EQ(voice(0).side, 0);
    EXPECT_EQ(voice(1).note, 60);
    EXPECT_EQ(voice(1).side, 1);
}

// Mono play mode reuses voice 0. The first note is not legato, and the next one is a legato
// retrigger. Releasing 67 returns to 64, releasing 64 returns to 60, and the voice is released
// only with the last key.
TEST_F(NoteHandling, MonoReturnsToTheHighestHeldKey)
{
    layer(0).Misc_Playmode = 0;
    processor->noteOn(60, 100);
    EXPECT_FALSE(notes().voiceStart(0).legato);
    processor->noteOn(64, 100);
    EXPECT_EQ(soundingNotes(), std::vector<int> { 64 });
    EXPECT_TRUE(notes().voiceStart(0).retrigger);
    EXPECT_TRUE(notes().voiceStart(0).legato);
    processor->noteOn(67, 100);
    processor->noteOff(67);
    EXPECT_EQ(soundingNotes(), std::vector<int> { 64 });
    processor->noteOff(64);
    EXPECT_EQ(soundingNotes(), std::vector<int> { 60 });
    EXPECT_TRUE(held(voice(0)));
    processor->noteOff(60);
    EXPECT_TRUE(released(voice(0)));
    EXPECT_EQ(processor->notesHeld, -1);
}

// In play mode 1, releasing a key that no longer sounds keeps the sounding voice held.
TEST_F(NoteHandling, ReleasingAnUnheldMonoNoteKeepsTheSoundingOne)
{
    layer(0).Misc_Playmode = 1;
    processor->noteOn(60, 100);
    processor->noteOn(64, 100);
    processor->noteOff(60);
    EXPECT_EQ(soundingNotes(), std::vector<int> { 64 });
    EXPECT_TRUE(held(voice(0)));
}

// With unison, all four voices move between notes together.
TEST_F(NoteHandling, MonoUnisonMovesAllFourVoices)
{
    layer(0).Misc_Playmode = 0;
    layer(0).Misc_Unison = 4;
    processor->noteOn(60, 100);
    processor->noteOn(62, 100);
    EXPECT_EQ(soundingNotes(), (std::vector<int> { 62, 62, 62, 62 }));
    processor->noteOff(62);
    EXPECT_EQ(soundingNotes(), (std::vector<int> { 60, 60, 60, 60 }));
}

// With ranges 0 to 59 and 60 to 127, note 70 goes to layer 1 and note 50 to layer 0, one voice
// each.
TEST_F(NoteHandling, KeySplitSendsNotesToTheirLayers)
{
    layer(1).Layer_Active = 1;
    splitKeyboard(0, 0, 59);
    splitKeyboard(1, 60, 127);
    processor->noteOn(70, 100);
    processor->noteOn(50, 100);
    EXPECT_EQ(voice(0).layerIndex, 1);
    EXPECT_EQ(voice(1).layerIndex, 0);
    EXPECT_EQ(soundingCount(), 2);
}

// A note no layer accepts sounds nothing but is still counted as held.
TEST_F(NoteHandling, NoteOutsideEveryRangeIsStillRecorded)
{
    splitKeyboard(0, 0, 40);
    processor->noteOn(90, 100);
    EXPECT_EQ(soundingCount(), 0);
    EXPECT_TRUE(notes().isKeyDown(90));
    EXPECT_EQ(processor->heldNotes, std::vector<uint8_t> { 90 });
    EXPECT_EQ(processor->notesHeld, 1);
}

// Only layer B is reset. The second note lands on layer A, which already holds a key, so A keeps
// its counter of 1000.
TEST_F(NoteHandling, LayersWithoutKeysRestartTheirGate)
{
    layer(1).Layer_Active = 1;
    splitKeyboard(0, 0, 59);
    splitKeyboard(1, 60, 127);
    LayerEngine& engine = processor->getLayerEngine();
    processor->noteOn(50, 100);
    for (int k = 0; k < kNumLayers; ++k)
        engine.setGateCounter(k, 1000);
    processor->noteOn(52, 100);   // layer A already has a key; B has none
    EXPECT_EQ(engine.gateCounter(0), 1000);
    EXPECT_EQ(engine.gateCounter(1), 0);
}

// While the pedal is down, a released key stays sustained and its voice stays held. Lifting the
// pedal releases only the voices whose keys are up.
TEST_F(NoteHandling, SustainPedalHoldsReleasedKeys)
{
    controller(64, 127);
    processor->noteOn(60, 100);
    processor->noteOn(64, 100);
    processor->noteOff(60);
    EXPECT_TRUE(notes().isSustained(60));
    EXPECT_TRUE(held(voice(0)));
    controller(64, 0);
    EXPECT_TRUE(released(voice(0)));
    EXPECT_TRUE(held(voice(1)));           // its key is still down
    EXPECT_FALSE(notes().isSustained(60));
    EXPECT_FALSE(notes().sustainPedalDown());
}

// Voice 1 was released, while voice 0 (note 40) is older but held by the pedal. Note 60 therefore
// takes voice 1.
TEST_F(NoteHandling, SustainedVoicesAreNotStolenFirst)
{
    for (int note = 40; note < 56; ++note)
        processor->noteOn(note, 100);
    releaseWithTail(41);
    controller(64, 127);
    processor->noteOff(40);   // older, but held by the pedal
    processor->noteOn(60, 100);
    EXPECT_EQ(voice(1).note, 60);
    EXPECT_EQ(voice(0).note, 40);
}

// Lfo2_Arp_Hold makes layer 0 an arpeggiator. A key starts no voice, and only the first held key
// resets the three counters to 0.
TEST_F(NoteHandling, ArpeggiatorLayerStartsNoVoiceAndResetsOnItsFirstKey)
{
    auto& a = layer(0);
    a.Lfo2_Arp_Hold = 1;
    a.lfo2_counter = a.lfo2_arpeggio_step = a.lfo2_arpeggio_stage = 5;
    processor->noteOn(60, 100);
    EXPECT_EQ(soundingCount(), 0);
    EXPECT_EQ(a.lfo2_counter, 0);
    EXPECT_EQ(a.lfo2_arpeggio_step, 0);
    EXPECT_EQ(a.lfo2_arpeggio_stage, 0);

    a.lfo2_arpeggio_step = 3;
    processor->noteOn(64, 100);
    EXPECT_EQ(a.lfo2_arpeggio_step, 3);

    // The arpeggiator's voice, above the keyboard, ends only when the last key goes up.
    processor->startVoice(150, 100, 0, true);
    processor->noteOff(64);
    EXPECT_TRUE(held(voice(0)));
    processor->noteOff(60);
    EXPECT_TRUE(released(voice(0)));
}

// Note 160 is above the 128 keys, so the pedal release still ends its voice and no key is left
// sustained.
TEST_F(NoteHandling, NotesAboveTheKeyboardIndexNothing)
{
    processor->startVoice(160, 100, 0, false);
    controller(64, 127);
    controller(64, 0);   // note-off for a voice whose key is not down
    EXPECT_TRUE(released(voice(0)));
    for (int key = 0; key < 128; ++key)
        ASSERT_FALSE(notes().isSustained(key));
}

TEST_F(NoteHandling, Lfo1RestartShapes)
{
    struct Case { uint8_t waveform; float value; };
    // Waveforms 6 and 7 restart the LFO at +0.9 and -0.9. Waveforms 5 and 2 keep the seeded 0.25.
    // The counter is reset only for waveforms above 4.
    const Case cases[] = { { 6, 0.9f }, { 7, -0.9f }, { 5, 0.25f }, { 2, 0.25f } };
    for (const auto& c : cases)
    {
        auto& a = layer(0);
        a.Lfo1_Waveform = c.waveform;
        a.Lfo1_Amt = { 1.0f, 0.0f };
        a.lfo1_value = a.lfo1_target = 0.25f;
        a.lfo1_counter = 99;
        processor->noteOn(60, 100);
        EXPECT_FLOAT_EQ(a.lfo1_value, c.value) << int(c.waveform);
        EXPECT_FLOAT_EQ(a.lfo1_target, c.value) << int(c.waveform);
        EXPECT_EQ(a.lfo1_counter, c.waveform > 4 ? 0 : 99) << int(c.waveform);
        processor->noteOff(60);
    }
}

TEST_F(NoteHandling, InactiveLayerStartsNothing)
{
    // Layer 2 starts inactive, so a voice asked for on it is not started.
    processor->startVoice(60, 100, 2, false);
    EXPECT_EQ(soundingCount(), 0);
}

TEST_F(NoteHandling, VelocityZeroIsANoteOff)
{
    processMessages({ { juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0 } });
    processMessages({ { juce::MidiMessage::noteOn(1, 60, uint8_t(0)), 0 } });
    EXPECT_TRUE(released(voice(0)));
}
