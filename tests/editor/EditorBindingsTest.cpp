// The knobs' bindings on a real editor: which host parameters a touch brackets with a gesture and
// which ones each movement sets (as a host listener sees them), the aftertouch amounts, the
// readout texts, the pinning of the readouts, begin/end pairing whatever the mouse, the wheel,
// the edited layer and the editor's lifetime do, and what a knob shows once let go.

#include "editor/EditorRig.h"
#include "editor/DisplayValue.h"
#include "editor/KnobBindings.h"
#include "controls/KnobGesture.h"
#include "processor/HostParameterTable.h"
#include "support/HostEventSpy.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using editortest::Rig;
using hosttest::HostEventSpy;

namespace
{
// Modifier flags combined into the mouse events below. Bindings::drag strips alt from moves, so
// alt counts only at a press.
constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

// A mouse event on c at x 5 and the given y. Its event time is 1000 ms unless a test passes one,
// as the wheel tests do.
juce::MouseEvent mouseAt(juce::Component& c, float y, int flags, juce::int64 timeMs = 1000)
{
    const juce::Point<float> position(5.0f, y);
    const juce::Time time(timeMs);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(flags),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, time, position,
                            time, 1, false);
}

// A press and release on a button through the framework's own button handling.
void clickButton(juce::Button& button)
{
    // The press and release land in the button's centre so the framework's hit test sees the mouse
    // over the button.
    const juce::Point<float> centre(float(button.getWidth()) / 2.0f, float(button.getHeight()) / 2.0f);
    const auto event = [&](int flags) {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(flags),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button,
                                juce::Time(1000), centre, juce::Time(1000), 1, false);
    };
    // The calls go through a Component reference, where the mouse handlers are public; virtual
    // dispatch still runs Button's own press and release handling, which fires the click.
    juce::Component& component = button;
    component.mouseDown(event(juce::ModifierKeys::leftButtonModifier));
    component.mouseUp(event(0));
}

juce::MouseWheelDetails wheelUp(float deltaY = 0.05f)
{
    // Only deltaY is set; every other wheel field is zeroed.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    return wheel;
}

// Each test gets a fresh rig, with the spy listening from construction to destruction. Every begin
// ('b'), set ('s') and end ('e') the editor causes is recorded in host.events in order, and
// trace() spells them as kind plus index.
struct Bindings : ::testing::Test
{
    Rig rig;
    HostEventSpy host; // what a host hears from the processor
    CHalvexa& synth = *rig.synth;
    CHalvexaEditor& editor = *rig.editor;

    // The destructor removes the spy before rig, a member, is destroyed, so the processor never
    // holds a listener that is gone.
    Bindings() { synth.addListener(&host); }
    ~Bindings() override { synth.removeListener(&host); }

    HalvexaAfterTouchSenseKnob& knob(const char* name)
    {
        // The knob is looked up by component name, and a wrong name is reported by the EXPECT.
        auto* k = dynamic_cast<HalvexaAfterTouchSenseKnob*>(editor.getControl(name));
        EXPECT_NE(k, nullptr) << name;
        return *k;
    }
    // Writes the edited layer straight into the bank globals, bypassing the layer buttons, as a
    // program change would.
    void setEditLayer(int layer) { synth.getBank().globals.editLayer = uint8_t(layer); }
    // Layer i of the current program record, the data the parameter knobs write.
    CLayer& layer(int i) { return synth.getCurrentProgramRecord().layers[i]; }

    // A press at y 100, moves to each given y, and a release.
    void drag(HalvexaAfterTouchSenseKnob& k, int buttons, std::initializer_list<float> moves)
    {
        // Alt is held only in the press. The release carries no buttons and sits at the last y, or
        // at 100 when there are no moves.
        k.mouseDown(mouseAt(k, 100, buttons));
        for (float y : moves)
            k.mouseDrag(mouseAt(k, y, buttons & ~alt));
        k.mouseUp(mouseAt(k, moves.size() > 0 ? *(moves.end() - 1) : 100.0f, 0));
    }

