// Clicks on the panel's buttons, LEDs, click areas and texts; the lower panels; and the presses that
// MIDI controllers queue for the panel buttons.

#include "editor/PanelButtonActions.h"
#include "editor/MainMenuModel.h"
#include "editor/SectionMenuModel.h"
#include "processor/ProcessWide.h"
#include "processor/PresetManager.h"
#include "waves/WaveBankList.h"

namespace halvexa::panel
{
// Only the low two bits of the bank's edit layer are kept, so the index is always 0..3: a stored 6
// gives 2, the third layer.
int editLayerIndex(CHalvexaEditor& editor)
{
    return editor.getProcessor().getBank().globals.editLayer & 3;
}

// Looked up on every call, so the reference points into whichever program is current at that
// moment, through the same masked index.
CLayer& editedLayer(CHalvexaEditor& editor)
{
    return editor.getProcessor().getCurrentProgramRecord().layers[editLayerIndex(editor)];
}

// Reads the layer index once, so the begin gesture, the change and the end gesture all name the
// same layer and item. The change runs between the two gesture calls.
void discreteEdit(CHalvexaEditor& editor, int item, const std::function<void(CLayer&)>& change)
{
    auto& synth = editor.getProcessor();
    const int layer = editLayerIndex(editor);
    synth.beginParameterGesture(layer, item, true);
    change(synth.getCurrentProgramRecord().layers[layer]);
    synth.endParameterGesture(layer, item, true);
}
} // namespace halvexa::panel

