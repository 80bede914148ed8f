// The refresh of single controls from the edited layer (LED rows with their red variants, texts,
// the PAD button) and the timer's refresh of host parameters changed by the host or by MIDI.

#include "editor/RefreshRig.h"
#include "core/util/FixedName.h"
#include "waves/WaveBankFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using refreshtest::RefreshRig;

namespace
{
using LedMember = HalvexaLedButton* CHalvexaEditor::*;
using Refresh = void (CHalvexaEditor::*)();

// One character per LED: 'o' lit, '.' dark, 'R' red (and not lit).
std::string ledStates(CHalvexaEditor& e, const std::vector<LedMember>& leds)
{
    // Red state is checked before the toggle state: a red LED that is also lit gives '!'. Because
    // no expected string contains '!', any row with a lit red LED fails.
    std::string states;
    for (auto led : leds)
    {
        // Reads the LED through the pointer-to-member, so one helper serves every row of the
        // table.
        const auto* button = e.*led;
        if (button->isRedState())
            states += button->getToggleState() ? '!' : 'R';
        else
            states += button->getToggleState() ? 'o' : '.';
    }
    return states;
}

// One table row: set writes the fields of the edited layer, refresh is called on the editor
// through a member pointer, and shown is the expected ledStates string for the listed LEDs.
struct LedCase
{
    const char* what;
    std::function<void(CLayer&)> set;
    Refresh refresh;
    std::vector<LedMember> leds;
    const char* shown;
};

using E = CHalvexaEditor;
// These shared rows are also used by DirtyDiscreteItemsRunTheirRefresh, which checks the same LEDs
// after a parameter change.
const std::vector<LedMember> lfo1Waveform { &E::lfo1WaveformLed1, &E::lfo1WaveformLed2, &E::lfo1WaveformLed3 };
const std::vector<LedMember> osc2Waveform { &E::osc2WaveformLed1, &E::osc2WaveformLed2, &E::osc2WaveformLed3,
                                            &E::osc2WaveformLed4, &E::osc2WaveformLed5 };
const std::vector<LedMember> osc1Waveform { &E::osc1WaveformLed1, &E::osc1WaveformLed2, &E::osc1WaveformLed3,
                                            &E::osc1WaveformLed4, &E::osc1WaveformLed5 };
const std::vector<LedMember> modEnvDestination { &E::modEnvDestinationLed1, &E::modEnvDestinationLed2,
                                                 &E::modEnvDestinationLed3, &E::modEnvDestinationLed4 };
const std::vector<LedMember> lfo2Mode { &E::lfo2ArpLed, &E::lfo2DestinationLed1, &E::lfo2DestinationLed2,
                                        &E::lfo2DestinationLed3 };
// Five octave LEDs: Octave_Shift 4 lights only the last one, and 7 lights none.
const std::vector<LedMember> octave { &E::octaveLed1, &E::octaveLed2, &E::octaveLed3, &E::octaveLed4, &E::octaveLed5 };

// Rows run in order on one editor, so a row also shows that the previous state is cleared.
const LedCase ledCases[] = {
    { "Osc2_Coarse 0.5 (0 semitones)", [](CLayer& l) { l.Osc2_Coarse.value = 0.5f; }, &E::refreshOsc2OctaveLed, { &E::osc2OctaveLed }, "o" },
    { "Osc2_Coarse 0.55 (6)", [](CLayer& l) { l.Osc2_Coarse.value = 0.55f; }, &E::refreshOsc2OctaveLed, { &E::osc2OctaveLed }, "." },
    { "Osc2_Coarse 0.6 (12)", [](CLayer& l) { l.Osc2_Coarse.value = 0.6f; }, &E::refreshOsc2OctaveLed, { &E::osc2OctaveLed }, "o" },
    { "Osc2_Coarse 0.0 (-60)", [](CLayer& l) { l.Osc2_Coarse.value = 0.0f; }, &E::refreshOsc2OctaveLed, { &E::osc2OctaveLed }, "o" },
    { "Osc2_Coarse 0.45 (-6)", [](CLayer& l) { l.Osc2_Coarse.value = 0.45f; }, &E::refreshOsc2OctaveLed, { &E::osc2OctaveLed }, "." },
    { "Wave_Semitones 0.6", [](CLayer& l) { l.Wave_Semitones.value = 0.6f; }, &E::refreshWaveOctaveLed, { &E::waveOctaveLed }, "o" },
    { "Wave_Semitones 0.55", [](CLayer& l) { l.Wave_Semitones.value = 0.55f; }, &E::refreshWaveOctaveLed, { &E::waveOctaveLed }, "." },
    { "Lfo1_Waveform 2 (blue)", [](CLayer& l) { l.Lfo1_Waveform = 2; }, &E::refreshLfo1Waveform, lfo1Waveform, ".o." },
    { "Lfo1_Waveform 7 (red second)", [](CLayer& l) { l.Lfo1_Waveform = 7; }, &E::refreshLfo1Waveform, lfo1Waveform, ".R." },
    { "Lfo1_Waveform 3 (blue pair)", [](CLayer& l) { l.Lfo1_Waveform = 3; }, &E::refreshLfo1Waveform, lfo1Waveform, "oo." },
    { "Lfo1_Waveform 5", [](CLayer& l) { l.Lfo1_Waveform = 5; }, &E::refreshLfo1Waveform, lfo1Waveform, "..R" },
    { "Lfo1_Waveform 6", [](CLayer& l) { l.Lfo1_Waveform = 6; }, &E::refreshLfo1Waveform, lfo1Waveform, ".RR" },
    { "Lfo1_Waveform 8", [](CLayer& l) { l.Lfo1_Waveform = 8; }, &E::refreshLfo1Waveform, lfo1Waveform, "RR." },
    { "Lfo1_Waveform 9", [](CLayer& l) { l.Lfo1_Waveform = 9; }, &E::refreshLfo1Waveform, lfo1Waveform, "R.." },
    { "Lfo1_Waveform 10 (beyond)", [](CLayer& l) { l.Lfo1_Waveform = 10; }, &E::refreshLfo1Waveform, lfo1Waveform, "..." },
    { "Lfo1_Waveform 0", [](CLayer& l) { l.Lfo1_Waveform = 0; }, &E::refreshLfo1Waveform, lfo1Waveform, "..o" },
    { "Lfo1_Destination 1", [](CLayer& l) { l.Lfo1_Destination = 1; }, &E::refreshLfo1Destination,
      { &E::lfo1DestinationLed1, &E::lfo1DestinationLed2, &E::lfo1DestinationLed3 }, ".oo" },
    { "Osc2_Waveform 1", [](CLayer& l) { l.Osc2_Waveform = 1; }, &E::refreshOsc2Waveform, osc2Waveform, ".o..." },
    { "Osc2_Waveform 6 (red fourth)", [](CLayer& l) { l.Osc2_Waveform = 6; }, &E::refreshOsc2Waveform, osc2Waveform, "...R." },
    { "Osc2_Waveform 5 (red second)", [](CLayer& l) { l.Osc2_Waveform = 5; }, &E::refreshOsc2Waveform, osc2Waveform, ".R..." },
    { "Osc2_Waveform 3", [](CLayer& l) { l.Osc2_Waveform = 3; }, &E::refreshOsc2Waveform, osc2Waveform, "...o." },
    { "Osc2_Waveform 0", [](CLayer& l) { l.Osc2_Waveform = 0; }, &E::refreshOsc2Waveform, osc2Waveform, "..o.." },
    { "Osc2_Waveform 7 (beyond)", [](CLayer& l) { l.Osc2_Waveform = 7; }, &E::refreshOsc2Waveform, osc2Waveform, "....." },
    { "Osc1_Waveform 5 (red third)", [](CLayer& l) { l.Osc1_Waveform = 5; }, &E::refreshOsc1Waveform, osc1Waveform, "..R.." },
    { "Osc1_Waveform 1", [](CLayer& l) { l.Osc1_Waveform = 1; }, &E::refreshOsc1Waveform, osc1Waveform, "..o.." },
    { "Osc1_Waveform 3", [](CLayer& l) { l.Osc1_Waveform = 3; }, &E::refreshOsc1Waveform, osc1Waveform, "o...." },
    { "Modenv_Destination 1", [](CLayer& l) { l.Modenv_Destination = 1; }, &E::refreshModEnvDestination, modEnvDestination, "o..." },
    { "Modenv_Destination 3 (none)", [](CLayer& l) { l.Modenv_Destination = 3; }, &E::refreshModEnvDestination, modEnvDestination, "...." },
    { "Modenv_Destination 4", [](CLayer& l) { l.Modenv_Destination = 4; }, &E::refreshModEnvDestination, modEnvDestination, "...o" },
    { "Osc_Enable 1", [](CLayer& l) { l.Osc_Enable = 1; }, &E::refreshOscEnable, { &E::oscEnableLed }, "o" },
    { "Osc_Enable 2 (red)", [](CLayer& l) { l.Osc_Enable = 2; }, &E::refreshOscEnable, { &E::oscEnableLed }, "R" },
    { "Osc_Enable 0", [](CLayer& l) { l.Osc_Enable = 0; }, &E::refreshOscEnable, { &E::oscEnableLed }, "." },
    { "Lfo2 arpeggiator mode 3", [](CLayer& l) { l.Lfo2_Arp_Hold = 1; l.Lfo2_Arp_Mode = 3; l.Lfo2_Destination = 0; },
      &E::refreshLfo2Mode, lfo2Mode, "ooo." },
    { "Lfo2 destination 2", [](CLayer& l) { l.Lfo2_Arp_Hold = 0; l.Lfo2_Destination = 2; }, &E::refreshLfo2Mode, lfo2Mode, ".o.." },
    { "Lfo2 destination 0", [](CLayer& l) { l.Lfo2_Destination = 0; }, &E::refreshLfo2Mode, lfo2Mode, "...o" },
    { "Octave_Shift 4", [](CLayer& l) { l.Octave_Shift = 4; }, &E::refreshOctaveShift, octave, "....o" },
    { "Octave_Shift 7 (beyond)", [](CLayer& l) { l.Octave_Shift = 7; }, &E::refreshOctaveShift, octave, "....." },
    { "Misc_Wheel_Mode 1", [](CLayer& l) { l.Misc_Wheel_Mode = 1; }, &E::refreshWheelMode,
      { &E::wheelModeLed1, &E::wheelModeLed2, &E::wheelModeLed3 }, ".oo" },
    { "Misc_Unison 6", [](CLayer& l) { l.Misc_Unison = 6; }, &E::refreshUnisonSwitches, { &E::chorusLed, &E::phaserLed, &E::unisonLed }, ".oo" },
    { "Misc_Playmode 2", [](CLayer& l) { l.Misc_Playmode = 2; }, &E::refreshPlayMode, { &E::playModeLed1, &E::playModeLed2, &E::playModeLed3 }, "..o" },
    { "Amp_Shapes 5", [](CLayer& l) { l.Amp_Shapes = 5; }, &E::refreshAmpShapes, { &E::ampShapeLed1, &E::ampShapeLed2, &E::ampShapeLed3 }, "o.o" },
    { "Filter_Distorsion 2", [](CLayer& l) { l.Filter_Distorsion = 2; }, &E::refreshFilterDistortion,
      { &E::filterDistortionLed1, &E::filterDistortionLed2 }, "o." },
    { "Filter_Kbd_Track 1", [](CLayer& l) { l.Filter_Kbd_Track = 1; }, &E::refreshFilterKbdTrack, { &E::filterKbdTrackLed1, &E::filterKbdTrackLed2 }, ".o" },
    { "Osc_Mode 2", [](CLayer& l) { l.Osc_Mode = 2; }, &E::refreshOscMode, { &E::oscModeLed1, &E::oscModeLed2 }, "o." },
    { "Soft_Filter 3", [](CLayer& l) { l.Soft_Filter = 3; }, &E::refreshSoftFilter, { &E::softFilterLed }, "o" },
    { "Soft_Filter 2", [](CLayer& l) { l.Soft_Filter = 2; }, &E::refreshSoftFilter, { &E::softFilterLed }, "." },
    { "Midi2Velocity_Mode 1", [](CLayer& l) { l.Midi2Velocity_Mode = 1; }, &E::refreshVelocityToMorph, { &E::velocityToMorphLed }, "." },
    { "Midi2Velocity_Mode 0", [](CLayer& l) { l.Midi2Velocity_Mode = 0; }, &E::refreshVelocityToMorph, { &E::velocityToMorphLed }, "o" },
    { "mod_dst 3", [](CLayer& l) { l.mod_dst = 3; }, &E::refreshModDestination,
      { &E::modDestinationLed1, &E::modDestinationLed2, &E::modDestinationLed3, &E::modDestinationLed4 }, "...o" },
    { "Wave_Mode 2", [](CLayer& l) { l.Wave_Mode = 2; }, &E::refreshWaveMode, { &E::waveFmLed }, "." },
    { "Wave_Mode 1", [](CLayer& l) { l.Wave_Mode = 1; }, &E::refreshWaveMode, { &E::waveFmLed }, "o" },
    { "Delay_Cross", [](CLayer& l) { l.Delay_Cross = 1; }, &E::refreshDelayCross, { &E::delayCrossLed }, "o" },
    { "Delay_Sync", [](CLayer& l) { l.Delay_Sync = 0; }, &E::refreshDelaySync, { &E::delaySyncLed }, "." },
    { "Wave_Kbd_Track", [](CLayer& l) { l.Wave_Kbd_Track = 1; }, &E::refreshWaveKbdTrack, { &E::waveKbdTrackLed }, "o" },
    { "Osc2_KbdTrack", [](CLayer& l) { l.Osc2_KbdTrack = 1; }, &E::refreshOsc2KbdTrack, { &E::osc2KbdTrackLed }, "o" },
    { "Filter_Velocity", [](CLayer& l) { l.Filter_Velocity = 0; }, &E::refreshFilterVelocity, { &E::filterVelocityLed }, "." },
    { "Amp_Limiter", [](CLayer& l) { l.Amp_Limiter = 1; }, &E::refreshAmpLimiter, { &E::ampLimiterLed }, "o" },
    { "Pad_Mode_Sync", [](CLayer& l) { l.Pad_Mode_Sync = 1; }, &E::refreshPanSync, { &E::panSyncLed }, "o" },
    { "Misc_Portamento_Auto", [](CLayer& l) { l.Misc_Portamento_Auto = 1; }, &E::refreshPortamentoAuto, { &E::autoPortamentoLed }, "o" },
    { "Lfo1_Sync", [](CLayer& l) { l.Lfo1_Sync = 1; }, &E::refreshLfo1Sync, { &E::lfo1SyncLed }, "o" },
    { "Lfo2_Sync", [](CLayer& l) { l.Lfo2_Sync = 0; }, &E::refreshLfo2Sync, { &E::lfo2SyncLed }, "." },
};
} // namespace

