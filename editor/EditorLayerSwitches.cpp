// The switches of the edited layer: each LED, click area or button sets one byte of the layer as a
// discrete edit the host hears, then shows the byte again and names it in the readout. Most are
// rows of one table; the LFO 2 mode, the LFO 1 destination areas and the oscillator enable take
// more than one step and are written out. Also the step areas of five knobs.

#include "editor/PanelButtonActions.h"

#include <cstdlib>
#include <vector>

namespace halvexa::panel
{
namespace
{
using Change = std::function<int(int)>;
using Refresh = void (CHalvexaEditor::*)();
using Readout = std::function<juce::String(int)>;

// One row of the switch table. Every control in the row applies the same change to the same byte
// of the edited layer. Several rows may share a field: Misc_Playmode has a cycling button plus
// three LEDs, and each LED stores a fixed value. applySwitch reads the byte through the member
// pointer, maps it with `change`, stores the result inside one discreteEdit, then calls `refresh`
// and the readout.
struct Switch
{
    // Compared by pointer with the clicked button. Only the first row that lists a control is ever
    // applied, so a control listed twice reaches its first row only.
    std::vector<juce::Component*> controls;
    // Member pointer into CLayer. The byte is read as an int, and the result of `change` is
    // truncated back to uint8_t.
    uint8_t CLayer::*field;
    // The host item number passed to discreteEdit for this edit, taken from the Item enum below.
    int item;
    // Gets only the current value of its own byte and returns the new one; it cannot look at other
    // bytes of the layer.
    Change change;
    // Called after the edit so the controls show the stored value, not just the clicked state.
    Refresh refresh;
    const char* readoutName = nullptr;  // null: the switch shows no readout
    // Called with the new value; when left empty, the readout shows the name with empty value
    // text.
    Readout readoutValue = {};
};

// The host items of the layer's discrete fields.
enum Item
{
    // Numbers are fixed by hand and passed to the host as they are; 13 is skipped.
    lfo1Sync = 0, lfo1Waveform = 1, lfo1Destination = 2, lfo2Sync = 3, lfo2Destination = 4, lfo2ArpMode = 5,
    lfo2ArpHold = 6, modEnvDestination = 7, miscUnison = 8, miscPlaymode = 9, portamentoAuto = 10, wheelMode = 11,
    velocityMode = 12, osc1Waveform = 14, osc2Waveform = 15, osc2KbdTrack = 16, oscEnable = 17,
    oscMode = 18, panSync = 19, ampShapes = 20, ampLimiter = 21, softFilter = 22, filterType = 23,
    filterVelocity = 24, filterKbdTrack = 25, filterDistortion = 26, delaySync = 27, delayCross = 28, modDst = 29,
    waveMode = 30, waveKbdTrack = 31
};

// The filter type buttons wrap within 0..11: left from 0 gives 11, and right from 11 gives 0.
constexpr int numFilterTypes = 12;

// Any nonzero byte goes to 0, so a stray 2 toggles to 0, not to 1.
Change toggle() { return [](int v) { return v == 0 ? 1 : 0; }; }
// XOR with one bit. flipBit(1) turns 3 into 1 and 0 into 2. On the two-LED fields, LED 1 flips bit
// 1 and LED 2 flips bit 0, so the LEDs reach the same four values 0..3 the button walks with
// cycle(4).
Change flipBit(int bit) { return [bit](int v) { return v ^ (1 << bit); }; }
// Ignores the current value, so a second click on the same choice stores the same value again.
Change setTo(int x) { return [x](int) { return x; }; }
// Sets x, or `none` when the byte already is x (a second click on a lit choice clears it).
Change setOrNone(int x, int none) { return [x, none](int v) { return v == x ? none : x; }; }
// 0 → 1 → … → count − 1 → 0; anything at or past the last value starts again at 0.
Change cycle(int count) { return [count](int v) { return v >= count - 1 ? 0 : v + 1; }; }
// The next value of a fixed order; `otherwise` for values outside it (−1: unchanged).
Change successor(std::vector<int> next, int otherwise)
{
    // The order table is moved into the lambda, so each Change owns its own copy.
    return [next = std::move(next), otherwise](int v) {
        // Values inside the table are looked up directly. For example, successor({2,3,1,4,0},3)
        // gives 0→2→1→3→4→0.
        if (v >= 0 && v < int(next.size()))
            return next[size_t(v)];
        // A value outside the table jumps to `otherwise`: a stray 7 gives 3 above. With −1, the
        // button leaves the value as it is, and only an LED or area can bring it back into the
        // order.
        return otherwise < 0 ? v : otherwise;
    };
}
// Passes the LED's code together with the value's offset from it. For example, value 3 clicked on
// the LED with code 4 passes −1 and 4. The new byte is whatever CHalvexaEditor::clickFiveStateLed
// returns.
Change fiveStateLed(int code) { return [code](int v) { return CHalvexaEditor::clickFiveStateLed(v - code, code); }; }
// Same offset scheme, through the editor's OrNone variant, for the wheel mode, where 5 is the
// state with no LED lit.
Change fiveStateLedOrNone(int code)
{
    return [code](int v) { return CHalvexaEditor::clickFiveStateLedOrNone(v - code, code); };
}

// Readout text for the plain on/off switches, built by the shared onOff helper.
Readout onOffValue() { return [](int v) { return onOff(v); }; }
Readout blank() { return [](int) { return juce::String(); }; }
// Play Mode rows always store 0..2: cycle(3) sends 2 and above to 0, and the LEDs set 0, 1 or 2.
// The empty default is only reached by a byte set elsewhere.
Readout playModeName()
{
    // The value reaching this lambda is the byte just stored by applySwitch.
    return [](int v) {
        switch (v)
        {
            case 0: return juce::String("Monophonic");
            case 1: return juce::String("Legato");
            case 2: return juce::String("Polyphonic");
            default: return juce::String();
        }
    };
}

// Builds the whole table anew on each call from the editor's current control pointers. A null
// control in a row never matches, because clickLayerSwitch rejects a null button before searching.
std::vector<Switch> switchesOf(CHalvexaEditor& e)
{
    using L = CLayer;
    using E = CHalvexaEditor;
    // Row order matters only if a control is listed twice, since the search stops at the first
    // match.
    return {
        { { e.autoPortamentoButton, e.autoPortamentoLed }, &L::Misc_Portamento_Auto, portamentoAuto, toggle(),
          &E::refreshPortamentoAuto, "Auto Portamento", onOffValue() },
        // The byte says "velocity does not drive the morph", so the readout reads it inverted.
        { { e.velocityToMorphLed, e.velocityToMorphArea }, &L::Midi2Velocity_Mode, velocityMode, toggle(),
          &E::refreshVelocityToMorph, "MIDI Velocity > Morph", [](int v) { return onOff(v == 0 ? 1 : 0); } },
        { { e.panSyncLed, e.panSyncArea }, &L::Pad_Mode_Sync, panSync, toggle(), &E::refreshPanSync, "Pan Mod Sync",
          onOffValue() },
        { { e.lfo1SyncLed, e.lfo1SyncArea }, &L::Lfo1_Sync, lfo1Sync, toggle(), &E::refreshLfo1Sync, "Lfo1 Sync",
          onOffValue() },
        { { e.lfo2SyncLed, e.lfo2SyncArea }, &L::Lfo2_Sync, lfo2Sync, toggle(), &E::refreshLfo2Sync, "Lfo2 Sync",
          onOffValue() },
        { { e.osc2KbdTrackButton, e.osc2KbdTrackLed }, &L::Osc2_KbdTrack, osc2KbdTrack, toggle(),
          &E::refreshOsc2KbdTrack, "Osc2 Keyboard Track", onOffValue() },
        { { e.ampLimiterButton, e.ampLimiterLed }, &L::Amp_Limiter, ampLimiter, toggle(), &E::refreshAmpLimiter,
          "Amplitude Limiter", onOffValue() },
        { { e.filterVelocityButton, e.filterVelocityLed }, &L::Filter_Velocity, filterVelocity, toggle(),
          &E::refreshFilterVelocity, "Velocity > Filter", onOffValue() },
        { { e.softFilterLed, e.softFilterArea }, &L::Soft_Filter, softFilter, toggle(), &E::refreshSoftFilter,
          "Filter Soft Saturation", onOffValue() },
        { { e.waveFmLed, e.waveFmArea }, &L::Wave_Mode, waveMode, toggle(), &E::refreshWaveMode, "Wave FM",
          onOffValue() },
        { { e.waveKbdTrackButton, e.waveKbdTrackLed }, &L::Wave_Kbd_Track, waveKbdTrack, toggle(),
          &E::refreshWaveKbdTrack, "Wave Keyboard Track", onOffValue() },
        { { e.delaySyncLed, e.delaySyncArea }, &L::Delay_Sync, delaySync, toggle(), &E::refreshDelaySync,
          "Delay Sync", onOffValue() },
        { { e.delayCrossLed, e.delayCrossButton }, &L::Delay_Cross, delayCross, toggle(), &E::refreshDelayCross,
          "Delay Cross", onOffValue() },

        // Misc_Unison: bit 0 chorus, bit 1 phaser, bit 2 unison.
        { { e.unisonButton, e.unisonLed }, &L::Misc_Unison, miscUnison, flipBit(2), &E::refreshUnisonSwitches,
          "Unison", blank() },
        { { e.chorusPhaserButton }, &L::Misc_Unison, miscUnison, [](int v) { return (v & ~3) | ((v + 1) & 3); },
          &E::refreshUnisonSwitches, "Chorus / Phaser", blank() },
        { { e.chorusLed }, &L::Misc_Unison, miscUnison, flipBit(0), &E::refreshUnisonSwitches, "Chorus / Phaser",
          blank() },
        { { e.phaserLed }, &L::Misc_Unison, miscUnison, flipBit(1), &E::refreshUnisonSwitches, "Chorus / Phaser",
          blank() },

        { { e.playModeButton }, &L::Misc_Playmode, miscPlaymode, cycle(3), &E::refreshPlayMode, "Play Mode",
          playModeName() },
        { { e.playModeLed1 }, &L::Misc_Playmode, miscPlaymode, setTo(0), &E::refreshPlayMode, "Play Mode",
          playModeName() },
        { { e.playModeLed2 }, &L::Misc_Playmode, miscPlaymode, setTo(1), &E::refreshPlayMode, "Play Mode",
          playModeName() },
        { { e.playModeLed3 }, &L::Misc_Playmode, miscPlaymode, setTo(2), &E::refreshPlayMode, "Play Mode",
          playModeName() },

        { { e.ampShapeLed1, e.ampShapeArea1 }, &L::Amp_Shapes, ampShapes, flipBit(0), &E::refreshAmpShapes },
        { { e.ampShapeLed2, e.ampShapeArea2 }, &L::Amp_Shapes, ampShapes, flipBit(1), &E::refreshAmpShapes },
        { { e.ampShapeLed3, e.ampShapeArea3 }, &L::Amp_Shapes, ampShapes, flipBit(2), &E::refreshAmpShapes },

        { { e.oscModeButton }, &L::Osc_Mode, oscMode, cycle(4), &E::refreshOscMode },
        { { e.oscModeLed1 }, &L::Osc_Mode, oscMode, flipBit(1), &E::refreshOscMode },
        { { e.oscModeLed2 }, &L::Osc_Mode, oscMode, flipBit(0), &E::refreshOscMode },

        { { e.filterKbdTrackButton }, &L::Filter_Kbd_Track, filterKbdTrack, cycle(4), &E::refreshFilterKbdTrack },
        { { e.filterKbdTrackLed1 }, &L::Filter_Kbd_Track, filterKbdTrack, flipBit(1), &E::refreshFilterKbdTrack },
        { { e.filterKbdTrackLed2 }, &L::Filter_Kbd_Track, filterKbdTrack, flipBit(0), &E::refreshFilterKbdTrack },
        { { e.filterKbdTrackArea1 }, &L::Filter_Kbd_Track, filterKbdTrack, setOrNone(2, 0), &E::refreshFilterKbdTrack },
        { { e.filterKbdTrackArea2 }, &L::Filter_Kbd_Track, filterKbdTrack, setOrNone(1, 0), &E::refreshFilterKbdTrack },
        { { e.filterKbdTrackArea3 }, &L::Filter_Kbd_Track, filterKbdTrack, setOrNone(3, 0), &E::refreshFilterKbdTrack },

        { { e.filterDistortionButton }, &L::Filter_Distorsion, filterDistortion, [](int v) { return (v + 1) % 4; },
          &E::refreshFilterDistortion },
        { { e.filterDistortionLed1 }, &L::Filter_Distorsion, filterDistortion, flipBit(1), &E::refreshFilterDistortion },
        { { e.filterDistortionLed2 }, &L::Filter_Distorsion, filterDistortion, flipBit(0), &E::refreshFilterDistortion },
        { { e.filterDistortionArea1 }, &L::Filter_Distorsion, filterDistortion, setOrNone(2, 0),
          &E::refreshFilterDistortion },
        { { e.filterDistortionArea2 }, &L::Filter_Distorsion, filterDistortion, setOrNone(1, 0),
          &E::refreshFilterDistortion },
        { { e.filterDistortionArea3 }, &L::Filter_Distorsion, filterDistortion, setOrNone(3, 0),
          &E::refreshFilterDistortion },

        { { e.filterTypeLeftButton }, &L::Filter_Type, filterType,
          [](int v) { return v == 0 ? numFilterTypes - 1 : v - 1; }, &E::refreshFilterName },
        { { e.filterTypeRightButton }, &L::Filter_Type, filterType, [](int v) { return (v + 1) % numFilterTypes; },
          &E::refreshFilterName },

        // Five states on three LEDs: 4, 2, 0 light one LED, 3 and 1 the two around them, 5 none.
        { { e.wheelModeButton }, &L::Misc_Wheel_Mode, wheelMode, cycle(6), &E::refreshWheelMode },
        { { e.wheelModeLed1 }, &L::Misc_Wheel_Mode, wheelMode, fiveStateLedOrNone(4), &E::refreshWheelMode },
        { { e.wheelModeLed2 }, &L::Misc_Wheel_Mode, wheelMode, fiveStateLedOrNone(2), &E::refreshWheelMode },
        { { e.wheelModeLed3 }, &L::Misc_Wheel_Mode, wheelMode, fiveStateLedOrNone(0), &E::refreshWheelMode },
        { { e.wheelModeArea1 }, &L::Misc_Wheel_Mode, wheelMode, setOrNone(4, 5), &E::refreshWheelMode },
        { { e.wheelModeArea2 }, &L::Misc_Wheel_Mode, wheelMode, setOrNone(2, 5), &E::refreshWheelMode },
        { { e.wheelModeArea3 }, &L::Misc_Wheel_Mode, wheelMode, setOrNone(0, 5), &E::refreshWheelMode },
        { { e.wheelModeArea4 }, &L::Misc_Wheel_Mode, wheelMode, setOrNone(3, 5), &E::refreshWheelMode },
        { { e.wheelModeArea5 }, &L::Misc_Wheel_Mode, wheelMode, setOrNone(1, 5), &E::refreshWheelMode },

        // LFO 1 waveforms 5..9 are the red variants of 0..4: a second click on a choice turns it red.
        { { e.lfo1WaveformButton }, &L::Lfo1_Waveform, lfo1Waveform, cycle(10), &E::refreshLfo1Waveform },
        { { e.lfo1WaveformLed1, e.lfo1WaveformArea1 }, &L::Lfo1_Waveform, lfo1Waveform, setOrNone(4, 9),
          &E::refreshLfo1Waveform },
        { { e.lfo1WaveformLed2, e.lfo1WaveformArea2 }, &L::Lfo1_Waveform, lfo1Waveform, setOrNone(2, 7),
          &E::refreshLfo1Waveform },
        { { e.lfo1WaveformLed3, e.lfo1WaveformArea3 }, &L::Lfo1_Waveform, lfo1Waveform, setOrNone(0, 5),
          &E::refreshLfo1Waveform },
        { { e.lfo1WaveformArea4 }, &L::Lfo1_Waveform, lfo1Waveform, setOrNone(3, 8), &E::refreshLfo1Waveform },
        { { e.lfo1WaveformArea5 }, &L::Lfo1_Waveform, lfo1Waveform, setOrNone(1, 6), &E::refreshLfo1Waveform },

        { { e.lfo1DestinationButton }, &L::Lfo1_Destination, lfo1Destination, cycle(5), &E::refreshLfo1Destination },
        { { e.lfo1DestinationLed1 }, &L::Lfo1_Destination, lfo1Destination, fiveStateLed(4), &E::refreshLfo1Destination },
        { { e.lfo1DestinationLed2 }, &L::Lfo1_Destination, lfo1Destination, fiveStateLed(2), &E::refreshLfo1Destination },
        { { e.lfo1DestinationLed3 }, &L::Lfo1_Destination, lfo1Destination, fiveStateLed(0), &E::refreshLfo1Destination },

        { { e.modEnvDestinationButton }, &L::Modenv_Destination, modEnvDestination, successor({ 2, 3, 1, 4, 0 }, 3),
          &E::refreshModEnvDestination },
        { { e.modEnvDestinationLed1, e.modEnvDestinationArea1 }, &L::Modenv_Destination, modEnvDestination,
          setOrNone(1, 3), &E::refreshModEnvDestination },
        { { e.modEnvDestinationLed2, e.modEnvDestinationArea2 }, &L::Modenv_Destination, modEnvDestination,
          setOrNone(2, 3), &E::refreshModEnvDestination },
        { { e.modEnvDestinationLed3, e.modEnvDestinationArea3 }, &L::Modenv_Destination, modEnvDestination,
          setOrNone(0, 3), &E::refreshModEnvDestination },
        { { e.modEnvDestinationLed4, e.modEnvDestinationArea4 }, &L::Modenv_Destination, modEnvDestination,
          setOrNone(4, 3), &E::refreshModEnvDestination },

        // Oscillator 1: 0→1→5→2→3→4→0; 5 is the red variant of 1.
        { { e.osc1WaveformButton }, &L::Osc1_Waveform, osc1Waveform, successor({ 1, 5, 3, 4, 0, 2 }, -1),
          &E::refreshOsc1Waveform },
        { { e.osc1WaveformLed1, e.osc1WaveformArea1 }, &L::Osc1_Waveform, osc1Waveform, setTo(3), &E::refreshOsc1Waveform },
        { { e.osc1WaveformLed2, e.osc1WaveformArea2 }, &L::Osc1_Waveform, osc1Waveform, setTo(2), &E::refreshOsc1Waveform },
        { { e.osc1WaveformLed3, e.osc1WaveformArea3 }, &L::Osc1_Waveform, osc1Waveform, setOrNone(1, 5),
          &E::refreshOsc1Waveform },
        { { e.osc1WaveformLed4, e.osc1WaveformArea4 }, &L::Osc1_Waveform, osc1Waveform, setTo(0), &E::refreshOsc1Waveform },
        { { e.osc1WaveformLed5, e.osc1WaveformArea5 }, &L::Osc1_Waveform, osc1Waveform, setTo(4), &E::refreshOsc1Waveform },

        // Oscillator 2: 0→1→5→2→4→3→6→0; 5 and 6 are the red variants of 1 and 3.
        { { e.osc2WaveformButton }, &L::Osc2_Waveform, osc2Waveform, successor({ 1, 5, 4, 6, 3, 2, 0 }, -1),
          &E::refreshOsc2Waveform },
        { { e.osc2WaveformLed1, e.osc2WaveformArea1 }, &L::Osc2_Waveform, osc2Waveform, setTo(2), &E::refreshOsc2Waveform },
        { { e.osc2WaveformLed2, e.osc2WaveformArea2 }, &L::Osc2_Waveform, osc2Waveform, setOrNone(1, 5),
          &E::refreshOsc2Waveform },
        { { e.osc2WaveformLed3, e.osc2WaveformArea3 }, &L::Osc2_Waveform, osc2Waveform, setTo(0), &E::refreshOsc2Waveform },
        { { e.osc2WaveformLed4, e.osc2WaveformArea4 }, &L::Osc2_Waveform, osc2Waveform, setOrNone(3, 6),
          &E::refreshOsc2Waveform },
        { { e.osc2WaveformLed5, e.osc2WaveformArea5 }, &L::Osc2_Waveform, osc2Waveform, setTo(4), &E::refreshOsc2Waveform },

        { { e.modDestinationButton }, &L::mod_dst, modDst, successor({ 3, 0, 1, 2 }, 0), &E::refreshModDestination },
        { { e.modDestinationLed1, e.modDestinationArea1 }, &L::mod_dst, modDst, setTo(0), &E::refreshModDestination },
        { { e.modDestinationLed2, e.modDestinationArea2 }, &L::mod_dst, modDst, setTo(1), &E::refreshModDestination },
        { { e.modDestinationLed3, e.modDestinationArea3 }, &L::mod_dst, modDst, setTo(2), &E::refreshModDestination },
        { { e.modDestinationLed4, e.modDestinationArea4 }, &L::mod_dst, modDst, setTo(3), &E::refreshModDestination },
    };
}

// Gets its effect in one host gesture, then refreshes, then names the value. The readout uses the
// value computed inside the edit, not a fresh read of the layer.
void applySwitch(CHalvexaEditor& editor, const Switch& s)
{
    // Captured by reference so the value stored inside the edit is still available for the
    // modulation drag mode and the readout afterwards.
    int now = 0;
    discreteEdit(editor, s.item, [&](CLayer& layer) {
        // The uint8_t byte is promoted to int before `change` sees it, so arithmetic such as v − 1
        // on 0 gives −1 rather than wrapping.
        now = s.change(layer.*s.field);
        // Results above 255 or below 0 wrap modulo 256 here. The table's own changes all return
        // small non-negative values.
        layer.*s.field = uint8_t(now);
    });
    // The modulation steps of semitones (destination 0) drag finely.
    if (s.field == &CLayer::mod_dst)
        editor.modSteps->setFineDrag(now == 0);
    (editor.*s.refresh)();
    // Rows without a name, such as the amp shapes and oscillator mode, change the byte silently.
    if (s.readoutName != nullptr)
        editor.showReadout(s.readoutName, s.readoutValue ? s.readoutValue(now) : juce::String());
}

// Sets one byte of the edited layer as its own gesture.
void setByte(CHalvexaEditor& editor, uint8_t CLayer::*field, int item, int value)
{
    // Each call is its own discreteEdit. The LFO 2 paths that set two bytes therefore send the
    // host two separate edits, in the order written.
    discreteEdit(editor, item, [&](CLayer& layer) { layer.*field = uint8_t(value); });
}

// Whether the LED of a five-state group with code c is lit at value v (4, 2, 0 one LED; 3, 1 two).
bool fiveStateLit(int v, int code)
{
    // For code 2, values 1, 2 and 3 are lit. Code 4 lights at 3 and 4, and code 0 at 0 and 1.
    // Value 5, or anything outside 0..4, lights none.
    return v >= 0 && v <= 4 && std::abs(v - code) <= 1;
}

// The LFO 2 block: the arpeggiator switch, its five modes and the three destinations.
bool clickLfo2(CHalvexaEditor& e, juce::Button* b)
{
    // The reference is taken once. `arpOn` holds the state before the click, so each branch
    // decides on the old state even after setByte has changed the hold byte.
    auto& layer = editedLayer(e);
    const bool arpOn = layer.Lfo2_Arp_Hold != 0;
    // The arpeggiator button and its LED act the same: they toggle the hold byte.
    if (b == e.lfo2ArpButton || b == e.lfo2ArpLed)
    {
        if (arpOn)
        {
            setByte(e, &CLayer::Lfo2_Arp_Hold, lfo2ArpHold, 0);
            // No destination lit: the user picks one anew.
            setByte(e, &CLayer::Lfo2_Destination, lfo2Destination, 3);
        }
        else
        {
            // Switching the arpeggiator on leaves the stored arp mode and destination as they are.
            setByte(e, &CLayer::Lfo2_Arp_Hold, lfo2ArpHold, 1);
        }
    }
    else if (b == e.lfo2DestinationButton)
    {
        // The shared button steps the arp mode 0..4 while the arpeggiator is on, and the
        // destination otherwise. cycle(3) sends 2 and also the "none" value 3 back to 0.
        if (arpOn)
            setByte(e, &CLayer::Lfo2_Arp_Mode, lfo2ArpMode, cycle(5)(layer.Lfo2_Arp_Mode));
        else
            setByte(e, &CLayer::Lfo2_Destination, lfo2Destination, cycle(3)(layer.Lfo2_Destination));
    }
    else
    {
        // Index i pairs each LED with a five-state code (4, 2, 0) for arp modes and with a
        // destination (2, 1, 0) when the arpeggiator is off.
        const juce::Button* leds[] = { e.lfo2DestinationLed1, e.lfo2DestinationLed2, e.lfo2DestinationLed3 };
        const juce::Button* modeAreas[] = { e.lfo2ModeArea1, e.lfo2ModeArea2, e.lfo2ModeArea3, e.lfo2ModeArea4,
                                            e.lfo2ModeArea5 };
        const juce::Button* destinationAreas[] = { e.lfo2DestinationArea1, e.lfo2DestinationArea2,
                                                   e.lfo2DestinationArea3 };
        constexpr int ledCodes[] = { 4, 2, 0 };
        // Mode area i stores areaModes[i], so area 1 gives mode 3 and area 3 gives mode 4. Each
        // mode area first switches the arpeggiator on, as a separate edit.
        constexpr int areaModes[] = { 3, 1, 4, 2, 0 };
        // Shared by the LEDs and the destination areas, so LED i and destination area i pick the
        // same destination.
        constexpr int destinations[] = { 2, 1, 0 };
        // Stops the later loops once a control has matched. A button in none of the lists returns
        // false before any refresh.
        bool handled = false;
        for (int i = 0; i < 3 && !handled; ++i)
            if (b == leds[i])
            {
                handled = true;
                if (arpOn)
                    setByte(e, &CLayer::Lfo2_Arp_Mode, lfo2ArpMode, fiveStateLed(ledCodes[i])(layer.Lfo2_Arp_Mode));
                else
                    setByte(e, &CLayer::Lfo2_Destination, lfo2Destination, destinations[i]);
            }
        for (int i = 0; i < 5 && !handled; ++i)
            if (b == modeAreas[i])
            {
                handled = true;
                // Hold is set before the mode, so the host sees the arpeggiator switch on, then
                // the mode change.
                setByte(e, &CLayer::Lfo2_Arp_Hold, lfo2ArpHold, 1);
                setByte(e, &CLayer::Lfo2_Arp_Mode, lfo2ArpMode, areaModes[i]);
            }
        for (int i = 0; i < 3 && !handled; ++i)
            if (b == destinationAreas[i])
            {
                handled = true;
                // A destination area always switches the arpeggiator off first, even if it already
                // was off.
                setByte(e, &CLayer::Lfo2_Arp_Hold, lfo2ArpHold, 0);
                setByte(e, &CLayer::Lfo2_Destination, lfo2Destination, destinations[i]);
            }
        if (!handled)
            return false;
    }
    // One refresh after all the edits of this click.
    e.refreshLfo2Mode();
    return true;
}

// The LFO 1 destination areas select by clicking the LEDs in turn, each click a switch of its own,
// until the area's value alone is shown. Which LEDs are lit is read from the value each step leaves.
bool clickLfo1DestinationArea(CHalvexaEditor& e, juce::Button* b)
{
    // Each step: the LED (by its code 4, 2, 0) and whether it is clicked when lit or when dark.
    struct Step
    {
        // The five-state code of the LED this step may click.
        int code;
        // true: the step clicks only when the LED is lit; false: only when it is dark.
        bool whenLit;
    };
    struct Area
    {
        // The click area this row answers to.
        juce::Button* area;
        // How many entries of `steps` are used; unused entries stay value-initialized and are
        // never read.
        int numSteps;
        Step steps[3];
    };
    // For example, area 1 first clicks the code-4 LED if it is dark, then clicks the code-2 LED if
    // the value that click left lights it.
    const Area areas[] = {
        { e.lfo1DestinationArea1, 2, { { 4, false }, { 2, true }, {} } },
        { e.lfo1DestinationArea2, 3, { { 2, false }, { 4, true }, { 0, true } } },
        { e.lfo1DestinationArea3, 2, { { 0, false }, { 2, true }, {} } },
        { e.lfo1DestinationArea4, 2, { { 4, false }, { 2, false }, {} } },
        { e.lfo1DestinationArea5, 2, { { 0, false }, { 2, false }, {} } },
    };
    for (const auto& area : areas)
    {
        if (area.area != b)
            continue;
        // Steps run in order, and each one checks the value the previous click left.
        for (int i = 0; i < area.numSteps; ++i)
        {
            const auto& step = area.steps[i];
            // The codes map to the LEDs 1, 2 and 3 in the same 4, 2, 0 order the five-state rows
            // of the table use.
            juce::Button* led = step.code == 4 ? e.lfo1DestinationLed1
                                               : (step.code == 2 ? e.lfo1DestinationLed2 : e.lfo1DestinationLed3);
            // The layer is read again for each step, not once before the loop, so the condition
            // reflects the previous step's click.
            if (fiveStateLit(editedLayer(e).Lfo1_Destination, step.code) == step.whenLit)
                e.buttonClicked(led);
        }
        // A matching area counts as handled even when no step's condition held and nothing was
        // clicked.
        return true;
    }
    return false;
}

// The value the oscillators had when last switched on, for Shift-clicks that switch them back on.
int lastOscEnableMode = 1;

// Handles the oscillator enable LED and area, and keeps a value to restore for Shift-clicks.
// lastOscEnableMode is a namespace-scope variable, so one value is shared by every layer and every
// editor in the process.
bool clickOscEnable(CHalvexaEditor& e, juce::Button* b)
{
    if (b != e.oscEnableLed && b != e.oscEnableArea)
        return false;
    // Read when the click is handled, not from the button's own event.
    const bool shift = juce::ModifierKeys::getCurrentModifiers().isShiftDown();
    int now = 0;
    discreteEdit(e, oscEnable, [&](CLayer& layer) {
        const int v = layer.Osc_Enable;
        // Only nonzero values are remembered, so 0 never becomes the Shift-click target.
        if (v != 0)
            lastOscEnableMode = v;
        // Shift switches between off and the last mode; a plain click steps off → on → phase reset.
        now = shift ? (v == 0 ? lastOscEnableMode : 0) : (v + 1) % 3;
        // Plain clicks go 0 → 1 → 2 → 0. With Shift, 2 goes to 0 and records 2, and the next
        // Shift-click on 0 brings back 2.
        layer.Osc_Enable = uint8_t(now);
    });
    e.refreshOscEnable();
    const char* const names[] = { "Off", "On", "On (Phase Reset)" };
    // The bounds check keeps names[] from being indexed with a value outside 0..2.
    e.showReadout("Osc Enabled", now >= 0 && now < 3 ? names[now] : "");
    return true;
}

} // namespace

// Tries the table first, then the LFO 2 block, the LFO 1 destination areas and the oscillator
// enable, in that order. It returns false when none of them takes the button.
bool clickLayerSwitch(CHalvexaEditor& editor, juce::Button* button)
{
    // Without this check, a null button would match any table row that holds a null control.
    if (button == nullptr)
        return false;
    for (const auto& s : switchesOf(editor))
        for (auto* control : s.controls)
            if (control == button)
            {
                applySwitch(editor, s);
                return true;
            }
    // Short-circuits, so at most one of the three written-out handlers acts on a click.
    return clickLfo2(editor, button) || clickLfo1DestinationArea(editor, button) || clickOscEnable(editor, button);
}

// Nudges one of five knobs up or down from its click areas. It returns false for any other button.
bool clickKnobStepArea(CHalvexaEditor& e, juce::Button* b)
{
    struct StepArea
    {
        // The area that steps the knob down.
        juce::Button* down;
        // The area that steps the knob up.
        juce::Button* up;
        HalvexaAfterTouchSenseKnob* knob;
        // Added to the knob's normalized value and clamped to 0..1.
        double downStep, upStep;
        // In AfterTouch Edit Mode these step the knob's aftertouch amount instead.
        bool stepsAftertouch;
    };
    // Coarse steps are one octave of the coarse scale; the fine steps are the float 0.1.
    const StepArea areas[] = {
        { e.modEnvAmountDownArea, e.modEnvAmountUpArea, e.modEnvAmountKnob, -0.1, 0.1, false },
        { e.osc2CoarseDownArea, e.osc2CoarseUpArea, e.osc2CoarseKnob, -0.09999999, 0.10000001, true },
        { e.osc2FinetuneDownArea, e.osc2FinetuneUpArea, e.osc2FinetuneKnob, -double(0.1f), double(0.1f), true },
        { e.waveCoarseDownArea, e.waveCoarseUpArea, e.waveCoarseKnob, -0.09999999, 0.10000001, false },
        { e.waveFinetuneDownArea, e.waveFinetuneUpArea, e.waveFinetuneKnob, -double(0.1f), double(0.1f), false },
    };
    // A knob with both areas matches on either one; `up` then tells the two apart.
    for (const auto& area : areas)
    {
        if (b != area.down && b != area.up)
            continue;
        const bool up = b == area.up;
        // Only the oscillator 2 rows step aftertouch. The other knobs step their value even in
        // AfterTouch Edit Mode.
        if (area.stepsAftertouch && e.isAfterTouchEditMode())
        {
            // Steps of 10, clamped to the int8 range. For example, 120 + 10 gives 127, and −125 −
            // 10 gives −128.
            const int amount = juce::jlimit(-128, 127, int(area.knob->getIntValue()) + (up ? 10 : -10));
            area.knob->setIntValue(juce::int8(amount), true);
        }
        else
        {
            // Clamped so repeated clicks stop at the ends. For example, 0.95 plus 0.10000001
            // stores 1.0.
            area.knob->setValue(juce::jlimit(0.0, 1.0, area.knob->getValue() + (up ? area.upStep : area.downStep)), true);
        }
        return true;
    }
    // No step area matched the button.
    return false;
}
} // namespace halvexa::panel