namespace
{
using namespace halvexa::panel;

// Octave shift's number among the discrete host items. The refresh table in EditorRefresh.cpp has
// refreshOctaveShift at this same position, 13.
constexpr int octaveShiftItem = 13;
// The highest bend range in semitones. The bend menu's ids 1..48 set the up range and 49..96 set
// the down range.
constexpr int maxBendRange = 48;
constexpr int bendLinkCommand = menuId("li");  // the main menu's link of the down range

// Returns the position of the button among the controls, or −1 when none matches. Null slots are
// skipped, so an absent control never matches.
template <typename Control, size_t n>
int indexIn(const std::array<Control*, n>& controls, const juce::Button* button)
{
    for (size_t i = 0; i < n; ++i)
        if (controls[i] != nullptr && controls[i] == button)
            return int(i);
    return -1;
}

// Writes the field only when the value differs. The refresh and the readout still run when it is
// unchanged, so a click on the lit LED shows the readout again.
void setOctaveShift(CHalvexaEditor& editor, int shift)
{
    discreteEdit(editor, octaveShiftItem, [shift](CLayer& layer) {
        if (layer.Octave_Shift != shift)
            layer.Octave_Shift = uint8_t(shift);
    });
    editor.refreshOctaveShift();
    // The stored shift is 0..4 and the readout centres it: stored 0 shows −2, 2 shows 0 and 4
    // shows +2.
    editor.showReadout("Midi Keyboard Octave Shift", juce::String(int(editedLayer(editor).Octave_Shift) - 2));
}

// Refreshes the bend text first, then shows both ranges, down before up, as in "12/2 notes".
void showBendReadout(CHalvexaEditor& editor)
{
    editor.refreshBendRange();
    const auto& layer = editedLayer(editor);
    editor.showReadout("Pitchbend Range (Down/Up)",
                       juce::String(int(layer.Bend_Range_Down)) + "/" + juce::String(int(layer.Bend_Range_Up)) + " notes");
}

// Only the up range moves; the down arrow text steps it down too. A byte from outside 1..48 also
// lands in range: 60 stepped up gives 1, and 60 stepped down gives 48 through the jmin.
void stepBendRange(CHalvexaEditor& editor, bool up)
{
    auto& range = editedLayer(editor).Bend_Range_Up;
    const int v = range;
    // The range runs round: 48 up gives 1, 1 down gives 48.
    if (up)
        range = uint8_t(v >= maxBendRange ? 1 : v + 1);
    else
        range = uint8_t(v <= 1 ? maxBendRange : juce::jmin(v - 1, maxBendRange));
    showBendReadout(editor);
}

// Layer i alone on; when it already was alone, all four on.
void soloLayer(CProgram& program, int i)
{
    // Looks at the other layers before layer i is changed. With A and C on and i = 0, C is on, so
    // B, C and D go off. A second alt-click then finds none on and turns all four on.
    bool othersActive = false;
    for (int l = 0; l < kNumLayers; ++l)
        if (l != i && program.layers[l].Layer_Active != 0)
            othersActive = true;
    program.layers[i].Layer_Active = 1;
    for (int l = 0; l < kNumLayers; ++l)
        if (l != i)
            program.layers[l].Layer_Active = othersActive ? 0 : 1;
}

// Set while a MIDI controller presses a button: such a press carries no modifier keys, neither
// those held on the computer keyboard nor the Alt of the button's last mouse click.
bool pressFromMidi = false;

// The cases are tried in order. Shift, when aftertouch edit mode is off, makes layer i the edited
// layer and enters that mode. Any click in aftertouch mode only leaves it, and any click in
// quick-stack mode only leaves that mode. Only otherwise does the click change layer activity.
void clickLayerButton(CHalvexaEditor& editor, HalvexaHorizontalHighlightButton& button, int i)
{
    auto& synth = editor.getProcessor();
    auto& editLayer = synth.getBank().globals.editLayer;
    // A MIDI press ignores shift and alt, so it always takes one of the plain branches.
    const bool shift = !pressFromMidi && juce::ModifierKeys::getCurrentModifiers().isShiftDown();
    const bool alt = !pressFromMidi && button.wasAltClick();
    if (shift && !editor.isAfterTouchEditMode())
    {
        editLayer = uint8_t(i);
        editor.setAfterTouchEditMode(true);
        synth.sendChangeMessage();
    }
    else if (editor.isAfterTouchEditMode())
    {
        editor.setAfterTouchEditMode(false);
    }
    else if (editor.isQuickStackEditMode())
    {
        editor.setQuickStackEditMode(false);
    }
    else
    {
        auto& program = synth.getCurrentProgramRecord();
        // Layer activity: alt solos the layer. A click on the layer already edited toggles it on
        // or off, and a click on another layer switches it on.
        if (alt)
            soloLayer(program, i);
        else if (editLayer == i)
            program.layers[i].Layer_Active = program.layers[i].Layer_Active == 0 ? 1 : 0;
        else
            program.layers[i].Layer_Active = 1;
        // Set after the activity change, so the test above compares i with the layer that was
        // edited before this click.
        editLayer = uint8_t(i);
        synth.sendChangeMessage();
    }
    // Both displays are refreshed after every branch, including those that only leave a mode.
    editor.refreshEditLayerButtons();
    editor.refreshLayerActiveLeds();
}

// Alt solos the layer with no readout. A plain click flips this one layer's active flag without
// changing the edited layer.
void clickLayerLed(CHalvexaEditor& editor, HalvexaLedButton& led, int i)
{
    auto& program = editor.getProcessor().getCurrentProgramRecord();
    if (led.wasAltDown())
    {
        soloLayer(program, i);
    }
    else
    {
        auto& active = program.layers[i].Layer_Active;
        active = active == 0 ? 1 : 0;
        // i + 1 numbers the layers 1..4 in the readout.
        editor.showReadout(juce::String::formatted("Layer %.1d Active", i + 1), onOff(active));
    }
    editor.refreshLayerActiveLeds();
}

// Plain clicks cycle mode 0 → 1 → 3 → 3 with custom split edit → 0. Any other mode, such as 2,
// goes back to 0.
void clickKeySplitClose(CHalvexaEditor& editor)
{
    const int mode = editor.getKeySplitMode();
    // With shift, mode 3 toggles custom edit, and modes 0 and 1 jump straight to 3 with custom
    // edit on. In other modes a shift-click changes nothing.
    if (juce::ModifierKeys::getCurrentModifiers().isShiftDown())
    {
        if (mode == 3)
        {
            editor.setCustomSplitEdit(!editor.isCustomSplitEdit());
        }
        else if (mode == 0 || mode == 1)
        {
            editor.setKeySplitMode(3);
            editor.setCustomSplitEdit(true);
        }
        return;
    }
    if (mode == 0)
        editor.setKeySplitMode(1);
    else if (mode == 1)
        editor.setKeySplitMode(3);
    else if (mode == 3 && !editor.isCustomSplitEdit())
        editor.setCustomSplitEdit(true);
    else
        editor.setKeySplitMode(0);
}

// The note is written to the key range of the given layer, not of the edited layer. A low-key text
// writes Key_Low and a high-key text writes Key_High.
void chooseKeyNote(CHalvexaEditor& editor, HalvexaNoteTextComponent& text, int layer, bool low)
{
    // −1 is a dismissed menu; 0 (C0) is a note like any other.
    text.chooseNote([&editor, layer, low](int note) {
        if (note < 0)
            return;
        auto& l = editor.getProcessor().getCurrentProgramRecord().layers[layer];
        (low ? l.Key_Low : l.Key_High) = uint8_t(note);
    });
}

// Stores the page on the processor, then updates the four page LEDs and which lower panel is
// visible. Both refreshes read the value stored here.
void setPanelPage(CHalvexaEditor& editor, int page)
{
    editor.getProcessor().panelPage = uint8_t(page);
    editor.refreshPanelPageLeds();
    editor.showPanelPage();
}

// The index passed is the loader's current one plus the step, unclamped, so it can be −1 or one
// past the last. selectLayerWave receives it as is.
void stepWave(CHalvexaEditor& editor, int step)
{
    auto& synth = editor.getProcessor();
    const int layer = editLayerIndex(editor);
    synth.selectLayerWave(synth.getCurrentProgramRecord(), layer, synth.getWaveLoader(layer).getWaveIndex() + step);
    editor.refreshWaveName();
}

// Same as stepWave, but for the loader's wave bank index.
void stepWaveBank(CHalvexaEditor& editor, int step)
{
    auto& synth = editor.getProcessor();
    const int layer = editLayerIndex(editor);
    synth.selectLayerWaveBank(synth.getCurrentProgramRecord(), layer, synth.getWaveLoader(layer).getBankIndex() + step);
    editor.refreshWaveBankName();
}

// The layer's wave is reloaded after its PAD mode flips and before the button is refreshed. Sound
// is stopped after the reload, and the readout shows the new state that the toggle returned.
void togglePadMode(CHalvexaEditor& editor)
{
    auto& synth = editor.getProcessor();
    const bool on = synth.toggleLayerPadMode(editLayerIndex(editor));
    synth.loadEditLayerWave();
    editor.refreshPadButton();
    synth.allSoundOff();
    editor.showReadout("Wave PAD Mode", onOff(on ? 1 : 0));
}

// Copies the edited layer's gate steps into the clipboard held by processWide(), outside this
// editor. The clipboard must hold at least as many steps as the gate.
void copyGate(CHalvexaEditor& editor)
{
    const auto& gate = editedLayer(editor).gate;
    std::copy(std::begin(gate), std::end(gate), processWide().gateClipboard.begin());
    editor.showReadout("Gate Copy", "");
}

// Copies the whole clipboard over the edited layer's gate, so the clipboard must not be longer
// than the gate. The step display is then refreshed from the layer.
void pasteGate(CHalvexaEditor& editor)
{
    const auto& clipboard = processWide().gateClipboard;
    std::copy(clipboard.begin(), clipboard.end(), std::begin(editedLayer(editor).gate));
    editor.refreshGate();
    editor.showReadout("Gate Paste", "");
}

// Each entry pairs a section's preset button with the kind passed to showSectionMenu and with the
// section's rectangle. Delay and the three gate buttons share the same lower-panel rectangle,
// where only one page shows at a time. Returns true only when the button is in the table.
bool clickSectionPreset(CHalvexaEditor& editor, juce::Button* button)
{
    struct PresetButton
    {
        juce::Button* button;
        int kind;
        int x, y, width, height;  // the section's area at scale 1.0
    };
    const PresetButton buttons[] = {
        { editor.lfo1PresetButton, 0, 62, 26, 243, 100 },       { editor.lfo2PresetButton, 1, 62, 100, 243, 100 },
        { editor.modEnvPresetButton, 2, 62, 170, 243, 100 },    { editor.oscPresetButton, 3, 314, 26, 183, 100 },
        { editor.panPresetButton, 4, 314, 268, 183, 100 },      { editor.ampPresetButton, 5, 507, 26, 371, 100 },
        { editor.filterPresetButton, 6, 507, 103, 371, 100 },   { editor.delayPresetButton, 7, 507, 268, 371, 100 },
        { editor.gatePresetButton, 8, 507, 268, 371, 100 },     { editor.modGatePresetButton, 9, 507, 268, 371, 100 },
        { editor.waveGatePresetButton, 10, 507, 268, 371, 100 },
    };
    for (const auto& b : buttons)
    {
        if (b.button != button)
            continue;
        auto& synth = editor.getProcessor();
        // The rectangle is scaled to the current GUI size, then offset by the editor's screen
        // position, so the menu is placed in screen coordinates.
        const auto area = editor.scaledBounds(b.x, b.y, b.width, b.height) + editor.getScreenPosition();
        // The menu hands back only while the processor lives; the panel then follows the program.
        halvexa::showSectionMenu(synth.getPresetManager(), b.kind, halvexa::sectionMenuContextOf(synth), area,
                                 [&synth](bool refresh) {
                                     if (refresh)
                                         synth.sendChangeMessage();
                                 });
        return true;
    }
    return false;
}
} // namespace

