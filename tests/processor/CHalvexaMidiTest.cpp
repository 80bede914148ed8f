// MIDI dispatch: the controller table, the target layer, the Nord Lead variants, MIDI learn, CC
// button mode, the fixed controllers, pitch bend and the aftertouch sources.

#include "DispatchFixture.h"

#include "core/bank/LayerFields.h"
#include "core/util/FixedName.h"
#include "waves/WaveBankList.h"

namespace
{
// Builds a controller message for the lists passed to processMessages, which need a sample
// position and so cannot use the fixture's controller(). The channel defaults to 1 because JUCE
// numbers channels from 1 to 16.
juce::MidiMessage cc(int c, int v, int channel = 1) { return juce::MidiMessage::controllerEvent(channel, c, v); }

// One row of the controller table: the message to send, the layer and field it should change, and
// the host parameter index the listeners should receive. Pair fields compare only their value
// half, while Byte fields compare the whole byte.
struct ControllerCase
{
    // The message sent. In these rows channels 2, 3 and 4 reach layers 1, 2 and 3, while channel 5
    // still reaches layer 0.
    int controller, value, channel;
    int layer;              // the layer expected to change
    const char* field;      // a CLayer field, or nullptr when nothing of the layer changes
    float expected;         // pairs: the value half; bytes: the byte
    int reported;           // host parameter index reported to the listeners, -1 for none
    bool nordLead = false;
    uint8_t before = 0;     // the byte's value before the controller (bytes only)
    const char* field2 = nullptr;   // a second byte that changes with it
    // The value field2 must hold afterwards. It is read only when field2 is set.
    uint8_t expected2 = 0;
};

// Rows with the same controller show the value deciding the result. For controller 16, value 64
// turns Misc_Unison from 3 into 4, while 63 turns it from 7 into 0. For controller 30 with value 0
// and Osc1_Waveform at 1, the normal map leaves it at 1 and reports nothing, but the Nord Lead map
// writes 0 and reports. The last row, controller 3, must change no layer and report nothing.
const ControllerCase kCases[] = {
    { 5, 127, 1, 0, "Port_Time", 1.0f, 52 },
    { 7, 64, 2, 1, "Amp_Gain", 64.0f / 127.0f, 74 + 30 },
    { 74, 127, 4, 3, "Fil_Freq", 1.0f, 3 * 74 + 40 },
    { 78, 60, 1, 0, "Osc2_Coarse", 0.5f, 14 },
    { 29, 127, 1, 0, "ModEnd_Amount", 1.0f, 296 + 34 },
    { 115, 127, 5, 0, "Wave_Semitones", 1.0f, 70 },
    { 15, 1, 1, 0, "Misc_Playmode", 1, 296 + 9 },
    { 16, 64, 1, 0, "Misc_Unison", 4, 296 + 8, false, 3 },
    { 16, 63, 1, 0, "Misc_Unison", 0, 296 + 8, false, 7 },
    { 16, 1, 1, 0, "Misc_Unison", 4, 296 + 8, true },
    { 50, 3, 1, 0, "Misc_Unison", 3, 296 + 8 },
    { 17, 9, 1, 0, "Octave_Shift", 4, -1 },
    { 24, 9, 1, 0, "Lfo2_Arp_Hold", 0, 296 + 4 },
    { 24, 1, 1, 0, "Lfo2_Arp_Hold", 1, 296 + 4, false, 0, "Lfo2_Arp_Mode", 2 },
    { 24, 6, 1, 0, "Lfo2_Arp_Hold", 1, 296 + 4, false, 0, "Lfo2_Arp_Mode", 4 },
    { 24, 3, 1, 0, "Lfo2_Arp_Hold", 0, 296 + 4, false, 1, "Lfo2_Destination", 1 },
    { 24, 4, 1, 0, "Lfo2_Destination", 2, 296 + 4 },
    { 30, 0, 1, 0, "Osc1_Waveform", 1, -1, false, 1 },
    { 30, 127, 1, 0, "Osc1_Waveform", 5, 296 + 14 },
    { 30, 0, 1, 0, "Osc1_Waveform", 0, 296 + 14, true, 1 },
    { 31, 127, 1, 0, "Osc2_Waveform", 6, 296 + 15 },
    { 31, 7, 1, 0, "Osc2_Waveform", 7, 296 + 15, true },
    { 44, 11, 3, 2, "Filter_Type", 11, 296 + 80 + 23 },
    { 94, 1, 1, 0, "Soft_Filter", 1, 296 + 22 },
    { 102, 5, 1, 0, "Delay_Sync", 1, 296 + 27 },
    { 104, 1, 1, 0, "Amp_Shapes", 3, 296 + 20, false, 1 },
    { 104, 0, 1, 0, "Amp_Shapes", 5, 296 + 20, false, 7 },
    { 106, 2, 1, 0, "Midi2Velocity_Mode", 1, 296 + 12 },
    { 109, 7, 1, 0, "mod_dst", 3, 296 + 29 },
    { 113, 1, 1, 2, "Layer_Active", 1, -1 },
    { 118, 9, 1, 0, "Wave_Mode", 1, 296 + 30 },
    { 3, 100, 1, 0, nullptr, 0, -1 },
};
} // namespace