TEST(EditorRefresh, LedRowsShowTheEditedLayer)
{
    // Following the case labels, Osc2_Coarse 0.5, 0.55, 0.6 and 0.0 stand for 0, 6, 12 and -60
    // semitones. The octave LED is lit at 0, 12 and -60 and dark at 6 and -6, and the same pattern
    // applies to Wave_Semitones.
    RefreshRig rig;
    auto& e = *rig.editor;
    rig.editLayer(1);
    for (const auto& c : ledCases)
    {
        // Each row writes only layer 1, the edited layer, before running its refresh.
        c.set(rig.layer(1));
        (e.*c.refresh)();
        EXPECT_EQ(ledStates(e, c.leds), c.shown) << c.what;
    }
    // Another layer's fields never show.
    rig.layer(0).Osc_Enable = 1;
    e.refreshOscEnable();
    EXPECT_EQ(ledStates(e, { &E::oscEnableLed }), ".");
}

TEST(EditorRefresh, TextsShowTheEditedLayer)
{
    using TextMember = HalvexaStaticTextComponent* CHalvexaEditor::*;
    struct Case
    {
        const char* what;
        std::function<void(CLayer&)> set;
        Refresh refresh;
        TextMember text;
        const char* shown;
    };
    // Filter names read "[NN] name", where NN is Filter_Type + 1 in two digits: 5 gives [06] and
    // 11 gives [12]. Type 12 is beyond the list and shows empty. An empty wave or bank name shows
    // "---".
    const Case cases[] = {
        { "Filter_Type 5", [](CLayer& l) { l.Filter_Type = 5; }, &E::refreshFilterName, &E::filterTypeText, "[06] Hghpass 12" },
        { "Filter_Type 0", [](CLayer& l) { l.Filter_Type = 0; }, &E::refreshFilterName, &E::filterTypeText, "[01] LowPass 12" },
        { "Filter_Type 11", [](CLayer& l) { l.Filter_Type = 11; }, &E::refreshFilterName, &E::filterTypeText, "[12] YFilter 24" },
        { "Filter_Type 12", [](CLayer& l) { l.Filter_Type = 12; }, &E::refreshFilterName, &E::filterTypeText, "" },
        { "Bend_Range_Up 2", [](CLayer& l) { l.Bend_Range_Up = 2; }, &E::refreshBendRange, &E::bendRangeText, "02" },
        { "Bend_Range_Up 12", [](CLayer& l) { l.Bend_Range_Up = 12; }, &E::refreshBendRange, &E::bendRangeText, "12" },
        { "Bend_Range_Up 48", [](CLayer& l) { l.Bend_Range_Up = 48; }, &E::refreshBendRange, &E::bendRangeText, "48" },
        // Bytes from a file outside 1..48 show the nearest end.
        { "Bend_Range_Up 0", [](CLayer& l) { l.Bend_Range_Up = 0; }, &E::refreshBendRange, &E::bendRangeText, "01" },
        { "Bend_Range_Up 200", [](CLayer& l) { l.Bend_Range_Up = 200; }, &E::refreshBendRange, &E::bendRangeText, "48" },
        { "Bend_Range_Up 49", [](CLayer& l) { l.Bend_Range_Up = 49; }, &E::refreshBendRange, &E::bendRangeText, "48" },
        { "empty wave_name", [](CLayer& l) { l.wave_name[0] = 0; }, &E::refreshWaveName, &E::waveNameText, "---" },
        { "wave_name", [](CLayer& l) { std::strcpy(l.wave_name, "Glass Loop"); }, &E::refreshWaveName, &E::waveNameText, "Glass Loop" },
        { "empty wave_bank_name", [](CLayer& l) { l.wave_bank_name[0] = 0; }, &E::refreshWaveBankName, &E::waveBankNameText, "---" },
        { "wave_bank_name", [](CLayer& l) { std::strcpy(l.wave_bank_name, "User"); }, &E::refreshWaveBankName, &E::waveBankNameText, "User" },
    };
    RefreshRig rig;
    auto& e = *rig.editor;
    // Layer 2 is edited here, so every row below writes layer 2.
    rig.editLayer(2);
    for (const auto& c : cases)
    {
        c.set(rig.layer(2));
        (e.*c.refresh)();
        EXPECT_EQ((e.*c.text)->getText(), c.shown) << c.what;
    }
    // The bend range is shown, not repaired: the program keeps its byte.
    EXPECT_EQ(rig.layer(2).Bend_Range_Up, 49);

    // The wave number is the edited layer's loader's, "000" when it holds no wave.
    ASSERT_EQ(rig.synth->getWaveLoader(2).getWaveIndex(), 0);
    // refreshWaveName also fills the number text, in three digits, from the edited layer's wave
    // loader.
    e.refreshWaveName();
    EXPECT_EQ(e.waveNumberText->getText(), "000");
}