// Dispatches by pointer identity and the first match wins. Anything unmatched goes on to the layer
// switches, then the knob step areas, then the section preset buttons.
void CHalvexaEditor::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    // The section menus of the two step sequencers offer speed and repeat.
    synth.getPresetManager().gateMenu = button == gatePresetButton || button == modGatePresetButton;

    // Each array is in layer order A..D, so a control's position is its layer index.
    const std::array<HalvexaHorizontalHighlightButton*, 4> layerButtons { layerButtonA, layerButtonB, layerButtonC,
                                                                          layerButtonD };
    const std::array<HalvexaLedButton*, 4> layerLeds { layerLedA, layerLedB, layerLedC, layerLedD };
    const std::array<HalvexaLedButton*, 5> octaveLeds { octaveLed1, octaveLed2, octaveLed3, octaveLed4, octaveLed5 };
    // Pairs of low and high key texts per layer: position / 2 is the layer, and an even position
    // is the low key.
    const std::array<HalvexaNoteTextComponent*, 8> keyTexts { keyLowTextA, keyHighTextA, keyLowTextB, keyHighTextB,
                                                              keyLowTextC, keyHighTextC, keyLowTextD, keyHighTextD };
    // An LED and a click area for each page: position / 2 gives delay 0, gate 1, mod 2 and wave 3,
    // as showPanelPage reads them.
    const std::array<juce::Button*, 8> pageControls { delayPanelLed, delayPanelArea, gatePanelLed, gatePanelArea,
                                                      modPanelLed,   modPanelArea,   wavePanelLed, wavePanelArea };

    if (button == morphAssignLed || button == morphAssignButton)
    {
        // Asks for assign mode on whenever morphAssign is not 1, so a second click turns it off.
        // The readout reads the value back after the call.
        setMorphAssignMode(synth.morphAssign != 1);
        refreshMorphAssignLed();
        showReadout("User Morph Assign", onOff(synth.morphAssign == 1 ? 1 : 0));
    }
    else if (button == panicButton)
    {
        synth.allSoundOff();
        showReadout("Panic", "!");
    }
    else if (button == menuButton || button == voiceCountDisplay)
    {
        // The model is rebuilt before showing, so the menus reflect current state. The voice count
        // display opens the engine menu instead of the main one, and a result of 0 (dismissed) is
        // ignored.
        buildMainMenu(-1);
        showPopupMenu(button == menuButton ? mainMenu : configMenu, [this](int result) {
            if (result != 0)
                handleMainMenuResult(result);
        });
    }
    else if (button == programUpButton || button == programNextText || button == programDownButton
             || button == programPrevText)
    {
        // Wraps at both ends: from program 0, down gives kNumPrograms − 1. The quick stack is
        // restored before the change and applied to the new program after.
        const int step = (button == programUpButton || button == programNextText) ? 1 : -1;
        restoreQuickStackProgram();
        synth.selectProgram((int(synth.currentProgram) + step + kNumPrograms) % kNumPrograms);
        applyQuickStackToProgram();
    }
    else if (button == programNumberDisplay || button == programNameText)
    {
        refillProgramSelector();
    }
    else if (button == bankPrevText || button == bankNextText)
    {
        restoreQuickStackProgram();
        // loadBank wraps past either end.
        synth.loadBank(int(synth.currentBank) + (button == bankNextText ? 1 : -1));
        applyQuickStackToProgram();
    }
    else if (button == bankNameText)
    {
        refillBankSelector();
    }
    else if (const int octave = indexIn(octaveLeds, button); octave >= 0)
    {
        // LED position 0..4 is the stored shift itself.
        setOctaveShift(*this, octave);
    }
    else if (button == octaveLeftButton || button == octaveRightButton)
    {
        // The arrows stop at 0 and 4 rather than wrapping. At an end, setOctaveShift still runs
        // with the same value and shows the readout.
        const int shift = halvexa::panel::editedLayer(*this).Octave_Shift;
        if (button == octaveLeftButton)
            setOctaveShift(*this, shift > 0 ? shift - 1 : shift);
        else
            setOctaveShift(*this, shift < 4 ? shift + 1 : shift);
    }
    else if (button == bendRangeDownText || button == bendRangeUpText)
    {
        stepBendRange(*this, button == bendRangeUpText);
    }
    else if (button == bendRangeText)
    {
        buildMainMenu(-1);
        // Ids run as follows: 0 is dismissed, the link command goes to the main menu handler,
        // 1..48 set the up range and 49..96 a down range. For example, 60 sets 12.
        showPopupMenu(bendRangeMenu, [this](int r) {
            if (r == 0)
                return;
            auto& layer = halvexa::panel::editedLayer(*this);
            // Tested before the numeric ranges, so the link id is handled as a command whatever
            // its value.
            if (r == bendLinkCommand)
                handleMainMenuResult(r);
            else if (r >= 1 && r <= maxBendRange)
                layer.Bend_Range_Up = uint8_t(r);
            else if (r > maxBendRange && r <= 2 * maxBendRange)
                // A linked down range (0) follows the up range, so the choice goes there.
                (layer.Bend_Range_Down != 0 ? layer.Bend_Range_Down : layer.Bend_Range_Up) = uint8_t(r - maxBendRange);
            showBendReadout(*this);
        });
    }
    else if (const int buttonLayer = indexIn(layerButtons, button); buttonLayer >= 0)
    {
        clickLayerButton(*this, *layerButtons[size_t(buttonLayer)], buttonLayer);
    }
    else if (const int ledLayer = indexIn(layerLeds, button); ledLayer >= 0)
    {
        clickLayerLed(*this, *layerLeds[size_t(ledLayer)], ledLayer);
    }
    else if (button == keySplitCloseArea)
    {
        clickKeySplitClose(*this);
    }
    else if (const int key = indexIn(keyTexts, button); key >= 0)
    {
        // For example, position 5 is the high key of the third layer: 5 / 2 = 2 and 5 is odd.
        chooseKeyNote(*this, *keyTexts[size_t(key)], key / 2, key % 2 == 0);
    }
    else if (const int page = indexIn(pageControls, button); page >= 0)
    {
        setPanelPage(*this, page / 2);
    }
    else if (button == wavePrevText || button == waveNextText)
    {
        stepWave(*this, button == waveNextText ? 1 : -1);
    }
    else if (button == waveNameText)
    {
        const int editLayer = halvexa::panel::editLayerIndex(*this);
        // The layer is captured when the menu opens, so the choice goes to that layer even if the
        // edited layer changes meanwhile. Menu ids are wave index + 1.
        showPopupMenu(synth.getWaveLoader(editLayer).getWaveMenu(), [this, editLayer](int r) {
            if (r <= 0)
                return;
            synth.selectLayerWave(synth.getCurrentProgramRecord(), editLayer, r - 1);
            refreshWaveName();
        });
    }
    else if (button == waveBankPrevText || button == waveBankNextText)
    {
        stepWaveBank(*this, button == waveBankNextText ? 1 : -1);
    }
    else if (button == waveBankNameText)
    {
        const int editLayer = halvexa::panel::editLayerIndex(*this);
        // The banks are rescanned and the list rebuilt on each click, with id i + 1 for bank i and
        // the loader's current bank ticked.
        scanWaveBanks();
        waveBankListMenu.clear();
        const int selected = synth.getWaveLoader(editLayer).getBankIndex();
        for (int i = 0; i < getNumWaveBanks(); ++i)
            waveBankListMenu.addItem(i + 1, getWaveBankName(i), true, i == selected);
        showPopupMenu(waveBankListMenu, [this, editLayer](int r) {
            if (r <= 0)
                return;
            synth.selectLayerWaveBank(synth.getCurrentProgramRecord(), editLayer, r - 1);
            refreshWaveBankName();
        });
    }
    else if (button == padButton)
    {
        togglePadMode(*this);
    }
    else if (button == gateCopyButton)
    {
        copyGate(*this);
    }
    else if (button == gatePasteButton)
    {
        pasteGate(*this);
    }
    else if (button == filterTypeText)
    {
        buildMainMenu(-1);
        showPopupMenu(filterTypeMenu, [this](int r) {
            if (r <= 0)
                return;
            // Item 23 is Filter_Type's discrete item, and menu id r stores filter type r − 1.
            discreteEdit(*this, 23, [r](CLayer& layer) { layer.Filter_Type = uint8_t(r - 1); });
            refreshFilterName();
        });
    }
    else if (!clickLayerSwitch(*this, button) && !clickKnobStepArea(*this, button))
    {
        clickSectionPreset(*this, button);
    }
}