// Attaches a RecordingListener to the processor, so the notifications delivered after each block
// land in listener.parameters and its counters.
class ControllerTable : public DispatchFixture
{
protected:
    void SetUp() override
    {
        DispatchFixture::SetUp();
        // Runs after the base SetUp because the processor does not exist before it.
        Access::addListener(*processor, &listener);
    }
    void TearDown() override
    {
        // Detaches before the base TearDown destroys the processor, so the processor never keeps
        // the listener's address.
        Access::removeListener(*processor, &listener);
        DispatchFixture::TearDown();
    }
    RecordingListener listener;
};

TEST_F(ControllerTable, EveryCaseWritesItsFieldAndReportsItsIndex)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "controller " << c.controller << " value " << c.value
                                        << (c.nordLead ? " (Nord Lead map)" : ""));
        // Every row starts from a new processor. DispatchFixture::SetUp replaces the pointer and
        // destroys the old processor, so the listener is detached first and re-attached to the new
        // one.
        Access::removeListener(*processor, &listener);
        DispatchFixture::SetUp();
        Access::addListener(*processor, &listener);
        // The listener outlives the rows, so the previous row's reports are cleared here.
        listener.parameters.clear();
        // The flag is inverted: 0 selects the Nord Lead map and 1 the normal one.
        Access::notNordLeadMap(*processor) = c.nordLead ? 0 : 1;
        const LayerField* field = c.field ? findLayerField(c.field) : nullptr;
        // Only Byte fields are seeded with `before`. Pair fields keep the value the new program
        // was made with.
        if (field && field->kind == FieldKind::Byte)
            *fieldBytes(layer(c.layer), *field) = c.before;
        // The snapshot is taken after seeding, so the seeded byte is part of the expected program.
        const CProgram before = program();

        controller(c.controller, c.value, c.channel);

        // The expected program is the snapshot with only this row's field, and optionally field2,
        // changed. Comparing with it makes a write to any other field fail the row.
        CProgram expected = before;
        if (field && field->kind == FieldKind::Pair)
            pairField(expected.layers[c.layer], *field).value = c.expected;
        else if (field)
            *fieldBytes(expected.layers[c.layer], *field) = uint8_t(c.expected);
        if (c.field2)
            *fieldBytes(expected.layers[c.layer], *findLayerField(c.field2)) = c.expected2;
        for (int k = 0; k < kNumLayers; ++k)
        {
            // The renderer's own state (LFO, arpeggiator and pan fields) moves while the block plays.
            for (const auto& f : kLayerFields)
                if (f.kind == FieldKind::Float || f.kind == FieldKind::Int32)
                    std::memcpy(fieldBytes(expected.layers[k], f), fieldBytes(program().layers[k], f), f.size);
            // The raw comparison covers every layer, not just c.layer, so a controller that also
            // writes to the wrong layer fails here.
            EXPECT_EQ(std::memcmp(&program().layers[k], &expected.layers[k], sizeof(CLayer)), 0) << "layer " << k;
        }

        // A row with reported -1 must produce no parameter notification at all. Any other row must
        // produce exactly one.
        if (c.reported < 0)
            EXPECT_TRUE(listener.parameters.empty());
        else
        {
            // An ASSERT failure returns from the test body, so the rows after a wrong report count
            // are not run.
            ASSERT_EQ(listener.parameters.size(), 1u);
            EXPECT_EQ(listener.parameters[0].first, c.reported);
        }
    }
}