    juce::String nameText() { return editor.readoutNameText->getText(); }
    juce::String valueText() { return editor.readoutValueText->getText(); }
};
} // namespace

TEST_F(Bindings, DragOnLayerCBracketsItsMovesWithOneGesture)
{
    setEditLayer(2);
    layer(2).Fil_Freq.value = 0.5f;
    // setValues aligns the knob with the layer's 0.5 first, so the press sets the unchanged value.
    // At 0.004 per pixel, moves to y 90 and 80 give 0.54 and 0.58.
    knob("filterFreqKnob").setValues(0.5, 0.0, 0);
    drag(knob("filterFreqKnob"), left, { 90, 80 });
    // The press sets the unchanged value, each move sets, the release repeats the final value.
    EXPECT_EQ(host.trace(), "b188 s188 s188 s188 s188 e188");
    // events[3] is the move to 80 and events[4] the release's repeat, both 0.58.
    EXPECT_FLOAT_EQ(host.events[3].value, 0.58f);
    EXPECT_FLOAT_EQ(host.events[4].value, 0.58f);
    EXPECT_FLOAT_EQ(layer(2).Fil_Freq.value, 0.58f);
    EXPECT_FLOAT_EQ(layer(0).Fil_Freq.value, 1.0f) << "other layers untouched";
}

TEST_F(Bindings, AltAtThePressEditsAndBracketsAllFourLayers)
{
    setEditLayer(2);
    knob("filterFreqKnob").setValues(0.5, 0.0, 0);
    drag(knob("filterFreqKnob"), left | alt, { 90 });  // Alt is let go after the press
    // Host indices step by 74 per layer: filter frequency is 40 on A, then 114, 188 and 262. The
    // press and the move each set all four; at the release each layer's repeat is followed by its
    // end.
    EXPECT_EQ(host.trace(), "b40 b114 b188 b262 s40 s114 s188 s262 s40 s114 s188 s262 "
                            "s40 e40 s114 e114 s188 e188 s262 e262");
    for (int l = 0; l < kNumLayers; ++l)
        EXPECT_FLOAT_EQ(layer(l).Fil_Freq.value, 0.54f) << l;
}

TEST_F(Bindings, RightDragWritesTheSensitivityButBracketsTheValue)
{
    setEditLayer(2);
    knob("filterFreqKnob").setValues(0.5, 0.0, 0);
    // The press and the move set 189, the index after the value's 188. Twenty-five pixels at 0.004
    // give a depth of 0.1. The release then sets 188 and ends the gesture opened on it.
    drag(knob("filterFreqKnob"), right, { 75 });
    EXPECT_EQ(host.trace(), "b188 s189 s189 s188 e188");
    EXPECT_FLOAT_EQ(layer(2).Fil_Freq.depth, 0.1f);
    // The host sees the depth on its 0..1 scale: (depth + 1) / 2.
    EXPECT_FLOAT_EQ(host.events[2].value, 0.55f);
}

TEST_F(Bindings, NegativeDepthReachesTheHostWithinItsRange)
{
    setEditLayer(1);
    knob("ampGainKnob").setValues(1.0, 0.0, 0);
    // A downward move lowers the depth: 100 pixels give -0.4, sent as (-0.4 + 1) / 2 = 0.3 on
    // index 74 + 31.
    drag(knob("ampGainKnob"), right, { 200 });  // 100 pixels down
    EXPECT_FLOAT_EQ(layer(1).Amp_Gain.depth, -0.4f);
    const auto& set = host.events[2];
    ASSERT_EQ(set.kind, 's');
    EXPECT_EQ(set.index, 74 + 31);
    EXPECT_FLOAT_EQ(set.value, 0.3f);
    // Played back by the host, the depth comes back whole.
    synth.getParameters()[74 + 31]->setValue(set.value);
    EXPECT_FLOAT_EQ(layer(1).Amp_Gain.depth, -0.4f);
}

