// Setting the controls from the program: each refresh shows fields of the edited layer (or the
// bank) without notifying anyone, so no button handler runs and the host hears nothing. Controls
// repaint only when what they show changes (the widgets compare first), so a refresh that finds
// nothing new repaints nothing.

#include "editor/CHalvexaEditor.h"
#include "editor/KnobBindings.h"
#include "processor/HostParameterTable.h"
#include "processor/ProcessWide.h"
#include "core/util/FixedName.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// The edited layer of the current program, looked up afresh: a program change or a layer button
// may have replaced either since the last call.
int editedLayerIndex(const CHalvexa& synth)
{
    return juce::jlimit(0, kNumLayers - 1, int(synth.getBank().globals.editLayer));
}

CLayer& editedLayerOf(CHalvexa& synth)
{
    return synth.getCurrentProgramRecord().layers[editedLayerIndex(synth)];
}

void show(juce::Button* led, bool on)
{
    led->setToggleState(on, juce::dontSendNotification);
}

// The red state, changed (and the LED repainted) only when it differs; red also means not lit.
void showRed(HalvexaLedButton* led, bool red)
{
    if (led->isRedState() != red || (red && led->getToggleState()))
        led->setRedState(red);
}

// Three LEDs for a value of 0..4: 4 lights the first, 3 the first and second, 2 the second, 1 the
// second and third, 0 the third; anything else none.
bool fiveStateFirst(int v) { return v == 3 || v == 4; }
bool fiveStateSecond(int v) { return v >= 1 && v <= 3; }
bool fiveStateThird(int v) { return v == 0 || v == 1; }

void showFiveState(juce::Button* first, juce::Button* second, juce::Button* third, int v)
{
    show(first, fiveStateFirst(v));
    show(second, fiveStateSecond(v));
    show(third, fiveStateThird(v));
}

// Lit when the pair's value is a whole number of octaves away from the middle; floor(v × 120) in
// float, as the voices compute the semitones.
bool isWholeOctave(float v)
{
    const float semitones = std::floor(v * 120.0f) - 60.0f;
    if (!std::isfinite(semitones) || std::abs(semitones) > 1.0e6f)
        return false;
    return int(semitones) % 12 == 0;
}

juce::String nameOrDashes(const char (&field)[kNameLength])
{
    const auto name = juce::String::fromUTF8(readFixedName(field).c_str());
    return name.isEmpty() ? juce::String("---") : name;
}

constexpr std::array<const char*, 12> filterNames { "[01] LowPass 12", "[02] LowPass 24", "[03] HghPass 24",
                                                     "[04] BndPass 24", "[05] BndRjct 24", "[06] Hghpass 12",
                                                     "[07] Formant 24", "[08] Phaser 8Tp", "[09] XFilter 12",
                                                     "[10] XFilter 24", "[11] YFilter 12", "[12] YFilter 24" };

// What the 13-character wave name field shows while the edited layer's wave could not be loaded.
constexpr const char* kWaveNotLoadedText = "(not loaded)";

constexpr int kMinBendRange = 1, kMaxBendRange = 48;
constexpr int kContinuousPerLayer = 2 * kNumContinuousItems;
constexpr int kOsc2CoarseItem = 7, kWaveSemitonesItem = 35;
} // namespace

void CHalvexaEditor::refreshGate()
{
    const auto& layer = editedLayerOf(synth);
    for (int i = 0; i < HalvexaGateComponent::numSteps; ++i)
        gateSteps->setStepValue(i, layer.gate[i] != 0 ? 1.0f : 0.0f, false);
}

void CHalvexaEditor::refreshModGate()
{
    const auto& layer = editedLayerOf(synth);
    for (int i = 0; i < HalvexaGateComponent::numSteps; ++i)
        modSteps->setStepValue(i, layer.mod_values[i], false);
}

void CHalvexaEditor::refreshDelayCross() { show(delayCrossLed, editedLayerOf(synth).Delay_Cross != 0); }
void CHalvexaEditor::refreshDelaySync() { show(delaySyncLed, editedLayerOf(synth).Delay_Sync != 0); }

void CHalvexaEditor::refreshModDestination()
{
    const int v = editedLayerOf(synth).mod_dst;
    show(modDestinationLed1, v == 0);
    show(modDestinationLed2, v == 1);
    show(modDestinationLed3, v == 2);
    show(modDestinationLed4, v == 3);
}