TEST(EditorRefresh, WaveNameSaysWhenTheEditedLayersWaveCouldNotBeLoaded)
{
    // The lambda fills the test home with a Mixed.hwb bank holding two files. fine.wav is written
    // as a sine cycle, while noise.wav is 300 bytes of 'x' that the loader fails on.
    RefreshRig rig([](const ScopedTestHome& home) {
        const auto bank = home.dataFolder().getChildFile("Waves").getChildFile("Mixed.hwb");
        wavebank::write(bank.getChildFile("fine.wav"), wavebank::sineCycle(100));
        wavebank::write(bank.getChildFile("noise.wav"), riff::Bytes(300, 'x'));
    });
    auto& e = *rig.editor;
    // Writes both fixed-size name fields of a layer, so loadProgramWaves looks the wave up in the
    // Mixed bank.
    auto name = [&](int layer, const char* wave) {
        writeFixedName(rig.layer(layer).wave_bank_name, "Mixed");
        writeFixedName(rig.layer(layer).wave_name, wave);
    };
    name(0, "fine");
    name(1, "noise");
    rig.synth->loadProgramWaves();
    rig.editLayer(1);
    e.timerCallback();  // the load finished on its own thread; the tick notices it
    EXPECT_EQ(e.waveNameText->getText(), "(not loaded)");
    // The number is still shown while the name reports the failure.
    EXPECT_EQ(e.waveNumberText->getText(), "002");

    // The failure is per layer: layer 0, whose wave loaded, shows its own name.
    rig.editLayer(0);
    e.refreshWaveName();
    EXPECT_EQ(e.waveNameText->getText(), "fine");

    // Once the wave loads, the next tick shows its name again.
    rig.editLayer(1);
    // Before the reload, a further tick still reports the failure.
    e.timerCallback();
    EXPECT_EQ(e.waveNameText->getText(), "(not loaded)");
    name(1, "fine");
    // After layer 1 is renamed to fine and reloaded, a single tick is enough to replace "(not
    // loaded)".
    rig.synth->loadProgramWaves();
    e.timerCallback();
    EXPECT_EQ(e.waveNameText->getText(), "fine");
}

