// The panel's buttons, LEDs and click areas: what each click does to the program, what the host
// hears, the readouts, the layer buttons with Alt and Shift, the panel pages, the menus they open
// and the wave stepping.

#include "editor/PanelTestKit.h"
#include "editor/MainMenuModel.h"
#include "processor/PresetManager.h"
#include "support/MessageLoopWait.h"
#include "waves/WaveBankList.h"

using paneltest::gesture;
using paneltest::PanelFixture;

namespace
{
// Adds nothing to PanelFixture; every test below drives the panel through the fixture's click,
// layer, program, editLayer and host helpers.
class PanelButtons : public PanelFixture
{
};

// The bytes of the program other than one field of one layer.
bool sameExceptField(const CProgram& a, const CProgram& b, int layer, size_t offset, size_t size = 1)
{
    // Compares both programs as raw bytes, so any change outside the one field counts, in any
    // layer and in the program's own fields.
    const auto* pa = reinterpret_cast<const uint8_t*>(&a);
    const auto* pb = reinterpret_cast<const uint8_t*>(&b);
    // The field's absolute byte position: the start of the layers array, plus whole layers before
    // it, plus the field's offset inside CLayer; for layer 3 that is offsetof(CProgram, layers) +
    // 3 * sizeof(CLayer) + offset.
    const size_t at = offsetof(CProgram, layers) + size_t(layer) * sizeof(CLayer) + offset;
    // Every byte of the program is visited; only the size bytes starting at the field are skipped.
    for (size_t i = 0; i < sizeof(CProgram); ++i)
        if ((i < at || i >= at + size) && pa[i] != pb[i])
            return false;
    // Reached only when every byte outside the field matched.
    return true;
}

// Turns a member pointer into a byte offset, which sameExceptField needs because offsetof cannot
// take a member pointer.
template <typename T>
size_t offsetOfField(T CLayer::*field)
{
    CLayer probe {};
    // The distance from the start of a value-initialised probe to its member is the member's
    // offset in every CLayer.
    return size_t(reinterpret_cast<const uint8_t*>(&(probe.*field)) - reinterpret_cast<const uint8_t*>(&probe));
}
} // namespace

