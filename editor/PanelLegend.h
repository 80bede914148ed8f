#pragma once
// What the panel pictures print around the controls: section frames with their titles, the glass
// windows behind displays and wheels, the marks of the section-preset buttons, and a label for each
// knob, button, LED and click area. Every position is tied to a control of the layout table, so
// the printed panel follows the controls. Data only; the artwork generator draws it.
//
// A label whose control belongs to a lower panel and lies inside the lower panels' rectangle is
// printed on that panel's own picture ("gui_wave", "gui_gate", "gui_mod", "gui_delay"); every
// other label on "gui".

#include "editor/EditorLayout.h"

namespace halvexa::legend
{
// Where a label sits relative to its control's rectangle (font: 6 units a character, capitals 7
// high; 1 unit of gap outside the rectangle).
enum class Place
{
    below,       // centred under it
    above,       // centred over it
    left,        // before it, centred on its height
    right,       // after it, centred on its height
    inside,      // centred in it
    insideLeft,  // from its left edge, centred on its height
    insideRight  // up to its right edge, centred on its height
};

struct Label
{
    const char* control;
    Place place;
    const char* text;
};

struct Frame
{
    const char* title; // printed at the frame's top left; null for none
    int x, y, width, height;
};

// The sheet a print goes on: the main panel, or a lower panel by the page number that shows it
// (0 delay, 1 gate, 2 modulation sequencer, 3 wave).
inline constexpr int mainPanel = -1;

// A recessed glass window around a rectangle, margin units larger on every side.
struct Window
{
    int x, y, width, height;
    int margin;
    int sheet;
};

// The lower panels' shared rectangle (their pictures are drawn at this size).
inline constexpr int lowerPanelX = 572, lowerPanelY = 270, lowerPanelWidth = 308, lowerPanelHeight = 62;

inline constexpr Frame frames[] = {
    { "MASTER", 4, 12, 54, 264 },
    { "LFO 1", 60, 12, 248, 80 },
    { "LFO 2 / ARP", 60, 94, 248, 70 },
    { "MOD ENV", 60, 166, 248, 68 },
    { nullptr, 314, 12, 198, 236 },     // oscillators: the title is the on/off strip's label
    { nullptr, 514, 12, 372, 78 },      // amplifier: titled at the right, clear of the strip
    { "FILTER", 514, 92, 372, 154 },
    { "PAN", 314, 252, 198, 74 },
    { nullptr, 514, 250, 372, 86 },     // lower panels: the selector names them
};

// Texts at a place of their own: titles where a frame's corner is taken, and labels that belong
// between two controls rather than to one.
struct Title
{
    const char* text;
    int x, y;
    int sheet;
};
inline constexpr Title titles[] = {
    { "OSCILLATORS", 326, 20, mainPanel },
    { "AMPLIFIER", 800, 16, mainPanel },
};
inline constexpr Title looseLabels[] = {
    { "RNG", 115, 364, mainPanel },   // the bend range, before its window
    { "SEMI", 742, 322, 3 },          // the wave pitch knobs, under their step signs
    { "FINE", 787, 322, 3 },
};

// The product name, in the panel's lettering enlarged size times, in the bare strip under the
// lower panels.
struct Name
{
    const char* text;
    int x, y;
    int size;
    int sheet;
};
inline constexpr Name productName { "Halvexa Pro", 598, 358, 3, mainPanel };

inline constexpr Window windows[] = {
    { 74, 248, 48, 32, 2, mainPanel },    // program number
    { 133, 248, 32, 32, 2, mainPanel },   // voice count
    { 130, 340, 50, 18, 2, mainPanel },   // pitch wheel
    { 293, 300, 8, 82, 2, mainPanel },    // modulation wheel
    { 136, 364, 40, 10, 2, mainPanel },   // bend range
    { 324, 347, 174, 22, 3, mainPanel },  // program and bank selectors, readouts
    { 769, 125, 90, 10, 3, mainPanel },   // filter type
    { 583, 286, 142, 22, 2, 3 },          // wave number, name, bank
    { 671, 285, 192, 23, 2, 1 },          // gate steps
    { 671, 285, 192, 23, 2, 2 },          // modulation steps
};

// The section-preset buttons get a small menu mark, 12 units square, 4 units in from the button's
// top left and moved by dx, dy where that would cross a frame's border. The lower panels' marks
// cross the top edge of their picture: the part above is printed on "gui", the rest on the
// picture, so the mark shows whole whichever panel is up.
struct PresetMark
{
    const char* control;
    int dx, dy;
};
inline constexpr int presetMarkSize = 12;
inline constexpr PresetMark presetMarks[] = {
    { "lfo1PresetButton", 0, 0 },   { "lfo2PresetButton", 0, 3 },   { "modEnvPresetButton", 0, 4 },
    { "oscPresetButton", 0, 0 },    { "panPresetButton", 0, 0 },    { "ampPresetButton", 0, 0 },
    { "filterPresetButton", 0, 0 }, { "delayPresetButton", 0, 0 },  { "gatePresetButton", 0, 0 },
    { "modGatePresetButton", 0, 0 }, { "waveGatePresetButton", 0, 0 },
};

// clang-format off
inline constexpr Label labels[] = {
    // Master
    { "masterVolumeKnob", Place::below, "VOLUME" },
    { "morphAssignLed", Place::right, "MORPH" },
    { "morphAssignButton", Place::below, "ASSIGN" },
    { "panicButton", Place::below, "PANIC" },
    { "menuButton", Place::below, "MENU" },
    { "programUpButton", Place::above, "PROGRAM" },

    // Layers, octave, displays
    { "layerLedA", Place::left, "A" },
    { "layerLedB", Place::left, "B" },
    { "layerLedC", Place::left, "C" },
    { "layerLedD", Place::left, "D" },
    { "octaveLed1", Place::above, "-2" },
    { "octaveLed2", Place::above, "-1" },
    { "octaveLed3", Place::above, "0" },
    { "octaveLed4", Place::above, "+1" },
    { "octaveLed5", Place::above, "+2" },
    { "octaveLeftButton", Place::below, "OCT -" },
    { "octaveRightButton", Place::below, "OCT +" },
    { "programNumberDisplay", Place::above, "PROGRAM" },
    { "voiceCountDisplay", Place::above, "VOICES" },

    // Wheels
    { "pitchWheelKnob", Place::above, "BEND" },
    { "modWheelKnob", Place::below, "MOD" },
    { "wheelModeButton", Place::below, "WHEEL" },
    { "wheelModeArea1", Place::insideLeft, "MPH" },
    { "wheelModeArea2", Place::insideLeft, "PIT" },
    { "wheelModeArea3", Place::insideLeft, "CUT" },
    { "wheelModeArea4", Place::insideLeft, "LFO" },
    { "wheelModeArea5", Place::insideLeft, "FM" },

    // Performance
    { "phaserLed", Place::right, "PHA" },
    { "chorusLed", Place::right, "CHO" },
    { "unisonLed", Place::right, "UNI" },
    { "unisonButton", Place::below, "UNISON" },
    { "playModeLed1", Place::right, "MONO" },
    { "playModeLed2", Place::right, "LEG" },
    { "playModeLed3", Place::right, "POLY" },
    { "playModeButton", Place::below, "PLAY" },
    { "portamentoKnob", Place::above, "GLIDE" },
    { "autoPortamentoButton", Place::below, "AUTO" },
    { "velocityToMorphArea", Place::inside, "VEL" },

    // Pan
    { "panPositionKnob", Place::below, "POS" },
    { "panRateKnob", Place::below, "RATE" },
    { "panAmountKnob", Place::below, "AMOUNT" },
    { "panSyncLed", Place::left, "SYN" },

    // LFO 1: waveform 4 smooth random, 3 square, 2 triangle, 1 ramp, 0 sample and hold;
    // destination 4 FM, 3 pitch, 2 oscillator 2, 1 cutoff, 0 pulse width.
    { "lfo1RateKnob", Place::below, "RATE" },
    { "lfo1SyncArea", Place::inside, "SYN" },
    { "lfo1WaveformArea1", Place::insideRight, "SMO" },
    { "lfo1WaveformArea2", Place::insideRight, "TRI" },
    { "lfo1WaveformArea3", Place::insideRight, "S&H" },
    { "lfo1WaveformArea4", Place::insideLeft, "SQR" },
    { "lfo1WaveformArea5", Place::insideLeft, "RMP" },
    { "lfo1WaveformButton", Place::below, "WAVE" },
    { "lfo1DestinationArea1", Place::insideRight, "FM" },
    { "lfo1DestinationArea2", Place::insideRight, "O2" },
    { "lfo1DestinationArea3", Place::insideRight, "PW" },
    { "lfo1DestinationArea4", Place::insideLeft, "PIT" },
    { "lfo1DestinationArea5", Place::insideLeft, "CUT" },
    { "lfo1DestinationButton", Place::below, "DEST" },
    { "lfo1AmountKnob", Place::below, "AMOUNT" },

    // LFO 2 and arpeggiator: patterns 4 walk, 3 random, 2 up, 1 up and down, 0 down; LFO 2
    // destinations pitch, amplitude, cutoff.
    { "lfo2RateKnob", Place::below, "RATE" },
    { "lfo2SyncArea", Place::inside, "SYN" },
    { "lfo2ArpButton", Place::below, "ARP" },
    { "lfo2ModeArea1", Place::insideRight, "RND" },
    { "lfo2ModeArea2", Place::insideRight, "U/D" },
    { "lfo2ModeArea3", Place::insideRight, "WLK" },
    { "lfo2ModeArea4", Place::insideRight, "UP" },
    { "lfo2ModeArea5", Place::insideRight, "DN" },
    { "lfo2DestinationArea1", Place::insideLeft, "PIT" },
    { "lfo2DestinationArea2", Place::insideLeft, "AMP" },
    { "lfo2DestinationArea3", Place::insideLeft, "CUT" },
    { "lfo2DestinationButton", Place::below, "DEST" },
    { "lfo2AmountKnob", Place::below, "AMOUNT" },

    // Modulation envelope: destinations FM, pulse width, oscillator 2, oscillator 2 and wave.
    { "modEnvAttackKnob", Place::below, "ATTACK" },
    { "modEnvDecayKnob", Place::below, "DECAY" },
    { "modEnvDestinationButton", Place::below, "DST" },
    { "modEnvDestinationArea1", Place::insideLeft, "FM" },
    { "modEnvDestinationArea2", Place::insideLeft, "PW" },
    { "modEnvDestinationArea3", Place::insideLeft, "O2" },
    { "modEnvDestinationArea4", Place::insideLeft, "O2W" },
    { "modEnvAmountKnob", Place::above, "AMOUNT" },
    { "modEnvAmountDownArea", Place::below, "-" },
    { "modEnvAmountUpArea", Place::below, "+" },

    // Oscillators
    { "osc1WaveformLed1", Place::right, "SINE" },
    { "osc1WaveformLed2", Place::right, "TRI" },
    { "osc1WaveformLed3", Place::right, "SAW" },
    { "osc1WaveformLed4", Place::right, "PULSE" },
    { "osc1WaveformLed5", Place::right, "SQUARE" },
    { "osc1WaveformButton", Place::below, "OSC 1" },
    { "osc2WaveformLed1", Place::right, "TRI" },
    { "osc2WaveformLed2", Place::right, "SAW" },
    { "osc2WaveformLed3", Place::right, "PULSE" },
    { "osc2WaveformLed4", Place::right, "NOISE" },
    { "osc2WaveformLed5", Place::right, "SQUARE" },
    { "osc2WaveformButton", Place::below, "OSC 2" },
    { "osc2OctaveLed", Place::right, "OCT" },
    { "osc2CoarseKnob", Place::above, "COARSE" },
    { "osc2CoarseDownArea", Place::inside, "-" },
    { "osc2CoarseUpArea", Place::inside, "+" },
    { "osc2FinetuneKnob", Place::above, "FINE" },
    { "osc2FinetuneDownArea", Place::inside, "-" },
    { "osc2FinetuneUpArea", Place::inside, "+" },
    { "osc2KbdTrackButton", Place::below, "KBD" },
    { "osc1FmKnob", Place::below, "FM" },
    { "pulseWidthKnob", Place::below, "PW" },
    { "oscMixKnob", Place::below, "MIX" },
    { "oscModeLed1", Place::right, "RING" },
    { "oscModeLed2", Place::right, "SYNC" },
    { "oscModeButton", Place::below, "MODE" },

    // Amplifier
    { "ampAttackKnob", Place::below, "ATTACK" },
    { "ampDecayKnob", Place::below, "DECAY" },
    { "ampSustainKnob", Place::below, "SUSTAIN" },
    { "ampReleaseKnob", Place::below, "RELEASE" },
    { "ampGainKnob", Place::below, "GAIN" },
    { "ampShapeArea1", Place::inside, "EXP" },
    { "ampShapeArea2", Place::inside, "EXP" },
    { "ampShapeArea3", Place::inside, "EXP" },
    { "ampLimiterButton", Place::below, "LIMIT" },

    // Filter: keyboard tracking 1..3, drive negative half, symmetric, sine and tanh.
    { "filterAttackKnob", Place::below, "ATTACK" },
    { "filterDecayKnob", Place::below, "DECAY" },
    { "filterSustainKnob", Place::below, "SUSTAIN" },
    { "filterReleaseKnob", Place::below, "RELEASE" },
    { "filterFreqKnob", Place::below, "CUTOFF" },
    { "filterResonanceKnob", Place::below, "RESO" },
    { "filterEnvAmountKnob", Place::below, "ENV" },
    { "filterVelocityButton", Place::below, "VELO" },
    { "filterKbdTrackArea1", Place::insideRight, "2" },
    { "filterKbdTrackArea2", Place::insideRight, "1" },
    { "filterKbdTrackArea3", Place::insideLeft, "3" },
    { "filterKbdTrackButton", Place::below, "KBD" },
    { "filterDistortionArea1", Place::insideRight, "SYM" },
    { "filterDistortionArea2", Place::insideRight, "NEG" },
    { "filterDistortionArea3", Place::insideLeft, "TNH" },
    { "filterDistortionButton", Place::below, "DRIVE" },
    { "filterTypeLeftButton", Place::below, "PREV" },
    { "filterTypeRightButton", Place::below, "NEXT" },
    { "softFilterArea", Place::inside, "SOFT" },

    // Lower panel selector
    { "wavePanelLed", Place::right, "WAVE" },
    { "gatePanelLed", Place::right, "GATE" },
    { "modPanelLed", Place::right, "SEQ" },
    { "delayPanelLed", Place::right, "DELAY" },

    // Wave panel
    { "waveLevelKnob", Place::below, "LEVEL" },
    { "waveFmArea", Place::insideLeft, "FM" },
    { "waveOctaveLed", Place::right, "OCT" },
    { "waveCoarseDownArea", Place::inside, "-" },
    { "waveCoarseUpArea", Place::inside, "+" },
    { "waveFinetuneDownArea", Place::inside, "-" },
    { "waveFinetuneUpArea", Place::inside, "+" },
    { "waveKbdTrackButton", Place::below, "KBD" },

    // Gate panel
    { "gateCopyButton", Place::below, "COPY" },
    { "gatePasteButton", Place::below, "PASTE" },

    // Modulation-sequencer panel: destinations oscillator 2 and wave, FM, pulse width, cutoff.
    { "modDestinationButton", Place::below, "DEST" },
    { "modDestinationArea1", Place::insideLeft, "O2W" },
    { "modDestinationArea2", Place::insideLeft, "FM" },
    { "modDestinationArea3", Place::insideLeft, "PW" },
    { "modDestinationArea4", Place::insideLeft, "CUT" },

    // Delay panel
    { "delayLeftTimeKnob", Place::below, "TIME L" },
    { "delayRightTimeKnob", Place::below, "TIME R" },
    { "delaySyncArea", Place::inside, "SYNC" },
    { "delayLeftFeedbackKnob", Place::below, "FDBK L" },
    { "delayRightFeedbackKnob", Place::below, "FDBK R" },
    { "delayCrossButton", Place::below, "CROSS" },
};
// clang-format on

// Where things are printed, in editor units.
struct Box
{
    int x, y, width, height;
};

inline constexpr int glyphAdvance = 6;
inline constexpr int capitalHeight = 7;

constexpr int textWidth(const char* text)
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n == 0 ? 0 : n * glyphAdvance - 1;
}