// Codes 14..45 map to table index code − 14; for example, code 40 gives index 26, the first layer
// button. Codes outside that range, and 38 and 39, give nullptr.
juce::Button* CHalvexaEditor::buttonForMidiCode(int code) const
{
    // Codes 14..45; 38 and 39 stand for no button.
    const juce::Button* const buttons[] = {
        morphAssignButton,    lfo1WaveformButton,    lfo1DestinationButton, lfo2ArpButton,
        lfo2DestinationButton, modEnvDestinationButton, osc1WaveformButton,  osc2WaveformButton,
        ampLimiterButton,     osc2KbdTrackButton,    oscModeButton,         filterTypeLeftButton,
        filterTypeRightButton, filterVelocityButton,  filterKbdTrackButton,  filterDistortionButton,
        waveKbdTrackButton,   octaveLeftButton,      octaveRightButton,     wheelModeButton,
        programUpButton,      programDownButton,     playModeButton,        autoPortamentoButton,
        nullptr,              nullptr,               layerButtonA,          layerButtonB,
        layerButtonC,         layerButtonD,          unisonButton,          chorusPhaserButton,
    };
    constexpr int firstCode = 14;
    static_assert(std::size(buttons) == 45 - firstCode + 1);
    if (code < firstCode || code >= firstCode + int(std::size(buttons)))
        return nullptr;
    return const_cast<juce::Button*>(buttons[code - firstCode]);
}