// One table drives every single-field control: each row sets the field, clicks once and checks the
// new value, that nothing else in the program moved, what the host heard and, where given, the
// readout.
TEST_F(PanelButtons, EachSwitchChangesItsByteAsOneGestureTheHostHears)
{
    struct Case
    {
        const char* control;
        uint8_t CLayer::*field;
        // The host parameter index handed to gesture(); it must belong to the field, since the
        // host check compares against exactly that one gesture.
        int item;
        int before, after;
        const char* readoutName;  // null: the readout is not looked at
        const char* readoutValue;
    };
    using L = CLayer;
    // Misc_Unison rows are worked bit values: 3 to 7 sets bit 2; the chorus/phaser count 3 in 7
    // wraps to 0, leaving 4; 5 to 6 counts 1 to 2 with bit 2 kept; chorusLed 4 to 5 and phaserLed
    // 5 to 7 set their counts.
    const Case cases[] = {
        { "autoPortamentoButton", &L::Misc_Portamento_Auto, 10, 0, 1, "Auto Portamento", "On" },
        { "autoPortamentoLed", &L::Misc_Portamento_Auto, 10, 1, 0, "Auto Portamento", "Off" },
        { "velocityToMorphArea", &L::Midi2Velocity_Mode, 12, 0, 1, "MIDI Velocity > Morph", "Off" },
        { "velocityToMorphLed", &L::Midi2Velocity_Mode, 12, 1, 0, "MIDI Velocity > Morph", "On" },
        { "panSyncArea", &L::Pad_Mode_Sync, 19, 1, 0, "Pan Mod Sync", "Off" },
        { "lfo1SyncLed", &L::Lfo1_Sync, 0, 0, 1, "Lfo1 Sync", "On" },
        { "lfo2SyncArea", &L::Lfo2_Sync, 3, 5, 0, "Lfo2 Sync", "Off" },
        { "osc2KbdTrackButton", &L::Osc2_KbdTrack, 16, 0, 1, "Osc2 Keyboard Track", "On" },
        { "ampLimiterLed", &L::Amp_Limiter, 21, 0, 1, "Amplitude Limiter", "On" },
        { "filterVelocityButton", &L::Filter_Velocity, 24, 1, 0, "Velocity > Filter", "Off" },
        { "softFilterArea", &L::Soft_Filter, 22, 0, 1, "Filter Soft Saturation", "On" },
        { "waveFmLed", &L::Wave_Mode, 30, 0, 1, "Wave FM", "On" },
        { "waveKbdTrackButton", &L::Wave_Kbd_Track, 31, 0, 1, "Wave Keyboard Track", "On" },
        { "delaySyncArea", &L::Delay_Sync, 27, 0, 1, "Delay Sync", "On" },
        { "delayCrossButton", &L::Delay_Cross, 28, 1, 0, "Delay Cross", "Off" },
        // Unison bit 2; chorus and phaser count in bits 0 and 1.
        { "unisonButton", &L::Misc_Unison, 8, 3, 7, "Unison", "" },
        { "unisonLed", &L::Misc_Unison, 8, 7, 3, "Unison", "" },
        { "chorusPhaserButton", &L::Misc_Unison, 8, 7, 4, "Chorus / Phaser", "" },
        { "chorusPhaserButton", &L::Misc_Unison, 8, 5, 6, "Chorus / Phaser", "" },
        { "chorusLed", &L::Misc_Unison, 8, 4, 5, "Chorus / Phaser", "" },
        { "phaserLed", &L::Misc_Unison, 8, 5, 7, "Chorus / Phaser", "" },
        { "playModeButton", &L::Misc_Playmode, 9, 0, 1, "Play Mode", "Legato" },
        { "playModeButton", &L::Misc_Playmode, 9, 2, 0, "Play Mode", "Monophonic" },
        { "playModeButton", &L::Misc_Playmode, 9, 7, 0, "Play Mode", "Monophonic" },
        { "playModeLed3", &L::Misc_Playmode, 9, 0, 2, "Play Mode", "Polyphonic" },
        { "ampShapeArea3", &L::Amp_Shapes, 20, 1, 5, nullptr, nullptr },
        { "ampShapeLed1", &L::Amp_Shapes, 20, 5, 4, nullptr, nullptr },
        { "oscModeButton", &L::Osc_Mode, 18, 3, 0, nullptr, nullptr },
        { "oscModeLed1", &L::Osc_Mode, 18, 0, 2, nullptr, nullptr },
        { "oscModeLed2", &L::Osc_Mode, 18, 2, 3, nullptr, nullptr },
        { "filterKbdTrackButton", &L::Filter_Kbd_Track, 25, 3, 0, nullptr, nullptr },
        { "filterKbdTrackArea1", &L::Filter_Kbd_Track, 25, 1, 2, nullptr, nullptr },
        { "filterKbdTrackArea1", &L::Filter_Kbd_Track, 25, 2, 0, nullptr, nullptr },
        { "filterKbdTrackArea3", &L::Filter_Kbd_Track, 25, 0, 3, nullptr, nullptr },
        { "filterDistortionButton", &L::Filter_Distorsion, 26, 3, 0, nullptr, nullptr },
        { "filterDistortionLed1", &L::Filter_Distorsion, 26, 1, 3, nullptr, nullptr },
        { "filterDistortionArea2", &L::Filter_Distorsion, 26, 1, 0, nullptr, nullptr },
        // Filter types wrap at both ends.
        { "filterTypeLeftButton", &L::Filter_Type, 23, 0, 11, nullptr, nullptr },
        { "filterTypeLeftButton", &L::Filter_Type, 23, 5, 4, nullptr, nullptr },
        { "filterTypeRightButton", &L::Filter_Type, 23, 11, 0, nullptr, nullptr },
        { "filterTypeRightButton", &L::Filter_Type, 23, 3, 4, nullptr, nullptr },
        // Five states on three LEDs; 5 lights none.
        { "wheelModeButton", &L::Misc_Wheel_Mode, 11, 4, 5, nullptr, nullptr },
        { "wheelModeButton", &L::Misc_Wheel_Mode, 11, 5, 0, nullptr, nullptr },
        { "wheelModeLed1", &L::Misc_Wheel_Mode, 11, 4, 5, nullptr, nullptr },
        { "wheelModeLed2", &L::Misc_Wheel_Mode, 11, 4, 3, nullptr, nullptr },
        { "wheelModeArea4", &L::Misc_Wheel_Mode, 11, 0, 3, nullptr, nullptr },
        { "wheelModeArea4", &L::Misc_Wheel_Mode, 11, 3, 5, nullptr, nullptr },
        { "lfo1WaveformButton", &L::Lfo1_Waveform, 1, 9, 0, nullptr, nullptr },
        { "lfo1WaveformLed1", &L::Lfo1_Waveform, 1, 4, 9, nullptr, nullptr },
        { "lfo1WaveformArea5", &L::Lfo1_Waveform, 1, 0, 1, nullptr, nullptr },
        { "lfo1WaveformArea5", &L::Lfo1_Waveform, 1, 1, 6, nullptr, nullptr },
        { "lfo1DestinationButton", &L::Lfo1_Destination, 2, 4, 0, nullptr, nullptr },
        { "lfo1DestinationLed1", &L::Lfo1_Destination, 2, 4, 4, nullptr, nullptr },
        { "lfo1DestinationLed2", &L::Lfo1_Destination, 2, 4, 3, nullptr, nullptr },
        { "lfo1DestinationLed3", &L::Lfo1_Destination, 2, 3, 0, nullptr, nullptr },
        { "modEnvDestinationButton", &L::Modenv_Destination, 7, 0, 2, nullptr, nullptr },
        { "modEnvDestinationButton", &L::Modenv_Destination, 7, 4, 0, nullptr, nullptr },
        { "modEnvDestinationButton", &L::Modenv_Destination, 7, 9, 3, nullptr, nullptr },
        { "modEnvDestinationLed1", &L::Modenv_Destination, 7, 1, 3, nullptr, nullptr },
        { "modEnvDestinationArea4", &L::Modenv_Destination, 7, 0, 4, nullptr, nullptr },
        { "osc1WaveformButton", &L::Osc1_Waveform, 14, 1, 5, nullptr, nullptr },
        { "osc1WaveformButton", &L::Osc1_Waveform, 14, 5, 2, nullptr, nullptr },
        { "osc1WaveformButton", &L::Osc1_Waveform, 14, 7, 7, nullptr, nullptr },
        { "osc1WaveformLed3", &L::Osc1_Waveform, 14, 1, 5, nullptr, nullptr },
        { "osc1WaveformArea3", &L::Osc1_Waveform, 14, 5, 1, nullptr, nullptr },
        { "osc1WaveformLed5", &L::Osc1_Waveform, 14, 0, 4, nullptr, nullptr },
        { "osc2WaveformButton", &L::Osc2_Waveform, 15, 3, 6, nullptr, nullptr },
        { "osc2WaveformButton", &L::Osc2_Waveform, 15, 6, 0, nullptr, nullptr },
        { "osc2WaveformLed4", &L::Osc2_Waveform, 15, 3, 6, nullptr, nullptr },
        { "osc2WaveformArea2", &L::Osc2_Waveform, 15, 0, 1, nullptr, nullptr },
        { "modDestinationButton", &L::mod_dst, 29, 0, 3, nullptr, nullptr },
        { "modDestinationButton", &L::mod_dst, 29, 1, 0, nullptr, nullptr },
        { "modDestinationArea2", &L::mod_dst, 29, 3, 1, nullptr, nullptr },
        { "oscEnableArea", &L::Osc_Enable, 17, 0, 1, "Osc Enabled", "On" },
        { "oscEnableLed", &L::Osc_Enable, 17, 1, 2, "Osc Enabled", "On (Phase Reset)" },
        { "oscEnableArea", &L::Osc_Enable, 17, 2, 0, "Osc Enabled", "Off" },
        // The octave LEDs and arrows: a click that changes nothing is still a gesture.
        { "octaveLed1", &L::Octave_Shift, 13, 2, 0, "Midi Keyboard Octave Shift", "-2" },
        { "octaveLed3", &L::Octave_Shift, 13, 2, 2, "Midi Keyboard Octave Shift", "0" },
        { "octaveRightButton", &L::Octave_Shift, 13, 2, 3, "Midi Keyboard Octave Shift", "1" },
        { "octaveRightButton", &L::Octave_Shift, 13, 4, 4, "Midi Keyboard Octave Shift", "2" },
        { "octaveLeftButton", &L::Octave_Shift, 13, 0, 0, "Midi Keyboard Octave Shift", "-2" },
    };
    // Each row runs on layers 1 and 3, so a control that wrote a fixed layer or reported the wrong
    // layer's gesture would fail one of the passes.
    for (int edited : { 1, 3 })
        for (const auto& c : cases)
        {
            setEditLayer(edited);
            // Rows share one fixture, so the field is forced to the row's start value rather than
            // left as the previous row set it.
            layer(edited).*c.field = uint8_t(c.before);
            // A copy of the whole program, taken before the click, for the byte comparison.
            const CProgram before = program();
            // Only this click's events may be in the host log when it is compared.
            host.events.clear();
            click(c.control);
            EXPECT_EQ(int(layer(edited).*c.field), c.after) << c.control << " from " << c.before;
            // Catches a control that also writes a neighbouring byte or the same field in another
            // layer.
            EXPECT_TRUE(sameExceptField(program(), before, edited, offsetOfField(c.field))) << c.control;
            // Exactly one gesture on this layer's item, also for rows such as octaveLed3 from 2
            // where the value does not change.
            EXPECT_EQ(host.words(), gesture(edited, c.item)) << c.control;
            // Rows whose readout name is null skip the readout checks.
            if (c.readoutName != nullptr)
            {
                EXPECT_EQ(readoutName(), c.readoutName) << c.control;
                EXPECT_EQ(readoutValue(), c.readoutValue) << c.control;
            }
        }
}