constexpr Box boundsOf(const char* control)
{
    const auto& c = layout::controls[layout::indexOf(control)];
    return { c.x, c.y, c.width, c.height };
}

constexpr bool contains(const Box& outer, const Box& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

constexpr bool intersects(const Box& a, const Box& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline constexpr Box lowerPanelBox { lowerPanelX, lowerPanelY, lowerPanelWidth, lowerPanelHeight };

// The sheet a control's print goes on: its lower panel when it lies on that panel's picture.
constexpr int sheetOf(const char* control)
{
    const int row = layout::indexOf(control);
    for (const auto& panel : layout::lowerPanels)
        if ((row >= panel.firstRow && row <= panel.lastRow) || row == panel.presetButtonRow)
            return contains(lowerPanelBox, boundsOf(control)) ? panel.page : mainPanel;
    return mainPanel;
}

// The text box of a label: its top left is where the first glyph's cell starts.
constexpr Box labelBox(const Label& label)
{
    const Box r = boundsOf(label.control);
    const int width = textWidth(label.text);
    // Halves go down and right, so odd sizes centre the same way at every step.
    const int middleY = r.y + (r.height - capitalHeight + 1) / 2;
    const int centreX = r.x + (r.width - width + 1) / 2;
    switch (label.place)
    {
        case Place::below: return { centreX, r.y + r.height + 1, width, capitalHeight };
        case Place::above: return { centreX, r.y - capitalHeight - 1, width, capitalHeight };
        case Place::left: return { r.x - 2 - width, middleY, width, capitalHeight };
        case Place::right: return { r.x + r.width + 2, middleY, width, capitalHeight };
        case Place::inside: return { centreX, middleY, width, capitalHeight };
        case Place::insideLeft: return { r.x + 1, middleY, width, capitalHeight };
        case Place::insideRight: return { r.x + r.width - 1 - width, middleY, width, capitalHeight };
    }
    return { r.x, r.y, width, capitalHeight };
}

// The box of a preset mark.
constexpr Box markBox(const PresetMark& mark)
{
    const Box r = boundsOf(mark.control);
    return { r.x + 4 + mark.dx, r.y + 4 + mark.dy, presetMarkSize, presetMarkSize };
}

// Whether a preset mark is printed on a sheet: every mark on "gui", and a lower panel's mark also
// on that panel's picture where it reaches onto it.
constexpr bool markPrintedOn(const PresetMark& mark, int sheet)
{
    if (sheet == mainPanel)
        return true;
    const int row = layout::indexOf(mark.control);
    for (const auto& panel : layout::lowerPanels)
        if (panel.page == sheet && row == panel.presetButtonRow)
            return intersects(lowerPanelBox, markBox(mark));
    return false;
}

// The product name's box: glyph cells of 6 × 9 units times its size, less the last blank column.
constexpr Box nameBox(const Name& name)
{
    return { name.x, name.y, textWidth(name.text) * name.size, 9 * name.size };
}

// Every label names a control of the layout.
constexpr bool allLabelsNameControls()
{
    for (const auto& label : labels)
        if (layout::indexOf(label.control) < 0)
            return false;
    for (const auto& mark : presetMarks)
        if (layout::indexOf(mark.control) < 0)
            return false;
    return true;
}
static_assert(allLabelsNameControls(), "a legend label names no control");
} // namespace halvexa::legend