TEST(EditorRefresh, PadButtonShowsEcoForAnyNonZeroSettingAndThePadMode)
{
    struct Case
    {
        uint8_t ecoSetting, padmode;
        bool eco, on;
    };
    // Eco mode shows for any non-zero setting (1, 2 or 255), and the button is on for any non-zero
    // padmode (1 or 2).
    const Case cases[] = { { 0, 0, false, false }, { 1, 1, true, true }, { 2, 0, true, false },
                           { 255, 1, true, true }, { 0, 1, false, true }, { 1, 2, true, true } };
    RefreshRig rig;
    auto& e = *rig.editor;
    rig.editLayer(3);
    for (const auto& c : cases)
    {
        processWide().settings.padEcoMode = c.ecoSetting;
        rig.layer(3).padmode = c.padmode;
        e.refreshPadButton();
        EXPECT_EQ(e.padButton->isEcoMode(), c.eco) << int(c.ecoSetting);
        EXPECT_EQ(e.padButton->getToggleState(), c.on) << int(c.padmode);
    }
}

TEST(EditorRefresh, LayerButtonsProgramNumberAndStepEditors)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    HalvexaHorizontalHighlightButton* const buttons[] = { e.layerButtonA, e.layerButtonB, e.layerButtonC, e.layerButtonD };
    HalvexaLedButton* const active[] = { e.layerLedA, e.layerLedB, e.layerLedC, e.layerLedD };
    // For each k, layer k is edited and its Layer_Active set to k % 2. Only button k may be
    // highlighted, and LED k is lit only for odd k, the second and fourth layers.
    for (int k = 0; k < 4; ++k)
    {
        rig.editLayer(k);
        rig.layer(k).Layer_Active = uint8_t(k % 2);
        e.refreshEditLayerButtons();
        e.refreshLayerActiveLeds();
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(buttons[b]->isHighlighted(), b == k) << k;
        EXPECT_EQ(active[k]->getToggleState(), k % 2 == 1);
    }

    // The program number is written directly; the display is one-based, so 41 shows as 42.
    rig.synth->currentProgram = 41;
    e.refreshProgramNumber();
    EXPECT_EQ(e.programNumberDisplay->getNumber(), 42);

    rig.editLayer(1);
    rig.layer(1).gate[3] = 1;
    rig.layer(1).gate[4] = 0;
    rig.layer(1).mod_values[7] = 0.25f;
    // A gate byte of 1 shows as step value 1.0 and 0 as 0.0, while mod values pass through
    // unchanged, as 0.25 shows.
    e.refreshGate();
    e.refreshModGate();
    EXPECT_EQ(e.gateSteps->getStepValue(3), 1.0f);
    EXPECT_EQ(e.gateSteps->getStepValue(4), 0.0f);
    EXPECT_EQ(e.modSteps->getStepValue(7), 0.25f);
}