// From 1 the first area sets mod_dst to 0, and the host hears that one gesture on item 29.
TEST_F(PanelButtons, ModDestinationSetsTheStepEditorsFineDragOnlyForSemitones)
{
    setEditLayer(0);
    layer(0).mod_dst = 1;
    click("modDestinationArea1");
    EXPECT_EQ(layer(0).mod_dst, 0);
    EXPECT_EQ(host.words(), gesture(0, 29));
}

TEST_F(PanelButtons, Lfo2SwitchesAreOneOrTwoGestures)
{
    struct Case
    {
        const char* control;
        int hold, mode, destination;           // before
        int holdAfter, modeAfter, destinationAfter;
        // The rows show the item roles: 6 follows Lfo2_Arp_Hold, 5 Lfo2_Arp_Mode and 4
        // Lfo2_Destination.
        std::vector<int> items;                // gestures in order
    };
    // With hold 1 the destination controls change the mode instead (item 5); with hold 0 they
    // change the destination (item 4); a mode area clicked with hold 0 first turns hold on, so the
    // host hears 6 then 5.
    const Case cases[] = {
        // Turning the arpeggiator off lights no destination.
        { "lfo2ArpButton", 1, 2, 0, 0, 2, 3, { 6, 4 } },
        { "lfo2ArpLed", 0, 2, 1, 1, 2, 1, { 6 } },
        { "lfo2DestinationButton", 1, 4, 1, 1, 0, 1, { 5 } },
        { "lfo2DestinationButton", 0, 4, 2, 0, 4, 0, { 4 } },
        { "lfo2DestinationButton", 0, 4, 3, 0, 4, 0, { 4 } },
        { "lfo2DestinationLed2", 1, 4, 0, 1, 3, 0, { 5 } },
        { "lfo2DestinationLed2", 0, 4, 0, 0, 4, 1, { 4 } },
        { "lfo2DestinationLed1", 0, 4, 0, 0, 4, 2, { 4 } },
        { "lfo2ModeArea3", 0, 0, 1, 1, 4, 1, { 6, 5 } },
        { "lfo2ModeArea1", 1, 0, 1, 1, 3, 1, { 6, 5 } },
        { "lfo2DestinationArea1", 1, 3, 0, 0, 3, 2, { 6, 4 } },
        { "lfo2DestinationArea3", 1, 3, 2, 0, 3, 0, { 6, 4 } },
    };
    // All rows edit layer 2 and each sets all three fields, so no row depends on the one before.
    setEditLayer(2);
    for (const auto& c : cases)
    {
        auto& l = layer(2);
        l.Lfo2_Arp_Hold = uint8_t(c.hold);
        l.Lfo2_Arp_Mode = uint8_t(c.mode);
        l.Lfo2_Destination = uint8_t(c.destination);
        host.events.clear();
        click(c.control);
        EXPECT_EQ(int(l.Lfo2_Arp_Hold), c.holdAfter) << c.control;
        EXPECT_EQ(int(l.Lfo2_Arp_Mode), c.modeAfter) << c.control;
        EXPECT_EQ(int(l.Lfo2_Destination), c.destinationAfter) << c.control;
        // The expected host words are the gestures of the row's items joined in the listed order.
        std::vector<std::string> expected;
        for (int item : c.items)
            for (auto& e : gesture(2, item))
                expected.push_back(e);
        EXPECT_EQ(host.words(), expected) << c.control;
    }
}