// Controllers are remapped from identity tables, so that controller 90 drives two rows at once.
TEST_F(ControllerTable, OneControllerDrivesEveryRowMappedToItAndReportsTheLast)
{
    auto tables = CMidiMap::Tables::identity();
    tables.controlCC[19] = 90;
    tables.controlCC[5] = 90;
    // Unassigning row 90 makes controller 90 reach only rows 5 and 19.
    tables.controlCC[90] = CMidiMap::kUnassigned;
    Access::setMapTables(*processor, tables);
    controller(90, 127);
    EXPECT_EQ(layer(0).Port_Time.value, 1.0f);
    EXPECT_EQ(layer(0).Lfo1_Rate.value, 1.0f);
    // Driving Lfo1_Rate must leave the neighbouring Lfo1_Sync byte at 0.
    EXPECT_EQ(layer(0).Lfo1_Sync, 0);
    ASSERT_EQ(listener.parameters.size(), 1u);
    EXPECT_EQ(listener.parameters[0].first, 0);   // Lfo1_Rate's row comes after Port_Time's
}

// Controller 63 with value 6 makes layer 2 the target. A note numbered 63 in the same block must
// not change it. CC 7 on channel 1 and CC 8 on channel 16 then both land on layer 2, and layer 0
// keeps its gain.
TEST_F(ControllerTable, Controller63PicksTheTargetLayerForEveryChannel)
{
    processMessages({ { cc(63, 6), 0 }, { juce::MidiMessage::noteOn(1, 63, uint8_t(90)), 1 }, { cc(7, 0, 1), 2 },
                      { cc(8, 127, 16), 3 } });
    EXPECT_EQ(Access::ccTargetLayer(*processor), 2);
    EXPECT_EQ(layer(2).Amp_Gain.value, 0.0f);
    EXPECT_EQ(layer(2).Osc_Mix.value, 1.0f);
    EXPECT_EQ(layer(0).Amp_Gain.value, 1.0f);
}

// CC 1 at 127 sets the bank-wide wheel to 127/127 = 1.0 and reports it once.
TEST_F(ControllerTable, ModWheelMovesTheBankWheel)
{
    controller(1, 127);
    EXPECT_EQ(processor->getBank().globals.modWheel, 1.0f);
    ASSERT_EQ(listener.parameters.size(), 1u);
    EXPECT_EQ(listener.parameters[0], std::make_pair(329, 1.0f));
}

// 0x2000 is the centre of the 14-bit wheel. Its high seven bits are 0x2000 >> 7 = 64, giving
// 64/127. Only the last report is checked.
TEST_F(ControllerTable, PitchBendUsesTheHighByte)
{
    processMessages({ { juce::MidiMessage::pitchWheel(1, 0x2000), 0 } });
    EXPECT_FLOAT_EQ(processor->getBank().globals.pitchBend, 64.0f / 127.0f);
    ASSERT_FALSE(listener.parameters.empty());
    EXPECT_EQ(listener.parameters.back().first, 328);
    EXPECT_FLOAT_EQ(listener.parameters.back().second, 64.0f / 127.0f);
}

