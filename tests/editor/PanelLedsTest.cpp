// What the panel shows after its clicks: the LEDs, highlights and texts the refresh sets from the
// program, also where the framework's own click has already flipped an LED.

#include "editor/PanelTestKit.h"

using paneltest::PanelFixture;

namespace
{
// Adds one helper that reads several LEDs at once.
class PanelLeds : public PanelFixture
{
protected:
    // Toggle states in the order the names are given.
    std::vector<bool> lit(std::initializer_list<const char*> names)
    {
        std::vector<bool> states;
        for (auto* name : names)
            states.push_back(button(name).getToggleState());
        return states;
    }
};
} // namespace

// Each row sets one field on layer 1, clicks once and checks the lit states of that field's LEDs.
TEST_F(PanelLeds, EachClickLeavesTheLedsOfItsField)
{
    struct Case
    {
        const char* control;
        std::function<void(CLayer&)> before;
        std::vector<const char*> leds;
        std::vector<bool> expected;
    };
    // From Misc_Playmode 0 the play mode button lights only the second LED; from 4 the
    // chorus/phaser button lights chorus and unison; filter tracking 3 lights both LEDs.
    const Case cases[] = {
        { "playModeButton", [](CLayer& l) { l.Misc_Playmode = 0; }, { "playModeLed1", "playModeLed2", "playModeLed3" },
          { false, true, false } },
        { "octaveLed4", [](CLayer& l) { l.Octave_Shift = 2; },
          { "octaveLed1", "octaveLed2", "octaveLed3", "octaveLed4", "octaveLed5" }, { false, false, false, true, false } },
        // The wheel-mode LED that alone is lit turns all three off.
        { "wheelModeLed1", [](CLayer& l) { l.Misc_Wheel_Mode = 4; }, { "wheelModeLed1", "wheelModeLed2", "wheelModeLed3" },
          { false, false, false } },
        // The LFO 1 destination LED that alone is lit stays lit.
        { "lfo1DestinationLed1", [](CLayer& l) { l.Lfo1_Destination = 4; },
          { "lfo1DestinationLed1", "lfo1DestinationLed2", "lfo1DestinationLed3" }, { true, false, false } },
        { "lfo1DestinationArea4", [](CLayer& l) { l.Lfo1_Destination = 0; },
          { "lfo1DestinationLed1", "lfo1DestinationLed2", "lfo1DestinationLed3" }, { true, true, false } },
        { "chorusPhaserButton", [](CLayer& l) { l.Misc_Unison = 4; }, { "chorusLed", "phaserLed", "unisonLed" },
          { true, false, true } },
        { "modEnvDestinationArea2", [](CLayer& l) { l.Modenv_Destination = 0; },
          { "modEnvDestinationLed1", "modEnvDestinationLed2", "modEnvDestinationLed3", "modEnvDestinationLed4" },
          { false, true, false, false } },
        // Turning the arpeggiator off lights no destination.
        { "lfo2ArpButton", [](CLayer& l) { l.Lfo2_Arp_Hold = 1; l.Lfo2_Destination = 0; },
          { "lfo2ArpLed", "lfo2DestinationLed1", "lfo2DestinationLed2", "lfo2DestinationLed3" },
          { false, false, false, false } },
        { "filterKbdTrackArea3", [](CLayer& l) { l.Filter_Kbd_Track = 0; }, { "filterKbdTrackLed1", "filterKbdTrackLed2" },
          { true, true } },
        { "autoPortamentoButton", [](CLayer& l) { l.Misc_Portamento_Auto = 0; }, { "autoPortamentoLed" }, { true } },
    };
    // Each row runs without and with modifiers, the second path being the mouse click where the
    // framework has already flipped the LED; both must leave the same LEDs.
    for (bool throughMouse : { false, true })
        for (const auto& c : cases)
        {
            // Every row works on layer 1, whose field the row's before function sets.
            setEditLayer(1);
            c.before(layer(1));
            if (throughMouse)
                click(c.control, {});
            else
                click(c.control);
            // States are read in the order of the row's LED names.
            std::vector<bool> states;
            for (auto* led : c.leds)
                states.push_back(button(led).getToggleState());
            EXPECT_EQ(states, c.expected) << c.control << (throughMouse ? " (mouse)" : "");
        }
}

TEST_F(PanelLeds, LayerClicksShowTheActiveLayersAndTheEditedOne)
{
    for (int l = 0; l < 4; ++l)
        layer(l).Layer_Active = l == 0 ? 1 : 0;
    setEditLayer(0);
    // After soloing C only C's LED is lit, and its button is highlighted as the edited layer.
    click("layerButtonC", juce::ModifierKeys(juce::ModifierKeys::altModifier));
    EXPECT_EQ(lit({ "layerLedA", "layerLedB", "layerLedC", "layerLedD" }), (std::vector<bool> { false, false, true, false }));
    EXPECT_TRUE(editor->layerButtonC->isHighlighted());
    EXPECT_FALSE(editor->layerButtonA->isHighlighted());
    // A plain LED click switches B on without soloing it.
    click("layerLedB", {});
    EXPECT_EQ(lit({ "layerLedA", "layerLedB", "layerLedC", "layerLedD" }), (std::vector<bool> { false, true, true, false }));
}

TEST_F(PanelLeds, TextsFollowTheirFields)
{
    setEditLayer(0);
    // From type 10 the right arrow gives 11, shown as [12]: the text numbers types from 1.
    layer(0).Filter_Type = 10;
    click("filterTypeRightButton");
    EXPECT_EQ(editor->filterTypeText->getText(), "[12] YFilter 24");
    // From 6 the up text gives 7, shown with two digits.
    layer(0).Bend_Range_Up = 6;
    click("bendRangeUpText");
    EXPECT_EQ(editor->bendRangeText->getText(), "07");
}