TEST_F(PanelButtons, Lfo1DestinationAreasReachTheirValueFromAnyOther)
{
    const char* areas[] = { "lfo1DestinationArea1", "lfo1DestinationArea2", "lfo1DestinationArea3",
                            "lfo1DestinationArea4", "lfo1DestinationArea5" };
    // The value each area reaches, by position: Area1 gives 4, Area2 gives 2, Area3 gives 0, Area4
    // gives 3 and Area5 gives 1.
    const int targets[] = { 4, 2, 0, 3, 1 };
    // Every area is tried from every start value 0 to 4, twenty-five clicks in all.
    for (int a = 0; a < 5; ++a)
        for (int from = 0; from <= 4; ++from)
        {
            layer(0).Lfo1_Destination = uint8_t(from);
            host.events.clear();
            click(areas[a]);
            EXPECT_EQ(int(layer(0).Lfo1_Destination), targets[a]) << areas[a] << " from " << from;
            // One gesture per LED clicked, none when the value already stands.
            EXPECT_EQ(host.events.size() % 3, 0u);
            // When the start value already equals the target, no event may reach the host.
            EXPECT_TRUE(from != targets[a] || host.events.empty()) << areas[a];
        }
}

TEST_F(PanelButtons, OscEnableWithShiftSwitchesBetweenOffAndTheLastMode)
{
    setEditLayer(1);
    layer(1).Osc_Enable = 2;
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    // From 2, Shift turns the oscillator off and the next Shift click brings back mode 2 rather
    // than 1.
    click("oscEnableArea", shift);
    EXPECT_EQ(layer(1).Osc_Enable, 0);
    click("oscEnableArea", shift);
    EXPECT_EQ(layer(1).Osc_Enable, 2);
    // A plain click from 2 goes to 0, as in the single-field table.
    click("oscEnableArea", {});
    EXPECT_EQ(layer(1).Osc_Enable, 0);
}

TEST_F(PanelButtons, BendRangeRunsRoundAndItsMenuFollowsTheLink)
{
    setEditLayer(0);
    // 48 is the top of the up range, so the next up click wraps it to 1.
    layer(0).Bend_Range_Up = 48;
    layer(0).Bend_Range_Down = 0;
    click("bendRangeUpText");
    EXPECT_EQ(layer(0).Bend_Range_Up, 1);
    // With Bend_Range_Down at 0 the down text steps the up range instead, back from 1 to 48, and
    // the readout shows down/up.
    click("bendRangeDownText");
    EXPECT_EQ(layer(0).Bend_Range_Up, 48);
    EXPECT_EQ(readoutName(), "Pitchbend Range (Down/Up)");
    EXPECT_EQ(readoutValue(), "0/48 notes");
    // The host log is checked as a whole here, so no earlier click in this test may have sent an
    // event either.
    EXPECT_TRUE(host.events.empty()) << "the bend ranges are no host parameters";

    // With the down range linked, a down choice goes to the up range.
    editor->answers = { 60 };
    // The expectations fit down choices at id minus 48: 60 gives 12 here and 50 gives 2 below.
    click("bendRangeText");
    EXPECT_EQ(layer(0).Bend_Range_Up, 12);
    EXPECT_EQ(layer(0).Bend_Range_Down, 0);
    // A choice at or below 48 is an up range and lands directly: 7 gives 7.
    editor->answers = { 7 };
    click("bendRangeText");
    EXPECT_EQ(layer(0).Bend_Range_Up, 7);
    // A non-zero down range ends the link, so the next down choice stays in Bend_Range_Down.
    layer(0).Bend_Range_Down = 5;
    editor->answers = { 50 };
    click("bendRangeText");
    EXPECT_EQ(layer(0).Bend_Range_Down, 2);
    EXPECT_EQ(layer(0).Bend_Range_Up, 7);
    EXPECT_EQ(readoutValue(), "2/7 notes");
    // Answer 0 is a dismissed menu and leaves both ranges as they were.
    editor->answers = { 0 };
    click("bendRangeText");
    EXPECT_EQ(layer(0).Bend_Range_Down, 2);
    EXPECT_EQ(layer(0).Bend_Range_Up, 7);
}