TEST_F(Bindings, ModulationEnvelopeAmountSetsItsDiscretePairWithoutGestures)
{
    setEditLayer(1);
    auto& k = knob("modEnvAmountKnob");
    layer(1).ModEnd_Amount = { 0.5f, 0.0f };  // what the knob shows: a release shows the program again
    k.setValues(0.5, 0.0, 0);
    // Neither drag opens a gesture. The left drag sets 370 at its move and release, and the right
    // drag sets 371 the same way.
    drag(k, left, { 90 });
    drag(k, right, { 90 });
    EXPECT_EQ(host.trace(), "s370 s370 s371 s371");
    EXPECT_FLOAT_EQ(layer(1).ModEnd_Amount.value, 0.54f);
    // Through the host's 0..1 scale a depth keeps the resolution of that scale.
    EXPECT_NEAR(layer(1).ModEnd_Amount.depth, 0.04f, 1e-7f);
    EXPECT_EQ(nameText(), "Mod Env Amount Sense");
}

TEST_F(Bindings, AftertouchAmountsGoToTheEditedLayerOnlyAndNeverToTheHost)
{
    setEditLayer(3);
    auto& k = knob("ampGainKnob");
    // In int mode the drag edits Aftertouch_Sense slot 16 at four pixels per step. Forty pixels up
    // from 120 would give 130, which stops at 127. Alt does not spread it to other layers.
    k.setIntMode(true);
    k.setValues(1.0, 0.0, 120);
    drag(k, left | alt, { 60 });  // 40 pixels: +10, stopped at 127
    EXPECT_EQ(layer(3).Aftertouch_Sense[16], 127);
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(layer(l).Aftertouch_Sense[16], 0) << l;
    // The touch still brackets the four values; the host only hears them once more at the release.
    EXPECT_EQ(host.count('s'), host.count('e'));
    EXPECT_EQ(host.count('e'), 4);
    EXPECT_EQ(nameText(), "Aftertouch Amount");
    // 127 reads 100.0%, and -128 below reads -100.0%: the two ends of the signed byte.
    EXPECT_EQ(valueText(), "100.0%");

    // Forty pixels down from -120 would give -130, which stops at -128.
    k.setValues(1.0, 0.0, -120);
    drag(k, left, { 140 });
    EXPECT_EQ(layer(3).Aftertouch_Sense[16], -128);
    EXPECT_EQ(valueText(), "-100.0%");
    EXPECT_EQ(host.count('s'), host.count('e'));
}