// ---- Host parameters changed elsewhere ----

TEST(EditorRefresh, DirtyParametersMoveTheEditedLayersControls)
{
    struct Case
    {
        const char* what;
        int editLayer;
        int index;
        float value;
        std::function<double(CHalvexaEditor&)> shown;
        bool moves;
    };
    const auto freq = [](CHalvexaEditor& e) { return e.filterFreqKnob->getValue(); };
    const auto freqSense = [](CHalvexaEditor& e) { return e.filterFreqKnob->getSense(); };
    const auto pitch = [](CHalvexaEditor& e) { return e.pitchWheelKnob->getValue(); };
    const auto mod = [](CHalvexaEditor& e) { return e.modWheelKnob->getValue(); };
    const auto modEnv = [](CHalvexaEditor& e) { return e.modEnvAmountKnob->getValue(); };
    const auto modEnvSense = [](CHalvexaEditor& e) { return e.modEnvAmountKnob->getSense(); };
    // Per the labels, index +1 carries the depth (sense) of the same control. Pitch bend and mod
    // wheel sit at 328 and 329 for layer A and 40 higher for layer B. Mod env amount is 296 + 40 ×
    // layer + 34.
    const Case cases[] = {
        { "layer B Fil_Freq, B edited", 1, 74 + 40, 0.3f, freq, true },
        { "layer B Fil_Freq depth, B edited", 1, 74 + 41, -0.4f, freqSense, true },
        { "layer A Fil_Freq, B edited", 1, 40, 0.7f, freq, false },
        { "layer A pitch bend, C edited", 2, 328, 0.25f, pitch, true },
        { "layer B pitch bend, A edited", 0, 368, 0.75f, pitch, false },
        { "layer A mod wheel, D edited", 3, 329, 0.6f, mod, true },
        { "layer B mod wheel, B edited", 1, 369, 0.1f, mod, false },
        { "mod env amount, B edited", 1, 296 + 40 + 34, 0.8f, modEnv, true },
        { "mod env amount depth, B edited", 1, 296 + 40 + 35, 0.2f, modEnvSense, true },
        { "layer C mod env amount, B edited", 1, 296 + 80 + 34, 0.1f, modEnv, false },
    };
    RefreshRig rig;
    auto& e = *rig.editor;
    for (const auto& c : cases)
    {
        rig.editLayer(c.editLayer);
        // The value before the change is the expected result when the parameter belongs to another
        // layer.
        const double before = c.shown(e);
        rig.synth->setParameter(c.index, c.value);
        // The dirty flag is checked only after pending notifications are delivered.
        rig.synth->deliverPendingNotifications();
        ASSERT_TRUE(e.isDirty(c.index)) << c.what;
        // The refresh clears the flag even when the parameter belongs to a layer not on screen, so
        // a stale flag cannot redraw later.
        e.refreshDirtyParameters();
        // Values pass through unchanged: 0.3 written to layer B's Fil_Freq shows as exactly 0.3.
        EXPECT_EQ(c.shown(e), c.moves ? double(c.value) : before) << c.what;
        EXPECT_FALSE(e.isDirty(c.index)) << c.what << ": cleared also when nothing was shown";
    }
}