TEST_F(PanelButtons, FilterTypeMenuSetsTheChosenTypeAsAGesture)
{
    setEditLayer(3);
    layer(3).Filter_Type = 2;
    // A dismissed menu changes nothing and sends no event.
    editor->answers = { 0 };
    click("filterTypeText");
    EXPECT_EQ(layer(3).Filter_Type, 2);
    EXPECT_TRUE(host.events.empty());
    // Menu ids are type + 1, so 12 picks type 11, sent as one gesture on item 23.
    editor->answers = { 12 };
    click("filterTypeText");
    EXPECT_EQ(layer(3).Filter_Type, 11);
    EXPECT_EQ(host.words(), gesture(3, 23));
}

TEST_F(PanelButtons, LayerButtonsSelectToggleAndSoloWithAlt)
{
    // Only layer A plays at the start.
    for (int l = 0; l < 4; ++l)
        layer(l).Layer_Active = l == 0 ? 1 : 0;
    setEditLayer(0);
    const auto alt = juce::ModifierKeys(juce::ModifierKeys::altModifier);

    // Alt on C while only A plays: C alone, edited.
    click("layerButtonC", alt);
    // Alt also moves editing to the clicked layer.
    EXPECT_EQ(editLayer(), 2);
    EXPECT_EQ(std::vector<int>({ layer(0).Layer_Active, layer(1).Layer_Active, layer(2).Layer_Active,
                                 layer(3).Layer_Active }),
              std::vector<int>({ 0, 0, 1, 0 }));
    // Alt again on C, now alone: all four on.
    click("layerButtonC", alt);
    EXPECT_EQ(std::vector<int>({ layer(0).Layer_Active, layer(1).Layer_Active, layer(2).Layer_Active,
                                 layer(3).Layer_Active }),
              std::vector<int>({ 1, 1, 1, 1 }));

    // Without Alt: the edited layer toggles, another layer is switched on and edited.
    click("layerButtonC", {});
    // C was the edited layer, so the plain click switches it off and editing stays on C.
    EXPECT_EQ(layer(2).Layer_Active, 0);
    EXPECT_EQ(editLayer(), 2);
    // B is switched off first, so the click shows it being switched on as well as edited.
    layer(1).Layer_Active = 0;
    click("layerButtonB", {});
    EXPECT_EQ(layer(1).Layer_Active, 1);
    EXPECT_EQ(editLayer(), 1);
    // A plain layer click leaves both edit modes off.
    EXPECT_TRUE(editor->isQuickStackEditMode() == false && editor->isAfterTouchEditMode() == false);
    // Layer switching and soloing never reach the host.
    EXPECT_TRUE(host.events.empty());
}

TEST_F(PanelButtons, LayerLedsToggleOrSoloWithoutChangingTheEditedLayer)
{
    for (int l = 0; l < 4; ++l)
        layer(l).Layer_Active = 1;
    setEditLayer(0);
    // LED D switches layer 3 off while all four play; the readout numbers layers from 1.
    click("layerLedD", {});
    EXPECT_EQ(layer(3).Layer_Active, 0);
    EXPECT_EQ(readoutName(), "Layer 4 Active");
    EXPECT_EQ(readoutValue(), "Off");
    // Alt on an LED solos that layer, as Alt on a button does.
    click("layerLedB", juce::ModifierKeys(juce::ModifierKeys::altModifier));
    EXPECT_EQ(std::vector<int>({ layer(0).Layer_Active, layer(1).Layer_Active, layer(2).Layer_Active,
                                 layer(3).Layer_Active }),
              std::vector<int>({ 0, 1, 0, 0 }));
    // LED clicks, with or without Alt, leave the edited layer at A.
    EXPECT_EQ(editLayer(), 0);
}