void CHalvexaEditor::clickButtonFromMidi(int code)
{
    // The press acts like a plain click; the button's own toggle state stays as it is.
    if (auto* button = buttonForMidiCode(code))
    {
        // The flag stays set only while buttonClicked runs and is restored afterwards. A menu that
        // the press opens answers later, without the flag.
        const juce::ScopedValueSetter<bool> fromMidi(pressFromMidi, true);
        buttonClicked(button);
    }
}

namespace
{
// Null entries are skipped, so a panel whose controls are not all created can still be shown or
// hidden.
void setVisibleAll(std::initializer_list<juce::Component*> controls, bool show)
{
    for (auto* control : controls)
        if (control != nullptr)
            control->setVisible(show);
}
} // namespace

void CHalvexaEditor::showWavePanel(bool show)
{
    setVisibleAll({ wavePanelImage, waveLevelKnob, waveFmLed, waveNumberText, wavePrevText, waveNextText, waveNameText,
                    padButton, waveBankLabelText, waveBankPrevText, waveBankNextText, waveBankNameText, waveOctaveLed,
                    waveCoarseKnob, waveCoarseDownArea, waveCoarseUpArea, waveFinetuneKnob, waveFinetuneDownArea,
                    waveFinetuneUpArea, waveKbdTrackLed, waveFmArea, waveKbdTrackButton, waveGatePresetButton },
                  show);
    // Shown only on the way in, so the PAD button's eco and on states match the current layer when
    // the wave page appears.
    if (show)
        refreshPadButton();
}