TEST(EditorRefresh, DirtyDiscreteItemsRunTheirRefresh)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    rig.editLayer(1);
    const int layerB = 296 + 40;
    // Octave_Shift 3 must light the fourth of five LEDs, "...o.", just as 4 lights the fifth in
    // the LED table.
    rig.synth->setParameter(layerB + 13, 0.3f); // Octave_Shift 3
    rig.synth->setParameter(layerB + 23, 0.25f); // Filter_Type 5
    rig.synth->setParameter(layerB + 1, 0.7f); // Lfo1_Waveform 7
    // Written while layer B is edited, so it must not disturb the octave row.
    rig.synth->setParameter(296 + 13, 0.0f); // layer A's Octave_Shift: not shown
    e.refreshDirtyParameters();
    EXPECT_EQ(ledStates(e, octave), "...o.");
    EXPECT_EQ(e.filterTypeText->getText(), "[06] Hghpass 12");
    EXPECT_EQ(ledStates(e, lfo1Waveform), ".R.");

    // The wheel mode item also shows the bend range.
    rig.layer(1).Bend_Range_Up = 7;
    rig.synth->setParameter(layerB + 11, 0.2f);
    e.refreshDirtyParameters();
    EXPECT_EQ(ledStates(e, { &E::wheelModeLed1, &E::wheelModeLed2, &E::wheelModeLed3 }), ".o.");
    EXPECT_EQ(e.bendRangeText->getText(), "07");
}