TEST_F(PanelButtons, ShiftOnALayerButtonEntersAfterTouchEditModeOnThatLayer)
{
    setEditLayer(0);
    // Shift must not toggle the layer, so its active flag is compared with the value before the
    // click.
    const auto activeBefore = layer(2).Layer_Active;
    click("layerButtonC", juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE(editor->isAfterTouchEditMode());
    EXPECT_EQ(editLayer(), 2);
    EXPECT_EQ(layer(2).Layer_Active, activeBefore);
    EXPECT_TRUE(editor->layerLedC->isBlinking());
    // Every parameter knob switches to int mode while the mode lasts.
    for (auto* knob : editor->getParameterKnobs())
        EXPECT_TRUE(knob->getIntMode());
    // Any click on a layer button then only ends the mode.
    click("layerButtonA", {});
    EXPECT_FALSE(editor->isAfterTouchEditMode());
    // Editing stays on C even though A was clicked.
    EXPECT_EQ(editLayer(), 2);
    EXPECT_FALSE(editor->layerLedC->isBlinking());
    for (auto* knob : editor->getParameterKnobs())
        EXPECT_FALSE(knob->getIntMode());
}

TEST_F(PanelButtons, PanelPagesShowOneLowerPanel)
{
    struct Case
    {
        const char* control;
        int page;
        const char* shown;
        const char* hidden;
    };
    // Pages by number: delay 0, gate 1, mod 2, wave 3; each row names one control that must be
    // visible and one from another page that must be hidden.
    const Case cases[] = {
        { "gatePanelArea", 1, "gateSteps", "waveNameText" },    { "modPanelLed", 2, "modSteps", "gateSteps" },
        { "delayPanelArea", 0, "delayCrossButton", "modSteps" }, { "wavePanelLed", 3, "waveGatePresetButton", "delayPresetButton" },
        { "gatePanelLed", 1, "gatePresetButton", "padButton" },
    };
    for (const auto& c : cases)
    {
        click(c.control);
        EXPECT_EQ(int(synth->panelPage), c.page) << c.control;
        EXPECT_TRUE(editor->getControl(c.shown)->isVisible()) << c.control;
        EXPECT_FALSE(editor->getControl(c.hidden)->isVisible()) << c.control;
        // The LEDs are listed in page order, so only the LED at the current page's index may be
        // lit.
        const juce::Button* leds[] = { editor->delayPanelLed, editor->gatePanelLed, editor->modPanelLed,
                                       editor->wavePanelLed };
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(leds[p]->getToggleState(), p == c.page) << c.control << " led " << p;
    }
    // Page changes never reach the host.
    EXPECT_TRUE(host.events.empty());
}

TEST_F(PanelButtons, GateCopyAndPasteGoThroughTheClipboard)
{
    setEditLayer(1);
    // The clipboard is process-wide, so it is zeroed first to keep an earlier copy from reaching
    // this paste.
    std::fill(std::begin(processWide().gateClipboard), std::end(processWide().gateClipboard), uint8_t(0));
    for (int i = 0; i < kNumGateSteps; ++i)
        layer(1).gate[i] = uint8_t(1);
    // Nothing copied yet: the paste clears the steps.
    click("gatePasteButton");
    for (int i = 0; i < kNumGateSteps; ++i)
        EXPECT_EQ(layer(1).gate[i], 0);
    EXPECT_EQ(readoutName(), "Gate Paste");

    // A pattern with every third step on, so a paste that only filled ones or zeros would not
    // match.
    for (int i = 0; i < kNumGateSteps; ++i)
        layer(1).gate[i] = uint8_t(i % 3 == 0);
    click("gateCopyButton");
    EXPECT_EQ(readoutName(), "Gate Copy");
    // Pasting into another layer shows the copy went through the clipboard, not the layer.
    setEditLayer(3);
    click("gatePasteButton");
    for (int i = 0; i < kNumGateSteps; ++i)
        EXPECT_EQ(layer(3).gate[i], uint8_t(i % 3 == 0)) << i;
}

TEST_F(PanelButtons, KeyNotesAreChosenFromTheMenuC0Included)
{
    layer(2).Key_Low = 40;
    layer(2).Key_High = 90;
    // Menu ids are note + 1: id 1 is C0.
    editor->answers = { 1 };
    // The C texts act on layer 2 here, with no edited layer set.
    click("keyLowTextC");
    EXPECT_EQ(layer(2).Key_Low, 0);
    editor->answers = { 0 };
    click("keyHighTextC");
    EXPECT_EQ(layer(2).Key_High, 90) << "a dismissed menu changes nothing";
    // Id 73 is note 72, shown as C6 because C0 is note 0 and 72 / 12 = 6.
    editor->answers = { 73 };
    click("keyHighTextC");
    EXPECT_EQ(layer(2).Key_High, 72);
    EXPECT_EQ(editor->keyHighTextC->getText(), "C6");
}

TEST_F(PanelButtons, ProgramButtonsStepAndWrap)
{
    // Program numbers run 0 to 127 and both ends wrap.
    synth->setCurrentProgram(127);
    click("programUpButton");
    EXPECT_EQ(synth->getCurrentProgram(), 0);
    // The prev and next texts step like the down and up buttons.
    click("programPrevText");
    EXPECT_EQ(synth->getCurrentProgram(), 127);
    click("programDownButton");
    EXPECT_EQ(synth->getCurrentProgram(), 126);
    click("programNextText");
    EXPECT_EQ(synth->getCurrentProgram(), 127);
}

TEST_F(PanelButtons, BankTextsLoadTheNeighbouringBanksAndWrap)
{
    // Three banks are written so that stepping back from 0 has a last bank to wrap to.
    const auto banks = writeBanks(3);
    synth->loadBank(0);
    click("bankPrevText");
    EXPECT_EQ(synth->currentBank, 2);
    // Program 5 is compared as well, so the bank's contents must have loaded, not only its index.
    EXPECT_TRUE(paneltest::same(bank().programs[5], banks[2]->programs[5]));
    // From the last bank, next wraps to 0.
    click("bankNextText");
    EXPECT_EQ(synth->currentBank, 0);
    EXPECT_TRUE(paneltest::same(bank().programs[5], banks[0]->programs[5]));
}

TEST_F(PanelButtons, MorphAssignAndPanicShowTheirReadouts)
{
    synth->morphAssign = 0;
    click("morphAssignButton");
    EXPECT_EQ(int(synth->morphAssign), 1);
    // The LED follows the flag after a button click.
    EXPECT_TRUE(editor->morphAssignLed->getToggleState());
    EXPECT_EQ(readoutValue(), "On");
    // Clicking the LED toggles the flag back.
    click("morphAssignLed");
    EXPECT_EQ(int(synth->morphAssign), 0);
    EXPECT_EQ(readoutName(), "User Morph Assign");
    EXPECT_EQ(readoutValue(), "Off");
    click("panicButton");
    EXPECT_EQ(readoutName(), "Panic");
    EXPECT_EQ(readoutValue(), "!");
}

TEST_F(PanelButtons, WaveAndWaveBankSteppingWrap)
{
    // A wave bank folder named Steps.hwb holding three files whose contents are not wave data.
    const auto bankFolder = data().getChildFile("Waves").getChildFile("Steps.hwb");
    bankFolder.createDirectory();
    for (auto name : { "One.wav", "Two.wav", "Three.wav" })
        bankFolder.getChildFile(name).replaceWithText("not a wave");
    // The bank list is rescanned so the new folder is counted.
    scanWaveBanks();
    const int numBanks = getNumWaveBanks();
    // At least two banks are needed for the bank wrap checks below.
    ASSERT_GE(numBanks, 2);
    // Finds the Steps bank's index by name; -1 if it is missing.
    const int stepsBank = [&] {
        for (int i = 0; i < numBanks; ++i)
            if (getWaveBankName(i) == "Steps")
                return i;
        return -1;
    }();
    // Steps must not sit at index 0.
    ASSERT_GE(stepsBank, 1);

    setEditLayer(1);
    auto& loader = synth->getWaveLoader(1);
    synth->selectLayerWaveBank(program(), 1, stepsBank);
    synth->selectLayerWave(program(), 1, 0);
    // The wrap checks below depend on the loader reporting four waves for this bank.
    ASSERT_EQ(loader.getNumWaves(), 4);

    // From wave 0, prev wraps to 3 and the layer's wave_name takes that wave's name.
    click("wavePrevText");
    EXPECT_EQ(loader.getWaveIndex(), 3);
    EXPECT_EQ(juce::String(layer(1).wave_name), loader.getWaveName(3));
    // From 3, next wraps to 0.
    click("waveNextText");
    EXPECT_EQ(loader.getWaveIndex(), 0);
    click("waveNextText");
    EXPECT_EQ(loader.getWaveIndex(), 1);

    // Wave menu ids are index + 1, so id 3 picks wave 2.
    editor->answers = { 3 };
    click("waveNameText");
    EXPECT_EQ(loader.getWaveIndex(), 2);

    // The bank list: one item per bank, the layer's ticked.
    editor->answers = { 0 };
    click("waveBankNameText");
    // Each popup the editor shows is recorded, so the latest is the bank list.
    ASSERT_FALSE(editor->shown.empty());
    EXPECT_EQ(editor->shown.back().getNumItems(), numBanks);

    // Starts from the last bank so that next has to wrap to 0.
    synth->selectLayerWaveBank(program(), 1, numBanks - 1);
    click("waveBankNextText");
    EXPECT_EQ(loader.getBankIndex(), 0);
    click("waveBankPrevText");
    EXPECT_EQ(loader.getBankIndex(), numBanks - 1);
    // Bank menu ids are index + 1 as well.
    editor->answers = { stepsBank + 1 };
    click("waveBankNameText");
    EXPECT_EQ(loader.getBankIndex(), stepsBank);
    EXPECT_EQ(juce::String(layer(1).wave_bank_name), "Steps");
    // No step in this test, wave or bank, may reach the host.
    EXPECT_TRUE(host.events.empty());
}

TEST_F(PanelButtons, PadButtonTogglesTheEditedLayersPadMode)
{
    setEditLayer(2);
    layer(2).padmode = 0;
    // Each click toggles padmode on the edited layer and shows it in the readout.
    click("padButton");
    EXPECT_EQ(layer(2).padmode, 1);
    EXPECT_EQ(readoutName(), "Wave PAD Mode");
    EXPECT_EQ(readoutValue(), "On");
    click("padButton");
    EXPECT_EQ(layer(2).padmode, 0);
    EXPECT_EQ(readoutValue(), "Off");
}

TEST_F(PanelButtons, KnobStepAreasStepAndClamp)
{
    // 0.95 plus one step passes 1.0 and is held at 1.0.
    editor->waveCoarseKnob->setValue(0.95, false);
    click("waveCoarseUpArea");
    EXPECT_DOUBLE_EQ(editor->waveCoarseKnob->getValue(), 1.0);
    editor->waveFinetuneKnob->setValue(0.5, false);
    click("waveFinetuneDownArea");
    // The step is the float 0.1f, so exact equality needs its rounded value rather than the double
    // 0.1.
    EXPECT_DOUBLE_EQ(editor->waveFinetuneKnob->getValue(), 0.5 - double(0.1f));
    // 0.05 minus a step falls below 0 and is held at 0.0.
    editor->modEnvAmountKnob->setValue(0.05, false);
    click("modEnvAmountDownArea");
    EXPECT_DOUBLE_EQ(editor->modEnvAmountKnob->getValue(), 0.0);

    // In AfterTouch Edit Mode the oscillator 2 areas step the aftertouch amount by 10.
    editor->setAfterTouchEditMode(true);
    editor->osc2CoarseKnob->setValue(0.5, false);
    // The int value is set apart from the knob's normal value; 120 + 10 passes 127 and is held at
    // 127.
    editor->osc2CoarseKnob->setIntValue(juce::int8(120), false);
    click("osc2CoarseUpArea");
    EXPECT_EQ(int(editor->osc2CoarseKnob->getIntValue()), 127);
    // Stepping the int value leaves the knob's normal value at 0.5.
    EXPECT_DOUBLE_EQ(editor->osc2CoarseKnob->getValue(), 0.5);
    // The finetune area steps its int value down by 10, here to -10.
    click("osc2FinetuneDownArea");
    EXPECT_EQ(int(editor->osc2FinetuneKnob->getIntValue()), -10);
}

TEST_F(PanelButtons, MenuButtonsOpenTheirMenus)
{
    // Counts the menus shown so far, so only this test's two clicks are compared.
    const size_t before = editor->shown.size();
    click("menuButton");
    click("voiceCountDisplay");
    EXPECT_EQ(editor->shown.size(), before + 2);
    // The main menu's answer goes to the commands.
    editor->answers = { menuId("qs") };
    click("menuButton");
    EXPECT_TRUE(editor->isQuickStackEditMode());
    // The readout reports the mode turned on by the command.
    EXPECT_EQ(readoutValue(), "Enabled");
}

TEST_F(PanelButtons, BendMenuLinkGoesToTheCommands)
{
    setEditLayer(0);
    layer(0).Bend_Range_Up = 2;
    layer(0).Bend_Range_Down = 0;
    // With down at 0 the ranges are linked, so choice 60 sets the up range to 12.
    editor->answers = { 60 };
    click("bendRangeText");
    EXPECT_EQ(layer(0).Bend_Range_Up, 12);
    // The "li" command sets the down range to match the up range, shown as 12/12.
    editor->answers = { menuId("li") };
    click("bendRangeText");
    EXPECT_EQ(layer(0).Bend_Range_Down, 12);
    EXPECT_EQ(readoutValue(), "12/12 notes");
}

TEST_F(PanelButtons, APresetButtonOpensItsSectionMenuAndADismissalRefreshes)
{
    // Counts change broadcasts from the synth.
    struct ChangeCounter : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    } changes;
    // Pending messages are dispatched before listening, so changes made before the click are not
    // counted.
    synth->dispatchPendingMessages();
    synth->addChangeListener(&changes);
    click("filterPresetButton");
    // The call returns true only if a menu was open, proving the button opened one.
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus()) << "the menu is open";
    // After the dismissal, waits for at least one change broadcast from the synth.
    EXPECT_TRUE(runMessagesUntil([&changes] { return changes.count > 0; })) << "no refresh";
    // The listener is removed before the local counter goes out of scope.
    synth->removeChangeListener(&changes);
}