void CHalvexaEditor::refreshWaveKbdTrack() { show(waveKbdTrackLed, editedLayerOf(synth).Wave_Kbd_Track != 0); }

void CHalvexaEditor::refreshWaveOctaveLed()
{
    show(waveOctaveLed, isWholeOctave(editedLayerOf(synth).Wave_Semitones.value));
}

void CHalvexaEditor::refreshWaveBankName()
{
    waveBankNameText->setText(nameOrDashes(editedLayerOf(synth).wave_bank_name));
}

void CHalvexaEditor::refreshPadButton()
{
    // Any non-zero eco setting is eco mode, as the wave loader reads it, and any non-zero padmode
    // byte plays the PAD wave, as the program's wave load reads it.
    const bool eco = processWide().settings.padEcoMode != 0;
    if (padButton->isEcoMode() != eco)
        padButton->setEcoMode(eco);
    show(padButton, editedLayerOf(synth).padmode != 0);
}

void CHalvexaEditor::refreshWaveName()
{
    const auto& loader = synth.getWaveLoader(editedLayerIndex(synth));
    waveNumberText->setText(juce::String::formatted("%.3d", loader.getWaveIndex()));
    // A wave that could not be loaded leaves the layer silent: the name field says so instead.
    shownWaveLoadError = loader.getLoadError();
    waveNameText->setText(shownWaveLoadError != WaveLoadError::none ? juce::String(kWaveNotLoadedText)
                                                                    : nameOrDashes(editedLayerOf(synth).wave_name));
}

bool CHalvexaEditor::waveLoadStateChanged() const
{
    return synth.getWaveLoader(editedLayerIndex(synth)).getLoadError() != shownWaveLoadError;
}

void CHalvexaEditor::refreshWaveMode() { show(waveFmLed, editedLayerOf(synth).Wave_Mode == 1); }

void CHalvexaEditor::refreshFilterName()
{
    const int type = editedLayerOf(synth).Filter_Type;
    filterTypeText->setText(type < int(filterNames.size()) ? filterNames[size_t(type)] : "");
}

void CHalvexaEditor::refreshSoftFilter() { show(softFilterLed, (editedLayerOf(synth).Soft_Filter & 1) != 0); }

void CHalvexaEditor::refreshFilterDistortion()
{
    const int v = editedLayerOf(synth).Filter_Distorsion;
    show(filterDistortionLed1, (v & 2) != 0);
    show(filterDistortionLed2, (v & 1) != 0);
}

void CHalvexaEditor::refreshFilterKbdTrack()
{
    const int v = editedLayerOf(synth).Filter_Kbd_Track;
    show(filterKbdTrackLed1, (v & 2) != 0);
    show(filterKbdTrackLed2, (v & 1) != 0);
}

void CHalvexaEditor::refreshFilterVelocity() { show(filterVelocityLed, editedLayerOf(synth).Filter_Velocity != 0); }
void CHalvexaEditor::refreshAmpLimiter() { show(ampLimiterLed, editedLayerOf(synth).Amp_Limiter != 0); }

void CHalvexaEditor::refreshAmpShapes()
{
    const int v = editedLayerOf(synth).Amp_Shapes;
    show(ampShapeLed1, (v & 1) != 0);
    show(ampShapeLed2, (v & 2) != 0);
    show(ampShapeLed3, (v & 4) != 0);
}

void CHalvexaEditor::refreshOsc2KbdTrack() { show(osc2KbdTrackLed, editedLayerOf(synth).Osc2_KbdTrack != 0); }

void CHalvexaEditor::refreshOsc2OctaveLed()
{
    show(osc2OctaveLed, isWholeOctave(editedLayerOf(synth).Osc2_Coarse.value));
}

void CHalvexaEditor::refreshOsc2Waveform()
{
    // 5 and 6 are the red variants of the second and fourth LED.
    const int v = editedLayerOf(synth).Osc2_Waveform;
    show(osc2WaveformLed1, v == 2);
    if (v == 5)
        showRed(osc2WaveformLed2, true);
    else
    {
        showRed(osc2WaveformLed2, false);
        show(osc2WaveformLed2, v == 1);
    }
    show(osc2WaveformLed3, v == 0);
    if (v == 6)
        showRed(osc2WaveformLed4, true);
    else
    {
        showRed(osc2WaveformLed4, false);
        show(osc2WaveformLed4, v == 3);
    }
    show(osc2WaveformLed5, v == 4);
}