TEST(EditorRefresh, HeldKnobKeepsItsValueButTheOctaveLedFollows)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    rig.editLayer(0);
    // Pressing with mouseDown marks each knob as touched, meaning held by the user.
    e.filterFreqKnob->setValue(0.5, false);
    e.filterFreqKnob->mouseDown(refreshtest::pressOn(*e.filterFreqKnob));
    e.osc2CoarseKnob->mouseDown(refreshtest::pressOn(*e.osc2CoarseKnob));
    e.modEnvAmountKnob->mouseDown(refreshtest::pressOn(*e.modEnvAmountKnob));
    ASSERT_TRUE(e.filterFreqKnob->isTouched());
    const double coarseHeld = e.osc2CoarseKnob->getValue();

    // Index 330 is layer A's mod env amount (296 + 34), which the checks below show even while
    // held.
    rig.synth->setParameter(40, 0.9f);
    rig.synth->setParameter(14, 0.55f); // Osc2_Coarse: 6 semitones
    rig.synth->setParameter(330, 0.35f);
    e.refreshDirtyParameters();
    // The held knob keeps 0.5, yet the flag for 40 is cleared. Without a new write, the knob would
    // not pick up 0.9 later.
    EXPECT_EQ(e.filterFreqKnob->getValue(), 0.5);
    EXPECT_FALSE(e.isDirty(40));
    // The held coarse knob keeps its value, but the octave LED still follows: 6 semitones leaves
    // it dark, and 12 lights it after the next write.
    EXPECT_EQ(e.osc2CoarseKnob->getValue(), coarseHeld);
    EXPECT_FALSE(e.osc2OctaveLed->getToggleState());
    EXPECT_EQ(e.modEnvAmountKnob->getValue(), double(0.35f)) << "shown even while held";

    rig.synth->setParameter(14, 0.6f); // 12 semitones
    e.refreshDirtyParameters();
    EXPECT_TRUE(e.osc2OctaveLed->getToggleState());

    for (auto* knob : { e.filterFreqKnob, e.osc2CoarseKnob, e.modEnvAmountKnob })
        knob->mouseUp(refreshtest::pressOn(*knob));
    // The same 0.9 has to be written again after release, because its flag was cleared while the
    // knob was held.
    rig.synth->setParameter(40, 0.9f);
    e.refreshDirtyParameters();
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.9f));
}

