/*
 * Describes every editor control once, as an X-macro list, and expands it into a constexpr array
 * of ControlRow, so names, kinds and rectangles all come from one source. The editor expands the
 * same list to declare a member per row and to fill its children in the same order, which makes a
 * row's index in controls also its slot in the editor's children. indexOf turns a name into that
 * index at compile time, so the static_asserts can pin the row ranges of the four lower panels in
 * lowerPanels. Inserting or moving a row shifts every later index, so the count assert and the
 * lower-panel asserts have to be revisited together.
 */
#pragma once
// The editor's face: its 281 child controls in creation order (later ones lie in front), each with
// its widget kind, its rectangle at GUI scale 1.0 and its construction argument. The editor
// creates, names and places its children from this table, the tests check them against it, and the
// artwork generator prints the panel's labels and frames aligned to the same rectangles. Data only:
// no framework types, so any tool can include it.
//
// Row: X(name, kind, x, y, width, height, argument, text)
//   argument: maximum length of a text control, digits of a number display, index of a layer
//             button, 1 for the on/off step editor (0: value steps), section-preset kind of a
//             preset button (−1 for every other click area); 0 where nothing is needed.
//   text:     the picture of a static image, or the fixed text of a static text ("<", "Prg").

namespace halvexa::layout
{
// The editor maps each kind to its widget class through ControlType and uses the kind alone to
// choose constructor arguments, listeners and whether the child starts visible.
enum class ControlKind
{
    ImageKnob,
    ModWheel,
    PitchWheel,
    // Gets the editor as listener; the editor then looks these up by name from knobBindings and
    // casts them to HalvexaAfterTouchSenseKnob, so a binding naming a row of another kind ends up
    // as a null entry.
    ParameterKnob,
    // After creation, osc2OctaveLed and waveOctaveLed have click-toggling turned off, and
    // osc2OctaveLed gets no button listener.
    Led,
    HorizontalButton,
    VerticalButton,
    // The only button kind built with its argument: the layer index, 0 to 3 for layerButtonA to
    // layerButtonD.
    LayerButton,
    PadButton,
    // Built with the owner only. Its argument is −1, except on the section-preset buttons, where
    // it holds their preset kind.
    ClickArea,
    // Built from the row's text, which names the picture, such as "gui_wave".
    StaticImage,
    // Built with its argument as maximum length, and given the row's text only when that text is
    // non-empty. On resize its width is recomputed as textCellWidth times its maximum length, so
    // the table width does not drive placement. The table keeps the two equal: 20 characters give
    // 120.
    StaticText,
    // Built with the owner only, so its argument of 2 is not passed on.
    NoteText,
    // Added hidden, with the editor as a HalvexaVolatileTextComponent listener. Both readouts lie
    // over the program and bank rows at 324,347 and 324,359.
    Readout,
    // The argument is the digit count passed to the constructor, for example 3 for
    // programNumberDisplay.
    BigNumbers,
    // Built with a flag taken from argument != 0: gateSteps has 1, modSteps has 0. It also gets
    // the editor as listener.
    StepEditor,
    // Added hidden and last, so once shown it lies in front of every other child. Its rectangle is
    // the whole panel.
    Tutorial
};

// One row of the table. Aggregate-initialised by the macro below, so the field order must match
// the macro's parameter order.
struct ControlRow
{
    // The member name made into a string by the macro. It is also set as the child's name and
    // component ID, and it is the key for indexOf. A duplicate name would only ever be found at
    // its first row.
    const char* name;
    ControlKind kind;
    // At GUI scale 1.0. resized passes these through scaledBounds, replacing width for static
    // texts.
    int x, y, width, height;
    int argument;
    // Never null in the table; rows without text use "". The editor tests its first character to
    // decide whether a static text gets it.
    const char* text;
};

// The panel at scale 1.0.
inline constexpr int panelWidth = 890;
// Equals the tutorial row's rectangle, 0,0 to 890,400.
inline constexpr int panelHeight = 400;
// One cell of the bitmap font.
inline constexpr int textCellWidth = 6;
// Matches the height of every text row, for example 10 for programNameText.
inline constexpr int textCellHeight = 10;

// clang-format off
#define HALVEXA_EDITOR_CONTROLS(X) \
    X(masterVolumeKnob, ImageKnob, 19, 33, 32, 32, 0, "") \
    X(modWheelKnob, ModWheel, 293, 300, 8, 82, 0, "") \
    X(pitchWheelKnob, PitchWheel, 130, 340, 50, 18, 0, "") \
    X(morphAssignLed, Led, 18, 107, 6, 6, 0, "") \
    X(morphAssignButton, HorizontalButton, 20, 118, 31, 14, 0, "") \
    X(panicButton, HorizontalButton, 20, 154, 31, 14, 0, "") \
    X(menuButton, HorizontalButton, 20, 190, 31, 14, 0, "") \
    X(programUpButton, HorizontalButton, 21, 236, 31, 14, 0, "") \
    X(programDownButton, HorizontalButton, 21, 259, 31, 14, 0, "") \
    X(keySplitCustomNotesImage, StaticImage, 20, 293, 149, 27, 0, "keysplit_custom_notes") \
    X(keySplitCustomImage, StaticImage, 20, 309, 148, 11, 0, "keysplit_custom") \
    X(keySplitDualImage, StaticImage, 20, 309, 148, 11, 0, "keysplit_dual") \
    X(keySplitCloseImage, StaticImage, 4, 293, 12, 16, 0, "keysplit_close") \
    X(layerLedA, Led, 34, 285, 6, 6, 0, "") \
    X(layerButtonA, LayerButton, 21, 294, 31, 14, 0, "") \
    X(layerLedB, Led, 71, 285, 6, 6, 0, "") \
    X(layerButtonB, LayerButton, 59, 294, 31, 14, 1, "") \
    X(layerLedC, Led, 110, 285, 6, 6, 0, "") \
    X(layerButtonC, LayerButton, 98, 294, 31, 14, 2, "") \
    X(layerLedD, Led, 148, 285, 6, 6, 0, "") \
    X(layerButtonD, LayerButton, 136, 294, 31, 14, 3, "") \
    X(keySplitCloseArea, ClickArea, 4, 293, 12, 16, -1, "") \
    X(keyLowTextA, NoteText, 22, 296, 12, 10, 2, "") \
    X(keyHighTextA, NoteText, 38, 296, 12, 10, 2, "") \
    X(keyLowTextB, NoteText, 60, 296, 12, 10, 2, "") \
    X(keyHighTextB, NoteText, 76, 296, 12, 10, 2, "") \
    X(keyLowTextC, NoteText, 99, 296, 12, 10, 2, "") \
    X(keyHighTextC, NoteText, 115, 296, 12, 10, 2, "") \
    X(keyLowTextD, NoteText, 137, 296, 12, 10, 2, "") \
    X(keyHighTextD, NoteText, 153, 296, 12, 10, 2, "") \
    X(octaveLed1, Led, 38, 340, 6, 6, 0, "") \
    X(octaveLed2, Led, 55, 340, 6, 6, 0, "") \
    X(octaveLed3, Led, 72, 340, 6, 6, 0, "") \
    X(octaveLed4, Led, 89, 340, 6, 6, 0, "") \
    X(octaveLed5, Led, 107, 340, 6, 6, 0, "") \
    X(octaveRightButton, HorizontalButton, 79, 355, 31, 14, 0, "") \
    X(octaveLeftButton, HorizontalButton, 41, 355, 31, 14, 0, "") \
    X(programNumberDisplay, BigNumbers, 74, 248, 48, 32, 3, "") \
    X(voiceCountDisplay, BigNumbers, 133, 248, 32, 32, 2, "") \
    X(wheelModeButton, VerticalButton, 203, 339, 14, 31, 0, "") \
    X(wheelModeLed1, Led, 227, 340, 6, 6, 0, "") \
    X(wheelModeLed2, Led, 227, 352, 6, 6, 0, "") \
    X(wheelModeLed3, Led, 227, 364, 6, 6, 0, "") \
    X(wheelModeArea1, ClickArea, 234, 337, 21, 10, -1, "") \
    X(wheelModeArea2, ClickArea, 234, 349, 21, 10, -1, "") \
    X(wheelModeArea3, ClickArea, 234, 361, 21, 10, -1, "") \
    X(wheelModeArea4, ClickArea, 260, 343, 21, 10, -1, "") \
    X(wheelModeArea5, ClickArea, 260, 355, 21, 10, -1, "") \
    X(bendRangeDownText, StaticText, 138, 364, 6, 10, 1, "<") \
    X(bendRangeUpText, StaticText, 150, 364, 6, 10, 1, ">") \
    X(bendRangeText, StaticText, 162, 364, 12, 10, 2, "") \
    X(chorusPhaserButton, HorizontalButton, 175, 266, 31, 14, 0, "") \
    X(unisonButton, HorizontalButton, 175, 294, 31, 14, 0, "") \
    X(chorusLed, Led, 178, 256, 6, 6, 0, "") \
    X(phaserLed, Led, 178, 244, 6, 6, 0, "") \
    X(unisonLed, Led, 178, 285, 6, 6, 0, "") \
    X(playModeButton, HorizontalButton, 213, 294, 31, 14, 0, "") \
    X(playModeLed1, Led, 211, 285, 6, 6, 0, "") \
    X(playModeLed2, Led, 211, 273, 6, 6, 0, "") \
    X(playModeLed3, Led, 211, 261, 6, 6, 0, "") \
    X(autoPortamentoButton, HorizontalButton, 252, 294, 31, 14, 0, "") \
    X(autoPortamentoLed, Led, 252, 285, 6, 6, 0, "") \
    X(portamentoKnob, ParameterKnob, 252, 251, 32, 32, 0, "") \
    X(velocityToMorphLed, Led, 294, 285, 6, 6, 0, "") \
    X(velocityToMorphArea, ClickArea, 287, 266, 20, 18, -1, "") \
    X(panSyncLed, Led, 376, 293, 6, 6, 0, "") \
    X(panSyncArea, ClickArea, 372, 300, 20, 18, -1, "") \
    X(panPositionKnob, ParameterKnob, 325, 280, 32, 32, 0, "") \
    X(panRateKnob, ParameterKnob, 389, 280, 32, 32, 0, "") \
    X(panAmountKnob, ParameterKnob, 446, 280, 32, 32, 0, "") \
    X(lfo1SyncLed, Led, 69, 50, 6, 6, 0, "") \
    X(lfo1RateKnob, ParameterKnob, 81, 36, 32, 32, 0, "") \
    X(lfo1WaveformButton, HorizontalButton, 124, 67, 31, 14, 0, "") \
    X(lfo1WaveformLed1, Led, 138, 33, 6, 6, 0, "") \
    X(lfo1WaveformLed2, Led, 138, 45, 6, 6, 0, "") \
    X(lfo1WaveformLed3, Led, 138, 57, 6, 6, 0, "") \
    X(lfo1DestinationButton, HorizontalButton, 182, 67, 31, 14, 0, "") \
    X(lfo1DestinationLed1, Led, 195, 33, 6, 6, 0, "") \
    X(lfo1DestinationLed2, Led, 195, 45, 6, 6, 0, "") \
    X(lfo1DestinationLed3, Led, 195, 57, 6, 6, 0, "") \
    X(lfo1AmountKnob, ParameterKnob, 251, 36, 32, 32, 0, "") \
    X(lfo1SyncArea, ClickArea, 64, 58, 15, 10, -1, "") \
    X(lfo1WaveformArea1, ClickArea, 122, 31, 15, 10, -1, "") \
    X(lfo1WaveformArea2, ClickArea, 122, 43, 15, 10, -1, "") \
    X(lfo1WaveformArea3, ClickArea, 122, 55, 15, 10, -1, "") \
    X(lfo1WaveformArea4, ClickArea, 155, 37, 15, 10, -1, "") \
    X(lfo1WaveformArea5, ClickArea, 155, 50, 15, 10, -1, "") \
    X(lfo1DestinationArea1, ClickArea, 179, 31, 15, 10, -1, "") \
    X(lfo1DestinationArea2, ClickArea, 179, 43, 15, 10, -1, "") \
    X(lfo1DestinationArea3, ClickArea, 179, 55, 15, 10, -1, "") \
    X(lfo1DestinationArea4, ClickArea, 212, 37, 25, 10, -1, "") \
    X(lfo1DestinationArea5, ClickArea, 212, 49, 25, 10, -1, "") \
    X(lfo2SyncLed, Led, 69, 123, 6, 6, 0, "") \
    X(lfo2RateKnob, ParameterKnob, 81, 109, 32, 32, 0, "") \
    X(lfo2ArpButton, HorizontalButton, 124, 139, 31, 14, 0, "") \
    X(lfo2ArpLed, Led, 138, 129, 6, 6, 0, "") \
    X(lfo2DestinationButton, HorizontalButton, 182, 139, 31, 14, 0, "") \
    X(lfo2DestinationLed1, Led, 195, 105, 6, 6, 0, "") \
    X(lfo2DestinationLed2, Led, 195, 117, 6, 6, 0, "") \
    X(lfo2DestinationLed3, Led, 195, 129, 6, 6, 0, "") \
    X(lfo2AmountKnob, ParameterKnob, 252, 109, 32, 32, 0, "") \
    X(lfo2SyncArea, ClickArea, 64, 130, 15, 10, -1, "") \
    X(lfo2ModeArea1, ClickArea, 155, 109, 15, 10, -1, "") \
    X(lfo2ModeArea2, ClickArea, 155, 121, 15, 10, -1, "") \
    X(lfo2ModeArea3, ClickArea, 177, 103, 15, 10, -1, "") \
    X(lfo2ModeArea4, ClickArea, 177, 115, 15, 10, -1, "") \
    X(lfo2ModeArea5, ClickArea, 177, 127, 15, 10, -1, "") \
    X(lfo2DestinationArea1, ClickArea, 202, 103, 25, 10, -1, "") \
    X(lfo2DestinationArea2, ClickArea, 202, 115, 25, 10, -1, "") \
    X(lfo2DestinationArea3, ClickArea, 202, 127, 25, 10, -1, "") \
    X(modEnvAttackKnob, ParameterKnob, 81, 181, 32, 32, 0, "") \
    X(modEnvDecayKnob, ParameterKnob, 152, 181, 32, 32, 0, "") \
    X(modEnvDestinationButton, VerticalButton, 191, 181, 14, 31, 0, "") \
    X(modEnvDestinationLed1, Led, 211, 176, 6, 6, 0, "") \
    X(modEnvDestinationLed2, Led, 211, 188, 6, 6, 0, "") \
    X(modEnvDestinationLed3, Led, 211, 200, 6, 6, 0, "") \
    X(modEnvDestinationLed4, Led, 211, 212, 6, 6, 0, "") \
    X(modEnvAmountKnob, ParameterKnob, 252, 181, 32, 32, 0, "") \
    X(modEnvAmountDownArea, ClickArea, 249, 206, 14, 14, -1, "") \
    X(modEnvAmountUpArea, ClickArea, 280, 206, 14, 14, -1, "") \
    X(modEnvDestinationArea1, ClickArea, 218, 174, 25, 10, -1, "") \
    X(modEnvDestinationArea2, ClickArea, 218, 186, 25, 10, -1, "") \
    X(modEnvDestinationArea3, ClickArea, 218, 198, 25, 10, -1, "") \
    X(modEnvDestinationArea4, ClickArea, 218, 210, 25, 10, -1, "") \
    X(oscEnableLed, Led, 317, 18, 6, 6, 0, "") \
    X(oscEnableArea, ClickArea, 324, 16, 324, 16, -1, "") \
    X(oscModeButton, HorizontalButton, 388, 214, 31, 14, 0, "") \
    X(oscModeLed1, Led, 389, 194, 6, 6, 0, "") \
    X(oscModeLed2, Led, 389, 205, 6, 6, 0, "") \
    X(osc1WaveformButton, HorizontalButton, 325, 100, 31, 14, 0, "") \
    X(osc1WaveformLed1, Led, 327, 41, 6, 6, 0, "") \
    X(osc1WaveformLed2, Led, 327, 53, 6, 6, 0, "") \
    X(osc1WaveformLed3, Led, 327, 65, 6, 6, 0, "") \
    X(osc1WaveformLed4, Led, 327, 77, 6, 6, 0, "") \
    X(osc1WaveformLed5, Led, 327, 89, 6, 6, 0, "") \
    X(osc1WaveformArea1, ClickArea, 324, 41, 50, 6, -1, "") \
    X(osc1WaveformArea2, ClickArea, 324, 53, 50, 6, -1, "") \
    X(osc1WaveformArea3, ClickArea, 324, 65, 50, 6, -1, "") \
    X(osc1WaveformArea4, ClickArea, 324, 77, 50, 6, -1, "") \
    X(osc1WaveformArea5, ClickArea, 324, 89, 50, 6, -1, "") \
    X(osc2WaveformButton, HorizontalButton, 448, 100, 31, 14, 0, "") \
    X(osc2WaveformLed1, Led, 450, 41, 6, 6, 0, "") \
    X(osc2WaveformLed2, Led, 450, 53, 6, 6, 0, "") \
    X(osc2WaveformLed3, Led, 450, 65, 6, 6, 0, "") \
    X(osc2WaveformLed4, Led, 450, 77, 6, 6, 0, "") \
    X(osc2WaveformLed5, Led, 450, 89, 6, 6, 0, "") \
    X(osc2WaveformArea1, ClickArea, 457, 41, 50, 6, -1, "") \
    X(osc2WaveformArea2, ClickArea, 457, 53, 50, 6, -1, "") \
    X(osc2WaveformArea3, ClickArea, 457, 65, 50, 6, -1, "") \
    X(osc2WaveformArea4, ClickArea, 457, 77, 50, 6, -1, "") \
    X(osc2WaveformArea5, ClickArea, 457, 89, 50, 6, -1, "") \
    X(osc2OctaveLed, Led, 402, 33, 6, 6, 0, "") \
    X(osc2KbdTrackButton, HorizontalButton, 448, 150, 31, 14, 0, "") \
    X(osc2KbdTrackLed, Led, 450, 140, 6, 6, 0, "") \
    X(osc1FmKnob, ParameterKnob, 324, 136, 32, 32, 0, "") \
    X(osc2CoarseKnob, ParameterKnob, 389, 53, 32, 32, 0, "") \
    X(osc2FinetuneKnob, ParameterKnob, 389, 136, 32, 32, 0, "") \
    X(pulseWidthKnob, ParameterKnob, 324, 200, 32, 32, 0, "") \
    X(oscMixKnob, ParameterKnob, 446, 200, 32, 32, 0, "") \
    X(osc2CoarseDownArea, ClickArea, 385, 81, 14, 14, -1, "") \
    X(osc2CoarseUpArea, ClickArea, 419, 81, 14, 14, -1, "") \
    X(osc2FinetuneDownArea, ClickArea, 385, 164, 14, 14, -1, "") \
    X(osc2FinetuneUpArea, ClickArea, 419, 164, 14, 14, -1, "") \
    X(ampAttackKnob, ParameterKnob, 523, 41, 32, 32, 0, "") \
    X(ampDecayKnob, ParameterKnob, 589, 41, 32, 32, 0, "") \
    X(ampSustainKnob, ParameterKnob, 655, 41, 32, 32, 0, "") \
    X(ampReleaseKnob, ParameterKnob, 719, 41, 32, 32, 0, "") \
    X(ampGainKnob, ParameterKnob, 782, 41, 32, 32, 0, "") \
    X(ampShapeLed1, Led, 561, 54, 6, 6, 0, "") \
    X(ampShapeLed2, Led, 627, 54, 6, 6, 0, "") \
    X(ampShapeLed3, Led, 757, 54, 6, 6, 0, "") \
    X(ampShapeArea1, ClickArea, 557, 62, 15, 10, -1, "") \
    X(ampShapeArea2, ClickArea, 622, 62, 15, 10, -1, "") \
    X(ampShapeArea3, ClickArea, 752, 62, 15, 10, -1, "") \
    X(ampLimiterButton, HorizontalButton, 836, 56, 31, 14, 0, "") \
    X(ampLimiterLed, Led, 838, 46, 6, 6, 0, "") \
    X(filterAttackKnob, ParameterKnob, 523, 128, 32, 32, 0, "") \
    X(filterDecayKnob, ParameterKnob, 589, 128, 32, 32, 0, "") \
    X(filterSustainKnob, ParameterKnob, 655, 128, 32, 32, 0, "") \
    X(filterReleaseKnob, ParameterKnob, 719, 128, 32, 32, 0, "") \
    X(filterFreqKnob, ParameterKnob, 523, 200, 32, 32, 0, "") \
    X(filterResonanceKnob, ParameterKnob, 589, 200, 32, 32, 0, "") \
    X(filterEnvAmountKnob, ParameterKnob, 654, 200, 32, 32, 0, "") \
    X(filterVelocityButton, HorizontalButton, 699, 214, 31, 14, 0, "") \
    X(filterVelocityLed, Led, 698, 205, 6, 6, 0, "") \
    X(filterKbdTrackButton, HorizontalButton, 763, 214, 31, 14, 0, "") \
    X(filterKbdTrackLed1, Led, 775, 194, 6, 6, 0, "") \
    X(filterKbdTrackLed2, Led, 775, 205, 6, 6, 0, "") \
    X(filterKbdTrackArea1, ClickArea, 759, 192, 15, 10, -1, "") \
    X(filterKbdTrackArea2, ClickArea, 759, 203, 15, 10, -1, "") \
    X(filterKbdTrackArea3, ClickArea, 792, 198, 15, 10, -1, "") \
    X(filterDistortionButton, HorizontalButton, 828, 214, 31, 14, 0, "") \
    X(filterDistortionLed1, Led, 841, 194, 6, 6, 0, "") \
    X(filterDistortionLed2, Led, 841, 205, 6, 6, 0, "") \
    X(filterDistortionArea1, ClickArea, 825, 192, 15, 10, -1, "") \
    X(filterDistortionArea2, ClickArea, 825, 203, 15, 10, -1, "") \
    X(filterDistortionArea3, ClickArea, 858, 198, 15, 10, -1, "") \
    X(filterTypeLeftButton, HorizontalButton, 778, 142, 31, 14, 0, "") \
    X(filterTypeRightButton, HorizontalButton, 818, 142, 31, 14, 0, "") \
    X(softFilterLed, Led, 797, 111, 6, 6, 0, "") \
    X(softFilterArea, ClickArea, 804, 109, 31, 10, -1, "") \
    X(filterTypeText, StaticText, 769, 125, 90, 10, 15, "") \
    X(wavePanelLed, Led, 518, 259, 6, 6, 0, "") \
    X(gatePanelLed, Led, 578, 259, 6, 6, 0, "") \
    X(modPanelLed, Led, 626, 259, 6, 6, 0, "") \
    X(delayPanelLed, Led, 670, 259, 6, 6, 0, "") \
    X(wavePanelArea, ClickArea, 515, 258, 43, 8, -1, "") \
    X(gatePanelArea, ClickArea, 575, 258, 42, 8, -1, "") \
    X(modPanelArea, ClickArea, 622, 258, 37, 8, -1, "") \
    X(delayPanelArea, ClickArea, 667, 258, 48, 8, -1, "") \
    X(wavePanelImage, StaticImage, 572, 270, 308, 62, 0, "gui_wave") \
    X(waveLevelKnob, ParameterKnob, 523, 280, 32, 32, 0, "") \
    X(waveFmLed, Led, 641, 316, 6, 6, 0, "") \
    X(waveFmArea, ClickArea, 649, 315, 15, 10, -1, "") \
    X(waveNumberText, StaticText, 583, 286, 18, 10, 3, "") \
    X(wavePrevText, StaticText, 605, 286, 6, 10, 1, "<") \
    X(waveNextText, StaticText, 617, 286, 6, 10, 1, ">") \
    X(waveNameText, StaticText, 630, 286, 78, 10, 13, "") \
    X(padButton, PadButton, 701, 286, 24, 11, 0, "") \
    X(waveBankLabelText, StaticText, 583, 298, 18, 10, 3, "Bnk") \
    X(waveBankPrevText, StaticText, 605, 298, 6, 10, 1, "<") \
    X(waveBankNextText, StaticText, 617, 298, 6, 10, 1, ">") \
    X(waveBankNameText, StaticText, 630, 298, 90, 10, 15, "") \
    X(waveOctaveLed, Led, 750, 271, 6, 6, 0, "") \
    X(waveCoarseKnob, ParameterKnob, 737, 280, 32, 32, 0, "") \
    X(waveCoarseDownArea, ClickArea, 733, 308, 14, 14, -1, "") \
    X(waveCoarseUpArea, ClickArea, 767, 308, 14, 14, -1, "") \
    X(waveFinetuneKnob, ParameterKnob, 782, 280, 32, 32, 0, "") \
    X(waveFinetuneDownArea, ClickArea, 778, 308, 14, 14, -1, "") \
    X(waveFinetuneUpArea, ClickArea, 812, 308, 14, 14, -1, "") \
    X(waveKbdTrackLed, Led, 834, 285, 6, 6, 0, "") \
    X(waveKbdTrackButton, HorizontalButton, 832, 296, 31, 14, 0, "") \
    X(gatePanelImage, StaticImage, 572, 270, 308, 62, 0, "gui_gate") \
    X(gateLevelKnob, ParameterKnob, 523, 280, 32, 32, 0, "") \
    X(gateCopyButton, HorizontalButton, 585, 294, 31, 14, 0, "") \
    X(gatePasteButton, HorizontalButton, 625, 294, 31, 14, 0, "") \
    X(gateSteps, StepEditor, 671, 285, 192, 23, 1, "") \
    X(modPanelImage, StaticImage, 572, 270, 308, 62, 0, "gui_mod") \
    X(modLevelKnob, ParameterKnob, 523, 280, 32, 32, 0, "") \
    X(modDestinationButton, VerticalButton, 582, 280, 14, 31, 0, "") \
    X(modDestinationLed1, Led, 607, 275, 6, 6, 0, "") \
    X(modDestinationLed2, Led, 607, 287, 6, 6, 0, "") \
    X(modDestinationLed3, Led, 607, 299, 6, 6, 0, "") \
    X(modDestinationLed4, Led, 607, 311, 6, 6, 0, "") \
    X(modDestinationArea1, ClickArea, 614, 273, 24, 10, -1, "") \
    X(modDestinationArea2, ClickArea, 614, 285, 24, 10, -1, "") \
    X(modDestinationArea3, ClickArea, 614, 297, 24, 10, -1, "") \
    X(modDestinationArea4, ClickArea, 614, 309, 24, 10, -1, "") \
    X(modSteps, StepEditor, 671, 285, 192, 23, 0, "") \
    X(delayPanelImage, StaticImage, 572, 270, 308, 62, 0, "gui_delay") \
    X(delayLevelKnob, ParameterKnob, 523, 280, 32, 32, 0, "") \
    X(delayLeftTimeKnob, ParameterKnob, 589, 280, 32, 32, 0, "") \
    X(delayRightTimeKnob, ParameterKnob, 655, 280, 32, 32, 0, "") \
    X(delaySyncLed, Led, 635, 293, 6, 6, 0, "") \
    X(delaySyncArea, ClickArea, 630, 301, 16, 10, -1, "") \
    X(delayLeftFeedbackKnob, ParameterKnob, 720, 280, 32, 32, 0, "") \
    X(delayRightFeedbackKnob, ParameterKnob, 782, 280, 32, 32, 0, "") \
    X(delayCrossLed, Led, 827, 285, 6, 6, 0, "") \
    X(delayCrossButton, HorizontalButton, 827, 293, 31, 14, 0, "") \
    X(programLabelText, StaticText, 324, 347, 18, 10, 3, "Prg") \
    X(programPrevText, StaticText, 348, 347, 6, 10, 1, "<") \
    X(programNextText, StaticText, 360, 347, 6, 10, 1, ">") \
    X(programNameText, StaticText, 372, 347, 120, 10, 20, "") \
    X(bankLabelText, StaticText, 324, 359, 18, 10, 3, "Bnk") \
    X(bankPrevText, StaticText, 348, 359, 6, 10, 1, "<") \
    X(bankNextText, StaticText, 360, 359, 6, 10, 1, ">") \
    X(bankNameText, StaticText, 372, 359, 120, 10, 20, "") \
    X(readoutNameText, Readout, 324, 347, 174, 10, 29, "") \
    X(readoutValueText, Readout, 324, 359, 174, 10, 29, "") \
    X(lfo1PresetButton, ClickArea, 290, 16, 20, 20, 0, "") \
    X(lfo2PresetButton, ClickArea, 290, 90, 20, 20, 1, "") \
    X(modEnvPresetButton, ClickArea, 290, 160, 20, 20, 2, "") \
    X(oscPresetButton, ClickArea, 485, 15, 20, 20, 3, "") \
    X(panPresetButton, ClickArea, 485, 260, 20, 20, 4, "") \
    X(ampPresetButton, ClickArea, 865, 15, 20, 20, 5, "") \
    X(filterPresetButton, ClickArea, 865, 95, 20, 20, 6, "") \
    X(delayPresetButton, ClickArea, 865, 260, 20, 20, 7, "") \
    X(gatePresetButton, ClickArea, 865, 260, 20, 20, 8, "") \
    X(modGatePresetButton, ClickArea, 865, 260, 20, 20, 9, "") \
    X(waveGatePresetButton, ClickArea, 865, 260, 20, 20, 10, "") \
    X(tutorial, Tutorial, 0, 0, 890, 400, 0, "")
// clang-format on

#define HALVEXA_LAYOUT_ROW(name, kind, x, y, w, h, argument, text) \
    ControlRow { #name, ControlKind::kind, x, y, w, h, argument, text },
// Expanding the list once more with a row-building X keeps this array in the same order as the
// editor's members and children.
inline constexpr ControlRow controls[] = { HALVEXA_EDITOR_CONTROLS(HALVEXA_LAYOUT_ROW) };
#undef HALVEXA_LAYOUT_ROW

// Element count by sizeof, so it follows the list without a separate constant.
inline constexpr int numControls = int(sizeof(controls) / sizeof(controls[0]));
// Adding or removing a row fails the build here until the count is updated. That is the point at
// which to recheck the row numbers in lowerPanels.
static_assert(numControls == 281, "the editor has 281 children");

// Creation index of a control by name; −1 when there is none.
constexpr int indexOf(const char* name)
{
    // A linear scan in table order. It is constexpr so the static_asserts below can call it, and
    // the editor calls the same function at run time for getControl by name, turning −1 into
    // nullptr.
    for (int i = 0; i < numControls; ++i)
    {
        const char* a = controls[i].name;
        const char* b = name;
        // Advances both pointers while the characters agree and a has not ended. For "tutorial"
        // against "tutorialX" it stops with a at its terminator and b at 'X'.
        while (*a != 0 && *a == *b)
            ++a, ++b;
        // Equal characters here can only mean both strings have ended, because a mismatch is what
        // stops the loop otherwise. So a name that is merely a prefix of another, as in the
        // example above, does not match.
        if (*a == *b)
            return i;
    }
    // Also the result for an empty name, since no row has one.
    return -1;
}

// The lower panels and the rows of each (first, last, and the section-preset button shown with
// them), by the page number that selects them.
struct LowerPanel
{
    // The page number that selects this panel: 3 wave, 1 gate, 2 modulation sequencer, 0 delay, as
    // labelled in the table. It is not the panel's position in this array.
    int page;
    // Inclusive row indices into controls. Each range starts at the panel's StaticImage and ends
    // at its last control. All four panel images share the rectangle 572,270,308,62, so the rows
    // overlap on screen.
    int firstRow, lastRow;
    // Lies outside the panel's range. The four preset rows 276 to 279 share the rectangle
    // 865,260,20,20.
    int presetButtonRow;
};
// Kept as plain numbers. The static_asserts below check each against its row's name, so a shifted
// row fails the build instead of showing the wrong controls.
inline constexpr LowerPanel lowerPanels[] = {
    { 3, 210, 231, 279 },   // wave
    { 1, 232, 236, 277 },   // gate
    { 2, 237, 248, 278 },   // modulation sequencer
    { 0, 249, 258, 276 },   // delay
};
// Checks both ends of the wave range, 210 and 231, as listed in lowerPanels.
static_assert(indexOf("wavePanelImage") == 210 && indexOf("waveKbdTrackButton") == 231);
static_assert(indexOf("gatePanelImage") == 232 && indexOf("gateSteps") == 236);
static_assert(indexOf("modPanelImage") == 237 && indexOf("modSteps") == 248);
static_assert(indexOf("delayPanelImage") == 249 && indexOf("delayCrossButton") == 258);
// Together with the next assert, ties each panel's presetButtonRow to its name: delay 276, gate
// 277, modulation 278, wave 279.
static_assert(indexOf("delayPresetButton") == 276 && indexOf("gatePresetButton") == 277);
static_assert(indexOf("modGatePresetButton") == 278 && indexOf("waveGatePresetButton") == 279);
// The tutorial must stay the last row, so it is created last and lies in front of every other
// child.
static_assert(indexOf("tutorial") == numControls - 1);
} // namespace halvexa::layout