void CHalvexaEditor::refreshOsc1Waveform()
{
    // 5 is the red variant of the third LED.
    const int v = editedLayerOf(synth).Osc1_Waveform;
    show(osc1WaveformLed1, v == 3);
    show(osc1WaveformLed2, v == 2);
    showRed(osc1WaveformLed3, v == 5);
    show(osc1WaveformLed3, v == 1);
    show(osc1WaveformLed4, v == 0);
    show(osc1WaveformLed5, v == 4);
}

void CHalvexaEditor::refreshOscMode()
{
    const int v = editedLayerOf(synth).Osc_Mode;
    show(oscModeLed1, (v & 2) != 0);
    show(oscModeLed2, (v & 1) != 0);
}

void CHalvexaEditor::refreshOscEnable()
{
    const int v = editedLayerOf(synth).Osc_Enable;
    show(oscEnableLed, v != 0);
    showRed(oscEnableLed, v == 2);
}

void CHalvexaEditor::refreshModEnvDestination()
{
    const int v = editedLayerOf(synth).Modenv_Destination;
    show(modEnvDestinationLed1, v == 1);
    show(modEnvDestinationLed2, v == 2);
    show(modEnvDestinationLed3, v == 0);
    show(modEnvDestinationLed4, v == 4);
}

void CHalvexaEditor::refreshLfo2Mode()
{
    // With the arpeggiator on the three LEDs show its mode, otherwise the LFO's destination.
    const auto& layer = editedLayerOf(synth);
    const bool arpeggiator = layer.Lfo2_Arp_Hold != 0;
    show(lfo2ArpLed, arpeggiator);
    if (arpeggiator)
    {
        showFiveState(lfo2DestinationLed1, lfo2DestinationLed2, lfo2DestinationLed3, layer.Lfo2_Arp_Mode);
        return;
    }
    const int v = layer.Lfo2_Destination;
    show(lfo2DestinationLed1, v == 2);
    show(lfo2DestinationLed2, v == 1);
    show(lfo2DestinationLed3, v == 0);
}

void CHalvexaEditor::refreshLfo2Sync() { show(lfo2SyncLed, editedLayerOf(synth).Lfo2_Sync != 0); }

void CHalvexaEditor::refreshLfo1Waveform()
{
    // 0..4 in blue; 5..9 the same pattern of value − 5 in red, every toggle off.
    const int v = editedLayerOf(synth).Lfo1_Waveform;
    HalvexaLedButton* const leds[] = { lfo1WaveformLed1, lfo1WaveformLed2, lfo1WaveformLed3 };
    for (auto* led : leds)
        showRed(led, false);
    if (v < 5)
    {
        showFiveState(lfo1WaveformLed1, lfo1WaveformLed2, lfo1WaveformLed3, v);
        return;
    }
    for (auto* led : leds)
        show(led, false);
    const int red = v - 5;
    showRed(lfo1WaveformLed1, fiveStateFirst(red));
    showRed(lfo1WaveformLed2, fiveStateSecond(red));
    showRed(lfo1WaveformLed3, fiveStateThird(red));
}

void CHalvexaEditor::refreshLfo1Destination()
{
    showFiveState(lfo1DestinationLed1, lfo1DestinationLed2, lfo1DestinationLed3,
                  editedLayerOf(synth).Lfo1_Destination);
}

void CHalvexaEditor::refreshLfo1Sync() { show(lfo1SyncLed, editedLayerOf(synth).Lfo1_Sync != 0); }

void CHalvexaEditor::refreshProgramNumber()
{
    programNumberDisplay->setNumber(int(synth.getCurrentProgram()) + 1);
}

void CHalvexaEditor::refreshBendRange()
{
    // A byte from a file outside the range the engine bends by shows the end it is nearest.
    const int range = juce::jlimit(kMinBendRange, kMaxBendRange, int(editedLayerOf(synth).Bend_Range_Up));
    bendRangeText->setText(juce::String(range).paddedLeft('0', 2));
}

void CHalvexaEditor::refreshWheelMode()
{
    showFiveState(wheelModeLed1, wheelModeLed2, wheelModeLed3, editedLayerOf(synth).Misc_Wheel_Mode);
}

void CHalvexaEditor::refreshPanSync() { show(panSyncLed, editedLayerOf(synth).Pad_Mode_Sync != 0); }