// Controllers 14, 17, 112 and 119 each raise one switch notification, checked through the
// listener's counters. Sending 119 again while the switch is on must not count a second pad mode
// change.
TEST_F(ControllerTable, SwitchesNotifyTheirListeners)
{
    controller(14, 1);
    controller(17, 2);
    controller(112, 1);
    controller(119, 1);
    controller(119, 5);   // still on: nothing changes
    EXPECT_EQ(processor->morphAssign, 1);
    EXPECT_EQ(listener.morphAssign, 1);
    EXPECT_EQ(listener.octaveShift, 1);
    EXPECT_EQ(listener.layerActivation, 1);
    EXPECT_EQ(listener.padMode, 1);
    EXPECT_EQ(layer(0).padmode, 1);
    // The wave reload happens on a loader thread, so the test waits for it before checking the
    // loaded mode.
    processor->waitForWaveLoads();
    EXPECT_TRUE(Access::loadedPadMode(*processor, 0)) << "the layer's wave is loaded again in PAD mode";
}

TEST_F(ControllerTable, WaveAndBankSelectionNeedNoMessageThread)
{
    // Wave and wave-bank controllers choose from the layer's lists on the loader threads.
    processMessages({ { juce::MidiMessage::programChange(1, 9), 0 }, { cc(47, 2, 1), 1 }, { cc(48, 1, 3), 2 } });
    processor->waitForWaveLoads();
    // Reads a fixed-size name up to its first zero, or all kNameLength bytes when the name fills
    // the field with no terminator.
    const auto nameOf = [](const char (&field)[kNameLength]) {
        return juce::String::fromUTF8(field, int(strnlen(field, kNameLength)));
    };
    const auto& program = processor->getBank().programs[9];
    // Makes sure wave index 2 exists before its name is compared.
    ASSERT_GT(processor->getWaveLoader(0).getNumWaves(), 2);
    EXPECT_EQ(nameOf(program.layers[0].wave_name), processor->getWaveLoader(0).getWaveName(2));
    EXPECT_EQ(Access::loadedWaveName(*processor, 0), nameOf(program.layers[0].wave_name));
    EXPECT_EQ(nameOf(program.layers[2].wave_bank_name), getWaveBankName(1));
    EXPECT_EQ(Access::loadedWaveName(*processor, 2), nameOf(program.layers[2].wave_name));

    // A bank select loads the bank at once, without an editor; with one bank listed, it is that one.
    // The program number stays the one MIDI chose last.
    writeFixedName(processor->getBank().programs[0].name, "Edited");
    processMessages({ { cc(0, 4), 0 } });
    processor->waitForWaveLoads();
    EXPECT_EQ(processor->getCurrentProgram(), 9);
    EXPECT_NE(nameOf(processor->getBank().programs[0].name), "Edited");
}

// Learn is armed for row 19. Within one block, the CC 20 at sample 10 is learned, and the CC 20 at
// sample 30 already drives the newly learned row. Notes on both sides of the learn are still
// played.
TEST_F(ControllerTable, MidiLearnAssignsWithoutEndingTheBlock)
{
    processor->learnArmed = 1;
    processor->learnTarget = 19;
    const uint8_t waveform = layer(0).Lfo1_Waveform;
    processMessages({ { juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 5 }, { cc(20, 3), 10 },
                      { juce::MidiMessage::noteOn(1, 64, uint8_t(100)), 20 }, { cc(20, 64), 30 },
                      { juce::MidiMessage::noteOff(1, 60), 40 } });

    const auto& map = processor->getMidiMap();
    EXPECT_EQ(map.controlController(19), 20u);
    // Learning takes controller 20 away from row 20, its identity entry, so it answers row 19
    // only.
    EXPECT_EQ(map.controlController(20), CMidiMap::kUnassigned);
    EXPECT_EQ(processor->learnArmed, 0);
    EXPECT_EQ(layer(0).Lfo1_Waveform, waveform);               // the learned controller does not act
    EXPECT_FLOAT_EQ(layer(0).Lfo1_Rate.value, 64.0f / 127.0f); // the next one drives its new control
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_EQ(voice(0).ampEnv.stage, CEnvelope::Release) << "a note-off after the learn still releases its voice";
    EXPECT_EQ(voice(1).note, 64);
    EXPECT_NE(voice(1).ampEnv.stage, CEnvelope::Release);
    // The whole 256-sample block is rendered, so the learn did not cut the block short.
    EXPECT_EQ(samplesRendered(), kBlock);

    // The file is written on the program thread.
    processor->waitForWaveLoads();
    EXPECT_TRUE(processor->getMidiMapPath().endsWith("Custom.xml"));
    // A second save returns false because the learned map was already written.
    EXPECT_FALSE(processor->saveLearnedMidiMap()) << "saved once";
}