void CHalvexaEditor::showGatePanel(bool show)
{
    setVisibleAll({ gatePanelImage, gateLevelKnob, gateCopyButton, gatePasteButton, gateSteps, gatePresetButton }, show);
}

void CHalvexaEditor::showModPanel(bool show)
{
    setVisibleAll({ modPanelImage, modLevelKnob, modDestinationButton, modDestinationLed1, modDestinationLed2,
                    modDestinationLed3, modDestinationLed4, modDestinationArea1, modDestinationArea2,
                    modDestinationArea3, modDestinationArea4, modSteps, modGatePresetButton },
                  show);
}

void CHalvexaEditor::showDelayPanel(bool show)
{
    setVisibleAll({ delayPanelImage, delayLevelKnob, delayLeftTimeKnob, delayRightTimeKnob, delaySyncLed,
                    delayLeftFeedbackKnob, delayRightFeedbackKnob, delayCrossLed, delayCrossButton, delaySyncArea,
                    delayPresetButton },
                  show);
}

// For panelPage 0..3 exactly one lower panel is visible and the other three are hidden. Any other
// value hides all four.
void CHalvexaEditor::showPanelPage()
{
    const int page = synth.panelPage;
    showWavePanel(page == 3);
    showGatePanel(page == 1);
    showModPanel(page == 2);
    showDelayPanel(page == 0);
}