void CHalvexaEditor::refreshVelocityToMorph()
{
    show(velocityToMorphLed, editedLayerOf(synth).Midi2Velocity_Mode != 1);
}

void CHalvexaEditor::refreshPortamentoAuto()
{
    show(autoPortamentoLed, editedLayerOf(synth).Misc_Portamento_Auto != 0);
}

void CHalvexaEditor::refreshPlayMode()
{
    const int v = editedLayerOf(synth).Misc_Playmode;
    show(playModeLed1, v == 0);
    show(playModeLed2, v == 1);
    show(playModeLed3, v == 2);
}

void CHalvexaEditor::refreshUnisonSwitches()
{
    const int v = editedLayerOf(synth).Misc_Unison;
    show(chorusLed, (v & 1) != 0);
    show(phaserLed, (v & 2) != 0);
    show(unisonLed, (v & 4) != 0);
}

void CHalvexaEditor::refreshOctaveShift()
{
    const int v = editedLayerOf(synth).Octave_Shift;
    HalvexaLedButton* const leds[] = { octaveLed1, octaveLed2, octaveLed3, octaveLed4, octaveLed5 };
    for (int i = 0; i < 5; ++i)
        show(leds[i], v == i);
}

void CHalvexaEditor::refreshEditLayerButtons()
{
    const int edited = editedLayerIndex(synth);
    HalvexaHorizontalHighlightButton* const buttons[] = { layerButtonA, layerButtonB, layerButtonC, layerButtonD };
    for (int k = 0; k < kNumLayers; ++k)
        buttons[k]->setHighlighted(edited == k);
}

void CHalvexaEditor::refreshLayerActiveLeds()
{
    const auto& program = synth.getCurrentProgramRecord();
    HalvexaLedButton* const leds[] = { layerLedA, layerLedB, layerLedC, layerLedD };
    for (int k = 0; k < kNumLayers; ++k)
        show(leds[k], program.layers[k].Layer_Active != 0);
}

void CHalvexaEditor::refreshPanelPageLeds()
{
    const int page = synth.panelPage;
    show(wavePanelLed, page == 3);
    show(gatePanelLed, page == 1);
    show(modPanelLed, page == 2);
    show(delayPanelLed, page == 0);
}

void CHalvexaEditor::refreshMorphAssignLed()
{
    show(morphAssignLed, synth.morphAssign != 0);
}

void CHalvexaEditor::refreshParameterKnob(HalvexaAfterTouchSenseKnob* knob)
{
    // A held knob keeps what the hand gives it; the portamento knob follows the program even then.
    if (knob == nullptr || (knob->isTouched() && knob != portamentoKnob))
        return;
    const auto row = std::find(parameterKnobs.begin(), parameterKnobs.end(), knob) - parameterKnobs.begin();
    if (row >= std::ptrdiff_t(parameterKnobs.size()))
        return;
    const auto& layer = editedLayerOf(synth);
    const auto& binding = halvexa::knobBindings[size_t(row)];
    const auto& pair = layer.*(binding.pair);
    knob->setValues(double(pair.value), double(pair.depth), juce::int8(layer.Aftertouch_Sense[binding.aftertouchIndex]));
}

void CHalvexaEditor::refreshParameterKnobs()
{
    for (auto* knob : parameterKnobs)
        refreshParameterKnob(knob);
}

// ---- Host parameters changed elsewhere (host automation, MIDI controllers) ----