// A target past the table still disarms learn, but it leaves controller 20 on its identity row.
TEST_F(ControllerTable, LearnTargetOutOfRangeIsIgnored)
{
    processor->learnArmed = 1;
    processor->learnTarget = 9999;
    controller(20, 3);
    EXPECT_EQ(processor->learnArmed, 0);
    EXPECT_EQ(processor->getMidiMap().controlController(20), 20u);
}

// CC 71 with value 1 turns on button mode. Controller 19 then neither moves its control nor queues
// a pad request, while controller 50, which is not a button, still sets Misc_Unison as in the
// table.
TEST_F(ControllerTable, ButtonModeControllersOnlyPressButtons)
{
    controller(71, 1);
    ASSERT_EQ(processor->ccButtonMode, 1);
    const float rate = layer(0).Lfo1_Rate.value;
    controller(19, 100);   // button 19; without an editor the press is lost
    EXPECT_EQ(layer(0).Lfo1_Rate.value, rate);
    EXPECT_TRUE(processor->padQueue.pending().empty());
    controller(50, 2);     // not a button
    EXPECT_EQ(layer(0).Misc_Unison, 2);
}

TEST_F(ControllerTable, AftertouchSources)
{
    struct Case { uint8_t source; juce::MidiMessage message; float expected; };
    // Each layer 0 source value accepts one kind of message and ignores the others. Source 0 takes
    // channel pressure but not CC 2, source 1 the reverse, and source 2 takes CC 11 but not note
    // 11. For example, source 1 with CC 2 at 64 gives 64/127.
    const Case cases[] = {
        { 0, juce::MidiMessage::channelPressureChange(1, 127), 1.0f },
        { 0, cc(2, 127), 0.0f },
        { 1, cc(2, 64), 64.0f / 127.0f },
        { 2, cc(11, 127), 1.0f },
        { 2, juce::MidiMessage::noteOn(1, 11, uint8_t(127)), 0.0f },
        { 3, cc(4, 127), 1.0f },
        { 9, cc(0, 127), 1.0f },
        { 1, juce::MidiMessage::channelPressureChange(1, 127), 0.0f },
    };
    for (const auto& c : cases)
    {
        // Reset before each case, so an expected 0.0 shows the message was ignored.
        Access::aftertouch(*processor) = 0.0f;
        layer(0).Aftertouch_Source = c.source;
        processMessages({ { c.message, 0 } });
        EXPECT_FLOAT_EQ(Access::aftertouch(*processor), c.expected) << "source " << int(c.source);
    }
}

TEST_F(ControllerTable, AllNotesOffReleasesAndAllSoundOffSilences)
{
    processMessages({ { juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0 },
                      { juce::MidiMessage::noteOn(1, 64, uint8_t(100)), 0 } });
    // CC 123 releases every voice, clears every key and leaves notesHeld at -1. CC 120, below,
    // leaves no voice sounding at all, including release tails.
    controller(123, 0);
    EXPECT_TRUE(released(voice(0)));
    EXPECT_TRUE(released(voice(1)));
    EXPECT_TRUE(heldVoices().empty());
    EXPECT_FALSE(notes().isKeyDown(60));
    EXPECT_EQ(processor->notesHeld, -1);

    processMessages({ { juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0 } });
    controller(120, 0);
    EXPECT_EQ(soundingCount(), 0);
    EXPECT_FALSE(notes().isKeyDown(60));
}