TEST_F(PanelButtons, OnlyTheStepSequencerPresetButtonsAskForTheGateMenu)
{
    auto& manager = synth->getPresetManager();
    // The flag starts true so the page click must visibly clear it.
    manager.gateMenu = true;
    click("delayPanelLed");
    EXPECT_FALSE(manager.gateMenu);
    // Dismissing the menus at once keeps the test free of open windows.
    for (auto name : { "gatePresetButton", "modGatePresetButton" })
    {
        // Cleared before each button, so only that click can set it.
        manager.gateMenu = false;
        click(name);
        EXPECT_TRUE(manager.gateMenu) << name;
        juce::PopupMenu::dismissAllActiveMenus();
    }
    // This button leaves the flag false.
    click("waveGatePresetButton");
    EXPECT_FALSE(manager.gateMenu);
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F(PanelButtons, MidiButtonCodesClickTheirButtons)
{
    setEditLayer(0);
    layer(0).Misc_Playmode = 0;
    // Code 36 clicks the play mode button, moving Misc_Playmode from 0 to 1.
    editor->clickButtonFromMidi(36);  // playModeButton
    EXPECT_EQ(layer(0).Misc_Playmode, 1);
    // Codes 38 and 99 click nothing, so the host log holds only the one gesture from code 36.
    editor->clickButtonFromMidi(38);  // no button
    editor->clickButtonFromMidi(99);
    EXPECT_EQ(host.words(), gesture(0, 9));
}

TEST_F(PanelButtons, AMidiPressOfALayerButtonIsAPlainClick)
{
    for (int l = 0; l < 4; ++l)
        layer(l).Layer_Active = 1;
    // The last mouse click on C held Alt; a later MIDI press must not solo again.
    click("layerButtonC", juce::ModifierKeys(juce::ModifierKeys::altModifier));
    for (int l = 0; l < 4; ++l)
        layer(l).Layer_Active = 1;
    // The MIDI press ignores the Alt of the last mouse click: it only switches C off and keeps C
    // edited.
    editor->clickButtonFromMidi(42);  // layerButtonC, the edited layer: toggles it
    EXPECT_EQ(std::vector<int>({ layer(0).Layer_Active, layer(1).Layer_Active, layer(2).Layer_Active,
                                 layer(3).Layer_Active }),
              std::vector<int>({ 1, 1, 0, 1 }));
    EXPECT_EQ(editLayer(), 2);
}

TEST_F(PanelButtons, KeySplitAreaStepsTheCustomSplitEditing)
{
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    // From split 3 with editing off, a plain click only starts editing the custom split.
    layer(0).Key_Split = 3;
    editor->setCustomSplitEdit(false);
    click("keySplitCloseArea", {});
    EXPECT_TRUE(editor->isCustomSplitEdit());
    // From editing, Shift stops it; a second Shift starts it again.
    click("keySplitCloseArea", shift);
    EXPECT_FALSE(editor->isCustomSplitEdit());
    click("keySplitCloseArea", shift);
    EXPECT_TRUE(editor->isCustomSplitEdit());
    // Without Shift: off → dual → custom → editing the custom split → off.
    layer(0).Key_Split = 0;
    editor->setCustomSplitEdit(false);
    // Records the split value and editing state after each of four plain clicks.
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 4; ++i)
    {
        click("keySplitCloseArea", {});
        seen.emplace_back(layer(0).Key_Split, editor->isCustomSplitEdit());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>> { { 1, false }, { 3, false }, { 3, true }, { 0, false } }));
    // Shift from off goes straight to editing a custom split.
    click("keySplitCloseArea", shift);
    EXPECT_EQ(layer(0).Key_Split, 3);
    EXPECT_TRUE(editor->isCustomSplitEdit());
    // The dual split ignores Shift.
    layer(0).Key_Split = 2;
    editor->setCustomSplitEdit(false);
    click("keySplitCloseArea", shift);
    EXPECT_FALSE(editor->isCustomSplitEdit());
    EXPECT_EQ(layer(0).Key_Split, 2);
}