namespace
{
void refreshContinuousParameter(CHalvexaEditor& editor, int index, float v, int edited)
{
    if (index / kContinuousPerLayer != edited)
        return;
    const int item = (index / 2) % 37;
    const bool valueHalf = index % 2 == 0;
    HalvexaAfterTouchSenseKnob* knob = nullptr;
    for (size_t b = 0; b < halvexa::knobBindings.size(); ++b)
        if (halvexa::knobBindings[b].item == item)
            knob = editor.getParameterKnobs()[b];
    // A knob the user holds keeps what the hand gives it.
    if (knob != nullptr && !knob->isTouched())
    {
        if (valueHalf)
            knob->setValue(double(v), false);
        else
            knob->setSense(double(v), false);
    }
    if (valueHalf && item == kOsc2CoarseItem)
        editor.refreshOsc2OctaveLed();
    if (valueHalf && item == kWaveSemitonesItem)
        editor.refreshWaveOctaveLed();
}

// The refresh of each discrete host item k below the wheels, in item order; the wheel mode also
// decides what the bend range display shows.
using Refresher = void (CHalvexaEditor::*)();
constexpr std::array<std::array<Refresher, 2>, kPitchBendItem> discreteRefreshers { {
    { &CHalvexaEditor::refreshLfo1Sync },
    { &CHalvexaEditor::refreshLfo1Waveform },
    { &CHalvexaEditor::refreshLfo1Destination },
    { &CHalvexaEditor::refreshLfo2Sync },
    { &CHalvexaEditor::refreshLfo2Mode },  // Lfo2_Destination
    { &CHalvexaEditor::refreshLfo2Mode },  // Lfo2_Arp_Mode
    { &CHalvexaEditor::refreshLfo2Mode },  // Lfo2_Arp_Hold
    { &CHalvexaEditor::refreshModEnvDestination },
    { &CHalvexaEditor::refreshUnisonSwitches },
    { &CHalvexaEditor::refreshPlayMode },
    { &CHalvexaEditor::refreshPortamentoAuto },
    { &CHalvexaEditor::refreshWheelMode, &CHalvexaEditor::refreshBendRange },
    { &CHalvexaEditor::refreshVelocityToMorph },
    { &CHalvexaEditor::refreshOctaveShift },
    { &CHalvexaEditor::refreshOsc1Waveform },
    { &CHalvexaEditor::refreshOsc2Waveform },
    { &CHalvexaEditor::refreshOsc2KbdTrack },
    { &CHalvexaEditor::refreshOscEnable },
    { &CHalvexaEditor::refreshOscMode },
    { &CHalvexaEditor::refreshPanSync },
    { &CHalvexaEditor::refreshAmpShapes },
    { &CHalvexaEditor::refreshAmpLimiter },
    { &CHalvexaEditor::refreshSoftFilter },
    { &CHalvexaEditor::refreshFilterName },
    { &CHalvexaEditor::refreshFilterVelocity },
    { &CHalvexaEditor::refreshFilterKbdTrack },
    { &CHalvexaEditor::refreshFilterDistortion },
    { &CHalvexaEditor::refreshDelaySync },
    { &CHalvexaEditor::refreshDelayCross },
    { &CHalvexaEditor::refreshModDestination },
    { &CHalvexaEditor::refreshWaveMode },
    { &CHalvexaEditor::refreshWaveKbdTrack },
} };

void refreshDiscreteParameter(CHalvexaEditor& editor, int index, float v, int edited)
{
    const int layer = (index - kFirstDiscreteParameter) / kNumDiscreteItems;
    const int k = (index - kFirstDiscreteParameter) % kNumDiscreteItems;
    // The wheels are the bank's, so layer A's items move them whichever layer is edited.
    if (k == kPitchBendItem || k == kModWheelItem)
    {
        if (layer == 0 && k == kPitchBendItem)
            editor.pitchWheelKnob->setValue(double(v), false);
        else if (layer == 0)
            editor.modWheelKnob->setValue(double(v), false);
        return;
    }
    if (layer != edited)
        return;
    if (k < kPitchBendItem)
    {
        for (auto refresh : discreteRefreshers[size_t(k)])
            if (refresh != nullptr)
                (editor.*refresh)();
    }
    // The modulation-envelope amount is shown even while held: the host sees it as a discrete
    // pair, outside the knobs' gestures.
    else if (k == kModEnvAmountDepthItem - 1)
        editor.modEnvAmountKnob->setValue(double(v), false);
    else if (k == kModEnvAmountDepthItem)
        editor.modEnvAmountKnob->setSense(double(v), false);
}
} // namespace

void CHalvexaEditor::refreshDirtyParameters()
{
    // The changes the host's calls and MIDI marked in the processor become this editor's flags.
    synth.deliverPendingNotifications();
    const int edited = editedLayerIndex(synth);
    for (int i = 0; i < numParameters; ++i)
    {
        // Taken before the value is read: a change announced while this runs leaves its flag set
        // for the next tick instead of being cleared unseen.
        if (dirtyParameters[size_t(i)].exchange(0, std::memory_order_acq_rel) == 0)
            continue;
        const float v = synth.getParameter(i);
        if (i < kFirstDiscreteParameter)
            refreshContinuousParameter(*this, i, v, edited);
        else
            refreshDiscreteParameter(*this, i, v, edited);
    }
}