TEST(EditorRefresh, ChangeAnnouncedDuringTheRefreshIsShownAtTheNextTick)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    rig.editLayer(0);
    rig.synth->setParameter(40, 0.25f);
    // The host writes again right after the refresh has read the first value.
    rig.synth->afterParameterRead = [&](int) { rig.synth->setParameter(40, 0.75f); };
    e.refreshDirtyParameters();
    // The refresh shows the value it read, 0.25.
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.25f));
    rig.synth->deliverPendingNotifications();
    // The refresh must not erase a flag raised after its read. Otherwise 0.75 would never be
    // shown.
    EXPECT_TRUE(e.isDirty(40)) << "the later change keeps its flag";
    e.timerCallback();
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.75f));
}

TEST(EditorRefresh, DirtyFlagsSetFromAnotherThreadAreNeverLost)
{
    // A writer thread stands in for the audio thread's MIDI controllers; whatever it wrote last is
    // what the knob shows after the next tick.
    RefreshRig rig;
    auto& e = *rig.editor;
    rig.editLayer(0);
    // Each round, the writer sends 50 values (0, 0.02 … 0.98) and then last = (round % 100) / 100;
    // round 137, for example, ends on 0.37. Meanwhile, the test thread keeps refreshing.
    for (int round = 0; round < 200; ++round)
    {
        // Atomic, so the refreshing loop reliably sees the writer finish.
        std::atomic<bool> done { false };
        const float last = float(round % 100) / 100.0f;
        std::thread writer([&] {
            for (int i = 0; i < 50; ++i)
                rig.synth->setParameter(40, float(i) / 50.0f);
            rig.synth->setParameter(40, last);
            done = true;
        });
        while (!done)
            e.refreshDirtyParameters();
        writer.join();
        // One more refresh after join covers a flag raised after the loop's last pass.
        e.refreshDirtyParameters();
        ASSERT_EQ(e.filterFreqKnob->getValue(), double(last)) << round;
    }
}

TEST(EditorRefresh, HostAutomationAndMidiControllersMoveTheKnob)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    auto& synth = *rig.synth;
    rig.editLayer(0);

    // The route a plug-in host takes: the parameter object of index 40 (layer A's Fil_Freq).
    synth.getParameters()[40]->setValueNotifyingHost(0.25f);
    e.timerCallback();
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.25f));
    // A depth: the knob shows the depth the bank now holds, whatever scale the host speaks.
    const double senseBefore = e.filterFreqKnob->getSense();
    synth.getParameters()[41]->setValueNotifyingHost(0.875f);
    e.timerCallback();
    EXPECT_NE(e.filterFreqKnob->getSense(), senseBefore);
    // The knob shows the depth stored in the bank after the host write, not the raw 0.875.
    EXPECT_EQ(e.filterFreqKnob->getSense(), double(synth.getCurrentProgramRecord().layers[0].Fil_Freq.depth));

    // A controller through the block: CC 74 on channel 1 drives layer A's filter frequency.
    synth.prepareToPlay(48000.0, 256);
    // The buffer has as many channels as the synth has outputs, 256 samples each, matching the
    // prepared block size.
    juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), 256);
    juce::MidiBuffer midi;
    // CC 74 at value 127, the top of the 0..127 range, at sample 10 puts the knob at 1.0.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 74, 127), 10);
    synth.processBlock(buffer, midi);
    e.timerCallback();
    EXPECT_EQ(e.filterFreqKnob->getValue(), 1.0);

    // The pitch-bend wheel follows the bend of the keyboard.
    midi.clear();
    // Pitch-wheel value 0 is the lowest bend. The knob equals the stored globals.pitchBend and
    // lies below 0.01.
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 0), 3);
    synth.processBlock(buffer, midi);
    e.timerCallback();
    EXPECT_EQ(e.pitchWheelKnob->getValue(), double(synth.getBank().globals.pitchBend));
    EXPECT_LT(e.pitchWheelKnob->getValue(), 0.01);
    synth.releaseResources();
}
