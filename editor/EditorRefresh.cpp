// Setting the controls from the program: each refresh shows fields of the edited layer (or the
// bank) without notifying anyone, so no button handler runs and the host hears nothing.

#include "editor/CHalvexaEditor.h"

void CHalvexaEditor::refreshGate() {}
void CHalvexaEditor::refreshModGate() {}
void CHalvexaEditor::refreshDelayCross() {}
void CHalvexaEditor::refreshDelaySync() {}
void CHalvexaEditor::refreshModDestination() {}
void CHalvexaEditor::refreshWaveKbdTrack() {}
void CHalvexaEditor::refreshWaveOctaveLed() {}
void CHalvexaEditor::refreshWaveBankName() {}
void CHalvexaEditor::refreshPadButton() {}
void CHalvexaEditor::refreshWaveName() {}
void CHalvexaEditor::refreshWaveMode() {}
void CHalvexaEditor::refreshFilterName() {}
void CHalvexaEditor::refreshSoftFilter() {}
void CHalvexaEditor::refreshFilterDistortion() {}
void CHalvexaEditor::refreshFilterKbdTrack() {}
void CHalvexaEditor::refreshFilterVelocity() {}
void CHalvexaEditor::refreshAmpLimiter() {}
void CHalvexaEditor::refreshAmpShapes() {}
void CHalvexaEditor::refreshOsc2KbdTrack() {}
void CHalvexaEditor::refreshOsc2OctaveLed() {}
void CHalvexaEditor::refreshOsc2Waveform() {}
void CHalvexaEditor::refreshOsc1Waveform() {}
void CHalvexaEditor::refreshOscMode() {}
void CHalvexaEditor::refreshOscEnable() {}
void CHalvexaEditor::refreshModEnvDestination() {}
void CHalvexaEditor::refreshLfo2Mode() {}
void CHalvexaEditor::refreshLfo2Sync() {}
void CHalvexaEditor::refreshLfo1Waveform() {}
void CHalvexaEditor::refreshLfo1Destination() {}
void CHalvexaEditor::refreshLfo1Sync() {}
void CHalvexaEditor::refreshProgramNumber() {}
void CHalvexaEditor::refreshBendRange() {}
void CHalvexaEditor::refreshWheelMode() {}
void CHalvexaEditor::refreshPanSync() {}
void CHalvexaEditor::refreshVelocityToMorph() {}
void CHalvexaEditor::refreshPortamentoAuto() {}
void CHalvexaEditor::refreshPlayMode() {}
void CHalvexaEditor::refreshUnisonSwitches() {}
void CHalvexaEditor::refreshOctaveShift() {}
void CHalvexaEditor::refreshEditLayerButtons() {}
void CHalvexaEditor::refreshLayerActiveLeds() {}
void CHalvexaEditor::refreshDirtyParameters() {}

void CHalvexaEditor::refreshPanelPageLeds()
{
    const int page = synth.panelPage;
    wavePanelLed->setToggleState(page == 3, juce::dontSendNotification);
    gatePanelLed->setToggleState(page == 1, juce::dontSendNotification);
    modPanelLed->setToggleState(page == 2, juce::dontSendNotification);
    delayPanelLed->setToggleState(page == 0, juce::dontSendNotification);
}

void CHalvexaEditor::refreshMorphAssignLed()
{
    morphAssignLed->setToggleState(synth.morphAssign != 0, juce::dontSendNotification);
}