TEST_F(Bindings, ReadoutTexts)
{
    auto& l = layer(0);
    const float rate = synth.getInternalSampleRate();
    // The expected LFO text recomputes the period with the processor's own helper at its internal
    // sample rate.
    const auto periodText = [&](float shown) {
        const float p = synth.getLfoPeriodSamples(shown, false);
        return juce::String::formatted("%.3f Hz (%.3f S)", double(rate / p), double(p / rate));
    };
    // what 0 sets the knob's value and 1 its sensitivity. set is the amount, and value builds the
    // expected text after prepare has run.
    struct Case
    {
        const char* knob;
        std::function<void()> prepare;
        int what;
        double set;
        const char* name;
        std::function<juce::String()> value;
    };
    // The rate cases read value plus sense, clamped: 0.5 + 0.25 shows the period of 0.75, and 0.9
    // + 0.25 that of 1.0. Several prepare lambdas set layer fields that give the same knob another
    // role and name, such as Lfo2_Arp_Hold, Osc_Mode, Osc2_Waveform and Delay_Sync.
    const Case cases[] = {
        { "lfo1RateKnob", [&] { l.Lfo1_Rate.value = 0.5f; knob("lfo1RateKnob").setValues(0.5, 0, 0); }, 1, 0.25,
          "Lfo1 Period Sense", [&] { return "25.0% > " + periodText(0.75f); } },
        { "lfo1RateKnob", [&] { l.Lfo1_Rate.value = 0.9f; knob("lfo1RateKnob").setValues(0.9, 0, 0); }, 1, 0.25,
          "Lfo1 Period Sense", [&] { return "25.0% > " + periodText(1.0f); } },
        { "ampAttackKnob", [&] { knob("ampAttackKnob").setValues(0.8, 0, 0); }, 1, 0.5, "Amp Attack Time Sense",
          [&] { return "50.0% > " + formatDisplayValue(CHalvexa::getEnvelopeSeconds(0.5f)) + " Seconds"; } },
        { "ampAttackKnob", [] {}, 0, 0.3, "Amp Attack Time",
          [&] { return formatDisplayValue(CHalvexa::getEnvelopeSeconds(0.3f)) + " Seconds"; } },
        { "ampGainKnob", [&] { knob("ampGainKnob").setValues(0.8, 0, 0); }, 1, -0.5, "Amp Gain Sense",
          [] { return juce::String("-50.0% > 80.0%"); } },
        { "lfo2AmountKnob", [&] { l.Lfo2_Arp_Hold = 1; }, 0, 0.6, "Arpeggiator range",
          [] { return juce::String("3 Octave(s)"); } },
        { "lfo2AmountKnob", [&] { l.Lfo2_Arp_Hold = 0; }, 0, 0.6, "LFO2 Amount", [] { return juce::String("60.0%"); } },
        { "osc1FmKnob", [&] { l.Osc_Mode = 2; }, 0, 0.5, "Osc1 Tune", [] { return juce::String("6.0 Semitone(s)"); } },
        { "osc1FmKnob", [&] { l.Osc_Mode = 0; }, 0, 0.5, "Osc2->Osc1 FM Amount", [] { return juce::String("50.0%"); } },
        { "osc2CoarseKnob", [&] { l.Osc2_Waveform = 3; l.Osc_Mode = 0; }, 0, 0.25, "Osc2 Noise Colour",
          [] { return juce::String("25.0%"); } },
        { "osc2CoarseKnob", [&] { l.Osc2_Waveform = 3; l.Osc_Mode = 1; }, 0, 0.5, "Osc2 Sync Wave",
          [] { return juce::String("4"); } },
        { "osc2CoarseKnob", [&] { l.Osc2_Waveform = 1; }, 0, 0.6, "Osc2 Coarse",
          [] { return juce::String("12 Semitone(s)"); } },
        { "osc2FinetuneKnob", [] {}, 0, 0.75, "Osc2 Finetune", [] { return juce::String("0.250 Semitone(s)"); } },
        { "pulseWidthKnob", [] {}, 0, 0.25, "Osc(s) Pulse Width", [] { return juce::String("75.0%"); } },
        { "oscMixKnob", [] {}, 0, 0.25, "Osc(s) Mix", [] { return juce::String("OSC1 75.0% : 25.0% OSC2"); } },
        { "panPositionKnob", [] {}, 0, 0.25, "Pan Position", [] { return juce::String("-0.50"); } },
        { "modEnvAmountKnob", [] {}, 0, 0.75, "Mod Env Amount", [] { return juce::String("50.0%"); } },
        { "waveCoarseKnob", [] {}, 0, 0.4, "Wave Coarse", [] { return juce::String("-12 Semitone(s)"); } },
        { "delayLeftTimeKnob", [&] { l.Delay_Sync = 0; }, 0, 0.5, "Left Delay Time",
          [&] { return juce::String::formatted("%.3f Seconds", double(float(synth.getDelaySamples(0.5f, l)) / rate)); } },
        { "delayRightTimeKnob", [&] { l.Delay_Sync = 1; }, 0, 0.5, "Right Delay Time", [&] {
              // With Delay_Sync 1 the delay reads in ticks: the delay's samples divided by the
              // samples of a sixteenth. With 0 it reads seconds at the internal rate.
              return juce::String::formatted("%.1f Tick(s)",
                                             double(float(synth.getDelaySamples(0.5f, l)) / synth.getSixteenthSamples()));
          } },
        { "filterFreqKnob", [] {}, 0, 0.125, "Flt Freq", [] { return juce::String("12.5%"); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // prepare runs before the knob moves, so the layer's role fields are already set when the
        // readout is built.
        c.prepare();
        auto& k = knob(c.knob);
        if (c.what == 0)
            k.setValue(c.set, true);
        else
            k.setSense(c.set, true);
        EXPECT_EQ(nameText(), c.name);
        EXPECT_EQ(valueText(), c.value());
        EXPECT_TRUE(editor.readoutNameText->isVisible());
        // Every case leaves the name readout visible and the value readout's hide delay at 850.
        EXPECT_EQ(editor.readoutValueText->getHideDelay(), 850);
    }
}

TEST_F(Bindings, WheelsAreGesturesOfTheirOwnAndTheMasterVolumeStaysWithTheEditor)
{
    // Each wheel's setValue is a gesture of its own, on 328 for pitch and 329 for modulation. A
    // pitch value of 0.25 reads -50.0% and lands in the globals as 0.25.
    editor.pitchWheelKnob->setValue(0.25, true);
    EXPECT_EQ(nameText(), "Pitchbend Stick");
    EXPECT_EQ(valueText(), "-50.0%");
    EXPECT_FLOAT_EQ(synth.getBank().globals.pitchBend, 0.25f);
    editor.modWheelKnob->setValue(0.5, true);
    EXPECT_EQ(nameText(), "Modulation Wheel");
    EXPECT_EQ(valueText(), "50.0%");
    EXPECT_EQ(host.trace(), "b328 s328 e328 b329 s329 e329");

    host.events.clear();
    auto& volume = *editor.masterVolumeKnob;
    // The master volume knob pins both readouts while held and unpins them at the release, yet
    // sends nothing to the host.
    volume.mouseDown(mouseAt(volume, 100, left));
    EXPECT_TRUE(editor.readoutNameText->isPinned());
    EXPECT_TRUE(editor.readoutValueText->isPinned());
    volume.mouseDrag(mouseAt(volume, 50, left));
    volume.mouseUp(mouseAt(volume, 50, 0));
    EXPECT_FALSE(editor.readoutNameText->isPinned());
    EXPECT_FALSE(editor.readoutValueText->isPinned());
    EXPECT_EQ(nameText(), "Master Volume");
    EXPECT_EQ(valueText(), juce::String::formatted("%.1f%%", double(synth.getBank().globals.masterVolume * 100.0f)));
    EXPECT_TRUE(host.events.empty()) << host.trace();
}

TEST_F(Bindings, ReleaseEndsWhatTheTouchBeganAfterALayerChange)
{
    setEditLayer(2);
    auto& k = knob("filterFreqKnob");
    // An Alt press on layer C opens all four layers' gestures. Switching to layer A before the
    // move must not retarget the release, which ends the four it began.
    k.mouseDown(mouseAt(k, 100, left | alt));
    setEditLayer(0);
    k.mouseDrag(mouseAt(k, 90, left));
    k.mouseUp(mouseAt(k, 90, 0));

    setEditLayer(1);
    // A plain press on layer B opens only 114. The release must end that same index although the
    // edited layer has moved to D.
    k.mouseDown(mouseAt(k, 100, left));
    EXPECT_EQ(editor.getOpenGestures(&k), juce::Array<int>({ 114 }));
    setEditLayer(3);  // as a program change or a layer button would
    k.mouseDrag(mouseAt(k, 90, left));
    k.mouseUp(mouseAt(k, 90, 0));
    EXPECT_TRUE(editor.getOpenGestures(&k).isEmpty());

    // Every index's begins and ends alternate and close.
    EXPECT_EQ(host.pairingFaults(), std::vector<std::string>());
    // Four begins come from the Alt touch and one from the plain touch.
    EXPECT_EQ(host.count('b'), 5);
    EXPECT_EQ(host.count('e'), 5);
}

TEST_F(Bindings, AKnobHeldThroughAProgramChangeShowsTheNewProgramOnceLetGo)
{
    auto& bank = synth.getBank();
    synth.setCurrentProgram(1);
    bank.programs[1].layers[2].Fil_Freq = { 0.8f, 0.0f };
    bank.programs[2].layers[0].Fil_Freq = { 0.35f, 0.25f };
    bank.programs[2].layers[0].Aftertouch_Sense[21] = -40;
    setEditLayer(2);
    // Delivers the queued change so the editor refreshes its knobs from program 1, layer C.
    synth.dispatchPendingMessages();
    editor.changeListenerCallback(&synth);
    auto& k = knob("filterFreqKnob");
    ASSERT_EQ(k.getValue(), double(0.8f));

    // Program 2, layer C: hold the cutoff and drag; the next program comes while it is held.
    k.mouseDown(mouseAt(k, 100, left));
    // Ten pixels up give 0.8 + 0.04 = 0.84, written into program 1.
    k.mouseDrag(mouseAt(k, 90, left));
    EXPECT_FLOAT_EQ(bank.programs[1].layers[2].Fil_Freq.value, 0.84f);
    // The click goes through Button's own handling. The program change that follows also resets
    // the edited layer to A.
    clickButton(*editor.programUpButton);
    synth.dispatchPendingMessages();
    ASSERT_EQ(synth.getCurrentProgram(), 2);
    ASSERT_EQ(bank.globals.editLayer, 0);
    EXPECT_FLOAT_EQ(float(k.getValue()), 0.84f) << "held, it keeps what the hand gave it";

    // Let go: every knob shows program 3's layer A, and nothing stale was written.
    k.mouseUp(mouseAt(k, 90, 0));
    const CLayer& shown = bank.programs[2].layers[0];
    // Each binding row names one parameter knob's layer field pair and aftertouch slot. After the
    // release every knob must show program 2's layer A, including the 0.35/0.25 filter pair and
    // the -40 in slot 21.
    for (size_t row = 0; row < halvexa::knobBindings.size(); ++row)
    {
        const auto* knob = editor.getParameterKnobs()[row];
        const auto& binding = halvexa::knobBindings[row];
        EXPECT_EQ(knob->getValue(), double((shown.*(binding.pair)).value)) << row;
        EXPECT_EQ(knob->getSense(), double((shown.*(binding.pair)).depth)) << row;
        EXPECT_EQ(knob->getIntValue(), shown.Aftertouch_Sense[binding.aftertouchIndex]) << row;
    }
    EXPECT_EQ(k.getValue(), double(0.35f));
    EXPECT_EQ(shown.Fil_Freq.value, 0.35f);
    // The held 0.84 stays in program 1 alone: the release wrote nothing into program 2.
    EXPECT_FLOAT_EQ(bank.programs[1].layers[2].Fil_Freq.value, 0.84f);

    // The next wheel notch moves program 3's value from where it was.
    k.mouseWheelMove(mouseAt(k, 10, 0, 9000), wheelUp());
    // The notch is recomputed with the knob's own wheel helpers. The wheel starts from the new
    // program's 0.35, while program 1 keeps 0.84.
    const double notch = knobs::dragStep(knobs::wheelPixels(wheelUp()), false);
    EXPECT_FLOAT_EQ(shown.Fil_Freq.value, float(double(0.35f) + notch));
    EXPECT_FLOAT_EQ(bank.programs[1].layers[2].Fil_Freq.value, 0.84f);
    // The clock at 9500 is 500 ms after the wheel event at 9000, well past the quiet spell, so the
    // timer ends the wheel's gesture.
    k.setClock([] { return juce::int64(9500); });
    k.timerCallback();  // the wheel touch ends
    EXPECT_EQ(host.pairingFaults(), std::vector<std::string>());
}

TEST_F(Bindings, WheelTouchBeginsOnceAndEndsAfterTheQuietSpell)
{
    juce::int64 now = 5000;
    auto& k = knob("ampDecayKnob");
    k.setClock([&] { return now; });
    // Wheel events at 5000, 5020 and 5040 open a single gesture on index 24.
    for (int i = 0; i < 3; ++i)
        k.mouseWheelMove(mouseAt(k, 10, 0, now + i * 20), wheelUp());
    EXPECT_EQ(host.count('b'), 1);
    // At 5140 the last event was 100 ms ago.
    now += 40 + 100;
    k.timerCallback();
    EXPECT_EQ(host.count('e'), 0) << "still within 120 ms of the last event";
    // At 5240 the gap is 200 ms. The timer ends the touch after one more set of the final value,
    // giving four sets for three notches.
    now += 100;
    k.timerCallback();
    EXPECT_EQ(host.trace(), "b24 s24 s24 s24 s24 e24");
    EXPECT_FALSE(editor.readoutNameText->isPinned());
}

TEST_F(Bindings, ClosingTheEditorMidTouchEndsItsGestures)
{
    setEditLayer(1);
    auto& k = knob("filterFreqKnob");
    // The Alt press on layer B opens four gestures and the wheel one more; destroying the editor
    // must end all five.
    k.mouseDown(mouseAt(k, 100, left | alt));
    auto& wheelKnob = knob("ampSustainKnob");
    wheelKnob.mouseWheelMove(mouseAt(wheelKnob, 10, 0, 7000), wheelUp());
    EXPECT_EQ(host.count('b'), 5);
    rig.editor.reset();
    EXPECT_EQ(host.count('e'), 5) << host.trace();
}

TEST_F(Bindings, AnyMixOfMouseWheelAndLayerChangesKeepsBeginsAndEndsPaired)
{
    // A fixed seed replays the same 3000 steps on every run. Each step picks a knob and one of
    // seven actions, including layer changes and int-mode switches in the middle of a touch.
    std::mt19937 random(20);
    juce::int64 now = 10000;
    std::vector<HalvexaAfterTouchSenseKnob*> knobs;
    for (const char* name : { "filterFreqKnob", "ampGainKnob", "modEnvAmountKnob", "lfo1RateKnob" })
    {
        knobs.push_back(&knob(name));
        knobs.back()->setClock([&] { return now; });
    }
    // Open count per host index. A begin needs it at 0 and an end needs it at 1; both are checked
    // after every step, and the events are then cleared.
    std::map<int, int> open;
    for (int step = 0; step < 3000; ++step)
    {
        auto& k = *knobs[random() % knobs.size()];
        const int mods = (random() % 2 ? left : right) | (random() % 3 == 0 ? alt : 0);
        now += juce::int64(random() % 60);
        switch (random() % 7)
        {
            case 0: k.mouseDown(mouseAt(k, float(random() % 100), mods, now)); break;
            case 1: k.mouseDrag(mouseAt(k, float(random() % 100), mods, now)); break;
            case 2: k.mouseUp(mouseAt(k, 0, 0, now)); break;
            case 3: k.mouseWheelMove(mouseAt(k, 0, mods & alt, now), wheelUp(float(random() % 5) * 0.01f)); break;
            case 4: k.timerCallback(); break;
            case 5: setEditLayer(int(random() % 4)); break;
            default: k.setIntMode(random() % 4 == 0); break;
        }
        for (const auto& e : host.events)
        {
            if (e.kind == 'b')
            {
                ASSERT_EQ(open[e.index]++, 0) << "begun twice: " << e.index << " at step " << step;
            }
            if (e.kind == 'e')
            {
                ASSERT_EQ(open[e.index]--, 1) << "ended without a begin: " << e.index << " at step " << step;
            }
        }
        host.events.clear();
    }
    // The editor's destruction must close whatever is still open. Only its ends are counted, after
    // which every index must be back to 0.
    rig.editor.reset();
    for (const auto& e : host.events)
        if (e.kind == 'e')
            --open[e.index];
    for (const auto& [index, n] : open)
        EXPECT_EQ(n, 0) << index;
}

TEST_F(Bindings, MorphAssignModeReachesTheProcessorAndEveryKnob)
{
    // The mode is mirrored into the processor's atomic morphAssign as 1 or 0, and into every
    // parameter knob's flag.
    editor.setMorphAssignMode(true);
    EXPECT_TRUE(editor.isMorphAssignMode());
    EXPECT_EQ(synth.morphAssign.load(), 1);
    for (auto* k : editor.getParameterKnobs())
        EXPECT_TRUE(k->getMorphAssign());
    editor.setMorphAssignMode(false);
    EXPECT_FALSE(editor.isMorphAssignMode());
    EXPECT_EQ(synth.morphAssign.load(), 0);
}
