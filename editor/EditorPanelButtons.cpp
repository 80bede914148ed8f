// Clicks on the panel's buttons, LEDs, click areas and texts; the lower panels; and the presses that
// MIDI controllers queue for the panel buttons.

#include "editor/CHalvexaEditor.h"

void CHalvexaEditor::buttonClicked(juce::Button*) {}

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
    // The press acts like a click; the button's own toggle state stays as it is.
    if (auto* button = buttonForMidiCode(code))
        buttonClicked(button);
}

namespace
{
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

void CHalvexaEditor::showPanelPage()
{
    const int page = synth.panelPage;
    showWavePanel(page == 3);
    showGatePanel(page == 1);
    showModPanel(page == 2);
    showDelayPanel(page == 0);
}
