// The whole panel shown again after the processor's change message (loads, pastes, resets, a MIDI
// bank select). Messages sent before one delivery arrive as one call; nothing here notifies a
// control's listeners or the host.

#include "editor/CHalvexaEditor.h"
#include "editor/KnobBindings.h"
#include "processor/ProcessWide.h"

#include <algorithm>

namespace
{
// The bank file's name as the selector shows it: up to its first dot.
juce::String bankDisplayName(int numBanks, const juce::String& fileName)
{
    if (numBanks == 0)
        return "No banks found...";
    const int dot = fileName.indexOfChar('.');
    return dot < 0 ? fileName : fileName.substring(0, dot);
}
} // namespace

void CHalvexaEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Everything announced so far is shown below, so the announcements are taken now; one made while
    // the panel is being filled stays set for the timer's next tick.
    morphAssignDirty.exchange(false);
    padModeDirty.exchange(false);
    octaveShiftDirty.exchange(false);
    layerActivationDirty.exchange(false);
    for (int i = 0; i < numParameters; ++i)
        dirtyParameters[size_t(i)].exchange(0, std::memory_order_acq_rel);

    auto& bank = synth.getBank();
    const int layerIndex = juce::jlimit(0, kNumLayers - 1, int(bank.globals.editLayer));
    const CLayer& layer = synth.getCurrentProgramRecord().layers[layerIndex];

    // A held knob keeps what the hand gives it (its release shows the program again); the
    // portamento knob follows the program even then.
    const auto updateKnob = [&](HalvexaAfterTouchSenseKnob* knob) { refreshParameterKnob(knob); };
    const auto updateKnobs = [&](std::initializer_list<HalvexaAfterTouchSenseKnob*> knobs) {
        for (auto* knob : knobs)
            updateKnob(knob);
    };

    // The bank's knobs, the morph assign switch, the layers.
    masterVolumeKnob->setValue(double(bank.globals.masterVolume), false);
    modWheelKnob->setValue(double(bank.globals.modWheel), false);
    pitchWheelKnob->setValue(double(bank.globals.pitchBend), false);
    morphAssignLed->setToggleState(synth.morphAssign != 0, juce::dontSendNotification);
    refreshLayerActiveLeds();
    refreshEditLayerButtons();

    // The split as the program holds it; custom split editing ends with every change message.
    setKeySplitMode(synth.getCurrentProgramRecord().layers[0].Key_Split);
    customSplitEdit = false;
    refreshKeySplit();

    // Play controls, portamento and pan, the program number.
    refreshOctaveShift();
    refreshWheelMode();
    refreshBendRange();
    refreshUnisonSwitches();
    refreshPlayMode();
    refreshPortamentoAuto();
    updateKnob(portamentoKnob);
    refreshVelocityToMorph();
    refreshPanSync();
    updateKnobs({ panPositionKnob, panRateKnob, panAmountKnob });
    refreshProgramNumber();

    // The LFOs and the modulation envelope.
    refreshLfo1Sync();
    updateKnobs({ lfo1RateKnob, lfo1AmountKnob });
    refreshLfo1Waveform();
    refreshLfo1Destination();
    refreshLfo2Sync();
    updateKnobs({ lfo2RateKnob, lfo2AmountKnob });
    refreshLfo2Mode();
    refreshModEnvDestination();
    updateKnobs({ modEnvAttackKnob, modEnvDecayKnob, modEnvAmountKnob });

    // Oscillators, amplifier, filter.
    refreshOscEnable();
    refreshOscMode();
    refreshOsc1Waveform();
    refreshOsc2Waveform();
    refreshOsc2OctaveLed();
    refreshOsc2KbdTrack();
    updateKnobs({ osc1FmKnob, osc2CoarseKnob, osc2FinetuneKnob, pulseWidthKnob, oscMixKnob });
    updateKnobs({ ampAttackKnob, ampDecayKnob, ampSustainKnob, ampReleaseKnob, ampGainKnob });
    refreshAmpShapes();
    refreshAmpLimiter();
    updateKnobs({ filterAttackKnob, filterDecayKnob, filterSustainKnob, filterReleaseKnob, filterFreqKnob,
                  filterResonanceKnob, filterEnvAmountKnob });
    refreshFilterVelocity();
    refreshFilterKbdTrack();
    refreshFilterDistortion();
    refreshSoftFilter();
    refreshFilterName();

    // The lower panel the processor remembers.
    refreshPanelPageLeds();
    const int page = synth.panelPage;
    showWavePanel(page == 3);
    showGatePanel(page == 1);
    showModPanel(page == 2);
    showDelayPanel(page == 0);

    // Wave, gate, modulation sequencer, delay.
    updateKnob(waveLevelKnob);
    refreshWaveMode();
    refreshWaveName();
    refreshPadButton();
    refreshWaveBankName();
    updateKnobs({ waveCoarseKnob, waveFinetuneKnob });
    refreshWaveOctaveLed();
    refreshWaveKbdTrack();
    updateKnob(gateLevelKnob);
    refreshGate();
    updateKnob(modLevelKnob);
    refreshModDestination();
    // Pitch steps (destination 0) are drawn with the fine drag.
    modSteps->setFineDrag(layer.mod_dst == 0);
    refreshModGate();
    updateKnobs({ delayLevelKnob, delayLeftTimeKnob, delayRightTimeKnob, delayLeftFeedbackKnob, delayRightFeedbackKnob });
    refreshDelaySync();
    refreshDelayCross();

    // Program and bank names.
    programNameText->setText(synth.getProgramName(int(synth.getCurrentProgram())));
    const auto& wide = processWide();
    bankNameText->setText(bankDisplayName(wide.numBanks, wide.bankNames[size_t(synth.currentBank)]));

    // A menu opened on what was shown before closes without a choice.
    juce::PopupMenu::dismissAllActiveMenus();
}
